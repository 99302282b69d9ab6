/*
 * Builds the conditions the document tests run under and takes them away again: a locale, recorded
 * message boxes, a file size limit and small disks that can be filled. Scoped objects change state
 * that the whole process or system shares, and their destructors put the former state back, so
 * nested ones must end in reverse order. The free functions carry bytes between files, memory and
 * documents, which lets a test compare a record byte for byte.
 */
#include "tests/unit/document/document_test_support.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/run_process.h"

namespace doctest {

namespace {

// Writes a file in `folder` until the file system takes no byte more.
void FillFileSystem(const std::filesystem::path& folder) {
  const std::string filler = (folder / ".filler").string();
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << filler;
  const std::vector<char> block(4096, 'x');
  // A write that fails or comes back short halves the size, down to single bytes, so no small
  // remainder stays free. With 5000 bytes left, one block of 4096 fits, the next does not, and the
  // smaller sizes take the rest.
  for (std::size_t size = block.size(); size > 0; size /= 2) {
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {}
  }
  ::close(fd);
}

}  // namespace

// With nullptr setlocale only reports the current locale. The name is copied into saved_ because
// later setlocale calls may overwrite the buffer it points to.
ScopedCommaLocale::ScopedCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      active_ = true;
      return;
    }
  }
#ifdef TEP_COMMA_LOCALE_DIR
  // Reached only when no installed locale was accepted. The variable must be set before the next
  // setlocale, which searches LOCPATH for locale data.
  localePath_.emplace("LOCPATH", std::string(TEP_COMMA_LOCALE_DIR));
  active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
#endif
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

MessageBoxRecorder::MessageBoxRecorder() {
  // The handler holds this, so the recorder must stay at one address; the destructor takes the
  // handler out before the members it writes to are gone.
  previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
    shown.push_back(box);
    return answer;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxHandler(previous_); }

std::vector<std::string> DocumentTest::BoxTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : boxes.shown) texts.push_back(box.text);
  return texts;
}

// Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. It is ignored before
// the limit drops, so that a write fails with an error instead. Only the soft limit changes, which
// lets an ordinary user raise it again.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &old_);
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old_;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  // The limit goes first: with the old signal handling back while the limit still holds, a long
  // write could end the process.
  setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldHandler_);
}

FullDisk::FullDisk() : folder_(dir_.Path() / "disk") {
  std::filesystem::create_directory(folder_);
  // Mounting needs privileges. A refusal is no error here: mounted_ stays false and Fill falls
  // back on the size limit.
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
}

FullDisk::~FullDisk() {
  limit_.reset();
  // Runs before dir_, which holds the mount point, is destroyed. MNT_DETACH takes the file system
  // out of the tree even while a file on it is open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void FullDisk::Fill() {
  if (!mounted_) {
    // The limit applies to the whole process, not just to this folder, and lasts until the
    // destructor resets it.
    limit_.emplace(16);
    return;
  }
  FillFileSystem(folder_);
}

Ext2Disk::Ext2Disk() : folder_(dir_.Path() / "disk") {
  if (::geteuid() != 0) {
    unavailable_ = "mounting a file system needs root";
    return;
  }
  // The mount point has to exist before the command runs. The shell gets both paths as "$1" and
  // "$2", so spaces in them do no harm.
  std::filesystem::create_directory(folder_);
  // No blocks kept back for root, who runs this: Fill leaves none free.
  const testsupport::ProcessResult mount = testsupport::RunProcess(
      {"/bin/sh", "-c", R"(mkfs.ext2 -q -F -m 0 "$1" 1M && mount -o loop -t ext2 "$1" "$2")", "sh",
       (dir_.Path() / "ext2.img").string(), folder_.string()});
  if (mount.exitStatus != 0) unavailable_ = "no ext2 disk on a loop device: " + mount.err;
}

