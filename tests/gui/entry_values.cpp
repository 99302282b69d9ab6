/*
 * Reads a table entry's value from the document field behind its address or from the simulated
 * module, with FieldValue and ModuleValue giving bytes in the same layout so that they compare
 * directly. The entry's type picks the route, with raw bytes for types other than U8 and Float.
 * MakeDifferent writes through that address into the document.
 */
#include "tests/gui/entry_values.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "device/transfer_lists.h"

namespace guitest {

using tep::PointTableEntry;
using tep::PointType;

std::vector<PointTableEntry> WholeList(CTEPConfigurationDoc& document, bool download) {
  const WORD revision = document.firmwareRevision;
  // The builders see 0x309 whatever the document holds; its own revision is put back before the
  // list is returned.
  document.firmwareRevision = 0x309;
  auto list = download ? tep::BuildDownloadList(document) : tep::BuildUploadList(document);
  document.firmwareRevision = revision;
  return list;
}

veld::Bytes FieldValue(const PointTableEntry& entry) {
  const auto* field = static_cast<const std::uint8_t*>(entry.Address());
  return veld::Bytes(field, field + tep::PointTypeSize(entry.type));
}

veld::Bytes SentData(const PointTableEntry& entry) {
  switch (entry.type) {
    case PointType::U8:
      return {entry.ByteValue()};
    case PointType::Float:
      // The bit pattern is encoded as a 4-byte integer, so the byte order is the encoder's, not
      // that of the field in memory.
      return veld::EncodeValue(std::bit_cast<std::uint32_t>(entry.FloatValue()), 4);
    default:
      return FieldValue(entry);
  }
}

veld::Bytes ModuleValue(const tepsim::SimModule& module, const PointTableEntry& entry) {
  switch (entry.type) {
    case PointType::U8:
      return {static_cast<std::uint8_t>(module.PointValue(entry.point))};
    case PointType::Float: {
      const float value = module.PointFloat(entry.point);
      veld::Bytes bytes(sizeof value);
      std::memcpy(bytes.data(), &value, sizeof value);
      return bytes;
    }
    default:
      return *module.PointBytes(entry.point);
  }
}

void MakeDifferent(const tepsim::SimModule& module, const PointTableEntry& entry) {
  switch (entry.type) {
    // The cast wraps, so 255 becomes 0 and still differs.
    case PointType::U8:
      *static_cast<std::uint8_t*>(entry.Address()) = static_cast<std::uint8_t>(module.PointValue(entry.point) + 1);
      return;
    case PointType::Float:
      *static_cast<float*>(entry.Address()) = module.PointFloat(entry.point) + 1.5f;
      return;
    default: {
      const veld::Bytes value = ModuleValue(module, entry);
      auto* field = static_cast<std::uint8_t*>(entry.Address());
      // XOR with a nonzero constant changes every byte: 0x41 becomes 0x1B.
      for (std::size_t i = 0; i < value.size(); ++i) field[i] = static_cast<std::uint8_t>(value[i] ^ 0x5A);
    }
  }
}

}  // namespace guitest
