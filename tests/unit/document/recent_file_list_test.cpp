/*
 * Tests the recent-file list at three levels: as an object in memory, as File1 to File4 values in
 * the registry, and through the functions the program calls when the store refuses a write. The
 * refusal tests follow one path: a change is refused but kept for the run, later changes or
 * SaveSettingsAtExit try again, and a box names what is still lost. Each test that uses the
 * registry points it at a folder of its own first, because the store finds its hive through that
 * setting.
 */
#include "document/recent_file_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/configuration_doc.h"
#include "document/profile.h"
#include "tests/support/test_support.h"
#include "tests/unit/document/document_test_support.h"

namespace {

using Names = std::vector<std::string>;

TEST(RecentFileList, KeepsFourMostRecentFirstWithoutDuplicates) {
  struct Case {
    const char* name;
    Names added;
    Names expected;
  };
  const Case cases[] = {
      {"newest first", {"/a", "/b"}, {"/b", "/a"}},
      {"a second add moves up", {"/a", "/b", "/c", "/a"}, {"/a", "/c", "/b"}},
      {"the oldest of five falls off", {"/1", "/2", "/3", "/4", "/5"}, {"/5", "/4", "/3", "/2"}},
      {"an empty name is no entry", {"/a", ""}, {"/a"}},
      {"names differing in case are two files", {"/A.cfg", "/a.cfg"}, {"/a.cfg", "/A.cfg"}},
  };
  // In the second case /a is added again after /c: it leaves its old place and goes to the front,
  // giving /a, /c, /b, instead of taking up two of the four slots.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecentFileList list;
    for (const auto& name : c.added) list.Add(name);
    EXPECT_EQ(list.Names(), c.expected);
  }
}

TEST(RecentFileList, IsStoredAsTheFrameworkWritesIt) {
  testsupport::ScopedRegistryDir registry;
  for (const char* name : {"/1.cfg", "/2.cfg", "/3.cfg", "/4.cfg", "/5.cfg"})
    ASSERT_TRUE(AddToRecentFileList(name));

  // Five adds into four slots: the newest, /5.cfg, is File1, and /1.cfg has dropped out, which
  // leaves /2.cfg as File4.
  reg::Store store;
  const std::string key = "Software\\Quillon Industries\\TEP Configuration\\Recent File List";
  EXPECT_EQ(store.ValueNames(reg::Hive::CurrentUser, key), (Names{"File1", "File2", "File3", "File4"}));
  EXPECT_EQ(store.GetString(reg::Hive::CurrentUser, key, "File1"), "/5.cfg");
  EXPECT_EQ(store.GetString(reg::Hive::CurrentUser, key, "File4"), "/2.cfg");

  // Read back with a gap closed up; a shorter list leaves no stale entry.
  store.DeleteValue(reg::Hive::CurrentUser, key, "File2");
  // Deleting File2 took /4.cfg away, so reading must go on past the missing number to File3 and
  // File4.
  EXPECT_EQ(RecentFileNames(), (Names{"/5.cfg", "/3.cfg", "/2.cfg"}));
  ASSERT_TRUE(RemoveFromRecentFileList("/3.cfg"));
  // Two names remain, so saving has to delete the higher-numbered values as well; a File3 or File4
  // left behind would bring an old name back at the next read.
  EXPECT_EQ(store.ValueNames(reg::Hive::CurrentUser, key), (Names{"File1", "File2"}));
  EXPECT_EQ(RecentFileNames(), (Names{"/5.cfg", "/2.cfg"}));
}

TEST(RecentFileList, DamagedRegistryDoesNotStopTheDocument) {
  testsupport::ScopedRegistryDir registry;
  const auto hive = reg::Store().HiveFile(reg::Hive::CurrentUser);
  std::ofstream(hive) << "this is no hive\n[[[\n";
  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv("HOME", home.Path().string());

  // The capture spans both the constructor and the read, since the constructor uses the list too
  // and the message may come from either.
  testing::internal::CaptureStderr();
  CTEPConfigurationDoc doc;
  const Names names = RecentFileNames();
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(doc.GetTitle(), "Untitled.cfg");
  EXPECT_NE(errors.find("recent-file list: "), std::string::npos);
  EXPECT_TRUE(names.empty());
}

}  // namespace

