/*
 * Tests the registry store, which keeps each hive as a text file in one folder. Values go through
 * a Store to the file and are read back by the same store, by another one or by another process,
 * so the file is the shared state. Covered are name matching, types, deletion, the text form,
 * damaged files, caching, parallel writers and the choice of folder. The fixture gives each test
 * its own folder. Tests with several processes fork and learn the outcome from the exit status.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

using reg::Hive;

// Binary mode and the raw buffer keep the bytes unchanged, which the comparison with the damaged
// text relies on.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int InChild(Body body) {
  // The child works on a copy of the test's memory: a failed EXPECT in it would not reach the
  // parent. Only the exit status comes back: 0 for success, 2 for an exception, -1 when the child
  // did not exit normally.
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 0;
    try {
      body();
    } catch (...) {
      status = 2;
    }
    // _exit ends the child here, without exit handlers or flushing buffers copied from the parent;
    // returning instead would run the remaining tests a second time.
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RegistryStore : public ::testing::Test {
 protected:
  // Must stay before store: members are built in this order, and a default-built Store picks its
  // folder at that moment.
  testsupport::ScopedRegistryDir dir;
  reg::Store store;
};

// The writer lives in a child process, so nothing it holds in memory can help the reads below;
// they have to come from the files.
TEST_F(RegistryStore, ValuesWrittenByOneProcessAreReadByTheNext) {
  ASSERT_EQ(InChild([] {
              reg::Store writer;
              writer.SetValue(Hive::CurrentUser, "Software\\Quillon Industries\\TEP Configuration\\Communications",
                              "Comm Port", std::uint32_t{7});
              writer.SetValue(Hive::ClassesRoot, "Veld_com.CoVeld", "", std::string("CoVeld Class"));
              writer.CreateKey(Hive::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM");
            }),
            0);
  EXPECT_EQ(store.GetDword(Hive::CurrentUser, "Software\\Quillon Industries\\TEP Configuration\\Communications",
                           "Comm Port"),
            7u);
  // The empty value name addresses the default value of a key, written as @ in the text form.
  EXPECT_EQ(store.GetString(Hive::ClassesRoot, "Veld_com.CoVeld", ""), "CoVeld Class");
  EXPECT_TRUE(store.KeyExists(Hive::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM"));
  // Each hive is its own file; nothing leaks between them.
  EXPECT_FALSE(store.KeyExists(Hive::CurrentUser, "Veld_com.CoVeld"));
  EXPECT_EQ(store.Folder(), dir.Path());
}

// Besides case, one backslash before and after a path is ignored. The spelling used at creation
// stays: after the write as VELD_COM.coveld the key is still listed as Veld_com.CoVeld, and just
// once.
TEST_F(RegistryStore, KeysAndValueNamesMatchInAnyCaseAndKeepTheirOwn) {
  store.SetValue(Hive::ClassesRoot, "Veld_com.CoVeld\\CLSID", "", std::string("{id}"));
  store.SetValue(Hive::ClassesRoot, "Veld_com.CoVeld", "ThreadingModel", std::string("Apartment"));
  for (const char* path : {"Veld_com.CoVeld\\CLSID", "veld_com.coveld\\clsid", "VELD_COM.COVELD\\Clsid",
                           "\\Veld_com.CoVeld\\CLSID\\"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(store.GetString(Hive::ClassesRoot, path, ""), "{id}");
  }
  EXPECT_EQ(store.GetString(Hive::ClassesRoot, "veld_com.coveld", "threadingmodel"), "Apartment");

  // Writing through another spelling changes the one key and value.
  store.SetValue(Hive::ClassesRoot, "VELD_COM.coveld", "THREADINGMODEL", std::string("Both"));
  EXPECT_EQ(store.SubKeyNames(Hive::ClassesRoot, ""), std::vector<std::string>{"Veld_com.CoVeld"});
  EXPECT_EQ(store.ValueNames(Hive::ClassesRoot, "Veld_com.CoVeld"), std::vector<std::string>{"ThreadingModel"});
  EXPECT_EQ(store.GetString(Hive::ClassesRoot, "Veld_com.CoVeld", "ThreadingModel"), "Both");
}

// A getter for the wrong type gives no value and does not convert: the text "12" is not the number
// 12. A missing value and a missing key look the same to the caller.
TEST_F(RegistryStore, TypesAreKeptApart) {
  store.SetValue(Hive::CurrentUser, "K", "n", std::uint32_t{0xFFFFFFFF});
  store.SetValue(Hive::CurrentUser, "K", "s", std::string("12"));
  EXPECT_EQ(store.GetDword(Hive::CurrentUser, "K", "n"), 0xFFFFFFFFu);
  EXPECT_FALSE(store.GetString(Hive::CurrentUser, "K", "n"));
  EXPECT_FALSE(store.GetDword(Hive::CurrentUser, "K", "s"));
  EXPECT_FALSE(store.GetValue(Hive::CurrentUser, "K", "absent"));
  EXPECT_FALSE(store.GetValue(Hive::CurrentUser, "Absent", "n"));
}

// Both delete calls return whether there was something to delete, so the second attempt gives
// false. Removing {A} takes its subkeys along and leaves its sibling {B}.
TEST_F(RegistryStore, DeletesValuesAndWholeKeyTrees) {
  store.SetValue(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32", "", std::string("/lib/a.so"));
  store.SetValue(Hive::ClassesRoot, "CLSID\\{A}\\ProgID", "", std::string("A.1"));
  store.SetValue(Hive::ClassesRoot, "CLSID\\{B}", "", std::string("B"));
  EXPECT_TRUE(store.DeleteKeyTree(Hive::ClassesRoot, "clsid\\{a}"));
  EXPECT_FALSE(store.DeleteKeyTree(Hive::ClassesRoot, "CLSID\\{A}"));
  EXPECT_FALSE(store.KeyExists(Hive::ClassesRoot, "CLSID\\{A}\\ProgID"));
  EXPECT_EQ(store.SubKeyNames(Hive::ClassesRoot, "CLSID"), std::vector<std::string>{"{B}"});
  EXPECT_TRUE(store.DeleteValue(Hive::ClassesRoot, "CLSID\\{B}", ""));
  EXPECT_FALSE(store.DeleteValue(Hive::ClassesRoot, "CLSID\\{B}", ""));
  // A key outlives its last value; it goes away only when deleted as a key.
  EXPECT_TRUE(store.KeyExists(Hive::ClassesRoot, "CLSID\\{B}"));
  // The root of a hive cannot be deleted, and the refusal is a false, not an exception.
  EXPECT_FALSE(store.DeleteKeyTree(Hive::ClassesRoot, ""));
}

TEST_F(RegistryStore, TextFormRoundTripsAwkwardTexts) {
  // Holds the characters that have a meaning in the text form, plus control characters that must
  // be escaped. The blank after \x01 is needed: a hex escape takes all hex digits that follow, and
  // the "a" of "and" is one.
  const std::string awkward = "a \"quoted\" C:\\path\\ with\ttab, line\nbreak, \x01 and ] [ = @ ;";
  store.SetValue(Hive::CurrentUser, "Odd Key [1]\\x=y", "name \"with\" \\ quotes", awkward);
  store.SetValue(Hive::CurrentUser, "", "at root", std::uint32_t{1});
  // Comparing whole key trees also catches names and values that the single lookups below would
  // miss.
  const reg::Key root = store.ReadHive(Hive::CurrentUser);
  EXPECT_EQ(reg::ParseHive(reg::FormatHive(Hive::CurrentUser, root), "again"), root);
  EXPECT_EQ(store.GetString(Hive::CurrentUser, "odd key [1]\\X=Y", "NAME \"WITH\" \\ QUOTES"), awkward);
  EXPECT_EQ(store.GetDword(Hive::CurrentUser, "", "at root"), 1u);

  // What a person writes by hand is read too.
  std::ofstream(store.HiveFile(Hive::LocalMachine))
      << "; by hand\r\n\r\n  [HARDWARE\\DEVICEMAP\\SERIALCOMM]  \r\n\"COM3\"=\"/dev/ttyUSB0\"\r\n@=dword:1f\r\n";
  // The stream above was a temporary, so the file is closed and complete by now. It has Windows
  // line ends, a comment, an empty line and blanks around the key, which the parser must all skip.
  EXPECT_EQ(store.GetString(Hive::LocalMachine, "hardware\\devicemap\\serialcomm", "com3"), "/dev/ttyUSB0");
  // The digits after dword: are hexadecimal without a prefix, so 1f is 31.
  EXPECT_EQ(store.GetDword(Hive::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM", ""), 0x1Fu);
}

// Line numbers start at 1 and count comments and empty lines, which is why the third case expects
// 4. Its number has nine hex digits, one more than 32 bits hold. An empty name between two
// backslashes in a path is damage as well.
TEST_F(RegistryStore, DamagedHiveIsReportedByNameAndLineAndNeverOverwritten) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"[Key]\n\"unterminated=\"x\"\n", 2},
      {"\"value\"=\"before any key\"\n", 1},
      {"; by hand\n\n[Key]\n\"n\"=dword:123456789\n", 4},
      {"[Key]\n\"n\"=hex:00\n", 2},
      {"[Key\n", 1},
      {"[A\\\\B]\n", 1},
      {"[Key]\n@=\"bad \\q escape\"\n", 2},
  };
  const auto file = store.HiveFile(Hive::CurrentUser);
  // Nothing has been stored yet, so the hive's folder is not taken for granted.
  std::filesystem::create_directories(file.parent_path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    try {
      store.GetValue(Hive::CurrentUser, "Key", "n");
      // Reached only when the read did not throw; without it such a case would pass unnoticed.
      ADD_FAILURE() << "a damaged hive was read";
    } catch (const reg::DamagedHiveError& error) {
      EXPECT_EQ(error.File(), file.string());
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_FALSE(error.Reason().empty());
      const std::string what = error.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find("line " + std::to_string(c.line)), std::string::npos) << what;
    }
    // A write must refuse too: going on as if the hive were empty would replace everything a
    // person could still repair by hand. The file has to stay the same byte for byte.
    EXPECT_THROW(store.SetValue(Hive::CurrentUser, "Key", "n", std::uint32_t{1}), reg::DamagedHiveError);
    EXPECT_EQ(ReadFile(file), c.text);
  }
}

// Reads reuse the last parse of a hive only while its file is the same: a
// write of another store or a hand edit in place is seen at the next read.
TEST_F(RegistryStore, EveryReadSeesTheHiveAsItIsNow) {
  constexpr const char* kKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
  store.SetValue(Hive::LocalMachine, kKey, "COM3", std::string("/dev/ttyUSB0"));
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kKey, "COM3"), "/dev/ttyUSB0");
  // Another Store object on the same folder, so the first one can learn of the change only from
  // the file.
  reg::Store(dir.Path()).SetValue(Hive::LocalMachine, kKey, "COM3", std::string("/dev/ttyUSB1"));
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kKey, "COM3"), "/dev/ttyUSB1");

  const auto file = store.HiveFile(Hive::LocalMachine);
  std::string text = ReadFile(file);
  const auto at = text.find("ttyUSB1");
  // Stops the test here, since the next step uses the position as an index.
  ASSERT_NE(at, std::string::npos);
  // Six characters on from the start of "ttyUSB1" is its digit.
  text[at + 6] = '7';  // the same size, the same inode
  // A later modification time than the write's, whatever the clock's grain.
  const auto written = std::filesystem::last_write_time(file);
  // Opening for reading and writing without truncation overwrites the file in place. The new text
  // has the same length, so no old bytes remain at the end.
  std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << text;
  // Has to follow the write, which sets the time itself. With size and inode equal, the
  // modification time is what gives the edit away.
  std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kKey, "COM3"), "/dev/ttyUSB7");

  // A cached parse must not outlive its file: a missing hive reads as empty.
  std::filesystem::remove(file);
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kKey, "COM3"), std::nullopt);
}

// Six processes add 25 values each to one hive file. As each write rewrites the shared file, two
// writers starting from the same old state would lose one of the values; all 150 must be there at
// the end.
TEST_F(RegistryStore, ConcurrentWritersLoseNothing) {
  constexpr int kWriters = 6;
  constexpr int kValuesEach = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      try {
        reg::Store writer;
        for (int v = 0; v < kValuesEach; ++v) {
          writer.SetValue(Hive::CurrentUser, "Shared\\Writer " + std::to_string(w), "v" + std::to_string(v),
                          std::uint32_t(w * 1000 + v));
          // A reader in between never sees half a hive.
          (void)writer.ReadHive(Hive::CurrentUser);
        }
      } catch (...) {
        status = 1;
      }
      // Ends the child inside the loop; going on, it would fork writers of its own.
      _exit(status);
    }
    children.push_back(pid);
  }
  // All writers must be finished before the values are counted, and a writer that failed or was
  // killed is reported here.
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < kWriters; ++w) {
    for (int v = 0; v < kValuesEach; ++v) {
      // The numbers tell writers apart: writer 5 stores 5024 as its last value.
      EXPECT_EQ(store.GetDword(Hive::CurrentUser, "Shared\\Writer " + std::to_string(w), "v" + std::to_string(v)),
                std::uint32_t(w * 1000 + v));
    }
  }
  // No temporary files are left beside the hive.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const auto name = entry.path().filename().string();
    // The lock file may stay; anything else in the folder is a leftover of a write.
    EXPECT_TRUE(name == "HKEY_CURRENT_USER.txt" || name == "HKEY_CURRENT_USER.txt.lock") << name;
  }
}

// TEP_REGISTRY_DIR is taken as it is, while XDG_CONFIG_HOME and then HOME get a subfolder added.
// An empty variable counts as not set. The blocks end one set of variables before the next begins.
TEST(RegistryFolder, EnvironmentChoosesTheFolder) {
  using testsupport::ScopedEnv;
  {
    ScopedEnv registry("TEP_REGISTRY_DIR", "/some/where");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(reg::DefaultFolder(), "/some/where");
  }
  {
    ScopedEnv registry("TEP_REGISTRY_DIR", "");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(reg::DefaultFolder(), "/xdg/tep-configuration/registry");
  }
  {
    ScopedEnv registry("TEP_REGISTRY_DIR", std::nullopt);
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", "/home/engineer");
    EXPECT_EQ(reg::DefaultFolder(), "/home/engineer/.config/tep-configuration/registry");
  }
  // Everything follows the variable: a store made after a change writes there.
  testsupport::ScopedRegistryDir first;
  reg::Store().SetValue(Hive::CurrentUser, "K", "v", std::uint32_t{1});
  // Takes over from first while that folder still exists, so the new store finds nothing and the
  // old file can still be checked.
  testsupport::ScopedRegistryDir second;
  EXPECT_FALSE(reg::Store().GetValue(Hive::CurrentUser, "K", "v"));
  EXPECT_TRUE(std::filesystem::exists(first.Path() / "HKEY_CURRENT_USER.txt"));
}

}  // namespace
