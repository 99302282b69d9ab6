// The simulated module: its points, its process, and the answer to one
// request frame. Thread-safe: the pseudo-terminal server answers on its own
// thread while tests look at and change the state.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "tools/tep-sim/point_map.h"

namespace tepsim {

// What the module reports about itself at power-up.
struct ModuleConfig {
  std::uint16_t firmware = 0x309;  // point 104
  std::uint8_t model = 0x21;       // point 110: three outputs, two relays
  std::uint16_t status = 0;        // point 26
  std::uint16_t deviceType = 29;   // point 97
  // A write to this point (0: none) carries a whole request frame for the
  // module behind it; the reply's data is that module's reply frame.
  std::uint16_t tunnelPoint = 0;
};

// Deliberate misbehaviour, and the line's timing. The server reads these
// before every answer, so they can be changed while it runs.
struct Faults {
  bool silent = false;                    // never answer
  std::optional<std::uint8_t> errorCode = std::nullopt;  // answer with the device error reply carrying it...
  std::optional<std::uint16_t> errorPoint = std::nullopt;  // ...only for requests to this point (else all)
  unsigned errorCount = 0;                // ...only for the next N such requests, then answered again (0: every one)
  unsigned corruptEvery = 0;              // every Nth reply gets a wrong checksum (0: none)
  bool firstByteZero = false;             // a single 0x00 byte in place of the reply
  bool truncate = false;                  // the reply loses its last byte
  unsigned delayMs = 0;                   // wait before answering
  unsigned baud = 0;                      // add each byte's wire time at this rate (0: none)
};

enum class Direction : std::uint8_t {
  In,          // a request frame received
  Out,         // a reply sent, as it went on the line
  InDropped,   // a partial frame thrown away after a silence
  OutDropped,  // a reply not delivered: no one had the port open
};
// "in", "out", "in-dropped", "out-dropped".
const char* DirectionName(Direction direction);

struct LogEntry {
  std::chrono::system_clock::time_point time;
  Direction direction = Direction::In;
  veld::Bytes bytes;
};

// "2025-03-04 05:06:07.089 out 04 00 6E 21 6D"
std::string FormatLogLine(const LogEntry& entry);

struct Counters {
  std::uint64_t requests = 0;      // complete frames received
  std::uint64_t reads = 0;         // reads answered with the value
  std::uint64_t writes = 0;        // writes accepted
  std::uint64_t errorReplies = 0;  // device error replies sent (faults included)
  std::uint64_t unanswered = 0;    // requests left without an answer (silent)
  std::uint64_t corrupted = 0;     // replies sent with a wrong checksum
  std::uint64_t droppedPartials = 0;
  std::uint64_t lostReplies = 0;
  std::uint64_t repliesWritten = 0;  // replies through to the host's side in full

  bool operator==(const Counters&) const = default;
};

struct CurveRow {
  float x = 0.0f;
  float y = 0.0f;
};
inline constexpr std::size_t kCurveRows = 128;

class SimModule {
 public:
  // Seconds since an arbitrary start; drives the live values.
  using Clock = std::function<double()>;

  explicit SimModule(ModuleConfig config = {}, Clock clock = {});

  // One request frame in; the bytes to send back (empty: no answer). Faults
  // apply; the line's timing (delay, baud) is the server's business.
  veld::Bytes HandleFrame(std::span<const std::uint8_t> request);

  // A point's value in its wire form, as a read would give it now (live values
  // included), whatever the access rights and firmware gates say. nullopt for
  // a number the module does not know.
  std::optional<veld::Bytes> PointBytes(std::uint16_t point) const;
  std::uint32_t PointValue(std::uint16_t point) const;  // numbers, big-endian
  float PointFloat(std::uint16_t point) const;
  // Sets a point as the module holds it, bypassing rights and checks. A live
  // point (19 and 20 too) keeps the value given until ReleasePoint. Throws
  // std::invalid_argument for an unknown point or a wrong width.
  void SetPointBytes(std::uint16_t point, std::span<const std::uint8_t> bytes);
  void SetPointValue(std::uint16_t point, std::uint32_t value);
  void SetPointFloat(std::uint16_t point, float value);
  void ReleasePoint(std::uint16_t point);
  // Whether the running software revision (point 104) has the point.
  bool PointExists(std::uint16_t point) const;

