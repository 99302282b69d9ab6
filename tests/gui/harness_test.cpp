// The GUI test harness itself: dialogs answered and recorded, sounds
// recorded, the event loop run, windows pictured.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/gui_environment.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/sound_recorder.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::DialogKind;
using guitest::DialogRecorder;
using namespace std::chrono_literals;

// Destroys a top-level window at the end of a test.
struct WindowCloser {
  // Destroy() is how wx wants a top-level window to go: it may put the deletion off until pending
  // events are handled, where a plain delete could leave such an event with a dead window.
  void operator()(wxWindow* window) const { window->Destroy(); }
};
// Owns a top-level window for the length of a test. Its child controls stay plain pointers in the
// tests, since wx deletes children together with their parent.
template <typename T>
using WindowPtr = std::unique_ptr<T, WindowCloser>;

// A dialog of the program's kind: a text field and OK/Cancel.
class NameDialog : public wxDialog {
 public:
  // The sizer lays out the field above the buttons, and SetSizerAndFit sizes the dialog to hold
  // both. Controls and sizer belong to the dialog, so nothing here is deleted by hand.
  NameDialog() : wxDialog(nullptr, wxID_ANY, "Tag") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    name = new wxTextCtrl(this, wxID_ANY, "TEP-1");
    sizer->Add(name, 0, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
  }
  // A child of the dialog and valid as long as it is. Public so that a test can fill it in from an
  // answer's handler and read it after ShowModal returns.
  wxTextCtrl* name;
};

// Exact comparison with no tolerance, which suits flat colours read from memory or from a lossless
// PNG. The point must lie inside the image.
bool IsColour(const wxImage& image, int x, int y, const wxColour& colour) {
  return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
         image.GetBlue(x, y) == colour.Blue();
}

