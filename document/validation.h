// The document's range checks, run after every copy into the document and at
// the end of an upload. Each value out of range is reported in an "Error" box
// and corrected in the document; the view then puts the corrected values into
// the page members that mirror them. Also the custom curve's check before a
// download, which corrects nothing: a curve that fails it is not sent.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "document/configuration_doc.h"
#include "platform/ui/message_box.h"

// The checks, numbered in the order they run.
enum class ValidationCheck : int {
  ListenTimeoutTooLow = 1,   // 0 -> 5
  ListenTimeoutTooHigh,      // above 30 -> 5
  Alarm1Source,              // above 8 -> PV
  Alarm1Mode,                // alarm type 3 -> the whole mode byte 0
  Alarm1Delay,               // above 120 -> 0
  Alarm2Source,
  Alarm2Mode,
  Alarm2Delay,
  Ao1OutputLow,              // below 0.0 mA -> 0.0
  Ao2OutputLow,
  Ao3OutputLow,
  Ao1OutputHigh,             // above 21.6 mA -> 21.6
  Ao2OutputHigh,
  Ao3OutputHigh,
  Ao1Span,                   // high - low below 1.0 mA -> low or high moved
  Ao2Span,
  Ao3Span,
  Ao1HoldTime,               // 0 or above 60 -> 1
  Ao2HoldTime,
  Ao3HoldTime,
  PvRange,                   // zero equals full -> 0.0 and 100.0
  ScaledPvRange,
  SvRange,
  ScaledSvRange,
  TvRange,
  ScaledTvRange,
  QvRange,
  ScaledQvRange,
  ModbusAddress,             // above 247 -> 1
  ModbusBaudIndex,           // above 6 -> 5 (9600), without a box
};

// Output currents in mA.
inline constexpr float kMinOutputCurrent = 0.0f;
inline constexpr float kMaxOutputCurrent = 21.6f;
inline constexpr float kMinOutputSpan = 1.0f;

// Runs every check in order on the document, whatever the module variant.
// Each failed check shows its box (owner `owner`, caption "Error",
// exclamation icon, OK) through MessageBoxA and corrects the document before
// the next check runs. Returns the failed checks in the order they ran.
std::vector<ValidationCheck> ValidateDocument(CTEPConfigurationDoc& doc, HWND owner);

// Why the custom curve's rows in use may not go to the module.
enum class CurveFault {
  None,
  TooFewPoints,  // fewer than kMinCurvePoints rows
  BadValues,     // a value beyond +-99999 (or no number), or an x not above the one before
};

// Rows 0..count-1 of `table` (count at most the table's rows).
CurveFault CheckCustomCurve(const std::array<CurvePoint, kCurveTableRows>& table, std::size_t count);
// The "Error" box that refuses the download of such a curve; empty for None.
std::string_view CurveFaultText(CurveFault fault);
