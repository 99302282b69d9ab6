#include "document/document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>

#include "document/config_file.h"
#include "document/configuration_doc.h"
#include "document/curve_file.h"
#include "document/recent_file_list.h"
#include "tests/unit/document/document_test_support.h"

namespace doctest {
namespace {

namespace fs = std::filesystem;

class FrameworkFlowTest : public DocumentTest {
 protected:
  // Lies below the temporary home but apart from the data folders, so FolderEntries lists just the
  // files a test made.
  fs::path folder = home.Path() / "files";
  void SetUp() override { fs::create_directory(folder); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // directory_iterator gives no fixed order. The sorted list is compared whole, so a temporary
    // file left by a save shows up as an extra name.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FrameworkFlowTest, OpenReadsTheFileAndReportsWhatWentWrong) {
  const Bytes allFields = Fixture("all_fields.cfg");
  const Bytes defaults = Fixture("defaults.cfg");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool opened;
    Bytes record;  // the document afterwards
    bool modified;
    std::string message;  // "%1" is the path
  };
  // Opening it for reading would wait until someone writes into it.
  std::optional<testsupport::UnwrittenPipe> pipe;
  const Case cases[] = {
      {"200 bytes", [&](const fs::path& p) { WriteFileBytes(p, allFields); }, true, allFields, false, ""},
      {"201 bytes", [&](const fs::path& p) { WriteFileBytes(p, Concat(allFields, {1})); }, true,
       allFields, false, ""},
      {"268 bytes", [&](const fs::path& p) { WriteFileBytes(p, Fixture("all_fields_legacy.cfg")); },
       true, allFields, false, ""},
      // Read up to alarm1Delay; the flag stays set so closing asks to save.
      {"150 bytes", [&](const fs::path& p) { WriteFileBytes(p, Prefix(allFields, 150)); }, false,
       Concat(Prefix(allFields, 149), Suffix(defaults, 149)), true, "Unexpected file format."},
      // A NaN as the PV zero: the whole record read but that field, which
      // keeps its value.
      {"a NaN",
       [&](const fs::path& p) {
         WriteFileBytes(p, Concat(Concat(Prefix(allFields, 25), {0, 0, 0xC0, 0x7F}), Suffix(allFields, 29)));
       },
       false, Concat(Concat(Prefix(allFields, 25), {0, 0, 0, 0}), Suffix(allFields, 29)), true,
       "Unexpected file format."},
      {"0 bytes", [&](const fs::path& p) { WriteFileBytes(p, {}); }, true, defaults, false, ""},
      {"missing", [](const fs::path&) {}, false, defaults, false, "%1 was not found."},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, defaults, false,
       "Access to %1 was denied."},
      {"a named pipe", [&](const fs::path& p) { pipe.emplace(p); }, false, defaults, false,
       "Access to %1 was denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / (std::string(c.name) + ".cfg");
    c.make(path);
    CTEPConfigurationDoc doc;
    boxes.shown.clear();

    EXPECT_EQ(doc.OnOpenDocument(path), c.opened);

    EXPECT_EQ(RecordOf(doc), c.record);
    EXPECT_EQ(doc.IsModified(), c.modified);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, FormatMessage1(c.message, path.string()));
      EXPECT_EQ(boxes.shown[0].caption, "TEP Configuration");
      EXPECT_EQ(boxes.shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    }
  }
}

TEST_F(FrameworkFlowTest, SavedFileIsTheRecordAndReadsBackFieldForField) {
  CTEPConfigurationDoc saved;
  SetAllFields(saved);
  saved.SetModifiedFlag();
  const fs::path path = folder / "saved.cfg";

  ASSERT_TRUE(saved.OnSaveDocument(path));

  EXPECT_FALSE(saved.IsModified());
  // The file is compared with the fixture as well as read back, because a reader and a writer that
  // swapped two fields alike would pass the round trip alone.
  EXPECT_EQ(ReadFileBytes(path), Fixture("all_fields.cfg"));
  CTEPConfigurationDoc read;
  ASSERT_TRUE(read.OnOpenDocument(path));
  EXPECT_EQ(RecordOf(read), RecordOf(saved));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"saved.cfg"});
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FrameworkFlowTest, SaveReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  // An older legacy file, reached through a symbolic link.
  const fs::path file = folder / "legacy.cfg";
  const fs::path link = folder / "link.cfg";
  WriteFileBytes(file, Fixture("all_fields_legacy.cfg"));
  // These permissions differ from what a new file commonly gets, so a save that swaps in a new
  // file must carry them over. It must also resolve the link first, or the link itself would be
  // replaced.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(file, link);
  CTEPConfigurationDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(link));

  ASSERT_TRUE(doc.OnSaveDocument(link));

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(file), Fixture("all_fields.cfg"));
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"legacy.cfg", "link.cfg"}));
}

