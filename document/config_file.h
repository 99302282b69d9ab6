// The .cfg file: one flat little-endian record of the document's
// configuration fields, without header, version or checksum.
#pragma once

#include <cstdint>

// The record the program writes and reads: bytes as one byte each.
constexpr std::uint64_t kConfigRecordSize = 200;
// The older record, read only: every byte value as a 16-bit word.
constexpr std::uint64_t kLegacyConfigRecordSize = 268;
