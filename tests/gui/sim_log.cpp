/*
 * Parses the module's log into Request values through RequestIn; the other functions filter that
 * list or pick fields from it, keeping log order. Each call that takes the module parses its log
 * afresh.
 */
#include "tests/gui/sim_log.h"

namespace guitest {

std::optional<Request> RequestIn(const tepsim::LogEntry& entry) {
  const veld::Bytes& frame = entry.bytes;
  // Four bytes are the least: flags, two for the point, checksum; the data is then empty. The
  // point comes high byte first: 0x05, 0x14 gives 0x0514, 1300.
  if (entry.direction != tepsim::Direction::In || frame.size() < 4) return std::nullopt;
  return Request{(frame[0] & veld::kWriteFlag) != 0, static_cast<std::uint16_t>(frame[1] << 8 | frame[2]),
                 veld::Bytes(frame.begin() + 3, frame.end() - 1)};
}

std::vector<Request> Requests(const tepsim::SimModule& module) {
  std::vector<Request> requests;
  for (const tepsim::LogEntry& entry : module.Log()) {
    if (std::optional<Request> request = RequestIn(entry)) requests.push_back(std::move(*request));
  }
  return requests;
}

std::vector<Request> Writes(const tepsim::SimModule& module) {
  std::vector<Request> writes;
  // Requests returns a fresh vector, so moving out of its elements leaves the log intact.
  for (Request& request : Requests(module)) {
    if (request.write) writes.push_back(std::move(request));
  }
  return writes;
}

std::vector<veld::Bytes> RequestsOf(const tepsim::SimModule& module, std::uint16_t point, bool write) {
  std::vector<veld::Bytes> data;
  for (Request& request : Requests(module)) {
    if (request.write == write && request.point == point) data.push_back(std::move(request.data));
  }
  return data;
}

std::vector<veld::Bytes> WritesOf(const tepsim::SimModule& module, std::uint16_t point) {
  return RequestsOf(module, point, true);
}

Points PointsOf(const std::vector<Request>& requests) {
  Points points;
  for (const Request& request : requests) points.push_back(request.point);
  return points;
}

}  // namespace guitest