// A document whose own writer fails after part of the record.
class FailingDoc : public CTEPConfigurationDoc {
 public:
  // Six bytes go into the archive before the throw, so a save that wrote straight to the target
  // could damage it. Loading is left to the base class.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << BYTE{1} << BYTE{2} << 3.0f;
      throw std::runtime_error("writer failed");
    }
    CTEPConfigurationDoc::Serialize(ar);
  }
};

TEST_F(FrameworkFlowTest, FailedSaveLeavesTheOldFileAsItWas) {
  const Bytes old = Fixture("all_fields_legacy.cfg");
  struct Case {
    const char* name;
    std::function<bool(CTEPConfigurationDoc&, const fs::path&)> save;
    std::string message;
  };
  const Case cases[] = {
      {"write fails half-way",
       [](CTEPConfigurationDoc& doc, const fs::path& p) {
         // 100 bytes is half of a record. The limit ends when the lambda returns, after the save,
         // so the checks that follow run without it.
         FileSizeLimit limit(100);
         return doc.OnSaveDocument(p);
       },
       "Disk full while accessing %1."},
      {"the document's writer fails",
       [](CTEPConfigurationDoc&, const fs::path& p) {
         FailingDoc failing;
         return failing.OnSaveDocument(p);
       },
       "Failed to save document."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / "old.cfg";
    WriteFileBytes(path, old);
    CTEPConfigurationDoc doc;
    doc.SetModifiedFlag();
    boxes.shown.clear();

    EXPECT_FALSE(c.save(doc, path));

    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"old.cfg"}) << "no temporary file is left";
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, FormatMessage1(c.message, path.string()));
    EXPECT_EQ(boxes.shown[0].type, MB_OK | MB_ICONEXCLAMATION);
  }
}

// A user who may not write a file, in a folder they may write in: no save
// replaces it, neither the save to the document's path, nor the one asked
// when the program closes, nor a curve's. Each names the file.
TEST_F(FrameworkFlowTest, SaveNeverReplacesAFileTheUserCannotWrite) {
  fs::permissions(home.Path(), fs::perms::all);
  fs::permissions(folder, fs::perms::all);
  const fs::path config = folder / "precious.cfg";
  const fs::path curve = folder / "precious.csv";
  const Bytes old = Fixture("all_fields_legacy.cfg");
  for (const fs::path& file : {config, curve}) {
    WriteFileBytes(file, old);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  boxes.answer = IDYES;
  const std::string denied = "Access to " + config.string() + " was denied.";
  // The child's checks, each with its own exit status.
  const int status = RunAsOrdinaryUser([&] {
    // The folder itself takes the user's files: only the files refuse.
    const fs::path probe = folder / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 6;
    ::close(fd);
    fs::remove(probe);
    CTEPConfigurationDoc doc;
    doc.SetPathName(config.string(), false);
    doc.SetModifiedFlag();
    if (doc.OnSaveDocument(config.string())) return 1;
    // At close: Yes, and the Save As prompt offers the same file.
    doc.SetSaveAsPrompt([&](const CDocument&) { return std::optional<std::string>(config.string()); });
    if (doc.SaveModified()) return 2;
    const std::vector<std::string> expected = {denied, "Save changes to precious.cfg?", denied};
    if (BoxTexts() != expected) return 3;
    if (doc.GetPathName() != config.string() || !doc.IsModified()) return 4;
    const tep::CurveTable table{};
    if (tep::SaveCurveFile(curve, table, 2) != "Access to " + curve.string() + " was denied.") return 5;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(config), old);
  EXPECT_EQ(ReadFileBytes(curve), old);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"precious.cfg", "precious.csv"}));
}

