// Arbitrary bytes as a .cfg file of that length, read into the document as
// the framework reads a file: 268 bytes through the legacy reader, any other
// length through the current one. Checks that a read never goes beyond the
// record, keeps the terminators, and that what it read is what a save writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "document/config_file.h"
#include "document/configuration_doc.h"
#include "platform/ui/message_box.h"

namespace {

using Bytes = std::vector<BYTE>;

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

Bytes RecordOf(CTEPConfigurationDoc& doc) {
  CMemFile file;
  CArchive ar(file, CArchive::store);
  doc.Serialize(ar);
  return file.Bytes();
}

// Serialize (loading); false when the file ended before the record did.
bool Read(CTEPConfigurationDoc& doc, const Bytes& bytes) {
  CMemFile file(bytes);
  CArchive ar(file, CArchive::load);
  try {
    doc.Serialize(ar);
    return true;
  } catch (const CArchiveException& error) {
    Require(error.cause() == CArchiveException::endOfFile);
    return false;
  }
}

std::filesystem::path& ScratchFolder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

CTEPConfigurationDoc& Document() {
  // One document for the whole run, as the program has.
  static CTEPConfigurationDoc* doc = new CTEPConfigurationDoc;
  return *doc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The document names its untitled file in the recent-file list: keep that
  // away from the user's home and registry.
  std::string folder = (std::filesystem::temp_directory_path() / "fuzz-cfg-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  ScratchFolder() = folder;
  std::atexit(RemoveScratchFolder);
  setenv("HOME", folder.c_str(), 1);
  setenv("TEP_REGISTRY_DIR", folder.c_str(), 1);
  platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return IDOK; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CTEPConfigurationDoc& doc = Document();
  doc.InitDefaults();
  static const Bytes defaults = RecordOf(doc);
  const Bytes file(data, data + size);

  const bool complete = Read(doc, file);

  Require(doc.customLabel1[kCustomLabelLength] == '\0');
  Require(doc.customLabel2[kCustomLabelLength] == '\0');
  Require(doc.tag[kTagLength] == '\0');
  const Bytes written = RecordOf(doc);
  Require(written.size() == kConfigRecordSize);

  if (size == kLegacyConfigRecordSize) {
    Require(complete);
    // Words keep their low byte; the first floats follow 13 byte values.
    Require(written[0] == file[0] && written[1] == file[2] && written[24] == file[48]);
    Require(std::memcmp(written.data() + 25, file.data() + 50, 64) == 0);
    // What a save writes reads back as itself.
    Require(Read(doc, written) && RecordOf(doc) == written);
  } else if (size >= kConfigRecordSize) {
    Require(complete);
    Require(std::memcmp(written.data(), file.data(), kConfigRecordSize) == 0);
  } else {
    Require(!complete);
    // Values wholly inside the file were read; fields from its end on kept.
    for (std::size_t i = 0; i + 3 < size; ++i) Require(written[i] == file[i]);
    for (std::size_t i = size; i < kConfigRecordSize; ++i) Require(written[i] == defaults[i]);
  }
  return 0;
}
