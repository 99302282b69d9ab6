// The view's texts against the simulated module: the tag typed into the
// view's edit, and texts with bytes above 0x7F from the module and from a
// .cfg file, shown and written back.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/point_map.h"
#include "document/document.h"
#include "document/globals.h"
#include "pages/configuration_pages.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "platform/wx/wx_text.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::WritesOf;
using namespace std::chrono_literals;

constexpr const char* kDownloadQuestion = "Please verify you wish to download\rthe configuration to the TEP";

bool AnyWrite(const tepsim::SimModule& module) {
  for (const tepsim::LogEntry& entry : module.Log()) {
    if (entry.direction == tepsim::Direction::In && !entry.bytes.empty() && (entry.bytes[0] & veld::kWriteFlag) != 0) {
      return true;
    }
  }
  return false;
}

veld::Bytes BytesOf(const std::string& text) { return veld::Bytes(text.begin(), text.end()); }

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ViewText : public guitest::ModuleViewFixture {
 protected:

  bool WaitForIdle() {
    return guitest::WaitUntil([this] { return view->operationState == Idle && !view->IsTimerArmed(); }, 30s);
  }

  // Download, confirmed, to its end.
  void Download() {
    dialogs.Expect(Answer::Button(IDYES));
    ASSERT_TRUE(Command(res::ID_DOWNLOAD));
    ASSERT_TRUE(WaitForIdle());
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const guitest::DialogRecord& record : dialogs.Records()) messages.push_back(record.message);
    return messages;
  }

  wxTextCtrl& TagEdit() const { return dynamic_cast<wxTextCtrl&>(*view->FindWindow(res::IDC_TAG)); }

  wxTextCtrl& DisplayEdit(int id) const {
    view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(view->displayPage)));
    return dynamic_cast<wxTextCtrl&>(*view->displayPage->FindWindow(id));
  }
};

// Typed and downloaded at once, with the focus still in the edit: the
// operation's status refresh no longer puts the old tag back first.
TEST_F(ViewText, TypedTagIsDownloadedAndStaysShown) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  TagEdit().SetFocus();
  TagEdit().SelectAll();
  guitest::Type(TagEdit(), "pt-101");
  sim.ClearLog();

  Download();
  EXPECT_EQ(Messages(), std::vector<std::string>{kDownloadQuestion});
  EXPECT_EQ(WritesOf(sim, tep::point::kTag), std::vector<veld::Bytes>{BytesOf("PT-101  ")});
  EXPECT_EQ(TagEdit().GetValue(), "PT-101");
  EXPECT_EQ(view->tagText, "PT-101");
  EXPECT_EQ(std::string(document.tag.data(), 8), "PT-101  ");
}

TEST_F(ViewText, LeavingTheTagEditTakesItsText) {
  OpenIdle();
  TagEdit().SetFocus();
  TagEdit().SelectAll();
  guitest::Type(TagEdit(), "ft 7");
  wxFocusEvent left(wxEVT_KILL_FOCUS, res::IDC_TAG);
  left.SetEventObject(&TagEdit());
  TagEdit().ProcessWindowEvent(left);
  EXPECT_EQ(view->tagText, "FT 7");
  // Shown again as taken.
  view->UpdateData(false);
  EXPECT_EQ(TagEdit().GetValue(), "FT 7");
}

// Bytes above 0x7F, the five Windows-1252 leaves undefined among them, shown
// one a character and downloaded as they came.
TEST_F(ViewText, ModuleBytesShowAsCharactersAndGoBackUnchanged) {
  tepsim::SimModule& sim = StartModule();
  const std::string tag = "\xC4\x80\x81\xFF" "AB\x9D\xB5";
  const std::string label = "\xB0" "C\x8D\xE9\x80";
  sim.SetPointBytes(tep::point::kTag, BytesOf(tag));
  sim.SetPointBytes(tep::point::kCustomLabel1, BytesOf(label));
  Open();
  StartUpTick();
  ASSERT_TRUE(WaitForIdle());
  EXPECT_EQ(TagEdit().GetValue(), wxString::FromUTF8("Ä€\u0081ÿAB\u009Dµ"));
  EXPECT_EQ(view->displayPage->customLabel1, label);
  EXPECT_EQ(DisplayEdit(res::IDC_CUSTOM_LABEL1).GetValue(), wxString::FromUTF8("°C\u008Dé€"));

  sim.ClearLog();
  Download();
  EXPECT_EQ(Messages(), std::vector<std::string>{kDownloadQuestion});
  EXPECT_EQ(WritesOf(sim, tep::point::kTag), std::vector<veld::Bytes>{BytesOf(tag)});
  EXPECT_EQ(WritesOf(sim, tep::point::kCustomLabel1), std::vector<veld::Bytes>{BytesOf(label)});
}

