// The program's one data model: the whole configuration of the attached
// module, its identity and the custom-curve table. The document holds values
// only; it never talks to the module and never validates. Every field is a
// plain public member that the view, the pages and the file code use directly.
#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string_view>

#include "document/document.h"
#include "platform/com/types.h"

// Code of a source variable.
namespace VariableSource {
enum Value : BYTE {
  PV = 0,
  SV = 1,
  TV = 2,
  QV = 3,
  ScaledPV = 4,
  ScaledSV = 5,
  ScaledTV = 6,
  ScaledQV = 7,
  CustomCurveVariable = 8,
  Output1Current = 9,
  Output2Current = 10,
  Output3Current = 11,
  HartLoopCurrent = 12,
};
// The largest code each kind of source field accepts.
constexpr BYTE kLargestForCurve = ScaledQV;
constexpr BYTE kLargestForOutputsAndAlarms = CustomCurveVariable;
constexpr BYTE kLargestForDisplays = HartLoopCurrent;
// The texts of the source lists, by code.
constexpr std::array<std::string_view, 13> kNames = {
    "PV",        "SV",        "TV",        "QV",
    "Scaled PV", "Scaled SV", "Scaled TV", "Scaled QV",
    "Custom Curve Variable",  "Output 1 Current",
    "Output 2 Current",       "Output 3 Current",
    "HART Loop Current"};
// Codes 4..7 are the scaled variables.
constexpr bool IsScaled(BYTE code) { return code >= ScaledPV && code <= ScaledQV; }
}  // namespace VariableSource

namespace HartMode {
enum Value : BYTE { Normal = 0, Burst = 1, ListenPassive = 2, ListenSpecifiedSlave = 3 };
constexpr std::array<std::string_view, 4> kNames = {
    "Normal Mode", "Burst Mode", "Listen (Passive)", "Listen (Specified Slave)"};
}  // namespace HartMode

// hartMasterFlags bits.
namespace HartMasterFlags {
constexpr BYTE kSecondaryMaster = 0x01;  // 0 "Primary", 1 "Secondary"
constexpr BYTE kAutoClearStatusBit = 0x02;
}  // namespace HartMasterFlags

// displayFlags bits.
namespace DisplayFlags {
constexpr BYTE kDisplay1CustomLabel = 0x01;
constexpr BYTE kToggle = 0x02;
constexpr BYTE kDisplay2CustomLabel = 0x10;
}  // namespace DisplayFlags

// decimalPlaces 0..3, or "Auto".
constexpr BYTE kDecimalPlacesAuto = 4;

// curveControl: bit 7 enables the curve, bits 0-6 are its source.
namespace CurveControl {
constexpr BYTE kEnabled = 0x80;
constexpr BYTE kSourceMask = 0x7F;
}  // namespace CurveControl

constexpr std::size_t kCurveTableRows = 128;
constexpr BYTE kMinCurvePoints = 2;
constexpr BYTE kMaxCurvePoints = 128;

namespace OutputFailMode {
enum Value : BYTE { High = 0, Low = 1, HoldLast = 2, HoldLastThenHigh = 3, HoldLastThenLow = 4 };
constexpr std::array<std::string_view, 5> kNames = {
    "High", "Low", "Hold Last", "Hold Last Then High", "Hold Last Then Low"};
}  // namespace OutputFailMode

// Bits 0-1 of an alarm mode byte; 3 is invalid.
namespace AlarmType {
enum Value : BYTE { FieldDeviceFault = 0, Trip = 1, TEPFault = 2 };
constexpr std::array<std::string_view, 3> kNames = {
    "Field Device Fault Alarm", "Trip Alarm", "TEP Fault Alarm"};
}  // namespace AlarmType

// The other bits of an alarm mode byte (bits 4-6 are always 0).
namespace AlarmMode {
constexpr BYTE kTypeMask = 0x03;
constexpr BYTE kLatching = 0x04;
constexpr BYTE kHighAlarm = 0x08;  // clear: "Low Alarm"
constexpr BYTE kFailSafe = 0x80;
}  // namespace AlarmMode

// Fault mask: one bit per bit of the HART field device status byte, with the
// texts of its check boxes (index = bit).
namespace FaultMask {
constexpr BYTE kPvOutOfLimits = 0x01;
constexpr BYTE kNonPvOutOfLimits = 0x02;
constexpr BYTE kPvAnalogOutputSaturated = 0x04;
constexpr BYTE kOutputCurrentFixed = 0x08;
constexpr BYTE kAdditionalStatus = 0x10;
constexpr BYTE kColdStart = 0x20;
constexpr BYTE kConfigurationChanged = 0x40;
constexpr BYTE kDeviceMalfunction = 0x80;
constexpr std::array<std::string_view, 8> kNamesByBit = {
    "PV Out of Limits",     "Non PV Out of Limits",  "PV Analog Ouput Saturated",
    "Output Current Fixed", "Additional Status",     "Cold Start",
    "Configuration Changed", "Device Malfunction"};
}  // namespace FaultMask