TEST_F(FrameworkFlowTest, SaveIntoAMissingFolderNamesTheBadPath) {
  CTEPConfigurationDoc doc;
  const fs::path path = folder / "no such folder" / "x.cfg";
  EXPECT_FALSE(doc.OnSaveDocument(path));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{path.string() + " contains an invalid path."});
}

// The two saves of the program, the .cfg's (Save, Save As and the one asked
// at close) and the custom curve's, each with what it writes: nothing when
// it saved, else the message it showed.
class TwoSaves : public FrameworkFlowTest {
 protected:
  struct Save {
    const char* extension;
    std::function<std::optional<std::string>(const fs::path&)> save;
    Bytes contents;
  };

  void SetUp() override {
    FrameworkFlowTest::SetUp();
    SetAllFields(doc);
    table[0] = {-1.5f, 2.25f};
    table[1] = {100.0f, 100.0f};
  }

  std::vector<Save> Saves() {
    const std::string curveText = tep::FormatCurveText(table, 2);
    return {
        {".cfg",
         [this](const fs::path& path) -> std::optional<std::string> {
           boxes.shown.clear();
           if (doc.OnSaveDocument(path.string())) return std::nullopt;
           return boxes.shown.empty() ? "(no box)" : boxes.shown.front().text;
         },
         Fixture("all_fields.cfg")},
        {".csv", [this](const fs::path& path) { return tep::SaveCurveFile(path, table, 2); },
         Bytes(curveText.begin(), curveText.end())},
    };
  }

  CTEPConfigurationDoc doc;
  tep::CurveTable table{};
};

// home/cfg is a link to real/data/configs, whose links are relative to that
// folder: their ".." is real/data, never home. Decoys lie where joining the
// links' text to the path as it reads would land.
class LinkedFolder : public TwoSaves {
 protected:
  fs::path real = folder / "real" / "data";
  fs::path linked = folder / "home" / "cfg";
  fs::path decoys = folder / "home" / "archive";
  const Bytes old = {'o', 'l', 'd'};
  const Bytes decoy = {'d', 'e', 'c', 'o', 'y'};

  void SetUp() override {
    TwoSaves::SetUp();
    fs::create_directories(real / "configs");
    fs::create_directories(real / "archive");
    fs::create_directories(decoys);
    fs::create_directories(folder / "home" / "missing");
    fs::create_directory_symlink(fs::path("..") / "real" / "data" / "configs", linked);
    WriteFileBytes(decoys / "v3.cfg", decoy);
    WriteFileBytes(decoys / "v3.csv", decoy);
  }

  void ExpectDecoysUntouched(const std::string& extension) const {
    EXPECT_EQ(ReadFileBytes(decoys / ("v3" + extension)), decoy);
    EXPECT_EQ(std::distance(fs::directory_iterator(decoys), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_empty(folder / "home" / "missing"));
  }
};

TEST_F(LinkedFolder, SaveWritesTheFileTheSystemFindsOrNothing) {
  struct Case {
    const char* name;
    const char* link;  // in real/data/configs, reached through home/cfg
    const char* linkText;
    const char* written;  // under real/data; nullptr: refused with `message`
    const char* message;
  };
  const Case cases[] = {
      {"a file", "current", "../archive/v3", "archive/v3", nullptr},
      {"a file not there yet", "fresh", "../archive/v4", "archive/v4", nullptr},
      {"a folder not there", "lost", "../missing/v3", nullptr, "%1 contains an invalid path."},
      {"a loop", "loop", "loop", nullptr, "%1 contains an invalid path."},
  };
  for (const Save& save : Saves()) {
    const std::string ext = save.extension;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ext);
      const fs::path link = linked / (c.link + ext);
      fs::create_symlink(c.linkText + ext, real / "configs" / (c.link + ext));
      WriteFileBytes(real / "archive" / ("v3" + ext), old);

      const std::optional<std::string> failure = save.save(link);

      if (c.written != nullptr) {
        EXPECT_EQ(failure, std::nullopt);
        EXPECT_EQ(ReadFileBytes(real / (c.written + ext)), save.contents);
      } else {
        EXPECT_EQ(failure, FormatMessage1(c.message, link.string()));
        EXPECT_EQ(ReadFileBytes(real / "archive" / ("v3" + ext)), old);
      }
      EXPECT_TRUE(fs::is_symlink(link));
      ExpectDecoysUntouched(ext);
    }
  }
  // Nothing but the links and the files they name.
  EXPECT_EQ(std::distance(fs::directory_iterator(real / "configs"), fs::directory_iterator()), 8);
  EXPECT_EQ(std::distance(fs::directory_iterator(real / "archive"), fs::directory_iterator()), 4);
}

