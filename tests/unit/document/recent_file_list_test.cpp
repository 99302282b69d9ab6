#include "document/recent_file_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/configuration_doc.h"
#include "document/profile.h"
#include "tests/support/test_support.h"
#include "tests/unit/document/document_test_support.h"

namespace {

using Names = std::vector<std::string>;

std::string ReadText(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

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

  reg::Store store;
  const std::string key = "Software\\Quillon Industries\\TEP Configuration\\Recent File List";
  EXPECT_EQ(store.ValueNames(reg::Hive::CurrentUser, key), (Names{"File1", "File2", "File3", "File4"}));
  EXPECT_EQ(store.GetString(reg::Hive::CurrentUser, key, "File1"), "/5.cfg");
  EXPECT_EQ(store.GetString(reg::Hive::CurrentUser, key, "File4"), "/2.cfg");

  // Read back with a gap closed up; a shorter list leaves no stale entry.
  store.DeleteValue(reg::Hive::CurrentUser, key, "File2");
  EXPECT_EQ(RecentFileNames(), (Names{"/5.cfg", "/3.cfg", "/2.cfg"}));
  ASSERT_TRUE(RemoveFromRecentFileList("/3.cfg"));
  EXPECT_EQ(store.ValueNames(reg::Hive::CurrentUser, key), (Names{"File1", "File2"}));
  EXPECT_EQ(RecentFileNames(), (Names{"/5.cfg", "/2.cfg"}));
}

TEST(RecentFileList, DamagedRegistryDoesNotStopTheDocument) {
  testsupport::ScopedRegistryDir registry;
  const auto hive = reg::Store().HiveFile(reg::Hive::CurrentUser);
  std::ofstream(hive) << "this is no hive\n[[[\n";
  testsupport::TempDir home;
  testsupport::ScopedEnv homeEnv("HOME", home.Path().string());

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
// the program, and at the end is told once, by the file's name, that they
// and the COM port were not saved. A hive the user may not even read was
// told at the start: no second box.
TEST(RecentFileList, SettingsTheStoreRefusesLastTheRunAndAreToldOnceAtTheEnd) {
  namespace fs = std::filesystem;
  const auto mode = [](unsigned bits) { return static_cast<fs::perms>(bits); };
  testsupport::TempDir top;
  fs::permissions(top.Path(), mode(0755));
  const auto rootsFolder = [&](const char* name, fs::perms hiveMode) {
    const fs::path folder = top.Path() / name;
    reg::Store store(folder);
    store.SetValue(reg::Hive::CurrentUser, std::string(kProfileKey) + "\\Communications", "Comm Port", 3u);
    RecentFileList stored;
    stored.Add("/old.cfg");
    stored.Save(store);
    fs::permissions(store.HiveFile(reg::Hive::CurrentUser), hiveMode);
    fs::permissions(folder, mode(0555));
    return folder;
  };
  const fs::path readOnly = rootsFolder("read-only", mode(0644));
  const fs::path unreadable = rootsFolder("unreadable", mode(0600));
  struct Case {
    const char* name;
    fs::path folder;
    Names listAfterAnOpen;
    bool toldAtTheEnd;
  };
  const Case cases[] = {
      {"a folder of mode 0555", readOnly, {"/site.cfg", "/old.cfg"}, true},
      {"a folder that cannot be made", readOnly / "registry", {"/site.cfg"}, true},
      {"a hive the user may not read", unreadable, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::ScopedEnv registry("TEP_REGISTRY_DIR", c.folder.string());
    const fs::path hive = reg::Store().HiveFile(reg::Hive::CurrentUser);
    const std::string told = "The COM port and the recent files could not be saved in " + hive.string() + " (";
    const bool hadHive = fs::exists(hive);
    const std::string before = hadHive ? ReadText(hive) : "";
    testing::internal::CaptureStderr();
    const int status = testsupport::RunAsOrdinaryUser([&] {
      doctest::MessageBoxRecorder boxes;
      int changes = 0;
      const RecentFileListWatch watch([&] { ++changes; });
      if (AddToRecentFileList("/site.cfg")) return 1;
      if (RecentFileNames() != c.listAfterAnOpen) return 2;
      if (changes != (c.listAfterAnOpen.empty() ? 0 : 1)) return 3;
      if (!boxes.shown.empty()) return 4;
      SaveSettingsAtExit(5);
      if (boxes.shown.size() != (c.toldAtTheEnd ? 1u : 0u)) return 5;
      if (c.toldAtTheEnd && !boxes.shown[0].text.starts_with(told)) return 6;
      return 0;
    });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hadHive ? ReadText(hive) : "", before);
  }
  for (const fs::path& folder : {readOnly, unreadable}) fs::permissions(folder, fs::perms::owner_all);
}
