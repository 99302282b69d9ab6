// The File menu's configuration files through the view's commands, with
// every dialog answered by the test and the home folder a folder of its own.
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "document/data_folders.h"
#include "document/operation_state.h"
#include "document/recent_file_list.h"
#include "pages/configuration_pages.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tests/support/test_support.h"
#include "tests/unit/document/document_test_support.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::DialogKind;
using guitest::DialogRecord;
using doctest::Bytes;
using doctest::ReadFileBytes;
using doctest::RecordOf;
using doctest::WriteFileBytes;
namespace fs = std::filesystem;

constexpr const char* kFilter = "TEP Config Files. (*.cfg)";
constexpr const char* kListenTimeoutBox = "Listen mode timeout is too low\rListen mode timeout set to 5 seconds";

// The older record of the same values: each byte value as a 16-bit word.
Bytes LegacyRecordOf(CTEPConfigurationDoc& doc) {
  // The current record's values in order: b a byte value, f a float.
  // HART, display, curve, ranges, the three outputs, the two alarms, MODBUS,
  // the status masks, the tag, the MODBUS fail mode, preset and acquire.
  const std::string layout = std::string(25, 'b') + std::string(16, 'f') + "bffffbbbffffbbbffffbb" +
                             "bbbffbbbbffb" + std::string(4 + 12 + 8, 'b') + "bfb";
  const Bytes record = RecordOf(doc);
  Bytes legacy;
  std::size_t at = 0;
  for (const char kind : layout) {
    if (kind == 'b') {
      legacy.push_back(record[at++]);
      legacy.push_back(0);
    } else {
      legacy.insert(legacy.end(), record.begin() + static_cast<long>(at), record.begin() + static_cast<long>(at) + 4);
      at += 4;
    }
  }
  return legacy;
}

// A configuration every page holds as it is and no check corrects, unlike
// the defaults in nearly every field.
void SetSiteConfiguration(CTEPConfigurationDoc& d) {
  d.hartPollingAddress = 5;
  d.hartRetries = 3;
  d.hartMode = HartMode::ListenSpecifiedSlave;
  d.hartMasterFlags = 0x03;
  d.listenTimeout = 12;
  d.listenSlaveAddress = {0x26, 0x06, 0x01, 0x02, 0x03};
  d.displaySources = 0x21;
  d.displayFlags = 0x13;
  std::memcpy(d.customLabel1.data(), "FLOW ", 5);
  std::memcpy(d.customLabel2.data(), "LEVEL", 5);
  d.decimalPlaces = 2;
  d.curveControl = 0x80 | VariableSource::ScaledSV;
  d.curvePointCount = 5;
  d.variableRanges = {-10.5f, 110.25f, 0.0f, 50.0f, 1.0f, 2.0f, -3.0f, 3.0f};
  d.scaledRanges = {0.0f, 1000.0f, 5.0f, 10.0f, 0.5f, 0.75f, -100.0f, 100.0f};
  d.ao1Source = VariableSource::SV;
  d.ao1SourceLow = 10.0f;
  d.ao1SourceHigh = 90.5f;
  d.ao1OutputLow = 4.5f;
  d.ao1OutputHigh = 19.5f;
  d.ao1FailMode = OutputFailMode::HoldLastThenLow;
  d.ao1HoldTime = 30;
  d.ao2Source = VariableSource::CustomCurveVariable;
  d.ao2SourceLow = -5.0f;
  d.ao2SourceHigh = 5.0f;
  d.ao2OutputLow = 6.0f;
  d.ao2OutputHigh = 18.0f;
  d.ao2FailMode = OutputFailMode::Low;
  d.ao2HoldTime = 7;
  d.ao3Source = VariableSource::QV;
  d.ao3SourceLow = 1.0f;
  d.ao3SourceHigh = 2.0f;
  d.ao3OutputLow = 5.0f;
  d.ao3OutputHigh = 6.0f;
  d.ao3FailMode = OutputFailMode::HoldLast;
  d.ao3HoldTime = 9;
  d.alarm1Mode = AlarmType::Trip | AlarmMode::kHighAlarm | AlarmMode::kFailSafe;
  d.alarm1Source = VariableSource::TV;
  d.alarm1Delay = 15;
  d.alarm1Deadband = 1.5f;
  d.alarm1TripPoint = 55.25f;
  d.alarm1FaultMask = 0xC1;
  d.alarm2Mode = AlarmType::FieldDeviceFault;
  d.alarm2Source = VariableSource::ScaledPV;
  d.alarm2Delay = 100;
  d.alarm2Deadband = 0.25f;
  d.alarm2TripPoint = -12.0f;
  d.alarm2FaultMask = 0x90;
  d.modbusAddress = 17;
  d.modbusBaudIndex = 4;
  d.modbusWordOrder = ModbusWordOrder::StandardLsw;
  d.modbusParity = ModbusParity::Even;
  d.alarm1StatusMask = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
  d.alarm2StatusMask = {0x80, 0x40, 0x00, 0xFF, 0x00, 0x11};
  std::memcpy(d.tag.data(), "PUMP-17A", 8);
  d.modbusFailMode = ModbusFailMode::PresetTo;
  d.modbusPresetValue = 12.5f;
  d.modbusAlwaysAcquire = 1;
}

