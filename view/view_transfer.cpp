// The view's transfers of the whole configuration: upload from the module
// into the document, download from the pages to the module, each a timer
// chain of one point per tick.
#include "view/tep_configuration_view.h"

#include <wx/frame.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "device/transfer_lists.h"
#include "document/configuration_doc.h"
#include "pages/init_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "view/view_internal.h"

namespace {

// The timer chain of the transfers: the first point 600 ms after the start,
// each further one 25 ms after the last.
constexpr int kTransferFirstTick = 600;
constexpr int kTransferTick = 25;

constexpr std::string_view kUploadRefusal = "Must be idle before uploading";
constexpr std::string_view kUploadQuestion = "Please verify you wish to upload the TEPs configuration";
constexpr std::string_view kDownloadRefusal = "Must be idle before downloading";
constexpr std::string_view kDownloadQuestion = "Please verify you wish to download\rthe configuration to the TEP";

}  // namespace

void CTEPConfigurationView::OnUpload() {
  const bool startUp = operationState == StartUp;
  const std::optional<std::string_view> question =
      startUp ? std::nullopt : std::optional<std::string_view>(kUploadQuestion);
  // The pages into the document first: the module's values replace theirs,
  // and what it does not report (the curve's rows, the points an older
  // module lacks) stays as typed.
  if (!BeginOperation(Uploading, kUploadRefusal, question, true, Entries::Taken)) return;
  const unsigned running = operation.Serial();

  if (!ReadStatus()) {
    if (!StillRunning(running)) return;
    if (startUp) {
      AskForModel(running);
      return;
    }
    // The LED stays as the status read left it; the status names the failure.
    EndKeepingIndicator();
    programStatusText = "Upload Failed";
    UpdateData(false);
    return;
  }
  ReadTEPInfo();
  if (!StillRunning(running)) return;
  ReadHartDeviceInfo();
  if (!StillRunning(running)) return;

  uploadTable = tep::BuildUploadList(document);
  uploadIndex = 0;
  programStatusText = *ProgramStatusText(Uploading);
  UpdateData(false);
  ArmTimer(kTransferFirstTick);
  SetProgress(0);
}

void CTEPConfigurationView::AskForModel(unsigned running) {
  CInitDlg dialog(modelByte, frame);
  dialog.DoModal();
  if (!StillRunning(running)) return;
  // OK gives the chosen model, Cancel the one the view had.
  modelByte = static_cast<BYTE>(dialog.model);
  OnUpdate();
  StopOperation();
  SetCommsIndicator(CommsBad);
}

void CTEPConfigurationView::UploadStep() {
  const unsigned running = operation.Serial();
  // The length follows the document's revision at every tick, within the
  // list built at the start.
  const std::size_t length = std::min(tep::UploadListLength(document.firmwareRevision), uploadTable.size());
  const auto index = static_cast<std::size_t>(uploadIndex);
  if (index >= length) {
    FinishUpload(running);
    return;
  }
  HandOverPort();
  SetProgress(static_cast<int>(index * 100 / length));
  const tep::PointTableEntry& entry = uploadTable[index];
  link.SetResponseDelay(static_cast<WORD>(tep::UploadResponseDelay(entry.type)));
  // Straight into the field, which keeps what the link delivers when the
  // read fails.
  const bool ok = PointAccess([&](IVeld& veld) {
    switch (entry.type) {
      case tep::PointType::U8:
        return veld.ReadU8(entry.point, static_cast<BYTE*>(entry.Address()));
      case tep::PointType::Float: {
        // The upload goes on past a float that is no number.
        float& field = *static_cast<float*>(entry.Address());
        return ReadFiniteFloat(veld, entry.point, field, FailedRead::TakesWhatTheLinkLeft).read;
      }
      case tep::PointType::Bytes5:
      case tep::PointType::Bytes6:
      case tep::PointType::Bytes8:
        break;
    }
    return veld.ReadBytesExact(entry.point, static_cast<BYTE>(tep::PointTypeSize(entry.type)),
                               static_cast<BYTE*>(entry.Address()));
  });
  if (!StillRunning(running)) return;
  if (!ok) {
    EndTransferWithFailure("Upload failure!");
    return;
  }
  ArmTimer(kTransferTick);
  ++uploadIndex;
  // The next entry's progress now, so that it shows in the same repaint as
  // this entry's LED; the step sets it again, unchanged.
  if (static_cast<std::size_t>(uploadIndex) < length) SetProgress(static_cast<int>(uploadIndex * 100 / length));
}

