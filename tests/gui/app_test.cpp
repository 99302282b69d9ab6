// The program's start and end, the main frame and its Communications menu,
// run for real inside the test's application.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "document/configuration_doc.h"
#include "document/globals.h"
#include "app/main_frame.h"
#include "document/profile.h"
#include "document/recent_file_list.h"
#include "app/tep_program.h"
#include "pages/configuration_pages.h"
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

// The window manager's close of a window after `delay`: the delete event
// GTK hands the window from its main loop, outside any wx event, as a click
// on the close box comes.
void CloseFromWindowManager(wxTopLevelWindow& window, std::chrono::milliseconds delay) {
  GtkWidget* widget = window.GetHandle();
  g_object_ref(widget);
  g_timeout_add(
      static_cast<guint>(delay.count()),
      [](gpointer data) -> gboolean {
        auto* shell = static_cast<GtkWidget*>(data);
        if (GdkWindow* gdkWindow = gtk_widget_get_window(shell)) {
          GdkEvent* event = gdk_event_new(GDK_DELETE);
          event->any.window = GDK_WINDOW(g_object_ref(gdkWindow));
          event->any.send_event = TRUE;
          gtk_main_do_event(event);
          gdk_event_free(event);
        }
        g_object_unref(shell);
        return G_SOURCE_REMOVE;
      },
      widget);
}

// Holds the first dialog shown while it lives for a while before it is
// answered, as a user who reads it would: the program's timers and events
// go on meanwhile, as in the dialog's own loop.
class ReadingUser : public wxModalDialogHook {
 public:
  explicit ReadingUser(std::chrono::milliseconds reading) : reading_(reading) { Register(); }
  ~ReadingUser() override { Unregister(); }

