/*
 * Answers request frames as a simulated module and keeps all the state behind its points.
 * HandleFrame takes one frame under mutex_, fixes the time for that request, logs it and passes it
 * to Answer, which checks the frame, looks up the point and branches to AnswerRead or AnswerWrite;
 * ApplyFaults may then spoil the finished reply. Values come from three places: stored_ for what
 * the host or a test wrote, overrides_ for live points held at a value, and the process functions,
 * which compute from the time taken. Private helpers expect the caller to hold mutex_ and, where
 * they compute live values, to have called TakeTime first. The public accessors lock for
 * themselves, so they must not be called from inside a locked section.
 */
#include "tools/tep-sim/sim_module.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace tepsim {
namespace {

// Needs at least three bytes, so callers check the size first. Bytes 1 and 2 are the point number,
// high byte first: 7F 00 gives 0x7F00.
constexpr std::uint16_t PointOf(std::span<const std::uint8_t> frame) {
  return static_cast<std::uint16_t>((frame[1] << 8) | frame[2]);
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  char buffer[4];
  for (std::uint8_t byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    if (!text.empty()) text += ' ';
    text += buffer;
  }
  return text;
}

// A sine between -1 and 1 at the given time and period, both in seconds; phase is in radians and
// sets where it starts.
float Wave(double seconds, double period, double phase) {
  return static_cast<float>(std::sin(2.0 * std::numbers::pi * seconds / period + phase));
}

// The limits may come in either order, because the host can configure an output with low above
// high and std::clamp is undefined for reversed limits.
float Clamp(float value, float a, float b) { return std::clamp(value, std::min(a, b), std::max(a, b)); }

// y for x on the line through (x0, y0) and (x1, y1); y0 when x0 == x1.
float Interpolate(float x, float x0, float y0, float x1, float y1) {
  if (x1 == x0) return y0;
  // The line is not cut off at its ends: x outside x0..x1 extrapolates, and callers that need a
  // limit apply Clamp themselves.
  return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

// The display's 7-character value field, right-aligned; decimals 0..3, or
// as many as fit for anything else ("Auto").
std::string DisplayValue(float value, unsigned decimals) {
  // The longest float takes 39 digits, a sign, a point and three decimals, 44 characters, so 48
  // bytes hold any value.
  char buffer[48];
  // With a fixed number of decimals there is no fallback: 12345.678 at 2 decimals needs 8
  // characters and shows as dashes.
  if (decimals <= 3) {
    std::snprintf(buffer, sizeof buffer, "%7.*f", static_cast<int>(decimals), static_cast<double>(value));
    if (std::string_view(buffer).size() == 7) return buffer;
  } else {
    // Starts with the most decimals and drops one at a time until the text is exactly 7 wide:
    // 12345.678 needs 9 characters with three, 8 with two, and fits as 12345.7.
    for (int places = 3; places >= 0; --places) {
      std::snprintf(buffer, sizeof buffer, "%7.*f", places, static_cast<double>(value));
      if (std::string_view(buffer).size() == 7) return buffer;
    }
  }
  return " ------";
}

// The order must match the source numbers in SourceValue: 0..3 variables, 4..7 scaled, 8 curve,
// 9..11 outputs, 12 loop current. A number above 12 falls back to PV in both places, so label and
// value agree. Each label is padded to 5 characters.
const char* SourceLabel(unsigned source) {
  static const char* const labels[] = {"PV   ", "SV   ", "TV   ", "QV   ", "SPV  ", "SSV  ", "STV  ",
                                       "SQV  ", "CCV  ", "AO1  ", "AO2  ", "AO3  ", "LOOP "};
  return source < std::size(labels) ? labels[source] : labels[0];
}

// Text for the dump. Byte arrays appear as hex followed by their characters, with a dot for
// anything outside printable ASCII; integers appear in hex padded to the wire width, so a U24 has
// 6 digits, and again in decimal.
std::string FormatValue(const PointInfo& info, std::span<const std::uint8_t> bytes) {
  std::ostringstream text;
  if (info.kind == ValueKind::Bytes) {
    text << Hex(bytes) << "  \"";
    for (std::uint8_t byte : bytes) text << (byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.');
    text << '"';
    return text.str();
  }
  const std::uint32_t value = veld::DecodeValue(bytes);
  if (info.kind == ValueKind::Float) {
    text << veld::FloatFromBits(value);
    return text.str();
  }
  text << "0x" << std::uppercase << std::hex << std::setfill('0') << std::setw(2 * info.width) << value
       << std::dec << " (" << value << ')';
  return text.str();
}

const char* KindName(const PointInfo& info) {
  switch (info.kind) {
    case ValueKind::U8: return "U8";
    case ValueKind::U16: return "U16";
    case ValueKind::U24: return "U24";
    case ValueKind::U32: return "U32";
    case ValueKind::Float: return "float";
    case ValueKind::Bytes: break;
  }
  return "bytes";
}

const char* AccessName(Access access) {
  switch (access) {
    case Access::Read: return "R";
    case Access::Write: return "W";
    case Access::ReadWrite: return "RW";
  }
  return "?";
}

// The output (1..3) of an output-group point, 0 for any other point.
unsigned OutputOf(std::uint16_t point) {
  // The high byte is the group: 513 is 0x201, so output 2, while 1047 is 0x417 and gives 0. Points
  // such as 784 (0x310) also count as output 3, so callers still have to look at the low byte.
  const unsigned group = point >> 8;
  return group >= 1 && group <= 3 ? group : 0;
}

}  // namespace

const char* DirectionName(Direction direction) {
  switch (direction) {
    case Direction::In: return "in";
    case Direction::Out: return "out";
    case Direction::InDropped: return "in-dropped";
    case Direction::OutDropped: return "out-dropped";
  }
  return "?";
}

// One log line: local time with milliseconds, direction, then the bytes in hex.
std::string FormatLogLine(const LogEntry& entry) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(entry.time);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis = duration_cast<milliseconds>(entry.time.time_since_epoch()).count() % 1000;
  char stamp[64];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // strftime has no milliseconds, so they are written over its terminating zero, always three
  // digits: 7 ms becomes .007.
  std::snprintf(stamp + length, sizeof stamp - length, ".%03d", static_cast<int>(millis));
  char direction[16];
  // Padded to the length of the longest name, out-dropped, so the hex column lines up.
  std::snprintf(direction, sizeof direction, "%-11s", DirectionName(entry.direction));
  return std::string(stamp) + ' ' + direction + ' ' + Hex(entry.bytes);
}

SimModule::SimModule(ModuleConfig config, Clock clock)
    : tunnelPoint_(config.tunnelPoint), clock_(std::move(clock)), start_(std::chrono::steady_clock::now()) {
  // Only Stored and Command points get an entry in stored_. Live and CurveRow points have none, so
  // StoredNumber must not be asked for them.
  for (const PointInfo& info : PointTable()) {
    if (info.storage == Storage::Stored || info.storage == Storage::Command) stored_[info.number] = info.initial;
  }
  // These follow the loop because they replace the table's power-up values with those of the
  // config. For the extended revision below, firmware 0x0203 gives 0x020301.
  StoreNumber(pt::kSoftwareRevision, config.firmware);
  // Major and minor as point 104 has them; build 1.
  StoreNumber(pt::kExtendedRevision,
              (static_cast<std::uint32_t>(config.firmware >> 8) << 16) |
                  (static_cast<std::uint32_t>(config.firmware & 0xFF) << 8) | 1u);
  StoreNumber(pt::kModelByte, config.model);
  StoreNumber(pt::kStatusWord, config.status);
  StoreNumber(pt::kDeviceType, config.deviceType);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Day, month counted from 1, and the year as years since 1900, so 2025 is stored as 125.
  stored_[pt::kProgrammedDate] = {static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_mon + 1),
                                  static_cast<std::uint8_t>(local.tm_year)};
  // Row 1 is the end of the default curve; ResetConfiguration puts the same row back.
  curve_[1] = {100.0f, 100.0f};
}

