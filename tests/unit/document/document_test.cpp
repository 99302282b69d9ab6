#include "document/document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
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
  fs::path folder = home.Path() / "files";
  void SetUp() override { fs::create_directory(folder); }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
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
  EXPECT_FALSE(OpenDocumentFile(doc, shortFile.string()));
  EXPECT_EQ(doc.GetTitle(), "Untitled");
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.alarm1Delay, allFields[148]);
  EXPECT_EQ(doc.alarm1Deadband, 0.0f);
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
    WriteFileBytes(path, {});
    if (c.untitled) {
      NewDocumentFile(doc);
      doc.SetSaveAsPrompt([&](const CDocument&) { return std::optional<std::string>(path.string()); });
    } else {
      doc.SetPathName(path.string(), false);
    }
    doc.SetModifiedFlag();
    boxes.shown.clear();
    boxes.answer = c.answer;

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
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace doctest
