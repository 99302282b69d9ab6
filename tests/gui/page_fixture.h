// One configuration page in the view's sheet, for the page's own tests: the
// view opened idle as ViewFixture opens it, the module's model given to it,
// and the page chosen in the sheet and drawn. Its controls are found by id
// within the page and acted on as a user acts on them (control_events.h).
#pragma once

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/wx/wx_text.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/view_fixture.h"
#include "view/tep_configuration_view.h"

namespace guitest {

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

}  // namespace guitest