// A user who may not write the settings (a registry folder of root's with
// mode 0555, or one that cannot be made) keeps this run's recent files in
// the program, and at the end is told once, by the file's name, what was not
// saved. A hive the user may not even read was told at the start: no second
// box.
TEST(RecentFileList, SettingsTheStoreRefusesLastTheRunAndAreToldOnceAtTheEnd) {
  namespace fs = std::filesystem;
  // Lets the modes below be written in octal, as for chmod.
  const auto mode = [](unsigned bits) { return static_cast<fs::perms>(bits); };
  testsupport::TempDir top;
  // The ordinary user must be able to pass through this folder to reach the registry folders
  // inside it.
  fs::permissions(top.Path(), mode(0755));
  doctest::Bytes storedHive;
  // Makes a registry folder that holds port 3 and /old.cfg, and tightens the modes only after the
  // hive is written and read. Both calls store the same values, so the one storedHive serves for
  // comparing both folders at the end.
  const auto rootsFolder = [&](const char* name, fs::perms hiveMode) {
    const fs::path folder = top.Path() / name;
    reg::Store store(folder);
    store.SetValue(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port", 3u);
    RecentFileList stored;
    stored.Add("/old.cfg");
    stored.Save(store);
    storedHive = doctest::ReadFileBytes(store.HiveFile(reg::Hive::CurrentUser));
    fs::permissions(store.HiveFile(reg::Hive::CurrentUser), hiveMode);
    fs::permissions(folder, mode(0555));
    return folder;
  };
  const fs::path readOnly = rootsFolder("read-only", mode(0644));
  // Not even its owner may read it.
  const fs::path unreadable = rootsFolder("unreadable", mode(0200));
  struct Case {
    const char* name;
    fs::path folder;
    int portAtTheEnd;
    Names listAfterAnOpen;
    const char* told;  // how the box begins; nullptr for none
  };
  // The stored port is 3. Leaving with 5 loses the port and the list; leaving with 3 loses only
  // the list, as the hive already has that port. Where the folder cannot be made nothing is
  // stored, so even port 3 is lost.
  const Case cases[] = {
      {"a folder of mode 0555", readOnly, 5, {"/site.cfg", "/old.cfg"}, "The COM port and the recent files"},
      {"a folder of mode 0555 that holds the port", readOnly, 3, {"/site.cfg", "/old.cfg"}, "The recent files"},
      {"a folder that cannot be made", readOnly / "registry", 3, {"/site.cfg"}, "The COM port and the recent files"},
      {"a hive the user may not read", unreadable, 5, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::ScopedEnv registry("TEP_REGISTRY_DIR", c.folder.string());
    const std::string told = std::string(c.told ? c.told : "") + " could not be saved in " +
                             reg::Store().HiveFile(reg::Hive::CurrentUser).string() + " (";
    testing::internal::CaptureStderr();
    // The result comes back as status. Every step returns its own number, so a failure shows which
    // expectation broke; 0 means that all held.
    const int status = testsupport::RunAsOrdinaryUser([&] {
      doctest::MessageBoxRecorder boxes;
      int changes = 0;
      const RecentFileListWatch watch([&] { ++changes; });
      // The add reports false because nothing was stored, yet the next line finds the name in this
      // run's list.
      if (AddToRecentFileList("/site.cfg")) return 1;
      if (RecentFileNames() != c.listAfterAnOpen) return 2;
      // The watch is called once for the changed list, and not at all where the list stays empty.
      if (changes != (c.listAfterAnOpen.empty() ? 0 : 1)) return 3;
      if (!boxes.shown.empty()) return 4;
      SaveSettingsAtExit(c.portAtTheEnd);
      if (boxes.shown.size() != (c.told ? 1u : 0u)) return 5;
      if (c.told && !boxes.shown[0].text.starts_with(told)) return 6;
      return 0;
    });
    // The text is dropped, but the capture has to end here: GoogleTest allows only one at a time,
    // and the next case starts another.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
  }
  for (const fs::path& folder : {readOnly, unreadable}) {
    // The modes are opened up again so that the hive can be read. Its bytes must be the ones
    // stored at the start, which shows that the refused run wrote nothing.
    fs::permissions(folder, fs::perms::owner_all);
    const fs::path hive = reg::Store(folder).HiveFile(reg::Hive::CurrentUser);
    fs::permissions(hive, mode(0600));
    EXPECT_EQ(doctest::ReadFileBytes(hive), storedHive) << folder;
  }
  EXPECT_FALSE(fs::exists(readOnly / "registry"));
}

// Changes the store refused are made later on the list it then holds, so
// that what another copy added in between stays; the end names only what is
// still lost.
TEST(RecentFileList, RefusedChangesAreMadeOnTheListTheStoreHoldsLater) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    bool changedAgainOnceTaken;
    bool takenAtTheEnd;
    int portAtTheEnd;
    Names stored;
    const char* told;  // how the box begins; nullptr for none
  };
  const Case cases[] = {
      {"by the next change", true, false, 5, {"/b.cfg", "/a.cfg", "/other.cfg"}, "The COM port could not be saved in "},
      {"by the next change, the port held", true, false, 3, {"/b.cfg", "/a.cfg", "/other.cfg"}, nullptr},
      {"at the end", false, true, 5, {"/a.cfg", "/other.cfg"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedRegistryDir registry;
    reg::Store store;
    store.SetValue(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port", 3u);
    const fs::path lock = store.HiveFile(reg::Hive::CurrentUser).string() + ".lock";
    // No transaction on the hive can be had, not even for root.
    const auto refuseWrites = [&] {
      // A directory in place of the lock file cannot be opened for writing, whatever the user's
      // rights. The lock file of an earlier write has to go first, or the directory could not take
      // its name.
      fs::remove(lock);
      fs::create_directory(lock);
    };
    ASSERT_TRUE(AddToRecentFileList("/old.cfg"));
    testing::internal::CaptureStderr();
    refuseWrites();
    // Two changes now wait in the program: add /a.cfg and remove /old.cfg.
    EXPECT_FALSE(AddToRecentFileList("/a.cfg"));
    EXPECT_FALSE(RemoveFromRecentFileList("/old.cfg"));
    fs::remove(lock);
    // Stands for another running copy: it loads /old.cfg, adds /other.cfg and saves, knowing
    // nothing of the waiting changes.
    RecentFileList another = RecentFileList::Load(store);
    another.Add("/other.cfg");
    another.Save(store);
    // The waiting changes are applied to what the other copy stored: /other.cfg, /old.cfg becomes
    // /a.cfg, /other.cfg, /old.cfg and then loses /old.cfg.
    EXPECT_EQ(RecentFileNames(), (Names{"/a.cfg", "/other.cfg"}));
    if (c.changedAgainOnceTaken) {
      // This change is accepted and takes the waiting ones into the store with it, so at the end
      // only the port can still be lost.
      EXPECT_TRUE(AddToRecentFileList("/b.cfg"));
    }
    // Refusing again leaves port 5 unsaved, which brings the box; with port 3, already stored,
    // there is nothing to tell.
    if (!c.takenAtTheEnd) refuseWrites();
    doctest::MessageBoxRecorder boxes;
    SaveSettingsAtExit(c.portAtTheEnd);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(RecentFileList::Load(store).Names(), c.stored);
    EXPECT_EQ(boxes.shown.size(), c.told ? 1u : 0u);
    if (c.told && !boxes.shown.empty()) {
      EXPECT_TRUE(boxes.shown[0].text.starts_with(c.told)) << boxes.shown[0].text;
    }
  }
}