TEST(DialogRecorder, MessageBoxIsRecordedAndAnswered) {
  DialogRecorder dialogs;
  // The answer has to be scripted before the box opens, because MessageBoxA returns only once the
  // box has been answered.
  dialogs.Expect(Answer::Button(IDNO));
  EXPECT_EQ(MessageBoxA(nullptr, "Upload configuration?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);

  ASSERT_EQ(dialogs.Records().size(), 1u);
  const auto& box = dialogs.Records()[0];
  EXPECT_EQ(box.kind, DialogKind::MessageBox);
  EXPECT_EQ(box.caption, "Confirm");
  EXPECT_EQ(box.message, "Upload configuration?");
  EXPECT_EQ(box.icon, DialogIcon::Question);
  EXPECT_EQ(box.boxType, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No"}));
  // Two sets of ids are in play: MessageBoxA returns the Win32 IDNO, while the record keeps wx's
  // own wxID_NO.
  EXPECT_EQ(box.result, wxID_NO);
  EXPECT_TRUE(box.scripted);
  EXPECT_EQ(dialogs.PendingAnswers(), 0u);
}

TEST(DialogRecorder, AnswersAreUsedInOrderAndWxMessageBoxesToo) {
  DialogRecorder dialogs;
  // Answers are used up first in, first out, one per dialog, and Button takes Win32 ids (IDCANCEL)
  // as well as wx ids (wxID_YES).
  dialogs.Expect(Answer::Button(IDCANCEL)).Expect(Answer::Button(wxID_YES)).Expect(Answer::Cancel());
  EXPECT_EQ(MessageBoxA(nullptr, "first", "Warning", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
  // wxMessageBox returns wxYES, a style flag, and not the button id wxID_YES that the answer was
  // scripted with.
  EXPECT_EQ(wxMessageBox("second", "TEP Configuration", wxYES_NO), wxYES);
  EXPECT_EQ(MessageBoxA(nullptr, "third", "Error", MB_YESNO), IDNO);  // no Cancel: No
  ASSERT_EQ(dialogs.Records().size(), 3u);
  EXPECT_EQ(dialogs.Records()[1].message, "second");
  EXPECT_EQ(dialogs.Records()[1].icon, DialogIcon::Question);  // wx's choice for a Yes/No box
  // There are no Win32 flags to record for a box that did not come through MessageBoxA, so its
  // boxType is 0.
  EXPECT_EQ(dialogs.Records()[1].boxType, 0u);
}

TEST(DialogRecorder, UnscriptedDialogsFailTheTestAndAreCancelledAtOnce) {
  struct Case {
    UINT type;
    int answer;
  };
  // What cancelling means for each set of buttons: Cancel where the box has one, otherwise No, the
  // lone OK, or Ignore.
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_YESNO | MB_ICONWARNING, IDNO},
      {MB_YESNOCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDIGNORE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh recorder for each type, so that exactly one unexpected dialog is counted below and
    // no record carries over from the previous case.
    DialogRecorder dialogs;
    int answer = 0;
    // A box that waited for a person would hang here until the test's timeout.
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxA(nullptr, "Must be idle", "Warning", c.type),
                            "no answer scripted for it: message box (wxMessageDialog) \"Warning\": \"Must be idle\"");
    EXPECT_EQ(answer, c.answer);
    ASSERT_EQ(dialogs.Unexpected().size(), 1u);
    EXPECT_EQ(dialogs.Unexpected()[0].caption, "Warning");
  }

  // The program's own dialogs too, with no recorder at all.
  NameDialog dialog;
  // EXPECT_NONFATAL_FAILURE swallows the failure the statement raises and yields no value, so the
  // result is carried out through a local variable.
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = dialog.ShowModal(), "dialog (wxDialog) \"Tag\"");
  EXPECT_EQ(result, wxID_CANCEL);
}

TEST(DialogRecorder, AnswersThatDoNotFitOrAreLeftOverFail) {
  {
    // Yes does not exist on an OK box: the misfit is reported and the box is cancelled, which for
    // a lone OK button gives IDOK.
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Button(IDYES));
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxA(nullptr, "Done", "Info", MB_OK), "not one of the box's");
    EXPECT_EQ(answer, IDOK);
  }
  {
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Path("/tmp/x.cfg"));
    EXPECT_NONFATAL_FAILURE(MessageBoxA(nullptr, "Done", "Info", MB_OK), "no file or folder dialog");
  }
  // Leftover answers are reported when the recorder is destroyed, so its whole life has to fall
  // inside the checked statement. The message counts both answers but describes just the first,
  // IDOK, whose value is 1.
  EXPECT_NONFATAL_FAILURE(
      {
        DialogRecorder dialogs;
        dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Cancel());
      },
      "2 scripted dialog answer(s) never used, the first: button 1");
}

TEST(DialogRecorder, FileDialogsGetTheScriptedPath) {
  testsupport::TempDir folder;
  const std::string existing = (folder.Path() / "module.cfg").string();
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // first case asks for one that must exist. The second case names a file that does not exist yet.
  std::ofstream(existing) << "x";
  struct Case {
    long style;
    std::string path;
  };
  const Case cases[] = {
      {wxFD_OPEN | wxFD_FILE_MUST_EXIST, existing},
      {wxFD_SAVE | wxFD_OVERWRITE_PROMPT, (folder.Path() / "new.cfg").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Path(c.path));
    wxFileDialog dialog(nullptr, "Choose a file", folder.Path().string(), "Untitled.cfg",
                        "TEP Files (*.cfg)|*.cfg|All Files (*.*)|*.*", c.style);
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    // The path must come back from the dialog itself, as the program would read it, and not merely
    // appear in the record.
    EXPECT_EQ(dialog.GetPath().utf8_string(), c.path);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const auto& record = dialogs.Records()[0];
    EXPECT_EQ(record.kind, DialogKind::FileDialog);
    EXPECT_EQ(record.message, "Choose a file");
    EXPECT_EQ(record.wildcard, "TEP Files (*.cfg)|*.cfg|All Files (*.*)|*.*");
    EXPECT_EQ(record.directory, folder.Path().string());
    EXPECT_EQ(record.fileName, "Untitled.cfg");
    // Only the open and save bits are compared; differences in the other style bits would go
    // unnoticed here.
    EXPECT_EQ(record.style & (wxFD_OPEN | wxFD_SAVE), c.style & (wxFD_OPEN | wxFD_SAVE));
  }
}