  CurveRow GetCurveRow(std::size_t row) const;
  void SetCurveRow(std::size_t row, CurveRow value);
  std::uint8_t CommandRegister() const;
  // The current output n (1..3) is fixed at; nullopt while it follows its source.
  std::optional<float> FixedCurrent(unsigned output) const;
  // The correction the last trim of output n gave, mA (0 after a reset).
  float TrimCorrection(unsigned output) const;
  bool PassThrough() const;
  std::optional<std::uint32_t> LastDacValue() const;
  unsigned AlarmClears() const;
  unsigned DisplayTests() const;

  Faults GetFaults() const;
  void SetFaults(const Faults& faults);

  Counters GetCounters() const;
  // The frames in and out, oldest first; the last kLogCapacity are kept.
  static constexpr std::size_t kLogCapacity = 100000;
  std::vector<LogEntry> Log() const;
  void ClearLog();
  // Every entry also goes to this file, one line each, flushed at once.
  // Throws std::runtime_error when it cannot be opened.
  void SetLogFile(const std::filesystem::path& file);
  // For the line: a reply as it goes out, once it is all written, and bytes
  // that never made it.
  void NoteReplySent(std::span<const std::uint8_t> bytes);
  void NoteReplyWritten();
  void NoteDroppedPartial(std::span<const std::uint8_t> bytes);
  void NoteLostReply(std::span<const std::uint8_t> bytes);

  // Every point with its value, the curve and the command state, as text.
  void DumpState(std::ostream& out) const;

 private:
  struct OutputState {
    std::optional<float> fixedCurrent;
    float trimCorrection = 0.0f;
  };

  // The live values of one request (or dump) all belong to one moment.
  void TakeTime() const;
  double Now() const;
  veld::Bytes Answer(std::span<const std::uint8_t> request);
  veld::Bytes AnswerRead(const PointInfo& info, std::span<const std::uint8_t> data);
  veld::Bytes AnswerWrite(const PointInfo& info, std::span<const std::uint8_t> data);
  // VELD_OK or the device code that refuses the write.
  veld::VeldCode ApplyWrite(const PointInfo& info, std::span<const std::uint8_t> data);
  veld::VeldCode RunCommand(std::uint8_t value);
  veld::Bytes ApplyFaults(veld::Bytes reply);
  veld::Bytes ErrorReply(std::uint16_t point, veld::VeldCode code);
  void Record(Direction direction, std::span<const std::uint8_t> bytes);

  bool ExistsLocked(const PointInfo& info) const;
  veld::Bytes ValueLocked(const PointInfo& info) const;
  std::uint32_t StoredNumber(std::uint16_t point) const;
  float StoredFloat(std::uint16_t point) const;
  void StoreNumber(std::uint16_t point, std::uint32_t value);
  void StoreFloat(std::uint16_t point, float value);
  void ResetConfiguration();

  // The running process.
  float Variable(unsigned index) const;  // PV, SV, TV, QV of the instrument
  float ScaledVariable(unsigned index) const;
  float CurveVariable() const;
  float OutputCurrent(unsigned output) const;
  float LoopCurrent() const;
  float SourceValue(unsigned source) const;
  veld::Bytes DisplayText() const;

  mutable std::mutex mutex_;
  std::uint16_t tunnelPoint_ = 0;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  mutable double time_ = 0.0;
  std::map<std::uint16_t, veld::Bytes> stored_;
  std::map<std::uint16_t, veld::Bytes> overrides_;  // frozen live points
  std::array<CurveRow, kCurveRows> curve_{};
  std::uint8_t selectedRow_ = 0;
  CurveRow stagedRow_;
  std::array<OutputState, 3> outputs_{};
  bool passThrough_ = false;
  std::optional<std::uint32_t> lastDac_;
  unsigned alarmClears_ = 0;
  unsigned displayTests_ = 0;
  std::uint64_t replyCount_ = 0;
  unsigned forcedErrors_ = 0;  // error replies forced since the faults were last set
  Faults faults_;
  Counters counters_;
  std::deque<LogEntry> log_;
  std::ofstream logFile_;
};

}  // namespace tepsim