void CTEPConfigurationView::FinishUpload(unsigned running) {
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  programStatusText = *ProgramStatusText(Idle);
  UpdateData(false);
  SetProgress(0);
  // The view stays busy through the checks' boxes, so no operation starts
  // under them only to be marked idle after them. The LED keeps the last
  // read's colour, even after an identity read that failed on the way: this
  // end is not the shared idle end, which would make it red.
  ValidateDocument();
  if (!StillRunning(running)) return;
  operationState = Idle;
  UpdateViewFromDocument();
  SetBusy(false);
}

void CTEPConfigurationView::OnDownload() {
  // The pages' values come into the document once the download is
  // confirmed; a refused entry ends it before any write.
  if (!BeginOperation(Downloading, kDownloadRefusal, kDownloadQuestion, false, Entries::Taken)) return;
  const unsigned running = operation.Serial();
  WriteProgrammedDate();
  if (!StillRunning(running)) return;

  downloadTable = tep::BuildDownloadList(document);
  downloadIndex = 0;
  programStatusText = *ProgramStatusText(Downloading);
  UpdateData(false);
  HandOverPort();
  WriteCommandRegister(tep::ModuleCommand::ConfigurationWrite);
  if (!StillRunning(running)) return;
  ArmTimer(kTransferFirstTick);
  SetProgress(0);
}

void CTEPConfigurationView::DownloadStep() {
  const unsigned running = operation.Serial();
  HandOverPort();
  const std::size_t length = std::min(tep::DownloadListLength(document.firmwareRevision), downloadTable.size());
  const auto index = static_cast<std::size_t>(downloadIndex);
  if (index < length) {
    SetProgress(static_cast<int>(index * 100 / length));
    const tep::PointTableEntry& entry = downloadTable[index];
    link.SetResponseDelay(static_cast<WORD>(tep::DownloadResponseDelay(entry.type)));
    const bool ok = PointAccess([&](IVeld& veld) {
      switch (entry.type) {
        case tep::PointType::U8:
          return veld.WriteU8(entry.point, entry.ByteValue());
        case tep::PointType::Float:
          return veld.WriteFloat(entry.point, entry.FloatValue());
        case tep::PointType::Bytes5:
        case tep::PointType::Bytes6:
        case tep::PointType::Bytes8:
          break;
      }
      return veld.WriteBytes(entry.point, static_cast<BYTE>(tep::PointTypeSize(entry.type)),
                             static_cast<const BYTE*>(entry.Address()));
    });
    if (!StillRunning(running)) return;
    if (!ok) {
      // The command register stays at ConfigurationWrite.
      EndTransferWithFailure("Download failure!");
      return;
    }
    ArmTimer(kTransferTick);
    ++downloadIndex;
    if (static_cast<std::size_t>(downloadIndex) < length) {
      SetProgress(static_cast<int>(downloadIndex * 100 / length));
    }
    return;
  }

  const bool normal = WriteCommandRegister(tep::ModuleCommand::Normal);
  if (!StillRunning(running)) return;
  // Every point went, but the module was not told the transfer has ended:
  // that is no success.
  if (!normal) {
    EndTransferWithFailure("Download failure!");
    return;
  }
  // As at the upload's end, the LED keeps the last write's colour, even after
  // a failed write of the programming date: not the shared idle end.
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  operationState = Idle;
  programStatusText = *ProgramStatusText(Idle);
  SetProgress(0);
  UpdateViewFromDocument();
  SetBusy(false);
}

void CTEPConfigurationView::EndTransferWithFailure(std::string_view text) {
  if (!ShowFailureBox(text)) return;
  EndKeepingIndicator();
}