TEST(DialogRecorder, OwnDialogsRunTheirHandlerInsideTheModalLoop) {
  DialogRecorder dialogs;
  NameDialog dialog;
  // The outer dialog takes this answer first, then the box opened by its handler takes the next
  // one. Swapping the two Expect calls would give the button to the dialog and the handler to the
  // box.
  dialogs.Expect(Answer::Run([](wxDialog& shown) {
                   EXPECT_TRUE(shown.IsModal());
                   EXPECT_TRUE(shown.IsShownOnScreen());
                   // The cast holds because the first dialog to be shown in this test is the
                   // NameDialog below; an answer's handler gets no more than a wxDialog.
                   static_cast<NameDialog&>(shown).name->SetValue("TEP-77");
                   // A box from inside the dialog takes the next answer.
                   EXPECT_EQ(MessageBoxA(&shown, "Write the tag?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDYES);
                   // The handler must end the modal loop itself; the last part of this test shows
                   // what happens when it does not.
                   shown.EndModal(wxID_OK);
                 }).Screenshot("harness_name_dialog"))
      .Expect(Answer::Button(IDYES));
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  EXPECT_EQ(dialog.name->GetValue(), "TEP-77");

  // Records follow the order in which dialogs open, not the order in which they close: the outer
  // dialog is at 0 although the box inside it was finished first.
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[0].caption, "Tag");
  EXPECT_EQ(dialogs.Records()[0].result, wxID_OK);
  EXPECT_EQ(dialogs.Records()[1].caption, "Confirm");
  EXPECT_EQ(dialogs.Records()[1].parent, &dialog);
  EXPECT_TRUE(std::filesystem::exists(guitest::ScreenshotFolder() / "harness_name_dialog.png"));

  // A handler that forgets to end its dialog fails and the dialog is cancelled.
  dialogs.Expect(Answer::Run([](wxDialog&) {}));
  int result = 0;
  EXPECT_NONFATAL_FAILURE(result = dialog.ShowModal(), "handler did not end it");
  EXPECT_EQ(result, wxID_CANCEL);
  // The recorder still holds the two earlier records, so this run's is found at the back.
  EXPECT_EQ(dialogs.Records().back().result, wxID_CANCEL);
}

TEST(DialogRecorder, MessageBoxWithScreenshotIsShownThenAnswered) {
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Button(IDNO).Screenshot("harness_message_box"));
  const auto file = guitest::ScreenshotFolder() / "harness_message_box.png";
  // A picture left from an earlier run would let the checks below pass without anything having
  // been written now.
  std::filesystem::remove(file);
  EXPECT_EQ(MessageBoxA(nullptr, "Download configuration to the module?", "Confirm",
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
            IDNO);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].result, wxID_NO);
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
  // Loose lower bounds: they rule out an empty or collapsed picture without tying the test to the
  // exact size that theme and font give the box.
  EXPECT_GT(picture.GetWidth(), 100);
  EXPECT_GT(picture.GetHeight(), 50);
}

TEST(SoundRecorder, RecordsWhatIsPlayedAndPutsThePreviousHandlerBack) {
  // The two recorders nest. While inner lives it receives the sounds; when it goes, outer is in
  // charge again, so outer ends up with just the 148 played after the block and none of the two
  // before.
  guitest::SoundRecorder outer;
  {
    guitest::SoundRecorder inner;
    platform::PlaySoundResource(142);
    platform::PlaySoundResource(148);
    EXPECT_EQ(inner.Played(), (std::vector<int>{142, 148}));
  }
  platform::PlaySoundResource(148);
  EXPECT_EQ(outer.Played(), (std::vector<int>{148}));
}

