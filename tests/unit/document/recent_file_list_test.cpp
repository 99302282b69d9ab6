/*
 * Checks the recent-file list first in memory and then through the registry store. RecentFileList
 * takes names oldest to newest and gives them back newest first; the free functions add, remove
 * and read names under one per-user key, so a test that calls them first puts a ScopedRegistryDir
 * in place. The last test shows that an unreadable hive costs only the list, not the document.
 */
#include "document/recent_file_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "document/configuration_doc.h"
#include "tests/support/test_support.h"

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
  // Five adds leave four values: File1 holds the last name added and File4 the second, since
  // /1.cfg fell off.
  EXPECT_EQ(store.ValueNames(reg::Hive::CurrentUser, key), (Names{"File1", "File2", "File3", "File4"}));
  EXPECT_EQ(store.GetString(reg::Hive::CurrentUser, key, "File1"), "/5.cfg");
  EXPECT_EQ(store.GetString(reg::Hive::CurrentUser, key, "File4"), "/2.cfg");

  // Read back with a gap closed up; a shorter list leaves no stale entry.
  store.DeleteValue(reg::Hive::CurrentUser, key, "File2");
  // File2 held /4.cfg. Reading goes on past the missing number, so File3 and File4 still count.
  EXPECT_EQ(RecentFileNames(), (Names{"/5.cfg", "/3.cfg", "/2.cfg"}));
  ASSERT_TRUE(RemoveFromRecentFileList("/3.cfg"));
  EXPECT_EQ(store.ValueNames(reg::Hive::CurrentUser, key), (Names{"File1", "File2"}));
  EXPECT_EQ(RecentFileNames(), (Names{"/5.cfg", "/2.cfg"}));
}

TEST(RecentFileList, DamagedRegistryDoesNotStopTheDocument) {
  testsupport::ScopedRegistryDir registry;
  const auto hive = reg::Store().HiveFile(reg::Hive::CurrentUser);
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // anything reads the hive.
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