class ConfigFiles : public guitest::ModuleViewFixture {
 protected:
  void SetUp() override {
    ModuleViewFixture::SetUp();
    if (HasFatalFailure()) return;
    // A fresh start: the document without a path, the recent files empty.
    document.OnNewDocument();
    reg::Store store;
    RecentFileList().Save(store);
    // Where GTK's file dialogs keep their recent files.
    fs::create_directories(home.Path() / ".local" / "share");
  }

  CTEPConfigurationView& ShowDocument() {
    CTEPConfigurationView& shown = OpenIdle();
    shown.OnUpdate();
    dialogs.Clear();
    hooks.calls.clear();
    return shown;
  }

  // The file dialog of a command: its folder, initial name, filter and kind.
  static void ExpectFileDialog(const DialogRecord& record, const char* initialName, bool save) {
    EXPECT_EQ(record.kind, DialogKind::FileDialog);
    EXPECT_EQ(fs::path(record.directory), TepDataFolder());
    EXPECT_EQ(record.fileName, initialName);
    EXPECT_EQ(record.wildcard.substr(0, record.wildcard.find('|')), kFilter);
    const std::string patterns = record.wildcard.substr(record.wildcard.find('|') + 1);
    for (const char* name : {"site.cfg", "SITE.CFG", "Site.Cfg"}) {
      bool shown = false;
      std::size_t start = 0;
      while (start <= patterns.size()) {
        const std::size_t end = std::min(patterns.find(';', start), patterns.size());
        shown = shown || wxMatchWild(wxString::FromUTF8(patterns.substr(start, end - start)), name);
        start = end + 1;
      }
      EXPECT_TRUE(shown) << name << " hidden by " << record.wildcard;
    }
    EXPECT_FALSE(wxMatchWild(wxString::FromUTF8(patterns), "site.csv"));
    EXPECT_EQ((record.style & wxFD_SAVE) != 0, save);
    if (save) {
      EXPECT_NE(record.style & wxFD_OVERWRITE_PROMPT, 0);
    }
  }

  static void ExpectBox(const DialogRecord& record, const std::string& text) {
    EXPECT_EQ(record.kind, DialogKind::MessageBox);
    EXPECT_EQ(record.message, text);
    EXPECT_EQ(record.icon, DialogIcon::Warning);
  }

  // The Open dialog answered with `path`; `box` answers a message that follows.
  void OpenFile(const fs::path& path, bool box = false) {
    dialogs.Expect(Answer::Path(path.string()));
    if (box) dialogs.Expect(Answer::Button(IDOK));
    ASSERT_TRUE(Command(res::ID_FILE_OPEN));
  }

  void SaveAs(const fs::path& path) {
    dialogs.Expect(Answer::Path(path.string()));
    ASSERT_TRUE(Command(res::ID_FILE_SAVE_AS));
  }

  wxTextCtrl& HartAddressEdit() const {
    return dynamic_cast<wxTextCtrl&>(*view->hartPage->FindWindow(res::IDC_HART_ADDRESS));
  }

  fs::path Site(const std::string& name) const { return TepDataFolder() / name; }

  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv{"HOME", home.Path().string()};
};

