// One configuration page in the view's sheet, for the page's own tests: the
// view opened idle as ViewFixture opens it, the module's model given to it,
// and the page chosen in the sheet and drawn. Its controls are found by id
// within the page and acted on as a user acts on them (control_events.h).
#pragma once

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/configuration_doc.h"
#include "framework/page_host.h"
#include "platform/ui/message_box.h"
#include "platform/wx/wx_text.h"
#include "protocol/frame.h"
#include "resources/program_resources.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/sound_recorder.h"
#include "tests/gui/view_fixture.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace guitest {

// The focus loss of `left` to `next` as GTK reports it to `left`, then the
// pending calls (a check made once the focus has moved) and one idle round.
inline void LeaveWindow(wxWindow& left, wxWindow& next) {
  wxFocusEvent event(wxEVT_KILL_FOCUS, left.GetId());
  event.SetEventObject(&left);
  event.SetWindow(&next);
  left.ProcessWindowEvent(event);
  ProcessPendingAndIdle();
}

// The page class of a page member of the view.
template <typename>
struct PageOfMember;
template <typename Page>
struct PageOfMember<Page* CTEPConfigurationView::*> {
  using type = Page;
};

// kPage: the view's member for the page (&CTEPConfigurationView::hartPage).
// kModel: the module's model byte, which decides the sheet's pages (0x10,
// the view's own: two outputs, no MODBUS).
template <auto kPage, BYTE kModel = 0x10>
class PageFixture : public ViewFixture {
 protected:
  using Page = typename PageOfMember<decltype(kPage)>::type;

  static constexpr const char* kScalingNotice = "Ensure that you set the scaling values";

  void SetUp() override {
    ViewFixture::SetUp();
    if (HasFatalFailure()) return;
    OpenIdle();
    page = view->*kPage;
    view->modelByte = kModel;
    view->UpdateViewFromDocument();
    ShowPage(*page);
    ASSERT_EQ(view->propertySheet->GetCurrentPage(), page);
    ASSERT_TRUE(WaitUntilDrawn(*frame));
  }

  // The page chosen in the sheet, as a click on its tab chooses it.
  void ShowPage(wxWindow& shown) {
    const int index = view->propertySheet->FindPage(&shown);
    ASSERT_NE(index, wxNOT_FOUND) << "not in the sheet";
    view->propertySheet->SetSelection(static_cast<size_t>(index));
    ProcessPendingAndIdle();
  }

  // The page's control; a missing one or one of another class throws, which
  // fails the test.
  template <typename Control>
  Control& Item(int id) const {
    wxWindow* control = page->FindWindow(id);
    if (control == nullptr) throw std::invalid_argument("the page has no control " + std::to_string(id));
    return dynamic_cast<Control&>(*control);
  }
  std::string Text(int id) const { return platform::wx::FromWx(Item<wxTextCtrl>(id).GetValue()); }
  // The control's own state, whatever the page's.
  bool Enabled(int id) const { return Item<wxWindow>(id).IsThisEnabled(); }
  bool Shown(int id) const { return Item<wxWindow>(id).IsShown(); }

  // The marked radios among these; empty for none.
  std::vector<int> Marked(std::span<const int> radios) const {
    std::vector<int> marked;
    for (const int radio : radios) {
      if (Item<wxRadioButton>(radio).GetValue()) marked.push_back(radio);
    }
    return marked;
  }
  // Each control's own enabled state.
  std::map<int, bool> EnabledMap(std::span<const int> ids) const {
    std::map<int, bool> enabled;
    for (const int id : ids) enabled[id] = Enabled(id);
    return enabled;
  }

  // The user's actions on the page's controls.
  void Click(int id) const { guitest::Click(*page, id); }
  void Select(int list, int index) const { guitest::Select(Item<wxChoice>(list), index); }
  void Type(int edit, std::string_view text) const { guitest::Type(Item<wxTextCtrl>(edit), text); }
  bool Press(int edit, int key) const { return guitest::Press(Item<wxTextCtrl>(edit), key); }

  // An arrow of an up-down control that steps a member of the page: the
  // control refuses its own change, and its position stays off its limits,
  // where GTK would grey out an arrow.
  void Step(int spin, bool up) const {
    auto& control = Item<wxSpinButton>(spin);
    const int position = control.GetValue();
    EXPECT_FALSE(guitest::Spin(control, up)) << "the control took the step";
    EXPECT_EQ(control.GetValue(), position);
    EXPECT_LT(control.GetMin(), position);
    EXPECT_LT(position, control.GetMax());
  }

  // The focus moves on from `edit` to `next`, which takes it, and the edit
  // hears of it as GTK tells it; then what the page does about it runs.
  // The edit never had the focus itself, so only this one focus loss
  // reaches it, and the focus is at `next` unless the page gives it back.
  void Leave(int edit, int next) {
    Item<wxWindow>(next).SetFocus();
    LeaveWindow(Item<wxWindow>(edit), Item<wxWindow>(next));
  }

  // The exchange from the controls refused, with the framework's prompt for
  // the first entry it could not take.
  void ExpectExchangeRefused(std::string_view prompt) {
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    EXPECT_FALSE(page->UpdateData(true));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, prompt);
    EXPECT_EQ(dialogs.Records()[0].caption, "TEP Configuration");
  }

  // The box a scaled source brings up.
  static void ExpectScalingNotice(const DialogRecord& notice) {
    EXPECT_EQ(notice.message, kScalingNotice);
    EXPECT_EQ(notice.caption, "Scaling");
    EXPECT_EQ(notice.icon, DialogIcon::Information);
    EXPECT_EQ(notice.boxType, MB_OK | MB_ICONINFORMATION);
  }

  Page* page = nullptr;
};

