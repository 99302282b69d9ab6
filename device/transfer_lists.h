// The upload and download lists: which configuration points a whole transfer
// moves, in which order, and how many of them a module of a given software
// revision has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/point_map.h"

class CTEPConfigurationDoc;

namespace tep {

// The whole lists, for a module of revision 0x300 or later.
inline constexpr std::size_t kUploadListSize = 71;
inline constexpr std::size_t kDownloadListSize = 72;

// How many entries, from the start of the list, a module of this software
// revision takes: 64/65 below 0x200, 68/69 below 0x300, 71/72 from there on.
std::size_t UploadListLength(std::uint16_t firmwareRevision);
std::size_t DownloadListLength(std::uint16_t firmwareRevision);

// The upload list for the document's firmwareRevision: each entry holds the
// address of the document field that receives the point's value.
std::vector<PointTableEntry> BuildUploadList(CTEPConfigurationDoc& document);

// The download list for the document's firmwareRevision: the upload list's
// points with the tag (point 107) inserted before the second custom label.
// U8 and Float entries hold the document's values as they stand now; byte
// arrays the address of the field whose bytes are sent.
std::vector<PointTableEntry> BuildDownloadList(CTEPConfigurationDoc& document);

// The response delay, in ms, to hand the link before one entry's access.
constexpr std::uint32_t UploadResponseDelay(PointType type) { return IsByteArray(type) ? 25 : 0; }
constexpr std::uint32_t DownloadResponseDelay(PointType type) { return IsByteArray(type) ? 15 : 10; }

}  // namespace tep
