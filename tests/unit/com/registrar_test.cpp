/*
 * Checks how a tree of key descriptions is written to a registry store and taken out again. One
 * shared tree covers plain, NoRemove and ForceRemove keys, and the tests plant foreign keys around
 * it to see which survive. The store works in a temporary folder, so the tests can read or damage
 * its hive file directly. Bad descriptions must be refused before the first write, and store
 * failures must come back as an HRESULT.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/com/registrar.h"
#include "platform/registry/registry.h"
#include "tests/support/test_support.h"

namespace {

using com::RegistryKey;
using reg::Hive;

// NoRemove Shared
//   Mine = "%MODULE%" (Named = "100%%", Number = 7) { Leaf }
//   Busy { Leaf }
//   ForceRemove Forced { Sub }
std::vector<RegistryKey> SharedKeys() {
  // Built anew on each call. The replacements are applied later, at registration: "%MODULE%" takes
  // the value from kModule and the doubled sign in "100%%" stands for one percent sign.
  return {RegistryKey("Shared").NoRemove()
              .Subkey(RegistryKey("Mine")
                          .Default("%MODULE%")
                          .Named("Named", "100%%")
                          .Named("Number", std::uint32_t{7})
                          .Subkey(RegistryKey("Leaf")))
              .Subkey(RegistryKey("Busy").Subkey(RegistryKey("Leaf")))
              .Subkey(RegistryKey("Forced").ForceRemove().Subkey(RegistryKey("Sub")))};
}

const com::Replacements kModule{{"MODULE", "/opt/x/libserver.so"}};

class Registrar : public ::testing::Test {
 protected:
  // Must stay ahead of store_, which is built from its path; the reverse order of destruction also
  // keeps the folder until the store is gone.
  testsupport::TempDir dir_;
  reg::Store store_{dir_.Path()};
};

TEST_F(Registrar, RegistersWithReplacementsAndRewritesForcedKeys) {
  // Two keys that exist beforehand: Other lies beneath a key that is merely shared and must stay,
  // Stale beneath a ForceRemove key and must go.
  store_.CreateKey(Hive::ClassesRoot, "Shared\\Other");
  store_.CreateKey(Hive::ClassesRoot, "Shared\\Forced\\Stale");

  ASSERT_EQ(com::RegisterKeys(store_, Hive::ClassesRoot, SharedKeys(), kModule), S_OK);

  // Read back in lower case, since key names are matched without regard to case.
  EXPECT_EQ(store_.GetString(Hive::ClassesRoot, "shared\\mine", ""), "/opt/x/libserver.so");
  EXPECT_EQ(store_.GetString(Hive::ClassesRoot, "Shared\\Mine", "Named"), "100%");
  EXPECT_EQ(store_.GetDword(Hive::ClassesRoot, "Shared\\Mine", "Number"), 7u);
  EXPECT_TRUE(store_.KeyExists(Hive::ClassesRoot, "Shared\\Mine\\Leaf"));
  EXPECT_TRUE(store_.KeyExists(Hive::ClassesRoot, "Shared\\Forced\\Sub"));
  EXPECT_FALSE(store_.KeyExists(Hive::ClassesRoot, "Shared\\Forced\\Stale"));
  EXPECT_TRUE(store_.KeyExists(Hive::ClassesRoot, "Shared\\Other"));
  // Other hives are not touched.
  EXPECT_FALSE(store_.KeyExists(Hive::CurrentUser, "Shared"));
}

TEST_F(Registrar, UnregistersOnlyWhatIsItsOwn) {
  ASSERT_EQ(com::RegisterKeys(store_, Hive::ClassesRoot, SharedKeys(), kModule), S_OK);
  // A foreign subkey in each kind of place: beside the registered keys, inside a plain key and
  // inside a forced one.
  store_.CreateKey(Hive::ClassesRoot, "Shared\\Other");
  store_.CreateKey(Hive::ClassesRoot, "Shared\\Busy\\Foreign");
  store_.CreateKey(Hive::ClassesRoot, "Shared\\Forced\\Extra");

  ASSERT_EQ(com::UnregisterKeys(store_, Hive::ClassesRoot, SharedKeys(), kModule), S_OK);

  // Mine held nothing foreign and is gone. Forced is gone together with Extra, because ForceRemove
  // takes the whole subtree, but Busy stays for the sake of Foreign.
  EXPECT_EQ(store_.SubKeyNames(Hive::ClassesRoot, "Shared"), (std::vector<std::string>{"Busy", "Other"}));
  // Busy lost its own Leaf even though it could not be removed itself.
  EXPECT_EQ(store_.SubKeyNames(Hive::ClassesRoot, "Shared\\Busy"), std::vector<std::string>{"Foreign"});

  // Nothing left to remove is no failure, and NoRemove keeps even an empty key.
  store_.DeleteKeyTree(Hive::ClassesRoot, "Shared\\Other");
  // Shared is now empty, so this run would delete it if NoRemove did not hold.
  store_.DeleteKeyTree(Hive::ClassesRoot, "Shared\\Busy");
  EXPECT_EQ(com::UnregisterKeys(store_, Hive::ClassesRoot, SharedKeys(), kModule), S_OK);
  EXPECT_TRUE(store_.KeyExists(Hive::ClassesRoot, "Shared"));
}

TEST_F(Registrar, RefusesBadEntriesBeforeWritingAnything) {
  struct BadCase {
    const char* what;
    RegistryKey key;
  };
  const BadCase cases[] = {
      {"unknown replacement", RegistryKey("Key").Default("%NOPE%")},
      {"lone percent sign", RegistryKey("Key").Default("50% off")},
      {"replacement in a value name", RegistryKey("Key").Named("%NOPE%", "x")},
      {"empty key name", RegistryKey("")},
      {"backslash in a key name", RegistryKey("Key\\Sub")},
      {"backslash from a replacement", RegistryKey("%PATH%")},
      {"bad subkey", RegistryKey("Key").Subkey(RegistryKey("%NOPE%"))},
  };
  // The value holds one backslash, so "%PATH%" looks harmless until it is expanded to two key
  // levels. Names therefore have to be checked after replacement.
  const com::Replacements replacements{{"PATH", "a\\b"}};
  for (const BadCase& c : cases) {
    // A good key first: the whole list is one transaction.
    const std::vector<RegistryKey> keys{RegistryKey("Good").Default("yes"), c.key};
    EXPECT_EQ(com::RegisterKeys(store_, Hive::ClassesRoot, keys, replacements), E_INVALIDARG) << c.what;
    // Unregistering checks the list in the same way, even with nothing there to remove.
    EXPECT_EQ(com::UnregisterKeys(store_, Hive::ClassesRoot, keys, replacements), E_INVALIDARG) << c.what;
    EXPECT_FALSE(store_.KeyExists(Hive::ClassesRoot, "Good")) << c.what;
  }
}

TEST_F(Registrar, StoreFailuresBecomeAnHresult) {
  // A regular file in the folder's place, so no hive file can be created beneath it.
  const auto blocker = dir_.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the registry folder should be";
  reg::Store broken(blocker);
  EXPECT_EQ(com::RegisterKeys(broken, Hive::ClassesRoot, SharedKeys(), kModule), REGDB_E_WRITEREGDB);
  EXPECT_EQ(com::UnregisterKeys(broken, Hive::ClassesRoot, SharedKeys(), kModule), REGDB_E_WRITEREGDB);

  // A damaged hive is not written over.
  const std::string damaged = "this line stands before any key\n";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call.
  std::ofstream(store_.HiveFile(Hive::ClassesRoot)) << damaged;
  EXPECT_EQ(com::RegisterKeys(store_, Hive::ClassesRoot, SharedKeys(), kModule), REGDB_E_WRITEREGDB);
  std::ifstream in(store_.HiveFile(Hive::ClassesRoot));
  std::ostringstream kept;
  kept << in.rdbuf();
  // Byte for byte the same: the failed call neither repaired nor emptied the file.
  EXPECT_EQ(kept.str(), damaged);
}

}  // namespace
