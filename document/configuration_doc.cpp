/*
 * Gives a new configuration document its path and a complete set of starting values. The
 * constructor and the factory both end in the same reset, which assigns each configuration field,
 * since the scalar ones have no initializers of their own. The date conversion stands apart and
 * takes any broken-down date.
 */
#include "document/configuration_doc.h"

#include <ctime>

#include "document/data_folders.h"

// tm_mon counts from 0, hence the added 1: 5 March 2024 becomes {5, 3, 124}.
std::array<BYTE, 3> ProgrammedDateOf(const std::tm& date) {
  // The year byte is the year minus 1900 in 8 bits: it wraps after 2155.
  return {static_cast<BYTE>(date.tm_mday), static_cast<BYTE>(date.tm_mon + 1),
          static_cast<BYTE>(date.tm_year & 0xFF)};
}

CTEPConfigurationDoc::CTEPConfigurationDoc() {
  SetPathName(UntitledConfigPath().string(), true);
  InitDefaults();
}

std::unique_ptr<CTEPConfigurationDoc> CTEPConfigurationDoc::CreateObject() {
  return std::make_unique<CTEPConfigurationDoc>();
}

void CTEPConfigurationDoc::InitDefaults() {
  hartPollingAddress = 0;
  hartRetries = 1;
  hartMode = HartMode::Normal;
  hartMasterFlags = 0;
  listenTimeout = 5;
  listenSlaveAddress = {0, 0, 0, 0, 0};
  // One nibble per display. PV is 0, so the byte is 0 here; SV on the second display would make it
  // 0x10.
  displaySources = VariableSource::PV | (VariableSource::PV << 4);
  customLabel1 = {'C', 'S', 'T', 'M', '1', '\0'};
  customLabel2 = {'C', 'S', 'T', 'M', '2', '\0'};
  displayFlags = 0;
  decimalPlaces = kDecimalPlacesAuto;
  // Bit 7 is clear, so the curve is off, and the source bits select PV.
  curveControl = 0;
  // Must agree with the curve rows set at the end of this method, where two points are defined.
  curvePointCount = kMinCurvePoints;
  for (std::size_t i = 0; i < variableRanges.size(); ++i) {
    // Even elements are zeros, odd ones fulls.
    variableRanges[i] = i % 2 == 0 ? 0.0f : 100.0f;
    scaledRanges[i] = variableRanges[i];
  }

  ao1Source = VariableSource::PV;
  ao1SourceLow = 0.0f;
  ao1SourceHigh = 100.0f;
  ao1OutputLow = 4.0f;
  ao1OutputHigh = 20.0f;
  ao1FailMode = OutputFailMode::High;
  ao1HoldTime = 1;
  ao2Source = VariableSource::SV;
  ao2SourceLow = 0.0f;
  ao2SourceHigh = 100.0f;
  ao2OutputLow = 4.0f;
  ao2OutputHigh = 20.0f;
  ao2FailMode = OutputFailMode::High;
  ao2HoldTime = 1;
  ao3Source = VariableSource::TV;
  ao3SourceLow = 0.0f;
  ao3SourceHigh = 100.0f;
  ao3OutputLow = 4.0f;
  ao3OutputHigh = 20.0f;
  ao3FailMode = OutputFailMode::High;
  ao3HoldTime = 1;

  // A fail-safe high field-device-fault alarm and a fail-safe high trip alarm.
  alarm1Mode = AlarmMode::kFailSafe | AlarmMode::kHighAlarm | AlarmType::FieldDeviceFault;
  alarm1Source = VariableSource::PV;
  alarm1TripPoint = 50.0f;
  alarm1Deadband = 0.0f;
  alarm1Delay = 0;
  alarm1FaultMask = FaultMask::kDeviceMalfunction;
  alarm1StatusMask.fill(0);
  // Evaluates to 0x80 | 0x08 | 0x01 = 0x89; alarm 1 has type 0 and so 0x88.
  alarm2Mode = AlarmMode::kFailSafe | AlarmMode::kHighAlarm | AlarmType::Trip;
  alarm2Source = VariableSource::PV;
  alarm2TripPoint = 50.0f;
  alarm2Deadband = 0.0f;
  alarm2Delay = 0;
  alarm2FaultMask = FaultMask::kDeviceMalfunction;
  alarm2StatusMask.fill(0);

  modbusAddress = 1;
  modbusBaudIndex = 5;  // 9600
  modbusWordOrder = ModbusWordOrder::StandardLsw;
  modbusParity = ModbusParity::None;
  modbusFailMode = ModbusFailMode::HoldLast;
  modbusPresetValue = 0.0f;
  modbusAlwaysAcquire = 0;

  // Apart from the tag, the fields from here on are not part of the .cfg record, so loading a file
  // leaves them unchanged.
  deviceId = 0;
  // Blank tags are padded with spaces to the full eight characters. The closing NUL is not stored
  // in the file; the loaders set it again.
  tag = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'};
  modelNumber.fill('\0');
  hardwareRevision = 0;
  firmwareRevision = 0;
  extendedSoftwareRevision = 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's struct instead of a shared static one, and yields the local day, which can
  // differ from the UTC day.
  localtime_r(&now, &local);
  programmedDate = ProgrammedDateOf(local);

  curveTable.fill(CurvePoint{0.0f, 0.0f});
  // With row 0 at (0, 0) this forms a straight line that maps 0..100 onto itself; the other 126
  // rows stay zero.
  curveTable[1] = CurvePoint{100.0f, 100.0f};
}