// Takes the time once per request, read or dump, so that everything worked out in it belongs to
// the same instant, for example a display text and the variable it shows. An injected clock_
// replaces the steady clock; it gives seconds and runs with mutex_ held.
void SimModule::TakeTime() const {
  time_ = clock_ ? clock_() : std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double SimModule::Now() const { return time_; }

// --- requests -------------------------------------------------------------

veld::Bytes SimModule::HandleFrame(std::span<const std::uint8_t> request) {
  std::lock_guard lock(mutex_);
  TakeTime();
  Record(Direction::In, request);
  ++counters_.requests;
  if (faults_.silent) {
    ++counters_.unanswered;
    return {};
  }
  // Faults are applied once, to the outermost reply; Answer may call itself for a tunnelled
  // request, and that inner reply is left intact.
  return ApplyFaults(Answer(request));
}

// Works on the frame alone, with mutex_ already held by HandleFrame; it must not lock, since it
// calls itself for the tunnel. Checks run from the outside in: length, checksum, then point, so a
// broken frame never reaches a point.
veld::Bytes SimModule::Answer(std::span<const std::uint8_t> request) {
  // The forced error reply; through a tunnel it may name the inner point.
  const std::uint16_t asked = request.size() >= veld::kHeaderSize ? PointOf(request) : 0;
  // Without errorPoint the error applies to any request, and an errorCount of 0 sets no limit.
  // With errorCount 2 the first two matching requests fail and the third is answered normally.
  // This comes before the frame checks, so even a malformed request gets the forced code. If
  // errorPoint names the inner point, the outer request does not match and the error returns
  // wrapped in a normal outer reply.
  if (faults_.errorCode && (!faults_.errorPoint || *faults_.errorPoint == asked) &&
      (faults_.errorCount == 0 || forcedErrors_ < faults_.errorCount)) {
    ++forcedErrors_;
    return ErrorReply(asked, *faults_.errorCode);
  }
  if (request.empty()) return ErrorReply(0, veld::VELD_PARTIAL_MESSAGE);
  // LEN shares byte 0 with the write flag, so the flag is masked off. LEN counts itself, the two
  // point bytes and the data but not the checksum, which makes the whole frame LEN + 1 bytes.
  const std::size_t len = request[0] & veld::kLenMask;
  if (len < veld::kHeaderSize || request.size() < len + 1) {
    // The error names the point if its bytes arrived, else point 0.
    const std::uint16_t point = request.size() >= veld::kHeaderSize ? PointOf(request) : 0;
    return ErrorReply(point, veld::VELD_PARTIAL_MESSAGE);
  }
  const std::uint16_t point = PointOf(request);
  if (request.size() > len + 1) return ErrorReply(point, veld::VELD_OVERRUN);
  if (!veld::VerifyChecksum(request)) return ErrorReply(point, veld::VELD_CHECKSUM_ERROR);
  const bool write = (request[0] & veld::kWriteFlag) != 0;
  // The checksum is left out: a frame with LEN 7 has 4 data bytes at offsets 3 to 6 and its
  // checksum at offset 7.
  const auto data = request.subspan(veld::kHeaderSize, len - veld::kHeaderSize);
  // A tunnelPoint_ of 0 turns tunnelling off. Only writes are tunnelled; a read of this point is
  // looked up like any other.
  if (tunnelPoint_ != 0 && point == tunnelPoint_ && write) {
    // The module behind the tunnel is this one again: its reply frame travels
    // back as the data of the outer reply.
    const veld::Bytes inner = Answer(data);
    // The inner reply brings its own header and checksum, so it is four bytes longer than the
    // value it carries and can outgrow the data field although the value alone would fit.
    if (inner.size() > veld::kMaxData) return ErrorReply(point, veld::VELD_OVERFLOW);
    return veld::BuildFrame(point, false, inner);
  }

  const PointInfo* info = FindPoint(point);
  // A point newer than the software revision gets the same answer as an unknown number.
  if (info == nullptr || !ExistsLocked(*info)) return ErrorReply(point, veld::VELD_POINT_NOT_IMPLEMENTED);
  return write ? AnswerWrite(*info, data) : AnswerRead(*info, data);
}

// A read request carries no data. The access right is checked first, so a write-only point reports
// that even when the data is wrong as well.
veld::Bytes SimModule::AnswerRead(const PointInfo& info, std::span<const std::uint8_t> data) {
  if (!CanRead(info.access)) return ErrorReply(info.number, veld::VELD_POINT_WRITE_ONLY);
  if (!data.empty()) return ErrorReply(info.number, veld::VELD_INVALID_DATA_FIELD);
  ++counters_.reads;
  return veld::BuildFrame(info.number, false, ValueLocked(info));
}

// The length must match the point's width exactly; ApplyWrite relies on this when it decodes the
// data. Only accepted writes are counted in writes.
veld::Bytes SimModule::AnswerWrite(const PointInfo& info, std::span<const std::uint8_t> data) {
  if (!CanWrite(info.access)) return ErrorReply(info.number, veld::VELD_POINT_READ_ONLY);
  if (data.size() != info.width) return ErrorReply(info.number, veld::VELD_INVALID_DATA_FIELD);
  if (const veld::VeldCode code = ApplyWrite(info, data); code != veld::VELD_OK) return ErrorReply(info.number, code);
  ++counters_.writes;
  // LEN 3 and no data: byte 0 is 0x03, which can never be taken for the
  // device error reply (0x84).
  return veld::BuildFrame(info.number, false, {});
}

// Carries out a write that AnswerWrite has checked for access and width. What happens depends on
// the storage: a curve coordinate is staged, a stored value is replaced, and a command point acts
// first and is recorded afterwards. Any code other than VELD_OK leaves the point's previous value
// in place.
veld::VeldCode SimModule::ApplyWrite(const PointInfo& info, std::span<const std::uint8_t> data) {
  const std::uint16_t point = info.number;
  const veld::Bytes bytes(data.begin(), data.end());
  // Longer data, such as the frame written to point 785, does not fit a number; its branch reads
  // the bytes directly.
  const std::uint32_t number = data.size() <= 4 ? veld::DecodeValue(data) : 0;

  // Points 19 and 20 fill a staging row that reaches the curve only when a row number is written
  // to point 24. Reading them does not show the staged row but the one selected through point 25.
  if (info.storage == Storage::CurveRow) {
    (point == pt::kCurveX ? stagedRow_.x : stagedRow_.y) = veld::FloatFromBits(number);
    return veld::VELD_OK;
  }
  if (info.storage == Storage::Stored) {
    // The module has 128 rows; a count above that cannot be held.
    if (point == pt::kCurveCount && number > kCurveRows) return veld::VELD_PARAMETER_TOO_LARGE;
    stored_[point] = bytes;
    return veld::VELD_OK;
  }

  // Command points: the write is an action.
  veld::VeldCode code = veld::VELD_OK;
  const unsigned output = OutputOf(point);
  if (point == pt::kCommand) {
    code = RunCommand(static_cast<std::uint8_t>(number));
  } else if (point == pt::kCurveStoreRow || point == pt::kCurveSelectRow) {
    // Rows run from 0 to 127, so 128 is already too large here, whereas it is a valid count for
    // point 21.
    if (number >= kCurveRows) return veld::VELD_PARAMETER_TOO_LARGE;
    if (point == pt::kCurveStoreRow) {
      curve_[number] = stagedRow_;
    } else {
      selectedRow_ = static_cast<std::uint8_t>(number);
    }
  } else if (output != 0 && (point & 0xFF) == pt::kOutTrim) {
    // The measured loop current corrects the output towards what it should be.
    OutputState& state = outputs_[output - 1];
    // With the output fixed at 4 mA and 3.9 mA measured, the correction becomes about 0.1 mA. It
    // replaces an earlier correction rather than adding to it, and OutputCurrent does not include
    // it.
    const float target = state.fixedCurrent ? *state.fixedCurrent : OutputCurrent(output);
    state.trimCorrection = target - veld::FloatFromBits(number);
  } else if (output != 0 && (point & 0xFF) == pt::kOutTrimReset) {
    if (number != 0) return veld::VELD_INVALID_DATA_FIELD;
    outputs_[output - 1].trimCorrection = 0.0f;
  } else if (point == pt::kPassThrough) {
    // Range check before the state changes: 0 turns pass-through off, 1 turns it on, anything else
    // leaves it as it was.
    if (number > 1) return veld::VELD_INVALID_DATA_FIELD;
    passThrough_ = number == 1;
  } else if (point == pt::kDacCommand) {
    // A complete write frame for the output module's point 0x5500.
    if (veld::CheckFrame(data) != veld::VELD_OK || data[0] != (veld::kWriteFlag | 7) || data[1] != 0x55 ||
        data[2] != 0x00) {
      return veld::VELD_INVALID_DATA_FIELD;
    }
    // The frame has LEN 7, so its four data bytes follow the three header bytes. CheckFrame ran
    // first, before its bytes were looked at one by one.
    lastDac_ = veld::DecodeValue(data.subspan(3, 4));
  } else if (point == pt::kClearAlarms) {
    if (number != 255) return veld::VELD_INVALID_DATA_FIELD;
    ++alarmClears_;
  } else if (point == pt::kDisplayTest) {
    if (number != 1) return veld::VELD_INVALID_DATA_FIELD;
    ++displayTests_;
  }
  // Recorded only after the action succeeded, so point 23 and the dump show the last accepted
  // command. A command point without a branch above is simply recorded.
  if (code == veld::VELD_OK) stored_[point] = bytes;
  return code;
}

// Normal releases fixed outputs but keeps the trim corrections; default calibration clears the
// corrections but leaves fixed outputs fixed. A configuration write needs no action here beyond
// being recorded by ApplyWrite.
veld::VeldCode SimModule::RunCommand(std::uint8_t value) {
  switch (value) {
    case command::kNormal:
      for (OutputState& state : outputs_) state.fixedCurrent.reset();
      return veld::VELD_OK;
    case command::kConfigurationWrite: return veld::VELD_OK;
    case command::kDefaultCalibration:
      for (OutputState& state : outputs_) state.trimCorrection = 0.0f;
      return veld::VELD_OK;
    case command::kDefaultConfiguration: ResetConfiguration(); return veld::VELD_OK;
    default: break;
  }
  // Each output has three codes, five apart: 4, 5, 6 for output 1, then 9, 10, 11 and 14, 15, 16.
  // A code in between, such as 7, matches none and is refused.
  for (unsigned n = 1; n <= 3; ++n) {
    std::optional<float>& fixed = outputs_[n - 1].fixedCurrent;
    if (value == command::FixLow(n)) {
      fixed = 4.0f;
    } else if (value == command::FixUpper(n)) {
      fixed = 20.0f;
    } else if (value == command::FixCurrent(n)) {
      // Copies point 266 as it is now; a later write to 266 changes the output only when the
      // command is sent again.
      fixed = StoredFloat(pt::kFixCurrent);
    } else {
      continue;
    }
    return veld::VELD_OK;
  }
  return veld::VELD_INVALID_DATA_FIELD;
}

// Works on stored_ and curve_ alone: held points, fixed outputs, trim corrections, and the staged
// and selected rows stay as they are. Stored points the host cannot write keep their values too.
void SimModule::ResetConfiguration() {
  // Everything the host configures; the identity (103..110) stays.
  for (const PointInfo& info : PointTable()) {
    const bool identity = info.number >= pt::kExtendedRevision && info.number <= pt::kModelByte;
    if (info.storage == Storage::Stored && info.access == Access::ReadWrite && !identity) {
      stored_[info.number] = info.initial;
    }
  }
  curve_.fill({});
  curve_[1] = {100.0f, 100.0f};
}

// Counts when the reply is built, so forced errors and errors inside a tunnel are included.
veld::Bytes SimModule::ErrorReply(std::uint16_t point, veld::VeldCode code) {
  ++counters_.errorReplies;
  const std::uint8_t data[] = {code};
  return veld::BuildFrame(point, true, data);  // 84 <point> <code> <checksum>
}

// The faults combine in this order: the last byte is changed, then the last byte is cut off, and a
// zero first byte replaces whatever is left.
veld::Bytes SimModule::ApplyFaults(veld::Bytes reply) {
  ++replyCount_;
  // With corruptEvery 3 the third, sixth and ninth replies are changed. Silent requests do not
  // advance the count, since HandleFrame returns before this.
  if (faults_.corruptEvery != 0 && replyCount_ % faults_.corruptEvery == 0 && !reply.empty()) {
    // The last byte is the checksum. Adding 1 always makes it differ, as 0xFF wraps to 0x00.
    reply.back() = static_cast<std::uint8_t>(reply.back() + 1);
    ++counters_.corrupted;
  }
  if (faults_.truncate && !reply.empty()) reply.pop_back();
  // A host reads no further than a first byte of 0, so nothing follows it.
  if (faults_.firstByteZero) reply = {0x00};
  return reply;
}

// --- points ---------------------------------------------------------------

bool SimModule::ExistsLocked(const PointInfo& info) const {
  // Compares with the stored point 104, not the config, so a test that sets point 104 also changes
  // which points exist.
  return info.minFirmware == 0 || StoredNumber(pt::kSoftwareRevision) >= info.minFirmware;
}

std::uint32_t SimModule::StoredNumber(std::uint16_t point) const { return veld::DecodeValue(stored_.at(point)); }
float SimModule::StoredFloat(std::uint16_t point) const { return veld::FloatFromBits(StoredNumber(point)); }

void SimModule::StoreNumber(std::uint16_t point, std::uint32_t value) {
  // The point must be in the table, because the width comes from its entry and no null check is
  // made.
  stored_[point] = veld::EncodeValue(value, FindPoint(point)->width);
}
void SimModule::StoreFloat(std::uint16_t point, float value) { stored_[point] = veld::EncodeValue(veld::FloatBits(value), 4); }

// The one place that turns a point into wire bytes, for reads, tests and the dump. A held value
// wins over everything else.
veld::Bytes SimModule::ValueLocked(const PointInfo& info) const {
  if (const auto frozen = overrides_.find(info.number); frozen != overrides_.end()) return frozen->second;
  const auto asFloat = [](float value) { return veld::EncodeValue(veld::FloatBits(value), 4); };
  switch (info.storage) {
    case Storage::Stored:
    case Storage::Command: return stored_.at(info.number);
    case Storage::CurveRow: {
      // Shows the row chosen through point 25, independent of the count in point 21.
      const CurveRow& row = curve_[selectedRow_];
      return asFloat(info.number == pt::kCurveX ? row.x : row.y);
    }
    case Storage::Live: break;
  }
  const std::uint16_t point = info.number;
  // Live points are told apart by number, and any not matched below gets the display text, so a
  // new live point needs its own branch before the last line.
  if (point >= 1 && point <= 4) return asFloat(Variable(point - 1u));
  if (point >= 5 && point <= 8) return asFloat(ScaledVariable(point - 5u));
  if (point == pt::kCurveVariable) return asFloat(CurveVariable());
  if (OutputOf(point) != 0) return asFloat(OutputCurrent(OutputOf(point)));
  if (point == pt::kHartLoopCurrent) return asFloat(LoopCurrent());
  return DisplayText();
}

// --- the running process --------------------------------------------------

float SimModule::Variable(unsigned index) const {
  const auto frozen = overrides_.find(static_cast<std::uint16_t>(pt::kPv + index));
  if (frozen != overrides_.end()) return veld::FloatFromBits(veld::DecodeValue(frozen->second));
  const double t = Now();
  switch (index) {
    // Swings between 30 and 90 over a minute: 60 at 0 s, 90 at 15 s, 30 at 45 s.
    case 0: return 60.0f + 30.0f * Wave(t, 60.0, 0.0);  // process temperature, degrees C
    case 1: return 25.0f + 2.0f * Wave(t, 300.0, 1.0);   // ambient temperature
    case 2: return 50.0f + 40.0f * Wave(t, 90.0, 2.0);   // valve position, percent
    default: return 0.0f;                                // QV not in use (unit 250)
  }
}

float SimModule::ScaledVariable(unsigned index) const {
  const auto frozen = overrides_.find(static_cast<std::uint16_t>(5 + index));
  if (frozen != overrides_.end()) return veld::FloatFromBits(veld::DecodeValue(frozen->second));
  // Zero and full of each variable are neighbouring points: index 1 uses 13 and 14 for its range
  // and 29 and 30 for the scaled one.
  const auto range = [this, index](std::uint16_t first) {
    return std::pair{StoredFloat(static_cast<std::uint16_t>(first + 2 * index)),
                     StoredFloat(static_cast<std::uint16_t>(first + 2 * index + 1))};
  };
  const auto [zero, full] = range(pt::kRangeFirst);
  const auto [scaledZero, scaledFull] = range(pt::kScaledRangeFirst);
  // With a range of 0..100 scaled to 0..10, a variable of 60 gives 6. Values outside the range are
  // scaled on, not cut off.
  return Interpolate(Variable(index), zero, scaledZero, full, scaledFull);
}

float SimModule::CurveVariable() const {
  const auto frozen = overrides_.find(pt::kCurveVariable);
  if (frozen != overrides_.end()) return veld::FloatFromBits(veld::DecodeValue(frozen->second));
  const std::uint32_t control = StoredNumber(pt::kCurveControl);
  // Capped again here, because SetPointValue can store a count that ApplyWrite would refuse, and
  // the loop below must stay inside curve_.
  const std::size_t count = std::min<std::size_t>(StoredNumber(pt::kCurveCount), kCurveRows);
  if ((control & 0x80) == 0 || count == 0) return 0.0f;
  // Bit 7 switches the curve on and the low bits pick its input. The cap at 7 keeps the curve from
  // choosing source 8, itself, which would recurse without end.
  const float x = SourceValue(std::min(control & 0x7Fu, 7u));
  // Left of the first row and right of the last the curve stays flat at that row's y.
  if (count == 1 || x <= curve_[0].x) return curve_[0].y;
  // Takes the first row whose x is not below the input, so rows are expected in rising order of x.
  // Between (0, 0) and (100, 100) an input of 60 gives 60.
  for (std::size_t i = 1; i < count; ++i) {
    if (x <= curve_[i].x) return Interpolate(x, curve_[i - 1].x, curve_[i - 1].y, curve_[i].x, curve_[i].y);
  }
  return curve_[count - 1].y;
}

// Takes the output as 1..3. A held value comes first, then a current fixed by command, and only
// then the configured source.
float SimModule::OutputCurrent(unsigned output) const {
  const auto frozen = overrides_.find(pt::Output(output, pt::kOutCurrent));
  if (frozen != overrides_.end()) return veld::FloatFromBits(veld::DecodeValue(frozen->second));
  const OutputState& state = outputs_[output - 1];
  if (state.fixedCurrent) return *state.fixedCurrent;
  const auto value = [this, output](std::uint16_t k) { return StoredFloat(pt::Output(output, k)); };
  // An output follows a variable (0..8), never another output.
  const std::uint32_t source = StoredNumber(pt::Output(output, pt::kOutSource));
  const float low = value(pt::kOutLow);
  const float high = value(pt::kOutHigh);
  // With a source of 60 in 0..100 and limits of 4 and 20 mA this is 4 + 0.6 * 16 = 13.6 mA. A
  // source number above 8 counts as 0, the first variable.
  const float current =
      Interpolate(SourceValue(source <= 8 ? source : 0), value(pt::kOutSourceLow), low, value(pt::kOutSourceHigh), high);
  return Clamp(current, low, high);
}

float SimModule::LoopCurrent() const {
  const auto frozen = overrides_.find(pt::kHartLoopCurrent);
  if (frozen != overrides_.end()) return veld::FloatFromBits(veld::DecodeValue(frozen->second));
  const float current =
      Interpolate(Variable(0), StoredFloat(pt::kHartLowerRange), 4.0f, StoredFloat(pt::kHartUpperRange), 20.0f);
  // The limits lie slightly outside 4..20 mA, so a variable just beyond its range still shows: 3.9
  // passes, 3.2 becomes 3.8.
  return Clamp(current, 3.8f, 20.5f);
}

// Turns a source number into a value for the curve, the outputs and the display. The curve asks
// for at most 7 and an output for at most 8, so the calls cannot form a loop; the display may ask
// for any number.
float SimModule::SourceValue(unsigned source) const {
  if (source <= 3) return Variable(source);
  if (source <= 7) return ScaledVariable(source - 4);
  if (source == 8) return CurveVariable();
  if (source <= 11) return OutputCurrent(source - 8);
  if (source == 12) return LoopCurrent();
  return Variable(0);
}

veld::Bytes SimModule::DisplayText() const {
  const std::uint32_t sources = StoredNumber(pt::kDisplaySources);
  const std::uint32_t flags = StoredNumber(pt::kDisplayFlags);
  // With "Toggle" the display shows display 2 every other three seconds.
  const bool second = (flags & 0x02) != 0 && static_cast<long long>(Now() / 3.0) % 2 == 1;
  // One nibble for each display, the low one for display 1: 0x94 shows source 4 there and source 9
  // on display 2.
  const unsigned source = second ? (sources >> 4) & 0x0F : sources & 0x0F;
  // Bit 0 chooses the custom label for display 1, bit 4 for display 2.
  const bool customLabel = (flags & (second ? 0x10u : 0x01u)) != 0;

  std::string text = DisplayValue(SourceValue(source), StoredNumber(pt::kDecimalPlaces));
  if (customLabel) {
    const veld::Bytes& label = stored_.at(second ? pt::kCustomLabel2 : pt::kCustomLabel1);
    text.append(label.begin(), label.end());
  } else {
    text += SourceLabel(source);
  }
  return veld::Bytes(text.begin(), text.end());
}

// --- access for tests and the dump ----------------------------------------

std::optional<veld::Bytes> SimModule::PointBytes(std::uint16_t point) const {
  const PointInfo* info = FindPoint(point);
  if (info == nullptr) return std::nullopt;
  std::lock_guard lock(mutex_);
  TakeTime();
  return ValueLocked(*info);
}

// Does not lock, as PointBytes has done so and returned a copy.
std::uint32_t SimModule::PointValue(std::uint16_t point) const {
  const auto bytes = PointBytes(point);
  if (!bytes || bytes->size() > 4) throw std::invalid_argument("point " + std::to_string(point) + " is not a number");
  return veld::DecodeValue(*bytes);
}

float SimModule::PointFloat(std::uint16_t point) const { return veld::FloatFromBits(PointValue(point)); }

// Sets a value without the access check and without the action a host's write would start: setting
// point 23 runs no command. A wrong length throws before anything changes.
void SimModule::SetPointBytes(std::uint16_t point, std::span<const std::uint8_t> bytes) {
  const PointInfo* info = FindPoint(point);
  if (info == nullptr) throw std::invalid_argument("the module has no point " + std::to_string(point));
  if (bytes.size() != info->width) {
    throw std::invalid_argument("point " + std::to_string(point) + " takes " + std::to_string(info->width) +
                                " bytes, not " + std::to_string(bytes.size()));
  }
  std::lock_guard lock(mutex_);
  veld::Bytes value(bytes.begin(), bytes.end());
  // These points have no stored value to replace, so the bytes are held in overrides_ until
  // ReleasePoint.
  if (info->storage == Storage::Live || info->storage == Storage::CurveRow) {
    overrides_[point] = std::move(value);
  } else {
    stored_[point] = std::move(value);
  }
}

void SimModule::SetPointValue(std::uint16_t point, std::uint32_t value) {
  const PointInfo* info = FindPoint(point);
  if (info == nullptr || info->kind == ValueKind::Bytes) {
    throw std::invalid_argument("point " + std::to_string(point) + " is not a number");
  }
  SetPointBytes(point, veld::EncodeValue(value, info->width));
}

// Passes the bits of the float on as a number, so it suits points that are four bytes wide.
void SimModule::SetPointFloat(std::uint16_t point, float value) { SetPointValue(point, veld::FloatBits(value)); }

// A live point is computed again from the next read on. For a stored point nothing is held, and
// its value stays.
void SimModule::ReleasePoint(std::uint16_t point) {
  std::lock_guard lock(mutex_);
  overrides_.erase(point);
}

bool SimModule::PointExists(std::uint16_t point) const {
  const PointInfo* info = FindPoint(point);
  std::lock_guard lock(mutex_);
  return info != nullptr && ExistsLocked(*info);
}

// A row above 127 throws std::out_of_range, here and in SetCurveRow.
CurveRow SimModule::GetCurveRow(std::size_t row) const {
  std::lock_guard lock(mutex_);
  return curve_.at(row);
}

void SimModule::SetCurveRow(std::size_t row, CurveRow value) {
  std::lock_guard lock(mutex_);
  curve_.at(row) = value;
}

std::uint8_t SimModule::CommandRegister() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::uint8_t>(StoredNumber(pt::kCommand));
}

