// The requests the simulated module received, read from its log: for tests
// of what the view sends and in which order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/frame.h"
#include "tools/tep-sim/sim_module.h"

namespace guitest {

using Points = std::vector<std::uint16_t>;

// One request frame as the module received it.
struct Request {
  bool write = false;
  std::uint16_t point = 0;
  veld::Bytes data;  // between the point and the checksum
};

// The request an entry of the log holds; none for the module's replies and
// for frames too short to name a point.
std::optional<Request> RequestIn(const tepsim::LogEntry& entry);

// Every request, in order.
std::vector<Request> Requests(const tepsim::SimModule& module);
// Every write, in order.
std::vector<Request> Writes(const tepsim::SimModule& module);
// The data of each write (or each read's request) of `point`, in order.
std::vector<veld::Bytes> RequestsOf(const tepsim::SimModule& module, std::uint16_t point, bool write);
// The data of each write of `point`, in order.
std::vector<veld::Bytes> WritesOf(const tepsim::SimModule& module, std::uint16_t point);

// The requests' points, in order.
Points PointsOf(const std::vector<Request>& requests);

}  // namespace guitest