// A character counts once, whatever its UTF-8; one without a byte stops the
// download before anything is written, with the prompt and the focus in
// the edit, which keeps it.
TEST_F(ViewText, TypedCharactersAreOneByteEachAndOnesWithoutAByteAreRefused) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  view->displayPage->toggleDisplays = 1;
  view->displayPage->UpdateControls();
  wxTextCtrl& label = DisplayEdit(res::IDC_CUSTOM_LABEL2);
  label.SelectAll();
  guitest::Type(label, "äää°c");
  TagEdit().SelectAll();
  guitest::Type(TagEdit(), "Überfluß");
  sim.ClearLog();
  Download();
  ASSERT_EQ(Messages(), std::vector<std::string>{kDownloadQuestion});
  EXPECT_EQ(WritesOf(sim, tep::point::kCustomLabel2), std::vector<veld::Bytes>{BytesOf("\xC4\xC4\xC4\xB0" "C")});
  EXPECT_EQ(WritesOf(sim, tep::point::kTag), std::vector<veld::Bytes>{BytesOf("\xDC" "BERFLU\xDF")});

  TagEdit().SelectAll();
  guitest::Type(TagEdit(), "pt-");
  // As an input method commits it.
  TagEdit().WriteText(wxString::FromUTF8("ω"));
  sim.ClearLog();
  dialogs.Clear();
  // Refused once the download is confirmed, with the pages' entries.
  dialogs.Expect(Answer::Button(IDYES)).Expect(Answer::Button(IDOK));
  EXPECT_TRUE(Command(res::ID_DOWNLOAD));
  guitest::RunEventLoopFor(700ms);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kDownloadQuestion, "Enter only Western European characters."}));
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_FALSE(view->IsTimerArmed());
  EXPECT_FALSE(AnyWrite(sim));
  EXPECT_EQ(TagEdit().GetValue(), wxString::FromUTF8("PT-Ω"));
  // The edit has the focus of its window, whichever window is active on
  // the display.
  EXPECT_TRUE(gtk_widget_is_focus(TagEdit().GetHandle()));
  EXPECT_EQ(view->tagText, "\xDC" "BERFLU\xDF");
}

// A .cfg file's texts with such bytes: shown, then saved byte for byte.
TEST_F(ViewText, FileBytesShowAsCharactersAndAreSavedUnchanged) {
  OpenIdle();
  const std::filesystem::path original = dir.Path() / "bytes.cfg";
  const std::filesystem::path saved = dir.Path() / "saved.cfg";
  const std::string tag = "\x8F\x90\xA9\xD7" "Z9\xF7\x99";
  const std::string label = "\x9A\x9C\xBD\xC6\x81";
  std::copy(tag.begin(), tag.end(), document.tag.begin());
  std::copy(label.begin(), label.end(), document.customLabel2.begin());
  ASSERT_TRUE(document.OnSaveDocument(original.string()));
  document.tag.fill(0);
  document.customLabel2.fill(0);

  ASSERT_TRUE(OpenDocumentFile(document, original.string(), false));
  view->OnUpdate();
  EXPECT_EQ(TagEdit().GetValue(), wxString::FromUTF8("\u008F\u0090©×Z9÷™"));
  EXPECT_EQ(DisplayEdit(res::IDC_CUSTOM_LABEL2).GetValue(), wxString::FromUTF8("šœ½Æ\u0081"));
  view->UpdateDocumentFromView();
  ASSERT_TRUE(document.OnSaveDocument(saved.string()));
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(saved), ReadFile(original));
}

}  // namespace