std::optional<float> SimModule::FixedCurrent(unsigned output) const {
  std::lock_guard lock(mutex_);
  // Outputs count from 1. For 0 the unsigned subtraction wraps to a huge index, so at() throws
  // instead of reading outside the array.
  return outputs_.at(output - 1).fixedCurrent;
}

float SimModule::TrimCorrection(unsigned output) const {
  std::lock_guard lock(mutex_);
  return outputs_.at(output - 1).trimCorrection;
}

bool SimModule::PassThrough() const {
  std::lock_guard lock(mutex_);
  return passThrough_;
}

std::optional<std::uint32_t> SimModule::LastDacValue() const {
  std::lock_guard lock(mutex_);
  return lastDac_;
}

unsigned SimModule::AlarmClears() const {
  std::lock_guard lock(mutex_);
  return alarmClears_;
}

unsigned SimModule::DisplayTests() const {
  std::lock_guard lock(mutex_);
  return displayTests_;
}

Faults SimModule::GetFaults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void SimModule::SetFaults(const Faults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
  // A new set of faults gets its full errorCount again. The reply count behind corruptEvery runs
  // on, so its next hit depends on the replies already given.
  forcedErrors_ = 0;
}

Counters SimModule::GetCounters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

// --- the frame log --------------------------------------------------------

