// The values each configuration page holds, apart from its window: the page
// classes derive from these, and the view's copy to and from the document
// (document/page_exchange.h) works on them alone, so it runs without a display.
// Construction values are the pages' own; members a page leaves unset are
// filled by the view before the page is first shown.
#pragma once

#include <array>
#include <string>

#include "document/configuration_doc.h"

struct HartPageValues {
  unsigned pollingAddress = 0;
  unsigned retries = 3;
  std::string deviceStatusText;
  std::string pvText;
  std::string qvText;
  std::string loopCurrentText;
  std::string responseCodeText;
  std::string deviceStatusHexText;
  std::string svText;
  std::string tvText;
  std::string deviceInfoText;
  std::string sensorRangeText;
  std::string sensorLimitsText;
  BOOL autoClearStatus = 0;
  unsigned listenTimeout = 5;
  BYTE mode = 0;        // 0 normal, 1 burst, 2 listen (passive), 3 listen (specified slave)
  BYTE masterMode = 0;  // 0 primary, 1 secondary
};

struct DisplayPageValues {
  std::string customLabel1 = "     ";
  int source1 = -1;  // a VariableSource, -1 for none selected
  BOOL useCustomLabel1 = 0;
  BOOL toggleDisplays = 0;
  int source2 = -1;
  std::string decimalPlacesText;
  std::string customLabel2;
  BOOL useCustomLabel2 = 0;
  signed char decimalPlaces = 0;  // 0..3, 4 for "Auto"
};

struct AlarmsPageValues {
  BOOL alarm1DeviceMalfunction = 0;
  BOOL alarm1FailSafe = 0;
  BOOL alarm1ConfigChanged = 0;
  BOOL alarm1ColdStart = 0;
  BOOL alarm1AdditionalStatus = 0;
  BOOL alarm1NonPvOutOfLimits = 0;
  BOOL alarm1PvOutputSaturated = 0;
  BOOL alarm1PvOutOfLimits = 0;
  BOOL alarm2AdditionalStatus = 0;
  BOOL alarm2ColdStart = 0;
  BOOL alarm2ConfigChanged = 0;
  BOOL alarm2DeviceMalfunction = 0;
  BOOL alarm2FailSafe = 0;
  BOOL alarm2NonPvOutOfLimits = 0;
  BOOL alarm2PvOutputSaturated = 0;
  BOOL alarm2PvOutOfLimits = 0;
  float alarm1Deadband = 0.0f;
  BYTE alarm1Delay = 0;
  float alarm1TripPoint = 0.0f;
  float alarm2Deadband = 0.0f;
  float alarm2TripPoint = 0.0f;
  BYTE alarm2Delay = 0;
  int alarm1Source = 0;  // a VariableSource 0..8, -1 for none selected
  BOOL alarm1Latching = 0;
  BOOL alarm2Latching = 0;
  int alarm2Source = 0;
  BOOL alarm1OutputFixed = 0;
  BOOL alarm2OutputFixed = 0;
  // Bits 0-1 the alarm type (0 field-device fault, 1 trip, 2 TEP fault),
  // bit 3 set for a high alarm.
  BYTE alarm1Mode = 0;
  BYTE alarm2Mode = 0;
};

struct LinearisationPageValues {
  std::string curveValueText;
  BYTE pointCount = 2;
  std::string tableFilePath;
  BOOL curveEnabled = 0;
  BYTE curveSource = 0;  // a VariableSource 0..7
  std::array<CurvePoint, kCurveTableRows> table{};
};

struct ProcessDataPageValues {
  std::string qvValueText;
  float qvZero = 0.0f;
  float qvFull = 100.0f;
  float scaledQvZero = 0.0f;
  float scaledQvFull = 100.0f;
  std::string pvValueText;
  float pvZero = 0.0f;
  float pvFull = 100.0f;
  float scaledPvZero = 0.0f;
  float scaledPvFull = 100.0f;
  std::string scaledQvValueText;
  std::string scaledPvValueText;
  std::string scaledSvValueText;
  std::string scaledTvValueText;
  std::string svValueText;
  float svZero = 0.0f;
  float svFull = 100.0f;
  float scaledSvZero = 0.0f;
  float scaledSvFull = 100.0f;
  std::string tvValueText;
  float tvZero = 0.0f;
  float tvFull = 100.0f;
  float scaledTvZero = 0.0f;
  float scaledTvFull = 100.0f;
};

struct AnalogOutputsPageValues {
  float ao1SourceLow = 0.0f;
  float ao1SourceHigh = 0.0f;
  float ao1OutputLow = 0.0f;
  float ao1OutputHigh = 0.0f;
  float ao2SourceLow = 0.0f;
  float ao2SourceHigh = 0.0f;
  float ao2OutputLow = 0.0f;
  float ao2OutputHigh = 0.0f;
  float ao3SourceLow = 0.0f;
  float ao3SourceHigh = 0.0f;
  float ao3OutputLow = 0.0f;
  float ao3OutputHigh = 0.0f;
  float ao1Current = 0.0f;
  float ao2Current = 0.0f;
  float ao3Current = 0.0f;
  int ao1Source = 0;  // a VariableSource 0..8, -1 for none selected
  int ao2Source = 0;
  int ao3Source = 0;
  int ao1HoldTime = 1;  // seconds, 1..60
  int ao2HoldTime = 1;
  int ao3HoldTime = 1;
  // 0 High, 1 Low, 2 Hold Last, 3 Hold Last Then High, 4 Hold Last Then Low
  BYTE ao1FailMode = 0;
  BYTE ao2FailMode = 0;
  BYTE ao3FailMode = 0;
};

struct ModbusPageValues {
  BYTE address = 0;  // 1..247
  int baudIndex = -1;
  int parity = -1;  // a ModbusParity, -1 for none selected
  float presetValue = 0.0f;
  BOOL alwaysAcquire = 0;
  BYTE wordOrder = 1;  // 0 "Swapped MSW", 1 "Standard LSW"
  BYTE failMode = 0;   // 0 "Hold Last", 1 "Preset to", 2 "Set to NaN"
};