 protected:
  int Enter(wxDialog*) override {
    if (!held_) {
      held_ = true;
      guitest::RunEventLoopFor(reading_);
    }
    // The dialog recorder answers it.
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::chrono::milliseconds reading_;
  bool held_ = false;
};

std::string ReadText(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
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

// Settings the store does not take (a hive that can be read but not
// written): the program runs with the recent files of the run, and its end
// tells once which file kept neither them nor the port.
TEST_F(Program, SettingsTheStoreDoesNotTakeAreToldOnceAtTheEnd) {
  testsupport::TempDir home;
  const testsupport::ScopedEnv homeEnv("HOME", home.Path().string());
  const auto site = home.Path() / "site.cfg";
  ASSERT_TRUE(CTEPConfigurationDoc::CreateObject()->OnSaveDocument(site.string()));
  SetProfilePort(3);
  const std::string hive = reg::Store().HiveFile(reg::Hive::CurrentUser).string();
  // No transaction on the hive can be had, not even for root.
  std::filesystem::remove(hive + ".lock");
  std::filesystem::create_directory(hive + ".lock");
  DialogRecorder dialogs;
  ASSERT_TRUE(program.InitInstance({}));
  // No start-up upload: other tests may hold COM 1 meanwhile.
  Frame().View()->StopOperation();
  dialogs.Expect(Answer::Path(site.string()));
  Command(res::ID_FILE_OPEN);
  const wxMenuItem* recent = Frame().GetMenuBar()->FindItem(res::ID_FILE_MRU_FILE1);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->GetItemLabel().utf8_string(), "&1 " + site.string());
  Command(res::ID_COM_PORT_2);
  EXPECT_EQ(dialogs.Records().size(), 1u);

  dialogs.Clear();
  dialogs.Expect(Answer::Button(IDOK));
  End(program);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "The COM port and the recent files could not be saved in " + hive +
                                              " (cannot open registry lock " + hive + ".lock: Is a directory).");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
  EXPECT_EQ(reg::Store().GetDword(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port"),
            3u);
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

// The menus hold what they show as soon as it changes, with no opening of a
// menu between: GTK sizes a popup before wx tells of its opening.
TEST_F(Program, MenusShowWhatChangesBeforeTheyOpen) {
  testsupport::TempDir home;
  const testsupport::ScopedEnv homeEnv("HOME", home.Path().string());
  std::vector<std::string> files;
  for (const char* name : {"first.cfg", "second.cfg"}) {
    const auto file = home.Path() / name;
    ASSERT_TRUE(CTEPConfigurationDoc::CreateObject()->OnSaveDocument(file.string()));
    files.push_back(file.string());
  }
  SetProfilePort(7);
  DialogRecorder dialogs;
  ASSERT_TRUE(program.InitInstance({}));
  // No start-up upload: other tests may hold COM 1 meanwhile.
  Frame().View()->StopOperation();
  const std::string untitled = RecentFileNames().at(0);
  wxMenuBar& bar = *Frame().GetMenuBar();
  wxMenu& fileMenu = *bar.GetMenu(0);
  // The recent entries as the menu holds them, in wx and in GTK's popup.
  const auto recentShown = [&] {
    std::vector<std::string> labels;
    for (const wxMenuItem* item : fileMenu.GetMenuItems()) {
      const int id = item->GetId();
      if (id >= res::ID_FILE_MRU_FILE1 && id <= res::ID_FILE_MRU_LAST) {
        labels.push_back(item->GetItemLabel().utf8_string());
      }
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(fileMenu.m_menu));
    EXPECT_EQ(g_list_length(children), fileMenu.GetMenuItemCount());
    g_list_free(children);
    return labels;
  };
  EXPECT_EQ(recentShown(), std::vector<std::string>{"&1 " + untitled});
  EXPECT_EQ(bar.GetLabel(res::ID_COM_PORT_SPECIFY), "COM 7 (specify)");
  EXPECT_TRUE(bar.IsChecked(res::ID_COM_PORT_SPECIFY));

  for (const std::string& file : files) {
    dialogs.Expect(Answer::Path(file));
    Command(res::ID_FILE_OPEN);
  }
  EXPECT_EQ(recentShown(), (std::vector<std::string>{"&1 " + files[1], "&2 " + files[0], "&3 " + untitled}));

  // An entry whose file is gone leaves the menu as it leaves the list.
  std::filesystem::remove(files[0]);
  dialogs.Expect(Answer::Button(IDOK));
  Command(res::ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(dialogs.Records().back().message, files[0] + " was not found.");
  EXPECT_EQ(recentShown(), (std::vector<std::string>{"&1 " + files[1], "&2 " + untitled}));

  Command(res::ID_COM_PORT_2);
  EXPECT_EQ(bar.GetLabel(res::ID_COM_PORT_SPECIFY), "COM X");
  for (const int id :
       {res::ID_COM_PORT_1, res::ID_COM_PORT_2, res::ID_COM_PORT_3, res::ID_COM_PORT_4, res::ID_COM_PORT_SPECIFY}) {
    EXPECT_EQ(bar.IsChecked(id), id == res::ID_COM_PORT_2) << id;
  }
}

TEST_F(Program, ComPortDialogStepsAndRefusesBadNumbers) {
  SetProfilePort(3);
  ASSERT_TRUE(program.InitInstance({}));
  // The dialog, not the start-up upload, is under test: however slowly the
  // dialog is driven, no start-up tick comes under it.
  Frame().View()->StopOperation();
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

// The pages and the tag show a file named on the command line from the
// window's first showing, not only after the start-up upload has ended.
TEST_F(Program, FileOnTheCommandLineIsShownAsSoonAsItIsRead) {
  testsupport::TempDir folder;
  const auto file = folder.Path() / "site.cfg";
  {
    auto written = CTEPConfigurationDoc::CreateObject();
    written->hartPollingAddress = 7;
    written->hartRetries = 4;
    const char tag[] = "FILETAG1";
    std::copy(std::begin(tag), std::end(tag), written->tag.begin());
    ASSERT_TRUE(written->OnSaveDocument(file.string()));
  }
  ASSERT_TRUE(program.InitInstance({file.string()}));
  CTEPConfigurationView& view = *Frame().View();
  // Before the start-up upload's tick, which may find no module for long.
  EXPECT_EQ(view.operationState, StartUp);
  EXPECT_EQ(Frame().GetTitle(), "site.cfg - TEP Configuration");
  ASSERT_EQ(view.propertySheet->GetCurrentPage(), view.hartPage);
  const auto shown = [&](wxWindow& within, int id) {
    return dynamic_cast<wxTextCtrl&>(*within.FindWindow(id)).GetValue();
  };
  EXPECT_EQ(shown(*view.hartPage, res::IDC_HART_ADDRESS), "7");
  EXPECT_EQ(shown(*view.hartPage, res::IDC_HART_RETRIES), "4");
  EXPECT_EQ(shown(view, res::IDC_TAG), "FILETAG1");
  EXPECT_EQ(view.tagText, "FILETAG1");
}

// A file that cannot be read ends the start with its message alone, however
// long the user reads it: no start-up upload runs under it.
TEST_F(Program, FileThatCannotBeReadEndsTheStartWithItsMessageAlone) {
  testsupport::TempDir folder;
  const auto sized = [&](const char* name, std::size_t size) {
    const auto file = folder.Path() / name;
    std::ofstream(file, std::ios::binary) << std::string(size, '\x11');
    return file;
  };
  std::filesystem::create_directory(folder.Path() / "folder.cfg");
  // Reading it would wait for a writer.
  const testsupport::UnwrittenPipe pipe(folder.Path() / "fifo.cfg");
  struct Case {
    std::filesystem::path file;
    std::string message;
  };
  const Case cases[] = {
      {folder.Path() / "missing.cfg", (folder.Path() / "missing.cfg").string() + " was not found."},
      {folder.Path() / "folder.cfg", "Access to " + (folder.Path() / "folder.cfg").string() + " was denied."},
      {pipe.Path(), "Access to " + pipe.Path().string() + " was denied."},
      {sized("one.cfg", 1), "Unexpected file format."},
      {sized("short.cfg", 150), "Unexpected file format."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Button(IDOK));
    {
      ReadingUser user(std::chrono::milliseconds(1500));
      TepProgram failing;
      EXPECT_FALSE(failing.InitInstance({c.file.string()}));
      EXPECT_EQ(failing.MainFrame(), nullptr);
      guitest::RunEventLoopFor(std::chrono::milliseconds(100));
      failing.ExitInstance();
    }
    std::string shown;
    for (const auto& record : dialogs.Records()) shown += "\n\"" + record.caption + "\": " + record.message;
    ASSERT_EQ(dialogs.Records().size(), 1u) << shown;
    EXPECT_EQ(dialogs.Records()[0].message, c.message);
    EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
    EXPECT_TRUE(wxTopLevelWindows.empty());
  }
}

// Every item's status-bar prompt of the string table shows in the message
// pane while it is highlighted; the pane's text comes back when the menu
// closes.
TEST_F(Program, MenuItemsShowTheirPromptsWhileHighlighted) {
  ASSERT_TRUE(program.InitInstance({}));
  struct Case {
    int id;
    const char* prompt;
  };
  // clang-format off
  const Case cases[] = {
      {res::ID_FILE_NEW, "Set default configuration"},
      {res::ID_FILE_OPEN, "Open a saved configuration"},
      {res::ID_FILE_SAVE, "Save the current configuration"},
      {res::ID_FILE_SAVE_AS, "Save the current configuration with a new name"},
      {res::ID_FILE_PRINT, "Print the current configuration"},
      {res::ID_FILE_PRINT_PREVIEW, "Display full pages"},
      {res::ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
      {res::ID_FILE_MRU_FILE1, "Open this configuration"},
      {res::ID_APP_EXIT, "Quit the application; prompts to save documents"},
      {res::ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
      {res::ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
      {res::ID_TRANSFER_UPLOAD, ""},
      {res::ID_TRANSFER_DOWNLOAD, ""},
      {res::ID_COM_PORT_1, ""},
      {res::ID_COM_PORT_2, ""},
      {res::ID_COM_PORT_3, ""},
      {res::ID_COM_PORT_4, ""},
      {res::ID_COM_PORT_SPECIFY, ""},
      {res::ID_MONITORING_MONITOR, ""},
      {res::ID_MONITORING_STOP, ""},
      {res::ID_QUILLON_INDUSTRIES, ""},
      {res::ID_TEP_MANUAL, "TEP Manual"},
      {res::ID_APP_ABOUT, ""},
  };
  // clang-format on
  wxMenuBar& bar = *Frame().GetMenuBar();
  std::size_t items = 0;
  for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
    for (const wxMenuItem* item : bar.GetMenu(i)->GetMenuItems()) items += item->IsSeparator() ? 0 : 1;
  }
  EXPECT_EQ(items, std::size(cases)) << "an item of the menu bar is not in the table";

  wxStatusBar& status = *Frame().GetStatusBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wxMenu* menu = nullptr;
    ASSERT_NE(bar.FindItem(c.id, &menu), nullptr);
    // What GTK's "select" and "deselect" of the item and the menu's hiding
    // give the frame.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, c.id, menu);
    Frame().HandleWindowEvent(highlight);
    EXPECT_EQ(status.GetStatusText(0), c.prompt);
    wxMenuEvent left(wxEVT_MENU_HIGHLIGHT, wxID_NONE, menu);
    Frame().HandleWindowEvent(left);
    wxMenuEvent closed(wxEVT_MENU_CLOSE, 0, menu);
    Frame().HandleWindowEvent(closed);
    EXPECT_EQ(status.GetStatusText(0), " ");
  }
}

// Each damaged hive file is told once at the start, by name and line, and
// is left as it was; veld_com's registration in it is named by the link.
TEST_F(Program, DamagedRegistryFilesAreToldOnceAtTheStartAndLeftUntouched) {
  SetProfilePort(3);
  struct Damage {
    reg::Hive hive;
    const char* text;
    int line;
  };
  const Damage damages[] = {
      {reg::Hive::CurrentUser, "[Software\\Quillon Industries\n", 0},
      {reg::Hive::ClassesRoot, "@=hex:00\n", 0},
      {reg::Hive::LocalMachine, "[HARDWARE]\n\"COM1\"=/dev/ttyUSB0\n", 1},
  };
  std::vector<std::string> damaged;
  std::vector<std::string> expected;
  for (const Damage& d : damages) {
    const auto file = reg::Store().HiveFile(d.hive);
    std::string text = ReadText(file);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    text += d.text;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    damaged.push_back(text);
    expected.push_back("The registry file " + file.string() + " is damaged at line " +
                       std::to_string(lines + 1 + d.line) + " (");
  }
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Button(IDOK).Screenshot("damaged_registry"));
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(program.InitInstance({}));
  ASSERT_EQ(dialogs.Records().size(), 2u);
  const std::string& told = dialogs.Records()[0].message;
  EXPECT_EQ(dialogs.Records()[0].caption, "TEP Configuration");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
  for (const std::string& start : expected) EXPECT_NE(told.find(start), std::string::npos) << told;
  EXPECT_NE(told.find("left untouched"), std::string::npos) << told;
  EXPECT_EQ(dialogs.Records()[1].message,
            "The VELD COM DLL failed because: its registration in the registry file HKEY_CLASSES_ROOT.txt could not "
            "be read");
  // The profile's port could not be read, and is not written either.
  EXPECT_EQ(g_commPort, 1);
  End(program);
  for (std::size_t i = 0; i < std::size(damages); ++i) {
    EXPECT_EQ(ReadText(reg::Store().HiveFile(damages[i].hive)), damaged[i]);
  }
}

// The transfer tools, enabled once the program is idle, are drawn in colour
// as the other enabled tools are: a grey icon reads as a disabled one.
TEST_F(Program, TransferToolsLookEnabledWhileTheyAre) {
  ASSERT_TRUE(program.InitInstance({}));
  // Stop ends the start-up before its upload.
  Command(res::ID_STOP_MONITORING);
  ASSERT_EQ(Frame().View()->operationState, Idle);
  guitest::ProcessPendingAndIdle();
  wxToolBar& tools = *Frame().GetToolBar();
  const auto colouredPixels = [](const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        if (std::max({r, g, b}) - std::min({r, g, b}) >= 40) ++count;
      }
    }
    return count;
  };
  std::vector<wxImage> images;
  for (const int id : {res::ID_UPLOAD, res::ID_DOWNLOAD}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(tools.GetToolEnabled(id));
    const wxBitmap bitmap = tools.FindById(id)->GetNormalBitmap();
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_GE(colouredPixels(bitmap), 16);
    images.push_back(bitmap.ConvertToImage());
  }
  // Told apart by more than their tooltips.
  EXPECT_FALSE(images[0].GetSize() == images[1].GetSize() &&
               std::equal(images[0].GetData(), images[0].GetData() + images[0].GetWidth() * images[0].GetHeight() * 3,
                          images[1].GetData()));
  guitest::SaveScreenshot(Frame(), "program_idle");
}

// A file read part-way stays marked modified: closing asks about it, and the
// recent files show under File, the title the file's name.
TEST_F(Program, FileReadPartWayIsAskedAboutAtClose) {
  testsupport::TempDir home;
  const testsupport::ScopedEnv homeEnv("HOME", home.Path().string());
  std::filesystem::create_directories(home.Path() / ".local" / "share");
  const auto file = home.Path() / "short.cfg";
  {
    auto written = CTEPConfigurationDoc::CreateObject();
    ASSERT_TRUE(written->OnSaveDocument(file.string()));
    std::filesystem::resize_file(file, 150);
  }
  DialogRecorder dialogs;
  ASSERT_TRUE(program.InitInstance({}));
  CTEPConfigurationView& view = *Frame().View();
  // No start-up upload: other tests may hold COM 1 meanwhile.
  view.StopOperation();

  dialogs.Clear();
  dialogs.Expect(Answer::Path(file.string()));
  dialogs.Expect(Answer::Button(IDOK));
  Command(res::ID_FILE_OPEN);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].message, "Unexpected file format.");
  EXPECT_EQ(Frame().GetTitle(), "short.cfg - TEP Configuration");
  const wxMenu& fileMenu = OpenMenu(0);
  const wxMenuItem* recent = fileMenu.FindItem(res::ID_FILE_MRU_FILE1);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->GetItemLabel().utf8_string(), "&1 " + file.string());

  // Cancel keeps the program; No closes it without a save.
  dialogs.Clear();
  dialogs.Expect(Answer::Cancel());
  EXPECT_FALSE(Frame().Close());
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Save changes to short.cfg?");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Question);
  dialogs.Clear();
  dialogs.Expect(Answer::Button(IDNO));
  EXPECT_TRUE(Frame().Close());
  guitest::ProcessPendingAndIdle();
  EXPECT_EQ(program.MainFrame(), nullptr);
  EXPECT_EQ(std::filesystem::file_size(file), 150u);
}