// One page of the real view with the simulated module attached, for what the
// page's buttons bring about on the module: the view idle, its document at
// the module's software revision, the page chosen, the module's log empty.
template <auto kPage>
class ModulePageFixture : public ModuleViewFixture {
 protected:
  using Page = typename PageOfMember<decltype(kPage)>::type;

  void SetUp() override {
    ModuleViewFixture::SetUp();
    if (HasFatalFailure()) return;
    tepsim::ModuleConfig config;
    config.firmware = kFirmware;
    sim = &StartModule(config);
    OpenIdle();
    document.firmwareRevision = kFirmware;
    view->UpdateViewFromDocument();
    page = view->*kPage;
    const int index = view->propertySheet->FindPage(page);
    ASSERT_NE(index, wxNOT_FOUND);
    view->propertySheet->SetSelection(static_cast<size_t>(index));
    ASSERT_TRUE(WaitUntilDrawn(*frame));
    sim->ClearLog();
    dialogs.Clear();
    sounds.Clear();
  }

  void Click(int id) const { guitest::Click(*page, id); }
  wxTextCtrl& Edit(int id) const { return dynamic_cast<wxTextCtrl&>(*page->FindWindow(id)); }

  static constexpr std::uint16_t kFirmware = 0x309;
  tepsim::SimModule* sim = nullptr;
  Page* page = nullptr;
};

// A stand-in for the view that records what a page asks of it, for the
// buttons and commands whose operations the page only starts: which one, and
// that the page neither checks for idle nor takes its entries first where
// the view does that itself.
class RecordingHost final : public wxPanel, public IPageHost {
 public:
  explicit RecordingHost(wxWindow* parent) : wxPanel(parent), sheet(new wxNotebook(this, wxID_ANY)) {}

  int PageOperationState() const override { return operationState; }
  BYTE PageModelByte() const override { return modelByte; }
  const CTEPConfigurationDoc& PageDocument() const override { return document; }
  bool PageUpdateDocumentFromView() override {
    Record("PageUpdateDocumentFromView");
    return true;
  }
  void QuickSetHart() override { Record("QuickSetHart"); }
  void QuickReadHart() override { Record("QuickReadHart"); }
  void QuickSetDisplay() override { Record("QuickSetDisplay"); }
  void QuickSetCustomLabel() override { Record("QuickSetCustomLabel"); }
  void TestDisplay() override { Record("TestDisplay"); }
  void QuickSetAlarms() override { Record("QuickSetAlarms"); }
  void QuickReadAlarms() override { Record("QuickReadAlarms"); }
  void ClearAlarms() override { Record("ClearAlarms"); }
  void SetCurveSource() override { Record("SetCurveSource"); }
  void QuickSetAO1() override { Record("QuickSetAO1"); }
  void QuickSetAO2() override { Record("QuickSetAO2"); }
  void QuickSetAO3() override { Record("QuickSetAO3"); }
  void MonitorVariables() override { Record("MonitorVariables"); }
  void MonitorHart() override { Record("MonitorHart"); }
  void EditHartLongAddress() override { Record("EditHartLongAddress"); }
  void EditAdditionalStatusBits(int alarm) override {
    Record("EditAdditionalStatusBits(" + std::to_string(alarm) + ")");
  }
  void DownloadCurve() override { Record("DownloadCurve"); }
  void UploadCurve() override { Record("UploadCurve"); }
  void PageSetAoChannel(short channel) override { Record("aoChannel=" + std::to_string(channel)); }
  void PageSetModeCommand(BYTE command) override { Record("modeCommand=" + std::to_string(command)); }
  void PageSetTrimValue(float milliamps) override { Record("trimValue=" + std::to_string(milliamps)); }
  void PageSetFixValue(float milliamps) override { Record("fixValue=" + std::to_string(milliamps)); }
  void SetMode() override { Record("SetMode"); }
  void TrimAO() override { Record("TrimAO"); }
  void FixAO() override { Record("FixAO"); }
  void ResetTrim() override { Record("ResetTrim"); }
  bool PageCommandWritten() const override { return true; }

  wxNotebook* const sheet;
  CTEPConfigurationDoc document;
  int operationState = 0;
  BYTE modelByte = 0x10;
  std::vector<std::string> calls;

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

// One page in the sheet of a RecordingHost, shown in a frame of its own and
// activated as the sheet activates it.
template <typename HostedPage>
class HostedPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    res::InitProgramResources();
    res::ApplyCompactControlStyle();
    frame = new wxFrame(nullptr, wxID_ANY, "Recording host");
    host = new RecordingHost(frame);
    page = new HostedPage(host->sheet);
    host->sheet->AddPage(page, page->GetCaption());
    frame->SetClientSize(800, 600);
    host->SetSize(frame->GetClientSize());
    host->sheet->SetSize(host->GetClientSize());
    frame->Show();
    page->OnSetActive();
    ASSERT_TRUE(WaitUntilDrawn(*frame));
  }
  void TearDown() override {
    frame->Destroy();
    ProcessPendingAndIdle();
  }

  // A command event of `type` from control or command `id` of the page, as
  // the page hears it whether or not a control sends it.
  void Send(wxEventType type, int id) const {
    wxCommandEvent event(type, id);
    event.SetEventObject(page);
    page->ProcessWindowEvent(event);
  }
  void Click(int id) const { guitest::Click(*page, id); }
  wxTextCtrl& Edit(int id) const { return dynamic_cast<wxTextCtrl&>(*page->FindWindow(id)); }

  DialogRecorder dialogs;
  SoundRecorder sounds;
  wxFrame* frame = nullptr;
  RecordingHost* host = nullptr;
  HostedPage* page = nullptr;
};

}  // namespace guitest