TEST(EventLoop, RunsTimersCallAfterAndUpdateUi) {
  WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Loop"));
  auto* button = new wxButton(frame.get(), wxID_ANY, "Upload");
  bool busy = true;
  // Enabling is decided by a handler that wx calls during idle processing, so changing busy has no
  // effect on the button until the loop has been idle.
  button->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) { event.Enable(!busy); });
  frame->Show();

  bool called = false;
  frame->CallAfter([&] { called = true; });
  wxTimer timer;
  bool ticked = false;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ticked = true; });
  timer.StartOnce(50);
  // The 50 ms timer can fire only if events are dispatched while waiting. The two seconds are a
  // limit, not a delay: the wait ends once the condition holds.
  EXPECT_TRUE(guitest::WaitUntil([&] { return ticked; }, 2s));
  EXPECT_TRUE(called);
  EXPECT_FALSE(button->IsEnabled());
  busy = false;
  // One pass is enough to send the update event again, now with busy false, and so enable the
  // button.
  guitest::ProcessPendingAndIdle();
  EXPECT_TRUE(button->IsEnabled());

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(guitest::WaitUntil([] { return false; }, 100ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  // Giving up must take the full 100 ms. The upper bound is wide so that a loaded machine does not
  // fail the test, yet still catches a wait that ignores its limit.
  EXPECT_GE(waited, 100ms);
  EXPECT_LT(waited, 5s);
}

TEST(GuiEnvironment, WxAssertionsAndEscapingExceptionsFailTheTest) {
  // Reaches the handler that GuiEnvironment::SetUp installed, which adds a nonfatal failure and
  // returns, so the test carries on after the assertion.
  EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");

  wxTimer timer;
  bool ticked = false;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Set before the throw, since nothing after it runs; otherwise the wait below would last until
    // its limit and the final check would fail.
    ticked = true;
    throw std::runtime_error("thrown by a timer");
  });
  timer.StartOnce(10);
  EXPECT_NONFATAL_FAILURE(guitest::WaitUntil([&] { return ticked; }, 2s), "thrown by a timer");
  EXPECT_TRUE(ticked);
}

// A machine whose fonts are not where the tests look: this program again,
// its fontconfig under an empty root, so that the font set finds none. It
// stops before any test runs, naming the folder.
TEST(GuiEnvironment, WithoutTheTestFontsNoTestRuns) {
  // fontconfig puts FONTCONFIG_SYSROOT in front of the paths it reads, so the font folder is
  // looked up under this empty one. SetUp in the child replaces FONTCONFIG_FILE but leaves this
  // variable alone.
  testsupport::TempDir emptyRoot;
  // The link is resolved here because /proc/self/exe, passed on as it stands, would mean env
  // itself once env runs it. The filter picks one ordinary test, so the child could not start this
  // test again even if it got past set-up.
  const auto run = testsupport::RunProcess({"/usr/bin/env", "FONTCONFIG_SYSROOT=" + emptyRoot.Path().string(),
                                            std::filesystem::read_symlink("/proc/self/exe").string(),
                                            "--gtest_filter=EventLoop.RunsTimersCallAfterAndUpdateUi"});
  // GoogleTest skips the tests after a fatal failure in an environment's SetUp, and RUN_ALL_TESTS
  // then returns 1. An OK line in the output would mean that a test had run all the same.
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(std::string("No font: the GUI tests draw with the fonts in ") + guitest::kTestFontFolder),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("[       OK ]"), std::string::npos) << run.out;
}