// modbusBaudIndex: the rate of each index.
constexpr std::array<unsigned, 7> kModbusBaudRates = {300, 600, 1200, 2400, 4800, 9600, 19200};

namespace ModbusWordOrder {
enum Value : BYTE { SwappedMsw = 0, StandardLsw = 1 };
constexpr std::array<std::string_view, 2> kNames = {"Swapped MSW", "Standard LSW"};
}  // namespace ModbusWordOrder

namespace ModbusParity {
enum Value : BYTE { None = 0, Odd = 1, Even = 2 };
constexpr std::array<std::string_view, 3> kNames = {"None", "Odd", "Even"};
}  // namespace ModbusParity

namespace ModbusFailMode {
enum Value : BYTE { HoldLast = 0, PresetTo = 1, SetToNaN = 2 };
constexpr std::array<std::string_view, 3> kNames = {"Hold Last", "Preset to", "Set to NaN"};
}  // namespace ModbusFailMode

// Text field widths: the text bytes, then one NUL.
constexpr std::size_t kCustomLabelLength = 5;
constexpr std::size_t kTagLength = 8;
constexpr std::size_t kModelNumberLength = 24;

struct CurvePoint {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const CurvePoint&) const = default;
};

// The programmed-date bytes of a local date: day, month 1..12, year - 1900.
std::array<BYTE, 3> ProgrammedDateOf(const std::tm& date);

class CTEPConfigurationDoc : public CDocument {
 public:
  // Titles the document after the untitled file in the TEP data folder (and
  // puts that path at the top of the recent-file list), then the defaults.
  CTEPConfigurationDoc();
  // The dynamic-creation factory of the document template.
  static std::unique_ptr<CTEPConfigurationDoc> CreateObject();

  // Every field to its default, identity and curve table included, and
  // programmedDate to today's local date. Path, title and modified flag stay.
  void InitDefaults();

  // Storing writes the 200-byte record; loading reads the 268-byte legacy
  // record when the file is exactly that long, else the current record.
  void Serialize(CArchive& ar) override;
  // Field by field in file order straight into the fields; a file that ends
  // early leaves the later fields as they were (the archive throws).
  void LoadConfiguration(CArchive& ar);
  void LoadLegacyConfiguration(CArchive& ar);

  BYTE hartPollingAddress;
  BYTE hartRetries;
  BYTE hartMode;
  BYTE hartMasterFlags;
  BYTE listenTimeout;
  std::array<BYTE, 5> listenSlaveAddress;  // manufacturer, device type, ID MSB first
  BYTE displaySources;                     // low nibble display 1, high nibble display 2
  std::array<char, kCustomLabelLength + 1> customLabel1;
  std::array<char, kCustomLabelLength + 1> customLabel2;
  BYTE displayFlags;
  BYTE decimalPlaces;
  BYTE curveControl;
  BYTE curvePointCount;
  std::array<float, 8> variableRanges;  // PV zero, PV full, SV zero, ... QV full
  std::array<float, 8> scaledRanges;    // the same for the scaled variables
  BYTE ao1Source;
  float ao1SourceLow;
  float ao1SourceHigh;
  float ao1OutputLow;
  float ao1OutputHigh;
  BYTE ao1FailMode;
  BYTE ao1HoldTime;
  BYTE ao2Source;
  float ao2SourceLow;
  float ao2SourceHigh;
  float ao2OutputLow;
  float ao2OutputHigh;
  BYTE ao2FailMode;
  BYTE ao2HoldTime;
  BYTE ao3Source;
  float ao3SourceLow;
  float ao3SourceHigh;
  float ao3OutputLow;
  float ao3OutputHigh;
  BYTE ao3FailMode;
  BYTE ao3HoldTime;
  BYTE alarm1Mode;
  BYTE alarm1Source;
  float alarm1TripPoint;
  float alarm1Deadband;
  BYTE alarm1Delay;
  BYTE alarm1FaultMask;
  std::array<BYTE, 6> alarm1StatusMask;
  BYTE alarm2Mode;
  BYTE alarm2Source;
  float alarm2TripPoint;
  float alarm2Deadband;
  BYTE alarm2Delay;
  BYTE alarm2FaultMask;
  std::array<BYTE, 6> alarm2StatusMask;
  BYTE modbusAddress;
  BYTE modbusBaudIndex;
  BYTE modbusWordOrder;
  BYTE modbusParity;
  BYTE modbusFailMode;
  float modbusPresetValue;
  BYTE modbusAlwaysAcquire;
  DWORD deviceId;  // 24 bits used
  std::array<char, kTagLength + 1> tag;
  std::array<char, kModelNumberLength + 1> modelNumber;  // 24 bytes, not terminated; 25th spare
  WORD hardwareRevision;          // major high byte, minor low byte
  WORD firmwareRevision;          // read only
  DWORD extendedSoftwareRevision; // byte 2 major, byte 1 minor, byte 0 build
  std::array<BYTE, 3> programmedDate;  // day, month 1..12, year - 1900
  std::array<CurvePoint, kCurveTableRows> curveTable;
};