TEST_F(ConfigFiles, SaveThenOpenGivesTheSameValues) {
  SetSiteConfiguration(document);
  const Bytes expected = RecordOf(document);
  ShowDocument();

  // Save without a path asks for one, in the data folder it has made.
  const fs::path file = Site("site.cfg");
  dialogs.Expect(Answer::Path(file.string()));
  ASSERT_TRUE(Command(res::ID_FILE_SAVE));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  ExpectFileDialog(dialogs.Records()[0], "*.cfg", true);
  EXPECT_EQ(ReadFileBytes(file), expected);
  EXPECT_EQ(document.GetPathName(), file.string());
  EXPECT_EQ(document.GetTitle(), "site.cfg");
  EXPECT_EQ(RecentFileNames(), std::vector<std::string>{file.string()});
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"DocumentTitleChanged"});

  // Another configuration in the pages, then the file again: every value,
  // while what the file does not hold stays.
  document.InitDefaults();
  document.deviceId = 0x123456;
  view->OnUpdate();
  dialogs.Clear();
  OpenFile(file);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  ExpectFileDialog(dialogs.Records()[0], "*.cfg", false);
  EXPECT_EQ(RecordOf(document), expected);
  EXPECT_EQ(document.deviceId, 0x123456u);
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(HartAddressEdit().GetValue(), "5");
  EXPECT_EQ(view->tagText, "PUMP-17A");

  // A name typed without its extension gets ".cfg".
  dialogs.Clear();
  SaveAs(Site("copy"));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  ExpectFileDialog(dialogs.Records()[0], "", true);
  EXPECT_EQ(ReadFileBytes(Site("copy.cfg")), expected);
  EXPECT_EQ(document.GetTitle(), "copy.cfg");
}

TEST_F(ConfigFiles, LegacyFileIsSavedAsTheCurrentRecordUnderItsName) {
  SetSiteConfiguration(document);
  const Bytes expected = RecordOf(document);
  const Bytes legacy = LegacyRecordOf(document);
  ASSERT_EQ(legacy.size(), 268u);
  CreateDataFolders();
  const fs::path file = Site("old.cfg");
  WriteFileBytes(file, legacy);
  document.InitDefaults();
  ShowDocument();

  OpenFile(file);
  EXPECT_EQ(RecordOf(document), expected);
  dialogs.Clear();
  ASSERT_TRUE(Command(res::ID_FILE_SAVE));
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(ConfigFiles, FilesThatAreShortOrEmpty) {
  SetSiteConfiguration(document);
  const Bytes site = RecordOf(document);
  CreateDataFolders();
  const fs::path shortFile = Site("short.cfg");
  WriteFileBytes(shortFile, doctest::Prefix(site, 150));
  const fs::path emptyFile = Site("empty.cfg");
  WriteFileBytes(emptyFile, {});
  document.InitDefaults();
  ShowDocument();

  // 150 bytes: the values up to the alarm 1 delay at 148, the rest as they
  // were.
  CTEPConfigurationDoc defaults;
  defaults.InitDefaults();
  const Bytes expected = doctest::Concat(doctest::Prefix(site, 149), doctest::Suffix(RecordOf(defaults), 149));
  OpenFile(shortFile, true);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  ExpectBox(dialogs.Records()[1], "Unexpected file format.");
  EXPECT_EQ(RecordOf(document), expected);
  EXPECT_EQ(document.alarm1Delay, 15);
  EXPECT_EQ(document.GetTitle(), "short.cfg");
  EXPECT_TRUE(document.IsModified());
  // The pages show what was read.
  EXPECT_EQ(HartAddressEdit().GetValue(), "5");

  // An empty file: no message, no value changed, its name taken.
  document.SetModifiedFlag(false);
  const Bytes before = RecordOf(document);
  dialogs.Clear();
  OpenFile(emptyFile);
  EXPECT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(RecordOf(document), before);
  EXPECT_EQ(document.GetTitle(), "empty.cfg");
  EXPECT_FALSE(document.IsModified());
}

// A Save As that writes no file names the file and leaves the document's
// path, its title and the recent files as they were.
TEST_F(ConfigFiles, SaveAsThatWritesNoFileKeepsTheDocumentsName) {
  ShowDocument();
  CreateDataFolders();
  const fs::path site = Site("site.cfg");
  SaveAs(site);
  doctest::FullDisk disk;
  disk.Fill();
  // A folder by the file's name: no one can write it, root neither.
  const fs::path taken = Site("taken.cfg");
  fs::create_directory(taken);
  for (const fs::path& file : {taken, disk.Folder() / "full.cfg"}) {
    SCOPED_TRACE(file);
    dialogs.Clear();
    hooks.calls.clear();
    dialogs.Expect(Answer::Path(file.string()));
    dialogs.Expect(Answer::Button(IDOK));
    ASSERT_TRUE(Command(res::ID_FILE_SAVE_AS));
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[1].kind, DialogKind::MessageBox);
    EXPECT_NE(dialogs.Records()[1].message.find(file.string()), std::string::npos) << dialogs.Records()[1].message;
    EXPECT_EQ(document.GetPathName(), site.string());
    EXPECT_EQ(document.GetTitle(), "site.cfg");
    EXPECT_EQ(RecentFileNames(), std::vector<std::string>{site.string()});
    EXPECT_TRUE(hooks.calls.empty());
  }
  EXPECT_TRUE(fs::is_directory(taken));
  EXPECT_FALSE(fs::exists(disk.Folder() / "full.cfg"));
  // Nothing is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(TepDataFolder()), fs::directory_iterator()), 2);
}