TEST(Screenshot, CapturesPanelsAndPaintedContentEvenUnderAnotherWindow) {
  const wxColour red(200, 30, 30), blue(20, 40, 220), green(10, 180, 60);
  WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Colours", wxPoint(0, 0), wxSize(240, 160)));
  auto* panel = new wxPanel(frame.get());
  panel->SetBackgroundColour(red);
  auto* child = new wxPanel(panel, wxID_ANY, wxPoint(20, 20), wxSize(60, 40));
  child->SetBackgroundColour(blue);
  auto* painted = new wxWindow(panel, wxID_ANY, wxPoint(120, 20), wxSize(60, 40));
  // The colour of this window exists only while its paint handler draws it, so it shows that a
  // capture runs such handlers and does not just fill backgrounds.
  painted->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(painted);
    dc.SetBrush(wxBrush(green));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, 60, 40);
  });
  frame->Show();
  // Another window right over it: the picture is drawn off screen.
  WindowPtr<wxFrame> cover(new wxFrame(nullptr, wxID_ANY, "Cover", wxPoint(0, 0), wxSize(240, 160)));
  cover->SetBackgroundColour(*wxWHITE);
  cover->Show();
  cover->Raise();

  const auto file = guitest::SaveScreenshot(*frame, "harness_colours");
  // An empty path stands for a picture that was not saved, and loading it would make no sense, so
  // the test stops here.
  ASSERT_FALSE(file.empty());
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
  const wxPoint origin = panel->GetPosition();  // the panel inside the frame's picture
  EXPECT_EQ(picture.GetSize(), frame->GetClientSize());
  // Points relative to the panel: (5, 5) is bare background, (50, 40) the middle of the child
  // spanning 20 to 80 by 20 to 60, (150, 40) the middle of the painted window, and (230, 150) lies
  // near the far corner, beyond both.
  EXPECT_TRUE(IsColour(picture, origin.x + 5, origin.y + 5, red));
  EXPECT_TRUE(IsColour(picture, origin.x + 50, origin.y + 40, blue));
  EXPECT_TRUE(IsColour(picture, origin.x + 150, origin.y + 40, green));
  EXPECT_TRUE(IsColour(picture, origin.x + 230, origin.y + 150, red));

  // A child alone.
  const wxImage alone = guitest::CaptureWindow(*child);
  ASSERT_TRUE(alone.IsOk());
  EXPECT_EQ(alone.GetSize(), wxSize(60, 40));
  // Coordinates now start at the child's own corner, so its middle is (30, 20) and no longer (50,
  // 40).
  EXPECT_TRUE(IsColour(alone, 30, 20, blue));
}

// Keys a handler takes stop there; the others edit as GTK does.
TEST(ControlEvents, KeysGetPastTheHandlersAndEditAsGtkDoes) {
  WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Keys"));
  auto* edit = new wxTextCtrl(frame.get(), wxID_ANY);
  // No digit as a character, and F2 taken as a key.
  edit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
    // An event that is not skipped ends at the handler. Digits are therefore swallowed, and
    // everything else goes on to the edit's own processing.
    if (event.GetUnicodeKey() < '0' || event.GetUnicodeKey() > '9') event.Skip();
  });
  edit->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_F2) event.Skip();
  });
  frame->Show();
  struct Case {
    const char* start;
    long from, to;  // the selection; from == to: the insertion point
    std::vector<int> keys;
    const char* text;
    long at;  // the insertion point after
  };
  // With "abcd" and 1 to 3 selected, Left drops the selection and puts the insertion point at its
  // left edge, 1, so x gives "axbcd" and ends at 2. Right goes to 3 instead, giving "abcxd" and 4.
  // The last row's keys are two taken by the handlers and a Tab, none of which alters the text.
  const Case cases[] = {
      {"", 0, 0, {'a', 'B', ' ', '-'}, "aB -", 4},
      {"abc", 3, 3, {WXK_BACK}, "ab", 2},
      {"abc", 0, 0, {WXK_BACK}, "abc", 0},
      {"abc", 1, 1, {WXK_DELETE}, "ac", 1},
      {"abc", 3, 3, {WXK_DELETE}, "abc", 3},
      {"abc", 2, 2, {WXK_HOME, 'x'}, "xabc", 1},
      {"abc", 0, 0, {WXK_END, 'x'}, "abcx", 4},
      {"abc", 1, 1, {WXK_RIGHT, 'x'}, "abxc", 3},
      {"abc", 1, 1, {WXK_LEFT, WXK_LEFT, 'x'}, "xabc", 1},
      {"abc", 3, 3, {WXK_RIGHT}, "abc", 3},
      {"abcd", 1, 3, {'x'}, "axd", 2},
      {"abcd", 1, 3, {WXK_BACK}, "ad", 1},
      {"abcd", 1, 3, {WXK_LEFT, 'x'}, "axbcd", 2},
      {"abcd", 1, 3, {WXK_RIGHT, 'x'}, "abcxd", 4},
      {"ab", 1, 1, {'7', WXK_F2, WXK_TAB}, "ab", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.start << "\" " << c.from << "-" << c.to << " -> \"" << c.text << '"');
    // ChangeValue sets the text without sending a text event and without passing the character
    // handler, so a row's start text is never filtered.
    edit->ChangeValue(c.start);
    edit->SetSelection(c.from, c.to);
    for (const int key : c.keys) guitest::Press(*edit, key);
    EXPECT_EQ(edit->GetValue().utf8_string(), c.text);
    EXPECT_EQ(edit->GetInsertionPoint(), c.at);
  }

  // Whether a key got past the handlers.
  EXPECT_TRUE(guitest::Press(*edit, 'x'));
  EXPECT_FALSE(guitest::Press(*edit, '7'));
  EXPECT_FALSE(guitest::Press(*edit, WXK_F2));
  EXPECT_TRUE(guitest::Press(*edit, WXK_LEFT));
  // The presses above went into the edit too, so it is emptied before typing.
  edit->ChangeValue("");
  // The last two bytes are one character in UTF-8, which must arrive whole. The character handler
  // drops both digits, so "r2-d2" becomes "r-d".
  guitest::Type(*edit, "r2-d2 \xc3\xa9");
  EXPECT_EQ(edit->GetValue().utf8_string(), "r-d \xc3\xa9");

  // A read-only edit takes no character.
  edit->SetEditable(false);
  // The result tells whether the handlers let the key through, not whether the text changed, so it
  // is true even here.
  EXPECT_TRUE(guitest::Press(*edit, 'y'));
  EXPECT_EQ(edit->GetValue().utf8_string(), "r-d \xc3\xa9");
}

