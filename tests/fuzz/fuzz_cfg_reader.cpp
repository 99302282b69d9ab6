// Arbitrary bytes as a .cfg file of that length, read into the document as
// the framework reads a file: 268 bytes through the legacy reader, any other
// length through the current one. Checks that a read never goes beyond the
// record, keeps the terminators, that a float that is no number never reaches
// its field, and that what it read is what a save writes.
#include <array>
#include <bit>
#include <cmath>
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

// How Serialize (loading) ended: the whole record read, the file ending
// before it, or the file refused for a float that is no number.
enum class Outcome { complete, endOfFile, refused };

Outcome Read(CTEPConfigurationDoc& doc, const Bytes& bytes) {
  CMemFile file(bytes);
  CArchive ar(file, CArchive::load);
  try {
    doc.Serialize(ar);
    return Outcome::complete;
  } catch (const CArchiveException& error) {
    Require(error.cause() == CArchiveException::endOfFile || error.cause() == CArchiveException::badValue);
    return error.cause() == CArchiveException::endOfFile ? Outcome::endOfFile : Outcome::refused;
  }
}

// Where the current record holds its 33 floats.
// clang-format off
constexpr std::array<std::size_t, 33> kFloatOffsets = {
    25, 29, 33, 37, 41, 45, 49, 53,                          // variableRanges
    57, 61, 65, 69, 73, 77, 81, 85,                          // scaledRanges
    90, 94, 98, 102, 109, 113, 117, 121, 128, 132, 136, 140,  // the outputs
    149, 153, 161, 165,                                      // the alarms
    195};                                                    // the MODBUS preset
// clang-format on

// The float whose four bytes start at `at` is no number.
bool NoNumberAt(const Bytes& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[at + i]} << (8 * i);
  return !std::isfinite(std::bit_cast<float>(bits));
}

// Byte `i` of the current record lies in a float that `file` (laid out as
// the current record) holds as no number; nothing for a float the file
// does not hold whole.
bool InRefusedFloat(const Bytes& file, std::size_t i) {
  for (const std::size_t at : kFloatOffsets) {
    if (i >= at && i < at + 4) return at + 4 <= file.size() && NoNumberAt(file, at);
  }
  return false;
}

bool AnyFloatRefused(const Bytes& file) {
  for (const std::size_t at : kFloatOffsets) {
    if (at + 4 <= file.size() && NoNumberAt(file, at)) return true;
  }
  return false;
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

  const Outcome outcome = Read(doc, file);

  Require(doc.customLabel1[kCustomLabelLength] == '\0');
  Require(doc.customLabel2[kCustomLabelLength] == '\0');
  Require(doc.tag[kTagLength] == '\0');
  const Bytes written = RecordOf(doc);
  Require(written.size() == kConfigRecordSize);

  // No float that is no number is ever read.
  for (const std::size_t at : kFloatOffsets) Require(!NoNumberAt(written, at));

  if (size == kLegacyConfigRecordSize) {
    Require(outcome != Outcome::endOfFile);
    // Words keep their low byte; the first floats follow 13 byte values.
    Require(written[0] == file[0] && written[1] == file[2] && written[24] == file[48]);
    for (std::size_t i = 25; i < 25 + 64; ++i) {
      const bool refused = NoNumberAt(file, 50 + (i - 25) / 4 * 4);
      Require(written[i] == (refused ? defaults[i] : file[i + 25]));
    }
    // What a save writes reads back as itself.
    Require(Read(doc, written) == Outcome::complete && RecordOf(doc) == written);
  } else if (size >= kConfigRecordSize) {
    Require(outcome == (AnyFloatRefused(file) ? Outcome::refused : Outcome::complete));
    for (std::size_t i = 0; i < kConfigRecordSize; ++i) {
      Require(written[i] == (InRefusedFloat(file, i) ? defaults[i] : file[i]));
    }
  } else {
    Require(outcome == Outcome::endOfFile);
    // Values wholly inside the file were read, but floats that are no
    // number; fields from its end on kept.
    for (std::size_t i = 0; i + 3 < size; ++i) {
      Require(written[i] == (InRefusedFloat(file, i) ? defaults[i] : file[i]));
    }
    for (std::size_t i = size; i < kConfigRecordSize; ++i) Require(written[i] == defaults[i]);
  }
  return 0;
}