// A name typed without ".cfg" is asked about when the name with it is a file,
// as one typed with it: No goes back to the dialog with that name, Yes
// replaces the file. Save without a path asks the same.
TEST_F(ConfigFiles, NameWithoutItsExtensionAsksBeforeReplacing) {
  ShowDocument();
  CreateDataFolders();
  const fs::path precious = Site("precious.cfg");
  const std::string question = precious.string() + " already exists.\nDo you want to replace it?";
  struct Case {
    int command;
    int answer;
  };
  for (const Case c :
       {Case{res::ID_FILE_SAVE, IDNO}, Case{res::ID_FILE_SAVE_AS, IDNO}, Case{res::ID_FILE_SAVE_AS, IDYES}}) {
    SCOPED_TRACE(c.command);
    WriteFileBytes(precious, {7});
    dialogs.Clear();
    dialogs.Expect(Answer::Path(Site("precious").string())).Expect(Answer::Button(c.answer));
    if (c.answer == IDNO) dialogs.Expect(Answer::Cancel());
    ASSERT_TRUE(Command(c.command));
    ASSERT_EQ(dialogs.Records().size(), c.answer == IDNO ? 3u : 2u);
    ExpectBox(dialogs.Records()[1], question);
    EXPECT_EQ(dialogs.Records()[1].boxType, UINT{MB_YESNO | MB_ICONEXCLAMATION});
    if (c.answer == IDNO) {
      ExpectFileDialog(dialogs.Records()[2], "precious.cfg", true);
      EXPECT_EQ(ReadFileBytes(precious), Bytes{7});
      EXPECT_TRUE(document.GetPathName().empty());
    } else {
      EXPECT_EQ(ReadFileBytes(precious), RecordOf(document));
      EXPECT_EQ(document.GetPathName(), precious.string());
    }
  }
}

TEST_F(ConfigFiles, SaveAsCancelledTakesNothingAndConfirmedChecksFirst) {
  document.listenTimeout = 0;  // corrected, with its box, by the checks
  ShowDocument();
  HartAddressEdit().ChangeValue("9");

  dialogs.Expect(Answer::Cancel());
  ASSERT_TRUE(Command(res::ID_FILE_SAVE_AS));
  EXPECT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(document.hartPollingAddress, 0);
  EXPECT_EQ(document.listenTimeout, 0);
  EXPECT_TRUE(document.GetPathName().empty());

  // Confirmed: the pages into the document and its checks, then the file.
  const fs::path file = Site("checked.cfg");
  dialogs.Clear();
  dialogs.Expect(Answer::Path(file.string()));
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(Command(res::ID_FILE_SAVE_AS));
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[0].kind, DialogKind::FileDialog);
  EXPECT_EQ(dialogs.Records()[1].message, kListenTimeoutBox);
  const Bytes saved = ReadFileBytes(file);
  ASSERT_EQ(saved.size(), 200u);
  EXPECT_EQ(saved[0], 9);  // the address as typed
  EXPECT_EQ(saved[4], 5);  // the timeout as corrected

  // Save to the path: the checks' box alone, and the file follows.
  document.listenTimeout = 0;
  view->OnUpdate();
  dialogs.Clear();
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(Command(res::ID_FILE_SAVE));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, kListenTimeoutBox);
  EXPECT_EQ(ReadFileBytes(file).at(4), 5);

  // A refused entry ends the save before the file is touched.
  WriteFileBytes(file, {7});
  HartAddressEdit().ChangeValue("x");
  dialogs.Clear();
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(Command(res::ID_FILE_SAVE));
  EXPECT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(ReadFileBytes(file), Bytes{7});
}

