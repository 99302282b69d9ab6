#include "document/validation.h"

#include <array>
#include <string>

namespace {

constexpr BYTE kDefaultListenTimeout = 5;
constexpr BYTE kMaxListenTimeout = 30;
constexpr BYTE kMaxAlarmDelay = 120;
constexpr BYTE kMinHoldTime = 1;
constexpr BYTE kMaxHoldTime = 60;
constexpr BYTE kMaxModbusAddress = 247;
constexpr BYTE kModbusBaudIndex9600 = 5;
constexpr BYTE kMaxModbusBaudIndex = 6;
constexpr float kDefaultZero = 0.0f;
constexpr float kDefaultFull = 100.0f;
constexpr float kCurveLimit = 99999.0f;

// A span typed as exactly 1 mA can come out a few float steps short (0.04 and
// 1.04 differ by 0.99999994); such a span is not too small, and neither is
// one the correction itself produced.
constexpr double kSpanTolerance = 1e-5;

class Validator {
 public:
  Validator(CTEPConfigurationDoc& doc, HWND owner) : doc_(doc), owner_(owner) {}

  // The order of these calls is the order of the boxes and of the returned checks. The result is
  // moved out of the member, so Run is meant to be called once.
  std::vector<ValidationCheck> Run() {
    CheckListenTimeout();
    CheckAlarm(1, doc_.alarm1Source, doc_.alarm1Mode, doc_.alarm1Delay, ValidationCheck::Alarm1Source);
    CheckAlarm(2, doc_.alarm2Source, doc_.alarm2Mode, doc_.alarm2Delay, ValidationCheck::Alarm2Source);
    CheckOutputs();
    CheckRanges();
    CheckModbus();
    return std::move(failed_);
  }

 private:
  // The members refer into the document, so assigning through a const Output still corrects the
  // document.
  struct Output {
    float& low;
    float& high;
    BYTE& holdTime;
  };