std::vector<LogEntry> SimModule::Log() const {
  std::lock_guard lock(mutex_);
  return {log_.begin(), log_.end()};
}

void SimModule::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

void SimModule::SetLogFile(const std::filesystem::path& file) {
  // Opened before the lock and before logFile_ is touched, so a failure throws and logging goes on
  // to the earlier file. Existing content is appended to.
  std::ofstream stream(file, std::ios::out | std::ios::app);
  if (!stream) throw std::runtime_error("cannot open the log file " + file.string());
  std::lock_guard lock(mutex_);
  logFile_ = std::move(stream);
}

// Called before the first byte goes out, so the log already has the reply when the host sees it.
// If sending then fails, NoteLostReply adds an entry for the bytes given up.
void SimModule::NoteReplySent(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  Record(Direction::Out, bytes);
}

void SimModule::NoteReplyWritten() {
  std::lock_guard lock(mutex_);
  ++counters_.repliesWritten;
}

void SimModule::NoteDroppedPartial(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  ++counters_.droppedPartials;
  Record(Direction::InDropped, bytes);
}

void SimModule::NoteLostReply(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  ++counters_.lostReplies;
  Record(Direction::OutDropped, bytes);
}

// Callers hold mutex_. The line is written before the entry is moved into log_, and std::endl
// flushes it so that the file is current after every frame. In memory the oldest entry makes way
// once kLogCapacity is reached.
void SimModule::Record(Direction direction, std::span<const std::uint8_t> bytes) {
  LogEntry entry{std::chrono::system_clock::now(), direction, veld::Bytes(bytes.begin(), bytes.end())};
  if (logFile_.is_open()) logFile_ << FormatLogLine(entry) << std::endl;
  if (log_.size() == kLogCapacity) log_.pop_front();
  log_.push_back(std::move(entry));
}