TEST_F(ConfigFiles, NewWithAModuleGivesTheDefaultsUnderUntitled) {
  tepsim::SimModule& sim = StartModule();
  SetSiteConfiguration(document);
  ShowDocument();
  sim.ClearLog();

  ASSERT_TRUE(Command(res::ID_FILE_NEW));
  EXPECT_TRUE(dialogs.Records().empty());
  CTEPConfigurationDoc defaults;
  defaults.InitDefaults();
  EXPECT_EQ(RecordOf(document), RecordOf(defaults));
  EXPECT_EQ(document.GetPathName(), UntitledConfigPath().string());
  EXPECT_EQ(document.GetTitle(), "Untitled.cfg");
  EXPECT_EQ(RecentFileNames(), std::vector<std::string>{UntitledConfigPath().string()});
  EXPECT_EQ(HartAddressEdit().GetValue(), "0");
  // Only the status was read; the view is idle again.
  EXPECT_TRUE(guitest::Writes(sim).empty());
  EXPECT_EQ(guitest::PointsOf(guitest::Requests(sim)).front(), 97);
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(view->programStatusText, "IDLE");
  EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);

  // Save writes Untitled.cfg without a dialog, over a file of that name.
  CreateDataFolders();
  WriteFileBytes(UntitledConfigPath(), Bytes(300, 0xEE));
  ASSERT_TRUE(Command(res::ID_FILE_SAVE));
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(ReadFileBytes(UntitledConfigPath()), RecordOf(defaults));
}

TEST_F(ConfigFiles, NewWithoutAModuleAsksTheModelAndKeepsTheConfiguration) {
  tepsim::SimModule& sim = StartModule();
  tepsim::Faults faults;
  faults.silent = true;
  sim.SetFaults(faults);
  SetSiteConfiguration(document);
  CreateDataFolders();
  const fs::path file = Site("site.cfg");
  ASSERT_TRUE(document.OnSaveDocument(file.string()));
  document.SetPathName(file.string());
  const Bytes site = RecordOf(document);
  ShowDocument();
  view->link.SetRetries(0);

  dialogs.Expect(Answer::Run([](wxDialog& dialog) {
    guitest::Click(dialog, res::IDC_MODBUS_ONE_ANALOG_OUTPUT);
    guitest::Click(dialog, res::IDC_ONE_DPDT_RELAY);
    guitest::Click(dialog, wxID_OK);
  }));
  ASSERT_TRUE(Command(res::ID_FILE_NEW));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].caption, "Select TEP Model");
  EXPECT_EQ(view->modelByte, 0x13);
  EXPECT_EQ(RecordOf(document), site);
  EXPECT_EQ(document.GetPathName(), file.string());
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  // The pages are arranged for the model: the MODBUS page is there.
  bool modbusShown = false;
  for (std::size_t i = 0; i < view->propertySheet->GetPageCount(); ++i) {
    modbusShown = modbusShown || view->propertySheet->GetPage(i) == view->modbusPage;
  }
  EXPECT_TRUE(modbusShown);
}

