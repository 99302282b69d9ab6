// The view's reads of the module's status and identity and of what it knows
// of the HART instrument, and the write of the programming date: steps of
// the operations, run while the view is busy.
#include "view/tep_configuration_view.h"

#include <wx/notebook.h>

#include <algorithm>
#include <ctime>
#include <tuple>
#include <vector>

#include "document/configuration_doc.h"
#include "document/module_status.h"
#include "pages/configuration_pages.h"
#include "platform/ui/message_box.h"
#include "view/view_internal.h"

namespace {

// The identity reads ask for 10 ms; veld_com makes it 20.
constexpr WORD kIdentityResponseDelay = 10;

// A read into a copy of `member`, which takes it only when the read
// succeeded: the link leaves 0, or part of the bytes, in what a failed read
// was given, and the module's last values are to stay on show.
template <typename T>
bool ReadKept(IVeld& veld, bool (IVeld::*read)(WORD, T*), WORD point, T& member) {
  T value = member;
  if (!(veld.*read)(point, &value)) return false;
  member = value;
  return true;
}

// A float likewise; one that is no number is kept out too, though the
// module answered.
bool ReadKept(IVeld& veld, WORD point, float& member) {
  return ReadFiniteFloat(veld, point, member, FailedRead::KeepsField).read;
}

bool ReadBytesKept(IVeld& veld, WORD point, BYTE size, BYTE* member) {
  std::vector<BYTE> bytes(member, member + size);
  if (!veld.ReadBytesExact(point, size, bytes.data())) return false;
  std::copy(bytes.begin(), bytes.end(), member);
  return true;
}

}  // namespace

bool CTEPConfigurationView::ReadStatus() { return ReadStatusWord() == StatusRead::Read; }

CTEPConfigurationView::StatusRead CTEPConfigurationView::ReadStatusWord() {
  programStatusText = "Reading Status";
  UpdateData(false);
  Update();
  // The read keeps the response delay the operation's earlier steps left.
  HandOverPort();
  WORD deviceType = 0;
  if (!PointAccess([&](IVeld& veld) { return veld.ReadU16(tep::point::kDeviceType, &deviceType); })) {
    return StatusRead::NoAnswer;
  }
  if (!IsTepDeviceType(deviceType)) {
    ShowBox("The attached device is not a TEP", "Error", MB_OK | MB_ICONEXCLAMATION);
    return StatusRead::NotATep;
  }
  if (!PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU16, tep::point::kStatusWord, statusWord); })) {
    return StatusRead::NoAnswer;
  }
  tepStatusText = StatusWordText(statusWord);
  UpdateData(false);
  return StatusRead::Read;
}

bool CTEPConfigurationView::ReadStatusAnswered() {
  const unsigned running = operation.Serial();
  const StatusRead read = ReadStatusWord();
  if (!StillRunning(running)) return false;
  if (read != StatusRead::NoAnswer) return true;
  // Anything more asked of it would only fail in its turn, box after box.
  EndOperation();
  return false;
}

void CTEPConfigurationView::ReadTEPInfo() {
  programStatusText = "Reading TEP Info";
  UpdateData(false);
  Update();
  HandOverPort();
  link.SetResponseDelay(kIdentityResponseDelay);
  using namespace tep::point;
  CTEPConfigurationDoc& doc = document;
  const auto bytes = [](auto& field) { return reinterpret_cast<BYTE*>(field.data()); };
  constexpr BYTE kProgrammedDateLength = std::tuple_size_v<decltype(doc.programmedDate)>;
  // A failed read does not end the sequence.
  PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU8, kModelByte, modelByte); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU24, kDeviceId, doc.deviceId); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU16, kHardwareRevision, doc.hardwareRevision); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU16, kSoftwareRevision, doc.firmwareRevision); });
  if (tep::HasExtendedSoftwareRevision(doc.firmwareRevision)) {
    PointAccess([&](IVeld& veld) {
      return ReadKept(veld, &IVeld::ReadU32, kExtendedSoftwareRevision, doc.extendedSoftwareRevision);
    });
  }
  // The tag and the model number into their text bytes; the NUL after them stays.
  PointAccess([&](IVeld& veld) { return ReadBytesKept(veld, kTag, kTagLength, bytes(doc.tag)); });
  PointAccess([&](IVeld& veld) {
    return ReadBytesKept(veld, kProgrammedDate, kProgrammedDateLength, doc.programmedDate.data());
  });
  PointAccess(
      [&](IVeld& veld) { return ReadBytesKept(veld, kModelNumber, kModelNumberLength, bytes(doc.modelNumber)); });
  if (WasStopped()) return;
  UpdateViewFromDocument();
  UpdateData(false);
}

void CTEPConfigurationView::ReadHartDeviceInfo() {
  programStatusText = operationState == MonitoringHart ? "Monitoring HART" : "Reading Device Info";
  UpdateData(false);
  Update();
  HandOverPort();
  link.SetResponseDelay(kIdentityResponseDelay);
  using namespace tep::point;
  // Every point is tried; the texts show the last values the module gave.
  PointAccess([&](IVeld& veld) {
    return ReadBytesKept(veld, kHartIdentity, static_cast<BYTE>(hartIdentity.size()), hartIdentity.data());
  });
  PointAccess([&](IVeld& veld) {
    return ReadBytesKept(veld, kHartTag, static_cast<BYTE>(hartTag.size()), reinterpret_cast<BYTE*>(hartTag.data()));
  });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, kHartPvUpperRange, pvUpperRange); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, kHartPvLowerRange, pvLowerRange); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU8, kHartPvRangeUnit, pvRangeUnitCode); });
  hartPage->sensorRangeText = HartRangeText(pvLowerRange, pvUpperRange, pvRangeUnitCode);
  PointAccess([&](IVeld& veld) { return ReadKept(veld, kHartSensorUpperLimit, sensorUpperLimit); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, kHartSensorLowerLimit, sensorLowerLimit); });
  PointAccess([&](IVeld& veld) { return ReadKept(veld, &IVeld::ReadU8, kHartSensorLimitUnit, sensorLimitUnitCode); });
  hartPage->sensorLimitsText = HartRangeText(sensorLowerLimit, sensorUpperLimit, sensorLimitUnitCode);
  hartPage->deviceInfoText = HartDeviceInfoText(hartIdentity, hartTag);
  if (propertySheet->GetSelection() == 0) hartPage->UpdateData(false);
}

void CTEPConfigurationView::DecodeHartDeviceStatus() {
  hartPage->deviceStatusText = HartDeviceStatusText(hartResponseCode, hartDeviceStatus);
}

bool CTEPConfigurationView::WriteProgrammedDate() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  document.programmedDate = ProgrammedDateOf(today);
  HandOverPort();
  return PointAccess([&](IVeld& veld) {
    return veld.WriteBytes(tep::point::kProgrammedDate, static_cast<BYTE>(document.programmedDate.size()),
                           document.programmedDate.data());
  });
}
