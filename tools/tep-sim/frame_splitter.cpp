/*
 * Gathers bytes into one partial frame, which goes to a queue when complete or to the dropped list
 * after too long a silence. Callers pass in the time, so no clock is read here.
 */
#include "tools/tep-sim/frame_splitter.h"

namespace tepsim {

void FrameSplitter::Feed(std::span<const std::uint8_t> bytes, TimePoint now) {
  if (bytes.empty()) return;
  Expire(now);
  for (std::uint8_t byte : bytes) {
    if (partial_.empty()) firstByte_ = now;
    partial_.push_back(byte);
    // A masked first byte of 3 completes the frame at 4 bytes; 0 makes a frame of one byte.
    if (partial_.size() == static_cast<std::size_t>(partial_[0] & veld::kLenMask) + 1) {
      frames_.push_back({std::move(partial_), firstByte_});
      partial_.clear();
    }
  }
  lastByte_ = now;
}

void FrameSplitter::Expire(TimePoint now) {
  // A silence of exactly the gap already counts as too long.
  if (!partial_.empty() && now - lastByte_ >= gap_) {
    dropped_.push_back(std::move(partial_));
    partial_.clear();
  }
}

void FrameSplitter::Touch(TimePoint now) {
  if (!partial_.empty()) lastByte_ = now;
}

std::optional<FrameSplitter::Frame> FrameSplitter::NextFrame() {
  if (frames_.empty()) return std::nullopt;
  Frame frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

std::vector<veld::Bytes> FrameSplitter::TakeDropped() {
  std::vector<veld::Bytes> dropped;
  dropped.swap(dropped_);
  return dropped;
}

std::optional<FrameSplitter::TimePoint> FrameSplitter::Deadline() const {
  if (partial_.empty()) return std::nullopt;
  return lastByte_ + gap_;
}

}  // namespace tepsim