TEST_F(ConfigFiles, RecentFilesOpenAndForgetAFileThatIsGone) {
  ShowDocument();
  std::vector<std::string> saved;
  for (int i = 1; i <= 5; ++i) {
    const fs::path file = Site("site" + std::to_string(i) + ".cfg");
    HartAddressEdit().ChangeValue(std::to_string(i));
    SaveAs(file);
    saved.push_back(file.string());
  }
  // Four, most recent first.
  const std::vector<std::string> four = {saved[4], saved[3], saved[2], saved[1]};
  EXPECT_EQ(RecentFileNames(), four);

  // The third entry: site3.cfg, which moves to the top.
  dialogs.Clear();
  hooks.calls.clear();
  ASSERT_TRUE(Command(res::ID_FILE_MRU_FILE1 + 2));
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(document.GetPathName(), saved[2]);
  EXPECT_EQ(document.hartPollingAddress, 3);
  EXPECT_EQ(HartAddressEdit().GetValue(), "3");
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"DocumentTitleChanged"});
  EXPECT_EQ(RecentFileNames(), (std::vector<std::string>{saved[2], saved[4], saved[3], saved[1]}));

  // An entry whose file is gone: its message, and it leaves the list.
  fs::remove(saved[3]);
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(Command(res::ID_FILE_MRU_FILE1 + 2));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  ExpectBox(dialogs.Records()[0], saved[3] + " was not found.");
  EXPECT_EQ(document.GetPathName(), saved[2]);
  EXPECT_EQ(RecentFileNames(), (std::vector<std::string>{saved[2], saved[4], saved[1]}));
}

// A named pipe is no configuration file: Open and its recent entry refuse it
// at once, as they refuse a folder, instead of waiting for a writer.
TEST_F(ConfigFiles, OpenAndTheRecentFilesRefuseANamedPipeAtOnce) {
  ShowDocument();
  CreateDataFolders();
  const fs::path site = Site("site.cfg");
  SaveAs(site);
  const testsupport::UnwrittenPipe pipe(Site("fifo.cfg"));
  const std::string denied = "Access to " + pipe.Path().string() + " was denied.";
  const Bytes before = RecordOf(document);

  dialogs.Clear();
  OpenFile(pipe.Path(), true);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  ExpectBox(dialogs.Records()[1], denied);
  EXPECT_EQ(RecordOf(document), before);
  // Open names the document before it reads, and lists the name.
  EXPECT_EQ(document.GetTitle(), "fifo.cfg");
  EXPECT_EQ(RecentFileNames(), (std::vector<std::string>{pipe.Path().string(), site.string()}));

  dialogs.Clear();
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(Command(res::ID_FILE_MRU_FILE1));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  ExpectBox(dialogs.Records()[0], denied);
  EXPECT_EQ(RecordOf(document), before);
  EXPECT_EQ(RecentFileNames(), std::vector<std::string>{site.string()});
}

TEST_F(ConfigFiles, FileCommandsWaitWhileATransferRuns) {
  const int commands[] = {res::ID_FILE_OPEN,     res::ID_FILE_SAVE,         res::ID_FILE_SAVE_AS,
                          res::ID_FILE_PRINT,    res::ID_FILE_PRINT_DIRECT, res::ID_FILE_PRINT_PREVIEW,
                          res::ID_FILE_MRU_FILE1};
  ShowDocument();
  CreateDataFolders();
  const fs::path file = Site("site.cfg");
  ASSERT_TRUE(document.OnSaveDocument(file.string()));
  AddToRecentFileList(file.string());
  const auto offered = [this](int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(view);
    EXPECT_TRUE(view->ProcessWindowEventLocally(update)) << id;
    return update.GetEnabled();
  };
  for (const int state : {int{Uploading}, int{Downloading}, int{UploadingTable}, int{DownloadingTable}}) {
    SCOPED_TRACE(state);
    view->operationState = state;
    for (const int id : commands) {
      EXPECT_FALSE(offered(id)) << id;
      // A call all the same does nothing: no dialog, no file read or written.
      EXPECT_TRUE(Command(id));
    }
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_TRUE(document.GetPathName().empty());
  }
  // In every other state they are offered.
  for (const int state : {int{Idle}, int{MonitoringVariables}, int{StartUp}, kOtherOperation}) {
    view->operationState = state;
    for (const int id : commands) EXPECT_TRUE(offered(id)) << state << " " << id;
  }
  view->operationState = Idle;
}

}  // namespace
