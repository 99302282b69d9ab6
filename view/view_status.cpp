// The view's reads of the module's status and identity and of what it knows
// of the HART instrument, and the write of the programming date: steps of
// the operations, run while the view is busy.
#include "view/tep_configuration_view.h"

#include <wx/notebook.h>

#include <ctime>
#include <tuple>

#include "document/configuration_doc.h"
#include "document/module_status.h"
#include "pages/configuration_pages.h"
#include "platform/ui/message_box.h"

namespace {

// The identity reads ask for 10 ms; veld_com makes it 20.
constexpr WORD kIdentityResponseDelay = 10;

}  // namespace

bool CTEPConfigurationView::ReadStatus() {
  programStatusText = "Reading Status";
  UpdateData(false);
  Update();
  // The read keeps the response delay the operation's earlier steps left.
  HandOverPort();
  WORD deviceType = 0;
  if (!PointAccess([&](IVeld& veld) { return veld.ReadU16(tep::point::kDeviceType, &deviceType); })) return false;
  if (!IsTepDeviceType(deviceType)) {
    ShowBox("The attached device is not a TEP", "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!PointAccess([&](IVeld& veld) { return veld.ReadU16(tep::point::kStatusWord, &statusWord); })) return false;
  tepStatusText = StatusWordText(statusWord);
  UpdateData(false);
  return true;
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
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kModelByte, &modelByte); });
  PointAccess([&](IVeld& veld) { return veld.ReadU24(kDeviceId, &doc.deviceId); });
  PointAccess([&](IVeld& veld) { return veld.ReadU16(kHardwareRevision, &doc.hardwareRevision); });
  PointAccess([&](IVeld& veld) { return veld.ReadU16(kSoftwareRevision, &doc.firmwareRevision); });
  if (tep::HasExtendedSoftwareRevision(doc.firmwareRevision)) {
    PointAccess([&](IVeld& veld) { return veld.ReadU32(kExtendedSoftwareRevision, &doc.extendedSoftwareRevision); });
  }
  // The tag and the model number into their text bytes; the NUL after them stays.
  PointAccess([&](IVeld& veld) { return veld.ReadBytesExact(kTag, kTagLength, bytes(doc.tag)); });
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kProgrammedDate, kProgrammedDateLength, doc.programmedDate.data());
  });
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kModelNumber, kModelNumberLength, bytes(doc.modelNumber));
  });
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
  // Every point is tried; the texts show whatever the reads left.
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kHartIdentity, static_cast<BYTE>(hartIdentity.size()), hartIdentity.data());
  });
  PointAccess([&](IVeld& veld) {
    return veld.ReadBytesExact(kHartTag, static_cast<BYTE>(hartTag.size()), reinterpret_cast<BYTE*>(hartTag.data()));
  });
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartPvUpperRange, &pvUpperRange); });
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartPvLowerRange, &pvLowerRange); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartPvRangeUnit, &pvRangeUnitCode); });
  hartPage->sensorRangeText = HartRangeText(pvLowerRange, pvUpperRange, pvRangeUnitCode);
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartSensorUpperLimit, &sensorUpperLimit); });
  PointAccess([&](IVeld& veld) { return veld.ReadFloat(kHartSensorLowerLimit, &sensorLowerLimit); });
  PointAccess([&](IVeld& veld) { return veld.ReadU8(kHartSensorLimitUnit, &sensorLimitUnitCode); });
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