// An accepted close ends the program's event loop by itself, with no event
// after the last answer; a close that comes while it ends is no second
// question.
TEST_F(Program, AcceptedCloseEndsTheEventLoopAtOnce) {
  struct Case {
    const char* name;
    bool modified;  // the document asks; No is the answer
  };
  const Case cases[] = {{"answered No", true}, {"in the first second of the start", false}};
  // As in the program: the loop ends when its last window goes.
  struct ExitOnFrameDelete {
    ExitOnFrameDelete() { wxTheApp->SetExitOnFrameDelete(true); }
    ~ExitOnFrameDelete() { wxTheApp->SetExitOnFrameDelete(false); }
  } exitOnFrameDelete;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRecorder dialogs;
    TepProgram running;
    ASSERT_TRUE(running.InitInstance({}));
    if (c.modified) {
      // No start-up upload: other tests may hold COM 1 meanwhile.
      running.MainFrame()->View()->StopOperation();
      running.Document()->SetModifiedFlag();
      dialogs.Expect(Answer::Button(IDNO));
    }
    CloseFromWindowManager(*running.MainFrame(), std::chrono::milliseconds(0));
    CloseFromWindowManager(*running.MainFrame(), std::chrono::milliseconds(200));
    // Only a program that does not end by itself meets the watchdog.
    bool watchdogFired = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      watchdogFired = true;
      wxTheApp->ExitMainLoop();
    });
    watchdog.StartOnce(8000);
    wxTheApp->MainLoop();
    watchdog.Stop();
    EXPECT_FALSE(watchdogFired);
    EXPECT_EQ(running.MainFrame(), nullptr);
    EXPECT_EQ(dialogs.Records().size(), c.modified ? 1u : 0u);
    End(running);
  }
}