// A name with ".." after the linked folder: the document reads and saves the
// file the system finds under it.
TEST_F(LinkedFolder, DocumentNamedThroughTheLinkedFolderSavesWhereItWasRead) {
  const fs::path named = linked / ".." / "archive" / "v3.cfg";
  WriteFileBytes(real / "archive" / "v3.cfg", Fixture("all_fields_legacy.cfg"));
  CTEPConfigurationDoc opened;

  ASSERT_TRUE(OpenDocumentFile(opened, named.string()));
  ASSERT_TRUE(opened.OnSaveDocument(opened.GetPathName()));

  EXPECT_EQ(RecordOf(opened), Fixture("all_fields.cfg"));
  EXPECT_EQ(ReadFileBytes(real / "archive" / "v3.cfg"), Fixture("all_fields.cfg"));
  ExpectDecoysUntouched(".cfg");
  EXPECT_TRUE(boxes.shown.empty());
}

// A file the user may write is saved where a new file beside it would
// change what it is: its folder takes no new file, it is another user's,
// or it has a second name. It keeps its owner, mode and both its names.
TEST_F(TwoSaves, SaveKeepsOwnerModeAndLinksOfAFileTheUserMayWrite) {
  fs::permissions(home.Path(), fs::perms::all);
  fs::permissions(folder, fs::perms::all);
  const fs::path locked = folder / "locked";
  const fs::path shared = folder / "shared";
  fs::create_directory(locked);
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);
  const auto readWriteForAll = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
  const UserIds ordinary = OrdinaryUser();
  const UserIds runner{::getuid(), ::getgid()};
  struct Case {
    fs::path file;
    UserIds owner;
    fs::path secondName;  // empty: none
  };
  const Case cases[] = {
      {locked / "writable", runner, {}},
      {shared / "theirs", runner, {}},
      {shared / "linked", ordinary, shared / "other name"},
  };
  const std::vector<Save> saves = Saves();
  const Bytes old = Fixture("all_fields_legacy.cfg");
  for (const Save& save : saves) {
    for (const Case& c : cases) {
      const fs::path file = c.file.string() + save.extension;
      WriteFileBytes(file, old);
      fs::permissions(file, readWriteForAll);
      ASSERT_EQ(::chown(file.c_str(), c.owner.uid, c.owner.gid), 0);
      if (!c.secondName.empty()) fs::create_hard_link(file, c.secondName.string() + save.extension);
    }
  }
  fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);

  // Each save's failure gives its own exit status.
  const int status = RunAsOrdinaryUser([&] {
    int failed = 0;
    for (const Save& save : saves) {
      for (const Case& c : cases) {
        ++failed;
        const fs::path file = c.file.string() + save.extension;
        if (const auto failure = save.save(file)) {
          std::fprintf(stderr, "%s: %s\n", file.c_str(), failure->c_str());
          return failed;
        }
      }
    }
    return 0;
  });

  EXPECT_EQ(status, 0);
  for (const Save& save : saves) {
    for (const Case& c : cases) {
      const fs::path file = c.file.string() + save.extension;
      SCOPED_TRACE(file);
      EXPECT_EQ(ReadFileBytes(file), save.contents);
      struct stat saved {};
      ASSERT_EQ(::stat(file.c_str(), &saved), 0);
      EXPECT_EQ(saved.st_uid, c.owner.uid);
      EXPECT_EQ(saved.st_gid, c.owner.gid);
      EXPECT_EQ(fs::status(file).permissions(), readWriteForAll);
      if (!c.secondName.empty()) {
        EXPECT_EQ(ReadFileBytes(c.secondName.string() + save.extension), save.contents);
        EXPECT_EQ(saved.st_nlink, 2u);
      }
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 6);
}