void SimModule::DumpState(std::ostream& out) const {
  std::lock_guard lock(mutex_);
  TakeTime();
  // Formats in a stream of its own, so hex mode and the zero fill do not stick to out.
  const auto hex = [](std::uint32_t value, int digits) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << std::setfill('0') << std::setw(digits) << value;
    return text.str();
  };
  const std::uint32_t firmware = StoredNumber(pt::kSoftwareRevision);
  const std::uint8_t command = static_cast<std::uint8_t>(StoredNumber(pt::kCommand));

  out << "TEP simulator: module state\n"
      << "software revision " << hex(firmware, 4) << ", model byte " << hex(StoredNumber(pt::kModelByte), 2)
      << ", device type " << StoredNumber(pt::kDeviceType) << ", status word " << hex(StoredNumber(pt::kStatusWord), 4)
      << '\n'
      << "command register " << hex(command, 2) << " (" << CommandName(command) << ")\n"
      << "requests " << counters_.requests << ": " << counters_.reads << " reads, " << counters_.writes
      << " writes, " << counters_.errorReplies << " error replies, " << counters_.unanswered << " unanswered, "
      << counters_.corrupted << " corrupted, " << counters_.droppedPartials << " partial frames dropped, "
      << counters_.lostReplies << " replies lost\n";
  for (unsigned n = 1; n <= 3; ++n) {
    const OutputState& state = outputs_[n - 1];
    out << "AO" << n << ": ";
    if (state.fixedCurrent) {
      out << "fixed at " << *state.fixedCurrent << " mA";
    } else {
      out << "follows its source";
    }
    out << ", trim correction " << state.trimCorrection << " mA\n";
  }
  out << "output module: pass-through " << (passThrough_ ? "on" : "off") << ", last DAC value "
      << (lastDac_ ? hex(*lastDac_, 8) : std::string("none")) << '\n'
      << "alarm clears " << alarmClears_ << ", display tests " << displayTests_ << "\n\n";

  out << "point  name                               type   access  value\n";
  for (const PointInfo& info : PointTable()) {
    char head[96];
    std::snprintf(head, sizeof head, "%5u  %-33s  %-5s  %-6s  ", info.number, info.name.c_str(), KindName(info),
                  AccessName(info.access));
    out << head;
    if (info.kind == ValueKind::Bytes) out << "[" << static_cast<unsigned>(info.width) << "] ";
    if (!ExistsLocked(info)) out << "(not in software revision " << hex(firmware, 4) << ") ";
    if (overrides_.count(info.number) != 0) out << "(held) ";
    // Uses ValueLocked rather than PointBytes, which would try to take mutex_ again. Values are
    // shown even for write-only points.
    out << FormatValue(info, ValueLocked(info)) << '\n';
  }

  const std::size_t count = std::min<std::size_t>(StoredNumber(pt::kCurveCount), kCurveRows);
  out << "\ncustom curve: " << StoredNumber(pt::kCurveCount) << " points in use, control "
      << hex(StoredNumber(pt::kCurveControl), 2) << ", row " << static_cast<unsigned>(selectedRow_)
      << " selected for reading, staged row x " << stagedRow_.x << " y " << stagedRow_.y << '\n';
  for (std::size_t row = 0; row < kCurveRows; ++row) {
    const CurveRow& value = curve_[row];
    // Rows within the count are all listed, even zero ones; beyond it only rows that hold
    // something, so leftovers are visible without 128 lines.
    if (row < count || value.x != 0.0f || value.y != 0.0f) {
      out << "  row " << std::setw(3) << row << ": x " << value.x << ", y " << value.y
          << (row < count ? "" : "  (beyond the count)") << '\n';
    }
  }
}

}  // namespace tepsim