  void Report(ValidationCheck check, const std::string& text) {
    // The box is modal: the correction that follows the call waits until the user has dismissed
    // it.
    MessageBoxA(owner_, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
    failed_.push_back(check);
  }

  // The check `offset` places after `first` in the table.
  static ValidationCheck After(ValidationCheck first, int offset) {
    // Relies on consecutive enumerators: Alarm1Source plus 2 must be alarm 1's delay check.
    return static_cast<ValidationCheck>(static_cast<int>(first) + offset);
  }

  void CheckListenTimeout() {
    if (doc_.listenTimeout == 0) {
      Report(ValidationCheck::ListenTimeoutTooLow,
             "Listen mode timeout is too low\rListen mode timeout set to 5 seconds");
      doc_.listenTimeout = kDefaultListenTimeout;
    }
    // A timeout of 0 has become 5 by now, so one value cannot fail both checks.
    if (doc_.listenTimeout > kMaxListenTimeout) {
      Report(ValidationCheck::ListenTimeoutTooHigh,
             "Listen mode timeout is too high\rListen mode timeout set to 5 seconds");
      doc_.listenTimeout = kDefaultListenTimeout;
    }
  }

  // Source, mode and delay of one alarm; `sourceCheck` is the first of its three.
  void CheckAlarm(int number, BYTE& source, BYTE& mode, BYTE& delay, ValidationCheck sourceCheck) {
    const std::string alarm = "Alarm " + std::to_string(number);
    if (source > VariableSource::kLargestForOutputsAndAlarms) {
      Report(sourceCheck, alarm + " source, illegal setting\r" + alarm + " source set to PV");
      source = VariableSource::PV;
    }
    // The illegal type is the one with all the mask's bits set; the other types pass, whatever
    // their flags.
    if ((mode & AlarmMode::kTypeMask) == AlarmMode::kTypeMask) {
      Report(After(sourceCheck, 1), alarm + " mode, illegal setting\r" + alarm + " mode set to fault alarm");
      mode = 0;  // field-device fault, low, not latching, not fail-safe
    }
    if (delay > kMaxAlarmDelay) {
      Report(After(sourceCheck, 2),
             alarm + " delay above 120 seconds\r" + alarm + " delay set to 0 seconds");
      delay = 0;
    }
  }

  void CheckOutputs() {
    const std::array<Output, 3> outputs = {{
        {doc_.ao1OutputLow, doc_.ao1OutputHigh, doc_.ao1HoldTime},
        {doc_.ao2OutputLow, doc_.ao2OutputHigh, doc_.ao2HoldTime},
        {doc_.ao3OutputLow, doc_.ao3OutputHigh, doc_.ao3HoldTime},
    }};
    // Compared as floats, so that 21.6 as the pages hold it passes; a NaN
    // fails, so that every current leaves here as a number in range.
    for (int i = 0; i < 3; ++i) {
      // The negated comparison is what catches a NaN: comparisons with NaN are false, so testing
      // for low < kMinOutputCurrent would let it through.
      if (!(outputs[i].low >= kMinOutputCurrent)) {
        Report(After(ValidationCheck::Ao1OutputLow, i),
               OutputName(i) + " lower current too low\rAnalog output current set to minimum");
        outputs[i].low = kMinOutputCurrent;
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (!(outputs[i].high <= kMaxOutputCurrent)) {
        Report(After(ValidationCheck::Ao1OutputHigh, i),
               OutputName(i) + " upper current too high\rAnalog output current set to maximum");
        outputs[i].high = kMaxOutputCurrent;
      }
    }
    for (int i = 0; i < 3; ++i) {
      float& low = outputs[i].low;
      float& high = outputs[i].high;
      // Needs the two loops above to have run, since a NaN at either end would make this
      // comparison false and pass. Subtracting in double keeps float rounding from being added to
      // the span. A high value below the low one gives a negative span and is corrected here as
      // well.
      if (static_cast<double>(high) - low < kMinOutputSpan - kSpanTolerance) {
        Report(After(ValidationCheck::Ao1Span, i),
               OutputName(i) + " minimum span exceeded\rAnalog output range set to min span");
        // With a minimum span of 1, a range of 0.5 to 0.7 becomes 0.5 to 1.5, and 12 to 12.5
        // becomes 11.5 to 12.5. A low of 3 with a high of 0.5 fits neither case, so both ends are
        // reset. Raising the high end is kept to small low values, where it stays well below the
        // maximum.
        if (low <= kMinOutputSpan) {
          high = low + kMinOutputSpan;
        } else if (high >= kMinOutputSpan) {
          low = high - kMinOutputSpan;
        } else {
          // Moving the low value down would make it negative.
          low = kMinOutputCurrent;
          high = kMinOutputCurrent + kMinOutputSpan;
        }
      }
    }
    for (int i = 0; i < 3; ++i) {
      BYTE& holdTime = outputs[i].holdTime;
      if (holdTime < kMinHoldTime || holdTime > kMaxHoldTime) {
        Report(After(ValidationCheck::Ao1HoldTime, i),
               OutputName(i) +
                   " hold duration out of range (1 to 60 seconds)\r"
                   "Analog output hold duration set to 1 seconds");
        holdTime = kMinHoldTime;
      }
    }
  }

  static std::string OutputName(int index) { return "Analog output " + std::to_string(index + 1); }

  // PV, Scaled PV, SV, Scaled SV ... each zero against its full.
  void CheckRanges() {
    static constexpr std::array<const char*, 4> kVariables = {"PV", "SV", "TV", "QV"};
    for (std::size_t v = 0; v < kVariables.size(); ++v) {
      // Two checks for each variable, plain then scaled: TV, at v = 2, uses PvRange plus 4 and
      // plus 5.
      const int offset = static_cast<int>(2 * v);
      CheckRange(doc_.variableRanges, v, After(ValidationCheck::PvRange, offset), kVariables[v]);
      CheckRange(doc_.scaledRanges, v, After(ValidationCheck::PvRange, offset + 1),
                 std::string("Scaled ") + kVariables[v]);
    }
  }

  void CheckRange(std::array<float, 8>& ranges, std::size_t variable, ValidationCheck check,
                  const std::string& name) {
    float& zero = ranges[2 * variable];
    float& full = ranges[2 * variable + 1];
    // Equality is the whole test: a Zero above its Full passes, so reversed ranges are kept.
    if (zero == full) {
      Report(check, name + " Zero and Full cannot be equal\rValues set to defaults");
      zero = kDefaultZero;
      full = kDefaultFull;
    }
  }

  void CheckModbus() {
    if (doc_.modbusAddress > kMaxModbusAddress) {
      Report(ValidationCheck::ModbusAddress, "MODBUS address > 247, set to 1");
      doc_.modbusAddress = 1;
    }
    if (doc_.modbusBaudIndex > kMaxModbusBaudIndex) {
      failed_.push_back(ValidationCheck::ModbusBaudIndex);  // corrected without a box
      doc_.modbusBaudIndex = kModbusBaudIndex9600;
    }
  }

  CTEPConfigurationDoc& doc_;
  HWND owner_;
  std::vector<ValidationCheck> failed_;
};

}  // namespace

std::vector<ValidationCheck> ValidateDocument(CTEPConfigurationDoc& doc, HWND owner) {
  return Validator(doc, owner).Run();
}

CurveFault CheckCustomCurve(const std::array<CurvePoint, kCurveTableRows>& table, std::size_t count) {
  // A failed load can leave fewer rows than a curve needs; what they hold
  // does not matter then.
  if (count < kMinCurvePoints) return CurveFault::TooFewPoints;
  // Comparisons that a NaN fails, so that no such value passes.
  const auto within = [](float value) { return value >= -kCurveLimit && value <= kCurveLimit; };
  for (std::size_t row = 0; row < count && row < table.size(); ++row) {
    if (!within(table[row].x) || !within(table[row].y)) return CurveFault::BadValues;
    if (row > 0 && !(table[row].x > table[row - 1].x)) return CurveFault::BadValues;
  }
  return CurveFault::None;
}

std::string_view CurveFaultText(CurveFault fault) {
  switch (fault) {
    case CurveFault::TooFewPoints:
      return "The custom curve needs at least 2 points.";
    case CurveFault::BadValues:
      return "The custom curve is 'bad', re-edit the curve before downloading\n"
             "   X - values must increment,\n"
             "   X and Y - values must be within the range -99999 to 99999";
    case CurveFault::None:
      break;
  }
  return {};
}