// Print Setup is the frame's: the page setup dialog over the print data the
// view's prints start from; Cancel leaves that data as it was.
TEST_F(Program, PrintSetupShowsThePageSetupDialog) {
  DialogRecorder dialogs;
  ASSERT_TRUE(program.InitInstance({}));
  CTEPConfigurationView& view = *Frame().View();
  // No start-up upload: other tests may hold COM 1 meanwhile.
  view.StopOperation();
  view.printDialogData.GetPrintData().SetOrientation(wxLANDSCAPE);

  dialogs.Clear();
  dialogs.Expect(Answer::Cancel());
  Command(res::ID_FILE_PRINT_SETUP);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].kind, guitest::DialogKind::Dialog);
  EXPECT_EQ(view.printDialogData.GetPrintData().GetOrientation(), wxLANDSCAPE);
}

TEST_F(Program, AboutBoxShowsTheProgramsVersion) {
  CAboutDlg about;
  EXPECT_EQ(about.versionText, "Version: 1.0.00\n");
  // The HART tables' licence, whole, as it asks of a binary.
  const std::string notice = XRCCTRL(about, "ABOUT_DATA_NOTICE", wxTextCtrl)->GetValue().utf8_string();
  for (const char* part : {"HART Common Tables", "3-Clause BSD License", "Copyright 2024, Battelle Energy Alliance, LLC",
                           "2. Redistributions in binary form must reproduce the above copyright notice",
                           "EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE."}) {
    EXPECT_NE(notice.find(part), std::string::npos) << part;
  }
  DialogRecorder dialogs;
  dialogs.Expect(Answer::Run([](wxDialog& dialog) { dialog.EndModal(wxID_OK); }).Screenshot("about"));
  about.DoModal();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "About TEP Configuration");
}

}  // namespace
