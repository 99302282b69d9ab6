// Cuts the byte stream from the host into frames. A pseudo-terminal has no
// framing of its own, so a frame is LEN + 1 bytes by its first byte; bytes of
// a frame that stay incomplete through a silence are thrown away (the host
// has given up on them).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "protocol/frame.h"

namespace tepsim {

class FrameSplitter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  struct Frame {
    veld::Bytes bytes;
    TimePoint firstByte;  // when its first byte was read
  };

  explicit FrameSplitter(std::chrono::milliseconds gap) : gap_(gap) {}

  // Bytes read at `now`. A partial frame that has seen no byte for the gap
  // is dropped before they are taken.
  void Feed(std::span<const std::uint8_t> bytes, TimePoint now);
  // Drops the partial frame when it has seen no byte for the gap.
  void Expire(TimePoint now);
  // Starts the gap anew: the reader was away (answering), so the silence
  // since the last byte says nothing about the host.
  void Touch(TimePoint now);

  std::optional<Frame> NextFrame();
  std::vector<veld::Bytes> TakeDropped();
  // When the partial frame will be dropped; nullopt without one.
  std::optional<TimePoint> Deadline() const;

 private:
  std::chrono::milliseconds gap_;
  veld::Bytes partial_;
  TimePoint firstByte_{};
  TimePoint lastByte_{};
  std::deque<Frame> frames_;
  std::vector<veld::Bytes> dropped_;
};

}  // namespace tepsim