// A file saved in place on a full disk is told so before a byte of it
// changes, under both its names.
TEST(SaveInPlace, FullDiskLeavesTheFileAsItWas) {
  FullDisk disk;
  const fs::path file = disk.Folder() / "old.csv";
  const fs::path secondName = disk.Folder() / "other name.csv";
  const Bytes old = {'1', ',', '2', '\r', '\n'};
  WriteFileBytes(file, old);
  fs::create_hard_link(file, secondName);
  // More than a page of the disk: the old file's page does not hold it.
  tep::CurveTable table;
  table.fill({123456789012.0f, -12345678901.0f});
  disk.Fill();

  EXPECT_EQ(tep::SaveCurveFile(file, table, 128), "Disk full while accessing " + file.string() + ".");

  EXPECT_EQ(ReadFileBytes(file), old);
  EXPECT_EQ(ReadFileBytes(secondName), old);
  for (const auto& entry : fs::directory_iterator(disk.Folder())) {
    EXPECT_TRUE(entry.path() == file || entry.path() == secondName || entry.path().filename() == ".filler")
        << entry.path();
  }
}

// Where the file system cannot reserve room itself, a save in place still
// writes the file under both its names, and a full disk is still told before
// a byte of it changes.
TEST(SaveInPlace, WorksWhereTheFileSystemCannotReserveRoom) {
  // The old file ends inside its last block, so on a full disk the first
  // zeros past its end still fit and the file must be cut back.
  Bytes old;
  for (int line = 0; line < 700; ++line) old = Concat(old, {'1', ',', '2', '\r', '\n'});
  tep::CurveTable table;
  table.fill({123456789012.0f, -12345678901.0f});
  const std::string text = tep::FormatCurveText(table, 128);
  ASSERT_GT(text.size(), old.size() + 1024) << "the new text needs blocks of its own";
  for (const bool fullDisk : {false, true}) {
    SCOPED_TRACE(fullDisk ? "full disk" : "room on the disk");
    Ext2Disk disk;
    if (!disk.Unavailable().empty()) GTEST_SKIP() << disk.Unavailable();
    const fs::path file = disk.Folder() / "old.csv";
    const fs::path secondName = disk.Folder() / "other name.csv";
    WriteFileBytes(file, old);
    fs::create_hard_link(file, secondName);
    if (fullDisk) disk.Fill();

    const std::optional<std::string> failure = tep::SaveCurveFile(file, table, 128);

    const Bytes expected = fullDisk ? old : Bytes(text.begin(), text.end());
    EXPECT_EQ(failure, fullDisk ? std::optional("Disk full while accessing " + file.string() + ".") : std::nullopt);
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_EQ(ReadFileBytes(secondName), expected);
  }
}

