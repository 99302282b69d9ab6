// The program's start and end, the main frame and its Communications menu,
// run for real inside the test's application.
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "document/globals.h"
#include "app/main_frame.h"
#include "document/profile.h"
#include "app/tep_program.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_box.h"
#include "platform/wx/single_instance.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::DialogRecorder;

void SetProfilePort(std::uint32_t port) {
  reg::Store().SetValue(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port", port);
}

// Closes the program's window, if it has one, and ends the program.
void End(TepProgram& program) {
  if (CMainFrame* frame = program.MainFrame()) {
    frame->View()->OnDestroy();
    frame->Destroy();
    guitest::ProcessPendingAndIdle();
  }
  program.ExitInstance();
}

// Each test has its own registry with veld_com registered, and ends the
// program it started.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    res::InitProgramResources();
    const auto registered = testsupport::RunRegsvr({TEP_VELD_COM_LIBRARY});
    ASSERT_EQ(registered.exitStatus, 0) << registered.err;
    g_commPort = 0;
    g_engineering = 0;
  }

  void TearDown() override { End(program); }

  CMainFrame& Frame() { return *program.MainFrame(); }

  // Opens a popup of the menu bar as the user would: its update handlers,
  // then the frame's popup handler.
  wxMenu& OpenMenu(int index) {
    wxMenu* menu = Frame().GetMenuBar()->GetMenu(static_cast<size_t>(index));
    menu->UpdateUI();
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    Frame().ProcessWindowEvent(open);
    return *menu;
  }

  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    Frame().ProcessWindowEvent(event);
  }

  testsupport::ScopedRegistryDir registry;
  TepProgram program;
};

TEST_F(Program, StartsWithItsWindowAndThePortFromTheProfile) {
  SetProfilePort(3);
  ASSERT_TRUE(program.InitInstance({}));
  EXPECT_EQ(g_commPort, 3);
  EXPECT_EQ(g_engineering, 0);
  EXPECT_EQ(Frame().GetTitle(), "Untitled - TEP Configuration");
  EXPECT_TRUE(Frame().IsShown());
  EXPECT_EQ(Frame().GetStatusBar()->GetFieldsCount(), 4);
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0), " ");
  guitest::SaveScreenshot(Frame(), "program_main_window");

  // The port goes back into the profile at the end.
  g_commPort = 9;
  program.ExitInstance();
  EXPECT_EQ(reg::Store().GetDword(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port"),
            9u);
}

TEST_F(Program, ProfilePortOfZeroOrOutOfRangeIsOne) {
  for (const std::uint32_t stored : {0u, 256u, 300u}) {
    SCOPED_TRACE(stored);
    SetProfilePort(stored);
    TepProgram another;
    ASSERT_TRUE(another.InitInstance({}));
    EXPECT_EQ(g_commPort, 1);
    End(another);
  }
}

TEST_F(Program, EngineeringSwitchAnywhereButNotInCapitals) {
  ASSERT_TRUE(program.InitInstance({"-e"}));
  EXPECT_EQ(g_engineering, 1);
  EXPECT_EQ(Frame().GetTitle(), "Untitled - TEP Configuration [Engineering]");
  End(program);
  EXPECT_EQ(program.MainFrame(), nullptr);
  TepProgram capitals;
  ASSERT_TRUE(capitals.InitInstance({"-E"}));
  EXPECT_EQ(g_engineering, 0);
  EXPECT_EQ(capitals.MainFrame()->GetTitle(), "Untitled - TEP Configuration");
  End(capitals);
}

TEST_F(Program, SecondCopyIsRefusedAndLeavesTheProfileAlone) {
  SetProfilePort(7);
  platform::wx::SingleInstanceLock running;
  ASSERT_TRUE(running.TryAcquire("TEPConfig"));
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Button(IDOK));
  EXPECT_FALSE(program.InitInstance({}));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Cannot execute, there is a copy already running");
  EXPECT_EQ(dialogs.Records()[0].caption, "TEP Configuration");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
  EXPECT_EQ(program.MainFrame(), nullptr);
  g_commPort = 2;
  program.ExitInstance();
  EXPECT_EQ(reg::Store().GetDword(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port"),
            7u);
}

