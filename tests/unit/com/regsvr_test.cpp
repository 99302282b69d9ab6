/*
 * Runs the registration tool as a separate program and checks its output, its exit status and what
 * it leaves in the registry. The fixture points TEP_REGISTRY_DIR at a private folder, through
 * which the tool and the test's own store meet. The tests go from a successful registration and
 * its removal to the failures, each kind of which has its own exit status. Output goes to one
 * stream on success and to the other on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "tests/support/test_support.h"
#include "tests/unit/com/test_widget.h"
#include "tests/unit/com/widget_fixture.h"

namespace {

using comtest::RunRegsvr;
using reg::Hive;

// The widget's class key, such as CLSID\{...}, relative to the ClassesRoot hive.
const std::string kClassKey = "CLSID\\" + com::FormatGuid(testwidget::kClsid);

class Regsvr : public ::testing::Test {
 protected:
  // Must be declared before store_, so that the variable is already set when the store is built
  // without a folder of its own.
  testsupport::ScopedRegistryDir registry_;
  reg::Store store_;
};

TEST_F(Regsvr, RegistersTheServerUnderItsResolvedPath) {
  // A sibling class and a stale subkey of the widget's own class key.
  store_.CreateKey(Hive::ClassesRoot, "CLSID\\{00000000-0000-0000-0000-0000000000AA}\\InprocServer32");
  // Stale stands for a leftover of an earlier registration; registering has to clear the widget's
  // class key first.
  store_.CreateKey(Hive::ClassesRoot, kClassKey + "\\Stale");

  // Named relative to another folder, through a symbolic link.
  const testsupport::TempDir dir;
  // The tool must follow the link: if link.so were registered as given, the entry would be of no
  // use from another folder or once this one is gone.
  std::filesystem::create_symlink(comtest::WidgetLibrary(), dir.Path() / "link.so");
  const auto result = RunRegsvr({"link.so"}, dir.Path());
  const std::string library = comtest::WidgetLibrary().string();
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "DllRegisterServer in " + library + " succeeded.\n");
  EXPECT_EQ(result.err, "");

  const std::string clsid = com::FormatGuid(testwidget::kClsid);
  // An empty name means the key's default value.
  struct Expected {
    std::string key;
    std::string name;
    std::string value;
  };
  // The ids point both ways: each program id leads to the class id, and the class key names both
  // program ids. CurVer ties the id without a version to TepTest.Widget.1.
  const Expected values[] = {
      {"TepTest.Widget.1", "", "TepTest Widget"},
      {"TepTest.Widget.1\\CLSID", "", clsid},
      {"TepTest.Widget", "", "TepTest Widget"},
      {"TepTest.Widget\\CLSID", "", clsid},
      {"TepTest.Widget\\CurVer", "", "TepTest.Widget.1"},
      {kClassKey, "", "TepTest Widget"},
      {kClassKey + "\\ProgID", "", "TepTest.Widget.1"},
      {kClassKey + "\\VersionIndependentProgID", "", "TepTest.Widget"},
      {kClassKey + "\\InprocServer32", "", library},
      {kClassKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
  };
  for (const Expected& e : values) {
    EXPECT_EQ(store_.GetString(Hive::ClassesRoot, e.key, e.name), e.value) << e.key << " " << e.name;
  }
  EXPECT_FALSE(store_.KeyExists(Hive::ClassesRoot, kClassKey + "\\Stale"));
  EXPECT_TRUE(store_.KeyExists(Hive::ClassesRoot, "CLSID\\{00000000-0000-0000-0000-0000000000AA}\\InprocServer32"));
}

TEST_F(Regsvr, UnregisteringRemovesTheKeysButLeavesTheClsidKey) {
  const std::string library = comtest::WidgetLibrary().string();
  ASSERT_EQ(RunRegsvr({library}).exitStatus, 0);
  store_.CreateKey(Hive::ClassesRoot, "CLSID\\{00000000-0000-0000-0000-0000000000AA}");

  const auto result = RunRegsvr({"-u", library});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "DllUnregisterServer in " + library + " succeeded.\n");
  // An empty path lists the top of the hive. The program ids are gone, while CLSID is shared with
  // other classes and stays.
  EXPECT_EQ(store_.SubKeyNames(Hive::ClassesRoot, ""), std::vector<std::string>{"CLSID"});
  EXPECT_EQ(store_.SubKeyNames(Hive::ClassesRoot, "CLSID"),
            std::vector<std::string>{"{00000000-0000-0000-0000-0000000000AA}"});

  // Again, with nothing left to remove.
  EXPECT_EQ(RunRegsvr({"-u", library}).exitStatus, 0);
}

TEST_F(Regsvr, ExitStatusTellsWhatWentWrong) {
  const std::string library = comtest::WidgetLibrary().string();
  const std::string noEntry = comtest::NoEntryLibrary().string();
  const testsupport::TempDir dir;
  const std::string textFile = (dir.Path() / "libtext.so").string();
  // Exists but cannot be loaded, unlike libgone.so below; both give status 3.
  std::ofstream(textFile) << "not a shared library";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string inError;
  };
  // Status 2 is a wrong command line, 3 a library that does not load and 4 one without the entry
  // point asked for. An empty name counts as a wrong command line, and "--" ends the options, so
  // textFile after it is still taken as the library.
  const Case cases[] = {
      {{}, 2, "usage: veld-regsvr [-u] LIBRARY"},
      {{"-u"}, 2, "usage:"},
      {{"-x", library}, 2, "usage:"},
      {{"-u", "-u", library}, 2, "usage:"},
      {{library, library}, 2, "usage:"},
      {{""}, 2, "usage:"},
      {{(dir.Path() / "libgone.so").string()}, 3, "libgone.so"},
      {{textFile}, 3, textFile},
      {{"-u", "--", textFile}, 3, textFile},
      {{noEntry}, 4, "DllRegisterServer"},
      {{"-u", noEntry}, 4, "DllUnregisterServer"},
  };
  for (const Case& c : cases) {
    const auto result = RunRegsvr(c.args);
    // The first case has no arguments, so front() must not be called on it.
    const std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(result.exitStatus, c.status) << shown;
    EXPECT_NE(result.err.find(c.inError), std::string::npos) << shown << ": " << result.err;
    EXPECT_EQ(result.out, "") << shown;
  }
  // No case may get as far as writing, so the hive file must not even have been created.
  EXPECT_FALSE(std::filesystem::exists(reg::Store().HiveFile(Hive::ClassesRoot)));
}

TEST_F(Regsvr, FailingCallShowsItsHresultAndText) {
  const testsupport::TempDir dir;
  const auto blocker = dir.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the registry folder should be";
  // Covers the fixture's setting for this test only. As a local object it goes before the fixture
  // does, so the two values are put back in the right order.
  const testsupport::ScopedEnv registry("TEP_REGISTRY_DIR", blocker.string());
  const std::string library = comtest::WidgetLibrary().string();

  for (const char* entry : {"DllRegisterServer", "DllUnregisterServer"}) {
    // Compared as a string, because == on two char pointers would compare addresses.
    const bool unregister = std::string(entry) == "DllUnregisterServer";
    const auto result = unregister ? RunRegsvr({"-u", library}) : RunRegsvr({library});
    // Status 1 is kept for an entry point that was found and called but returned a failure.
    EXPECT_EQ(result.exitStatus, 1) << entry;
    EXPECT_EQ(result.err, std::string(entry) + " in " + library +
                              " failed with 0x80040151: Could not write key to registry\n");
  }
}

}  // namespace