TEST(ControlEvents, ClicksAndChoicesSendTheirEventsAfterTheChange) {
  WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Clicks"));
  // wxRB_GROUP begins a group that the next radio button joins, so marking one of them unmarks the
  // other.
  auto* radio = new wxRadioButton(frame.get(), 11, "One", wxPoint(0, 0), wxDefaultSize, wxRB_GROUP);
  auto* other = new wxRadioButton(frame.get(), 12, "Two", wxPoint(0, 30));
  auto* box = new wxCheckBox(frame.get(), 13, "Check", wxPoint(0, 60));
  auto* button = new wxButton(frame.get(), 14, "OK", wxPoint(0, 90));
  const wxString items[] = {"PV", "SV", "TV"};
  auto* list = new wxChoice(frame.get(), 15, wxPoint(0, 120), wxDefaultSize, 3, items);
  std::vector<std::string> events;
  // Command events travel up from the controls, so the frame sees them all. Each handler notes the
  // event's value beside the control's state at that moment, which shows that the control had
  // already changed when the event came.
  frame->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent& event) {
    events.push_back("radio " + std::to_string(event.GetId()) + " " + std::to_string(event.GetInt()) +
                     (other->GetValue() ? " two" : " one"));
  });
  frame->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& event) {
    events.push_back("check " + std::to_string(event.GetInt()) + (box->GetValue() ? " on" : " off"));
  });
  frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { events.push_back("button " + std::to_string(event.GetId())); });
  frame->Bind(wxEVT_CHOICE, [&](wxCommandEvent& event) {
    events.push_back("choice " + std::to_string(event.GetInt()) + " " + event.GetString().utf8_string() + " " +
                     std::to_string(list->GetSelection()));
  });
  frame->Show();

  guitest::Click(*other);
  guitest::Click(*other);  // marked already: GTK reports this click too
  // Given a window and an id, Click looks the control up inside that window.
  guitest::Click(*frame, 11);
  guitest::Click(*box);
  guitest::Click(*frame, 13);
  guitest::Click(*button);
  guitest::Select(*list, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"radio 12 1 two", "radio 12 1 two", "radio 11 1 one", "check 1 on",
                                              "check 0 off", "button 14", "choice 2 TV 2"}));
  EXPECT_TRUE(radio->GetValue());
}