Ext2Disk::~Ext2Disk() {
  if (!unavailable_.empty()) return;
  // mount -o loop frees its loop device once the file system is unmounted.
  if (::umount2(folder_.c_str(), 0) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
}

// Call only while Unavailable() is empty; without the mount, folder_ is no disk of its own.
void Ext2Disk::Fill() { FillFileSystem(folder_); }

Bytes Fixture(const std::string& name) {
  return ReadFileBytes(std::filesystem::path(TEP_DOCUMENT_FIXTURES) / name);
}

Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// n may be at most bytes.size(), since nothing checks it; 0 gives an empty result.
Bytes Prefix(const Bytes& bytes, std::size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// from may equal bytes.size(), which gives an empty result, but must not exceed it.
Bytes Suffix(const Bytes& bytes, std::size_t from) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

Bytes RecordOf(CTEPConfigurationDoc& doc) {
  CMemFile file;
  CArchive ar(file, CArchive::store);
  doc.Serialize(ar);
  return file.Bytes();
}

void Load(CTEPConfigurationDoc& doc, const Bytes& bytes) {
  CMemFile file(bytes);
  CArchive ar(file, CArchive::load);
  doc.Serialize(ar);
}

void SetText(std::array<char, kCustomLabelLength + 1>& field, const char* text) {
  // Copies a fixed count without looking for a terminator, so text must have that many readable
  // bytes. The last element of the array keeps its value.
  std::memcpy(field.data(), text, kCustomLabelLength);
}

void SetText(std::array<char, kTagLength + 1>& field, const char* text) {
  std::memcpy(field.data(), text, kTagLength);
}

// The byte values go up by 7 and wrap (0xF8, 0xFF, 0x06), so no two byte fields are equal and a
// swapped pair shows up in a comparison.
void SetAllFields(CTEPConfigurationDoc& d) {
  d.hartPollingAddress = 0x11;
  d.hartRetries = 0x18;
  d.hartMode = 0x1F;
  d.hartMasterFlags = 0x26;
  d.listenTimeout = 0x2D;
  d.listenSlaveAddress = {0x34, 0x3B, 0x42, 0x49, 0x50};
  d.displaySources = 0x57;
  d.displayFlags = 0x5E;
  SetText(d.customLabel1, "LBL1A");
  SetText(d.customLabel2, "LBL2B");
  d.decimalPlaces = 0xAB;
  d.curveControl = 0xB2;
  d.curvePointCount = 0xB9;
  // Fractions in eighths are exact in a float, so these values can be compared for equality.
  d.variableRanges = {0.125f, -1000.75f, 2001.375f, -3002.0f, 4002.625f, -5003.25f, 6003.875f, -7004.5f};
  d.scaledRanges = {8005.125f, -9005.75f, 10006.375f, -11007.0f, 12007.625f, -13008.25f, 14008.875f, -15009.5f};
  d.ao1Source = 0xC0;
  d.ao1SourceLow = 16010.125f;
  d.ao1SourceHigh = -17010.75f;
  d.ao1OutputLow = 18011.375f;
  d.ao1OutputHigh = -19012.0f;
  d.ao1FailMode = 0xC7;
  d.ao1HoldTime = 0xCE;
  d.ao2Source = 0xD5;
  d.ao2SourceLow = 20012.625f;
  d.ao2SourceHigh = -21013.25f;
  d.ao2OutputLow = 22013.875f;
  d.ao2OutputHigh = -23014.5f;
  d.ao2FailMode = 0xDC;
  d.ao2HoldTime = 0xE3;
  d.ao3Source = 0xEA;
  d.ao3SourceLow = 24015.125f;
  d.ao3SourceHigh = -25015.75f;
  d.ao3OutputLow = 26016.375f;
  d.ao3OutputHigh = -27017.0f;
  d.ao3FailMode = 0xF1;
  d.ao3HoldTime = 0xF8;
  d.alarm1Mode = 0xFF;
  d.alarm1Source = 0x06;
  d.alarm1Delay = 0x0D;
  d.alarm1Deadband = 28017.625f;
  d.alarm1TripPoint = -29018.25f;
  d.alarm1FaultMask = 0x14;
  d.alarm2Mode = 0x1B;
  d.alarm2Source = 0x22;
  d.alarm2Delay = 0x29;
  d.alarm2Deadband = 30018.875f;
  d.alarm2TripPoint = -31019.5f;
  d.alarm2FaultMask = 0x30;
  d.modbusAddress = 0x37;
  d.modbusBaudIndex = 0x3E;
  d.modbusWordOrder = 0x45;
  d.modbusParity = 0x4C;
  d.alarm1StatusMask = {0x53, 0x5A, 0x61, 0x68, 0x6F, 0x76};
  d.alarm2StatusMask = {0x7D, 0x84, 0x8B, 0x92, 0x99, 0xA0};
  SetText(d.tag, "TAG-1234");
  d.modbusFailMode = 0xDF;
  d.modbusPresetValue = 32020.125f;
  d.modbusAlwaysAcquire = 0xE6;
}

}  // namespace doctest
