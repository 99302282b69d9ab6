// The view's two monitors: the variable monitor cycles through its fifteen
// positions into the pages, the HART monitor through its seven steps into
// the HART page, one per tick of the view's timer until Stop.
#include <wx/notebook.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "document/configuration_doc.h"
#include "document/module_status.h"
#include "pages/configuration_pages.h"
#include "resources/resource_ids.h"
#include "view/tep_configuration_view.h"
#include "view/view_internal.h"

namespace {

constexpr std::string_view kMonitorRefusal = "Must be idle before monitoring";

constexpr int kFirstTick = 600;
constexpr int kVariablesTick = 80;
constexpr int kHartTick = 200;
constexpr WORD kVariablesResponseDelay = 10;  // veld_com makes it 20
constexpr WORD kHartStatusResponseDelay = 15;

// The variable monitor's positions: 0..12 the values, then the display text
// and the HART status.
constexpr int kValuePositions = 13;
constexpr int kDisplayTextPosition = 13;
constexpr int kPositions = 15;
// Failures in a row the variable monitor rides out; the next one ends it.
constexpr int kVariablesFailuresTolerated = 5;
// Failed steps in a row that end the HART monitor.
constexpr int kHartFailuresEnding = 5;
constexpr int kHartSteps = 7;

// A module error bit or "No HART communications": nothing of the instrument
// is worth reading.
constexpr WORD kNoInstrument = 0x80FF;
// The unit code of a variable the instrument does not use.
constexpr BYTE kUnitNotUsed = 250;

using tep::PointNumber;
namespace pt = tep::point;

// The points of the value positions, in order.
constexpr PointNumber kMonitorItemTable[kValuePositions] = {
    pt::kPv,
    pt::kSv,
    pt::kTv,
    pt::kQv,
    pt::kScaledPv,
    pt::kScaledSv,
    pt::kScaledTv,
    pt::kScaledQv,
    tep::point::AnalogOutput(1, pt::kAoCurrent),
    tep::point::AnalogOutput(2, pt::kAoCurrent),
    tep::point::AnalogOutput(3, pt::kAoCurrent),
    pt::kCurveVariable,
    pt::kHartLoopCurrent,
};

// The HART monitor's step after `step`: the status again while the module
// reports no instrument.
int NextHartStep(int step, WORD statusWord) {
  if (step == 0) return (statusWord & kNoInstrument) != 0 ? 0 : 1;
  return (step + 1) % kHartSteps;
}

// "%2.2X".
std::string HexByte(BYTE value) {
  char text[8];
  std::snprintf(text, sizeof text, "%2.2X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

void CTEPConfigurationView::BindMonitorCommands() {
  // Their update handlers are the idle commands' (and OnUpdateMonitorHart).
  for (const int id : {res::ID_MONITORING_MONITOR, res::ID_MONITOR}) {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { MonitorVariables(); }, id);
  }
  for (const int id : {res::ID_MONITOR_HART, res::ID_MONITOR_HART_2}) {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { MonitorHart(); }, id);
  }
}

void CTEPConfigurationView::MonitorVariables() {
  // The pages into the document first: the reads below show it again, and
  // only what the module reports is to replace what the user typed.
  if (!BeginOperation(MonitoringVariables, kMonitorRefusal, std::nullopt, false, Entries::Taken)) return;
  const unsigned running = operation.Serial();
  // A module that does not answer its status ends the monitor there.
  // Otherwise the range reads below tell whether it answers. The refreshes
  // of the reads find the monitoring state and disable the active page.
  if (!ReadStatusAnswered()) return;
  ReadTEPInfo();
  if (!StillRunning(running)) return;
  ReadHartDeviceInfo();
  if (!StillRunning(running)) return;
  programStatusText = *ProgramStatusText(MonitoringVariables);
  UpdateData(false);
  SetProgress(0);
  Update();

  // The ranges the values are shown against. The indicator stays as the
  // reads before left it; a float that is no number stays out of the
  // document.
  HandOverPort();
  const auto readRange = [this](PointNumber point, float& field) {
    if (operation.StoppedDuringAccess()) return false;
    float value = field;
    bool read = false;
    {
      const OperationTracker::AccessScope scope(operation);
      read = ReadFiniteFloat(link, point, value, FailedRead::KeepsField).read;
    }
    // The document takes the value only after a Stop during the read is
    // handled: the Stop shows the pages from the document as it stood.
    ApplyStopFromAccess();
    field = value;
    return read;
  };
  bool allRead = true;
  for (unsigned i = 0; i < document.variableRanges.size(); ++i) {
    allRead = readRange(pt::VariableRange(i), document.variableRanges[i]) && allRead;
    allRead = readRange(pt::ScaledRange(i), document.scaledRanges[i]) && allRead;
    if (!StillRunning(running)) return;
    SetProgress(static_cast<int>(10 * (i + 1)));
  }
  UpdateViewFromDocument();
  if (allRead) {
    ArmTimer(kFirstTick);
    return;
  }
  // Red, though the range reads leave the indicator alone.
  SetCommsIndicator(CommsBad);
  EndKeepingIndicator();
  // The refresh above disabled the active page for the monitor that did not start.
  RefreshActivePage();
}

void CTEPConfigurationView::MonitorVariablesStep() {
  const int position = variablesMonitorPosition;
  MonitorVariablesAt(position);
  // A Stop while one of the position's reads was on the line ended the
  // monitor once the read was done: a new run goes on after it.
  if (WasStopped()) variablesMonitorPosition = (position + 1) % kPositions;
}

void CTEPConfigurationView::MonitorVariablesAt(int position) {
  const unsigned running = operation.Serial();
  HandOverPort();
  link.SetResponseDelay(kVariablesResponseDelay);
  if (position < kValuePositions) {
    if (!MonitorValuePosition(position, running)) return;
  } else if (position == kDisplayTextPosition) {
    // A failed read shows nothing new and is not counted.
    std::array<BYTE, kDisplayTextBytes> text{};
    const bool ok = PointAccess([&](IVeld& veld) {
      return veld.ReadBytesExact(pt::kDisplayText, static_cast<BYTE>(text.size()), text.data());
    });
    if (!StillRunning(running)) return;
    if (ok) displayedDataText = DisplayedDataText(text);
  } else {
    const bool response =
        PointAccess([&](IVeld& veld) { return veld.ReadU8(pt::kHartResponseCode, &hartResponseCode); });
    if (!StillRunning(running)) return;
    if (response) variablesMonitorFailures = 0;
    const bool status = PointAccess([&](IVeld& veld) { return veld.ReadU8(pt::kHartDeviceStatus, &hartDeviceStatus); });
    if (!StillRunning(running)) return;
    if (response && status) {
      variablesMonitorFailures = 0;
      hartPage->responseCodeText = HexByte(hartResponseCode);
      hartPage->deviceStatusHexText = HexByte(hartDeviceStatus);
      DecodeHartDeviceStatus();
    }
  }
  // Pages not shown keep the values in their members until they are.
  if (CPropertyPage* page = ActivePage()) page->UpdateData(false);
  UpdateData(false);
  variablesMonitorPosition = (position + 1) % kPositions;
  ArmTimer(kVariablesTick);
}

bool CTEPConfigurationView::MonitorValuePosition(int position, unsigned running) {
  // PV to QV: the unit first. Its failure is not counted; the text takes
  // whatever unit code the member holds.
  BYTE* const unitCodes[] = {&pvUnitCode, &svUnitCode, &tvUnitCode, &qvUnitCode};
  constexpr int kVariables = static_cast<int>(std::size(unitCodes));
  if (position < kVariables) {
    BYTE* unitCode = unitCodes[position];
    const auto unitPoint = static_cast<PointNumber>(pt::kHartPvUnit + position);
    PointAccess([&](IVeld& veld) { return veld.ReadU8(unitPoint, unitCode); });
    if (!StillRunning(running)) return false;
  }
  float value = 0.0f;
  bool number = false;
  const bool ok = PointAccess([&](IVeld& veld) {
    const FloatRead read = ReadFiniteFloat(veld, kMonitorItemTable[position], value, FailedRead::KeepsField);
    number = read.taken;
    return read.read;
  });
  if (!StillRunning(running)) return false;
  if (!ok) {
    // The same position again at the next tick, until one failure too many.
    if (++variablesMonitorFailures > kVariablesFailuresTolerated) {
      variablesMonitorPosition = 0;
      EndMonitorByFailures();
      return false;
    }
    ArmTimer(kVariablesTick);
    return false;
  }
  variablesMonitorFailures = 0;
  programStatusText = *ProgramStatusText(MonitoringVariables);
  UpdateData(false);
  // 0, 10, ... 100 over the value positions up to the outputs; the rest keep it.
  if (position <= 10) SetProgress(10 * position);
  // The module answered with no number: as the upload keeps such a value out
  // of the document, the monitor keeps it out of the view and the pages,
  // which show the last number read.
  if (!number) return true;

  ProcessDataPageValues& scaling = *processDataPage;
  switch (position) {
    case 0:
      pvValue = value;
      scaling.pvValueText = FixedText(value, 3);
      hartPage->pvText = ValueWithUnitText(value, pvUnitCode);
      break;
    case 1:
    case 2:
    case 3: {
      // SV to QV: a variable not in use empties its HART text and nothing else.
      struct Variable {
        float& value;
        BYTE unitCode;
        std::string& valueText;
        std::string& hartText;
      };
      const Variable variables[] = {
          {svValue, svUnitCode, scaling.svValueText, hartPage->svText},
          {tvValue, tvUnitCode, scaling.tvValueText, hartPage->tvText},
          {qvValue, qvUnitCode, scaling.qvValueText, hartPage->qvText},
      };
      const Variable& variable = variables[position - 1];
      if (variable.unitCode == kUnitNotUsed) {
        variable.hartText.clear();
        break;
      }
      variable.value = value;
      variable.valueText = FixedText(value, 3);
      variable.hartText = ValueWithUnitText(value, variable.unitCode);
      break;
    }
    case 4:
      scaling.scaledPvValueText = FixedText(value, 2);
      break;
    case 5:
      scaling.scaledSvValueText = FixedText(value, 2);
      break;
    case 6:
      scaling.scaledTvValueText = FixedText(value, 2);
      break;
    case 7:
      scaling.scaledQvValueText = FixedText(value, 2);
      break;
    case 8:
      analogOutputsPage->ao1Current = value;
      break;
    case 9:
      analogOutputsPage->ao2Current = value;
      break;
    case 10:
      analogOutputsPage->ao3Current = value;
      break;
    case 11:
      linearisationPage->curveValueText = FixedText(value, 6);
      break;
    default:
      hartPage->loopCurrentText = FixedText(value, 3) + " mA";
      break;
  }
  return true;
}

void CTEPConfigurationView::MonitorHart() {
  if (!BeginOperation(MonitoringHart, kMonitorRefusal, std::nullopt, true, Entries::Taken)) return;
  const unsigned running = operation.Serial();
  // Started at start-up, the monitor's first tick takes the place of the
  // upload's, which must not come during the reads below.
  KillTimer();
  SetProgress(0);
  // A module that does not answer its status ends the monitor there.
  if (!ReadStatusAnswered()) return;
  ReadTEPInfo();
  if (!StillRunning(running)) return;
  ReadHartDeviceInfo();
  if (!StillRunning(running)) return;
  ArmTimer(kFirstTick);
}

void CTEPConfigurationView::MonitorHartStep() {
  const int step = hartMonitorStep;
  MonitorHartAt(step);
  // As for the variable monitor: a Stop during the step's reads ended the
  // monitor after them, and a new run goes on with the next step.
  if (WasStopped()) hartMonitorStep = NextHartStep(step, statusWord);
}

void CTEPConfigurationView::MonitorHartAt(int step) {
  const unsigned running = operation.Serial();
  if (step == 0) {
    // Its result is not tested: a failed read leaves the last status word.
    ReadStatus();
    if (!StillRunning(running)) return;
    const bool noInstrument = (statusWord & kNoInstrument) != 0;
    if (noInstrument) {
      for (std::string* text : {&hartPage->pvText, &hartPage->svText, &hartPage->tvText, &hartPage->qvText,
                                &hartPage->loopCurrentText, &hartPage->deviceStatusText}) {
        text->clear();
      }
      RefreshHartPage();
    }
    hartMonitorStep = NextHartStep(step, statusWord);
    ArmTimer(kHartTick);
    return;
  }

  HandOverPort();
  bool stepRead = false;
  // Reads `first` then, when given, `second`; a successful first read
  // already clears the failures. False when Stop came meanwhile.
  const auto readPair = [&](auto first, auto second) {
    const bool firstRead = PointAccess(first);
    if (!StillRunning(running)) return false;
    if (firstRead) hartMonitorFailures = 0;
    const bool secondRead = PointAccess(second);
    if (!StillRunning(running)) return false;
    stepRead = firstRead && secondRead;
    return true;
  };
  if (step == 1) {
    link.SetResponseDelay(kHartStatusResponseDelay);
    if (!readPair([&](IVeld& veld) { return veld.ReadU8(pt::kHartResponseCode, &hartResponseCode); },
                  [&](IVeld& veld) { return veld.ReadU8(pt::kHartDeviceStatus, &hartDeviceStatus); })) {
      return;
    }
    if (stepRead) {
      hartPage->responseCodeText = HexByte(hartResponseCode);
      hartPage->deviceStatusHexText = HexByte(hartDeviceStatus);
      DecodeHartDeviceStatus();
      RefreshHartPage();
    }
    // Whatever the reads gave; it leaves the response delay of the steps
    // that follow.
    ReadHartDeviceInfo();
    if (!StillRunning(running)) return;
  } else if (step <= 5) {
    struct Variable {
      BYTE& unitCode;
      float& value;
      std::string& hartText;
    };
    const Variable variables[] = {
        {pvUnitCode, pvValue, hartPage->pvText},
        {svUnitCode, svValue, hartPage->svText},
        {tvUnitCode, tvValue, hartPage->tvText},
        {qvUnitCode, qvValue, hartPage->qvText},
    };
    const int index = step - 2;
    const Variable& variable = variables[index];
    const auto unitPoint = static_cast<PointNumber>(pt::kHartPvUnit + index);
    const PointNumber valuePoint = kMonitorItemTable[index];
    // A value that is no number leaves the last one read, as in the upload.
    if (!readPair([&](IVeld& veld) { return veld.ReadU8(unitPoint, &variable.unitCode); },
                  [&](IVeld& veld) {
                    return ReadFiniteFloat(veld, valuePoint, variable.value, FailedRead::TakesWhatTheLinkLeft).read;
                  })) {
      return;
    }
    if (stepRead) {
      // PV shows its value whatever its unit; SV to QV not in use show nothing.
      const bool notUsed = index > 0 && variable.unitCode == kUnitNotUsed;
      variable.hartText = notUsed ? std::string() : ValueWithUnitText(variable.value, variable.unitCode);
      RefreshHartPage();
    }
  } else {
    stepRead = PointAccess([&](IVeld& veld) {
      return ReadFiniteFloat(veld, pt::kHartLoopCurrent, loopCurrent, FailedRead::TakesWhatTheLinkLeft).read;
    });
    if (!StillRunning(running)) return;
    if (stepRead) {
      hartPage->loopCurrentText = FixedText(loopCurrent, 3) + " mA";
      RefreshHartPage();
    }
  }

  // A failed step is skipped all the same.
  hartMonitorStep = NextHartStep(step, statusWord);
  if (stepRead) {
    hartMonitorFailures = 0;
  } else if (++hartMonitorFailures >= kHartFailuresEnding) {
    EndMonitorByFailures();
    return;
  }
  ArmTimer(kHartTick);
}

void CTEPConfigurationView::RefreshHartPage() {
  if (propertySheet->GetSelection() == 0) hartPage->UpdateData(false);
}

void CTEPConfigurationView::EndMonitorByFailures() {
  EndKeepingIndicator();
  RefreshActivePage();
}