// As for a user: a control that is disabled or hidden, or inside one that
// is, cannot be acted on.
TEST(ControlEvents, ControlsNoUserCanReachFailTheTestAndStayAsTheyWere) {
  WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Unreachable"));
  auto* panel = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
  auto* button = new wxButton(panel, wxID_ANY, "OK", wxPoint(0, 0));
  auto* box = new wxCheckBox(panel, wxID_ANY, "Check", wxPoint(0, 40));
  auto* edit = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(0, 80));
  int clicks = 0;
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
  frame->Show();

  button->Disable();
  EXPECT_NONFATAL_FAILURE(guitest::Click(*button), "is disabled");
  EXPECT_EQ(clicks, 0);
  box->Hide();
  EXPECT_NONFATAL_FAILURE(guitest::Click(*box), "is hidden");
  EXPECT_FALSE(box->GetValue());
  // The edit itself stays enabled and shown throughout; the state of its parent alone puts it out
  // of reach.
  panel->Disable();
  EXPECT_NONFATAL_FAILURE(guitest::Type(*edit, "a"), "is disabled");
  // Enabled again so that the next failure can only be about the panel being hidden.
  panel->Enable();
  panel->Hide();
  EXPECT_NONFATAL_FAILURE(guitest::Press(*edit, 'a'), "is hidden");
  EXPECT_EQ(edit->GetValue(), "");
  EXPECT_NONFATAL_FAILURE(guitest::Click(*frame, 4321), "no control 4321");
  // The panel is still hidden, yet the single failure expected is about the kind of control: an
  // edit is not something to click.
  EXPECT_NONFATAL_FAILURE(guitest::Click(*frame, edit->GetId()), "not for a click");
}

TEST(ControlEvents, SpinArrowsStepWithinTheRangeUnlessVetoed) {
  WindowPtr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Spin"));
  auto* spin = new wxSpinButton(frame.get(), wxID_ANY);
  spin->SetRange(0, 2);
  spin->SetValue(1);
  bool veto = false;
  std::vector<std::string> events;
  const auto record = [&](const char* what) {
    // The parameter what must be copied, because it is gone once record returns while the handler
    // lives on. The vector and the veto flag are the test's own locals and are shared by
    // reference, so setting veto later affects handlers already bound.
    return [&, what](wxSpinEvent& event) {
      events.push_back(what + std::to_string(event.GetPosition()));
      if (veto) event.Veto();
    };
  };
  spin->Bind(wxEVT_SPIN_UP, record("up "));
  spin->Bind(wxEVT_SPIN_DOWN, record("down "));
  spin->Bind(wxEVT_SPIN, record("at "));
  frame->Show();

  EXPECT_TRUE(guitest::Spin(*spin, true));
  EXPECT_EQ(spin->GetValue(), 2);
  // At its limit the arrow sends nothing.
  EXPECT_FALSE(guitest::Spin(*spin, true));
  veto = true;
  // The vetoed step still sends its down event with the proposed position, 1, but no position
  // event follows and the value stays 2.
  EXPECT_FALSE(guitest::Spin(*spin, false));
  EXPECT_EQ(spin->GetValue(), 2);
  veto = false;
  EXPECT_TRUE(guitest::Spin(*spin, false));
  EXPECT_TRUE(guitest::Spin(*spin, false));
  EXPECT_FALSE(guitest::Spin(*spin, false));
  EXPECT_EQ(spin->GetValue(), 0);
  // The first "down 1" is the vetoed step and so has no "at 1" after it; the second is the same
  // step allowed. The two attempts at the limits, up from 2 and down from 0, leave no entry.
  EXPECT_EQ(events, (std::vector<std::string>{"up 2", "at 2", "down 1", "down 1", "at 1", "down 0", "at 0"}));
}

}  // namespace