TEST_F(Program, CommunicationsMenuMarksThePort) {
  SetProfilePort(3);
  ASSERT_TRUE(program.InitInstance({}));
  wxMenuBar& bar = *Frame().GetMenuBar();
  OpenMenu(3);
  EXPECT_TRUE(bar.IsChecked(res::ID_COM_PORT_3));
  for (const int id : {res::ID_COM_PORT_1, res::ID_COM_PORT_2, res::ID_COM_PORT_4, res::ID_COM_PORT_SPECIFY}) {
    EXPECT_FALSE(bar.IsChecked(id)) << id;
  }
  EXPECT_EQ(bar.GetLabel(res::ID_COM_PORT_SPECIFY), "COM X");

  // COM 2 changes the port for the running program; the profile waits.
  Command(res::ID_COM_PORT_2);
  EXPECT_EQ(g_commPort, 2);
  OpenMenu(0);
  OpenMenu(3);
  EXPECT_TRUE(bar.IsChecked(res::ID_COM_PORT_2));
  EXPECT_EQ(reg::Store().GetDword(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port"),
            3u);
}

TEST_F(Program, ComPortDialogStepsAndRefusesBadNumbers) {
  SetProfilePort(3);
  ASSERT_TRUE(program.InitInstance({}));
  DialogRecorder dialogs;
  // Two steps up from 3, down to 1 and past it, up to 5 again, then Escape:
  // the dialog's number is taken anyway. Both arrows work at either end.
  dialogs.Expect(Answer::Run([](wxDialog& dialog) {
                   auto* spin = XRCCTRL(dialog, "IDC_PORT_SPIN", wxSpinButton);
                   auto* port = XRCCTRL(dialog, "IDC_PORT", wxTextCtrl);
                   const auto step = [&](bool up, int times) {
                     for (int i = 0; i < times; ++i) guitest::Spin(*spin, up);
                     return port->GetValue();
                   };
                   EXPECT_EQ(step(true, 2), "5");
                   EXPECT_EQ(step(false, 6), "1");
                   EXPECT_EQ(step(true, 4), "5");
                   dialog.EndModal(wxID_CANCEL);
                 }).Screenshot("com_port"));
  Command(res::ID_COM_PORT_SPECIFY);
  EXPECT_EQ(g_commPort, 5);
  EXPECT_EQ(reg::Store().GetDword(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port"),
            5u);

  // Bad entries keep the dialog open with the framework's prompts; a good one
  // is taken with OK, and the last item names it.
  dialogs.Clear();
  dialogs.Expect(Answer::Run([](wxDialog& dialog) {
    auto* edit = XRCCTRL(dialog, "IDC_PORT", wxTextCtrl);
    for (const char* text : {"abc", "300", "0", "7"}) {
      edit->ChangeValue(text);
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      dialog.ProcessWindowEvent(ok);
    }
  }));
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK));
  Command(res::ID_COM_PORT_SPECIFY);
  const auto& records = dialogs.Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].message, "Enter a positive integer.");
  EXPECT_EQ(records[2].message, "Enter an integer between 1 and 255.");
  EXPECT_EQ(records[3].message, "Enter an integer between 1 and 255.");
  EXPECT_EQ(g_commPort, 7);
  OpenMenu(3);
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(res::ID_COM_PORT_SPECIFY), "COM 7 (specify)");
  EXPECT_TRUE(Frame().GetMenuBar()->IsChecked(res::ID_COM_PORT_SPECIFY));
  EXPECT_FALSE(Frame().GetMenuBar()->IsChecked(res::ID_COM_PORT_3));
}

TEST_F(Program, CloseIsRefusedWhileBusy) {
  // The start-up upload finds no module on COM1 and asks for the model.
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Cancel());
  ASSERT_TRUE(program.InitInstance({}));
  CTEPConfigurationView& view = *Frame().View();
  ASSERT_TRUE(guitest::WaitUntil([&] { return view.operationState == Idle; }, std::chrono::seconds(15)));
  ASSERT_TRUE(view.BeginOperation(Downloading));
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0), "Program must be idle to exit");
  EXPECT_FALSE(Frame().Close());
  EXPECT_TRUE(Frame().IsShown());
  // Exit is an idle-only command.
  wxUpdateUIEvent exitState(res::ID_APP_EXIT);
  Frame().ProcessWindowEvent(exitState);
  EXPECT_FALSE(exitState.GetEnabled());

  view.EndOperation();
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(0), " ");
  wxUpdateUIEvent idleExit(res::ID_APP_EXIT);
  Frame().ProcessWindowEvent(idleExit);
  EXPECT_TRUE(idleExit.GetEnabled());
}

TEST_F(Program, AboutBoxShowsTheProgramsVersion) {
  CAboutDlg about;
  EXPECT_EQ(about.versionText, "Version: 1.0.00\n");
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Run([](wxDialog& dialog) { dialog.EndModal(wxID_OK); }).Screenshot("about"));
  about.DoModal();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "About TEP Configuration");
}

}  // namespace