TEST_F(FrameworkFlowTest, TemplateOpenTakesThePathOrUndoesAPartialRead) {
  const Bytes allFields = Fixture("all_fields.cfg");
  const fs::path good = folder / "good.cfg";
  const fs::path shortFile = folder / "short.cfg";
  WriteFileBytes(good, allFields);
  WriteFileBytes(shortFile, Prefix(allFields, 150));
  CTEPConfigurationDoc doc;
  ASSERT_TRUE(NewDocumentFile(doc));

  // Cannot be opened: the document is as it was.
  doc.SetTitle("Before");
  // The title was set to Before so that a reset to Untitled would show.
  EXPECT_FALSE(OpenDocumentFile(doc, (folder / "missing.cfg").string()));
  EXPECT_EQ(doc.GetTitle(), "Before");
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(RecordOf(doc), Fixture("defaults.cfg"));

  ASSERT_TRUE(OpenDocumentFile(doc, good.string()));
  EXPECT_EQ(doc.GetPathName(), good.string());
  EXPECT_EQ(doc.GetTitle(), "good.cfg");
  EXPECT_EQ(RecentFileNames().front(), good.string());

  // Part-way: the values read stay, the document becomes untitled.
  doc.InitDefaults();
  // The reset to defaults matters: without it, values from good.cfg would hide which fields this
  // read reached. OnOpenDocument by itself leaves the modified flag set after such a read, but
  // after OpenDocumentFile it must be clear.
  EXPECT_FALSE(OpenDocumentFile(doc, shortFile.string()));
  EXPECT_EQ(doc.GetTitle(), "Untitled");
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.alarm1Delay, allFields[148]);
  EXPECT_EQ(doc.alarm1Deadband, 0.0f);
  // The boxes are not cleared between the steps, so this list also shows that the good file raised
  // none.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{(folder / "missing.cfg").string() + " was not found.",
                                                  "Unexpected file format."}));
}

TEST_F(FrameworkFlowTest, RecentFileThatFailsToOpenLeavesTheList) {
  const fs::path good = folder / "good.cfg";
  const fs::path gone = folder / "gone.cfg";
  WriteFileBytes(good, Fixture("all_fields.cfg"));
  CTEPConfigurationDoc doc;
  ASSERT_TRUE(AddToRecentFileList(good));
  ASSERT_TRUE(AddToRecentFileList(gone));
  const std::string untitled = RecentFileNames().back();

  // gone.cfg was added last and so has index 0. Once it fails it is removed and good.cfg moves up,
  // so the same index then opens a file that exists.
  EXPECT_FALSE(OpenRecentFile(doc, 0));
  EXPECT_EQ(RecentFileNames(), (std::vector<std::string>{good.string(), untitled}));
  EXPECT_TRUE(OpenRecentFile(doc, 0));
  EXPECT_EQ(RecordOf(doc), Fixture("all_fields.cfg"));
  EXPECT_FALSE(OpenRecentFile(doc, 5));
}

TEST_F(FrameworkFlowTest, ModifiedDocumentAsksToSaveItUnderItsName) {
  struct Case {
    const char* name;
    int answer;
    bool untitled;
    bool result;
    bool saved;
  };
  const Case cases[] = {
      {"yes", IDYES, false, true, true},
      {"no", IDNO, false, true, false},
      {"cancel", IDCANCEL, false, false, false},
      {"yes, untitled: Save As", IDYES, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / "config.cfg";
    fs::remove(path);
    CTEPConfigurationDoc doc;
    // The file starts empty, so its size tells whether a save happened: 0 or kConfigRecordSize.
    WriteFileBytes(path, {});
    if (c.untitled) {
      NewDocumentFile(doc);
      // Without a path, a yes goes through this prompt, which returns the name to save under. path
      // is declared before doc, so it outlives the lambda that refers to it.
      doc.SetSaveAsPrompt([&](const CDocument&) { return std::optional<std::string>(path.string()); });
    } else {
      doc.SetPathName(path.string(), false);
    }
    doc.SetModifiedFlag();
    boxes.shown.clear();
    boxes.answer = c.answer;

    // False, the cancel case, tells the caller not to go on. A no gives true but leaves the flag
    // set, as nothing was saved.
    EXPECT_EQ(doc.SaveModified(), c.result);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.untitled ? "Save changes to Untitled?" : "Save changes to config.cfg?");
    EXPECT_EQ(boxes.shown[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(fs::file_size(path), c.saved ? kConfigRecordSize : 0u);
    EXPECT_EQ(doc.IsModified(), !c.saved);
    if (c.saved) {
      EXPECT_EQ(doc.GetPathName(), path.string());
    }
  }
}

TEST_F(FrameworkFlowTest, UnmodifiedDocumentIsNotAskedAbout) {
  CTEPConfigurationDoc doc;
  // The answer plays no part here: an unmodified document gives true without a box.
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace doctest
