// The server side of veld_com that needs no module: registration, version,
// creation and the property rules.
#include <dlfcn.h>

#include <algorithm>

#include "platform/com/guid.h"
#include "platform/version/version_record.h"
#include "protocol/co_veld.h"
#include "tests/unit/veld_com/veld_com_fixture.h"

namespace veldtest {
namespace {

using reg::Hive;

// SetUp has already registered the library, so the test reads the store back, unregisters the
// library and looks at what is left. The object made in SetUp lives on through all of it.
TEST_F(VeldCom, RegistrationWritesBothProgIdsTheClassAndTheTypeLibrary) {
  reg::Store store;
  const std::string clsid = com::FormatGuid(CLSID_CoVeld);
  const std::string libid = com::FormatGuid(LIBID_VELD_COMLib);
  const std::string classKey = "CLSID\\" + clsid;
  struct Entry {
    std::string key;
    std::string name;
    std::string value;
  };
  // An empty name means the default value of the key. The server path is compared in canonical
  // form, so a relative path or a symbolic link in VeldComLibrary() must have been resolved at
  // registration.
  const Entry entries[] = {
      {"Veld_com.CoVeld.1", "", "CoVeld Class"},
      {"Veld_com.CoVeld.1\\CLSID", "", clsid},
      {"Veld_com.CoVeld", "", "CoVeld Class"},
      {"Veld_com.CoVeld\\CLSID", "", clsid},
      {"Veld_com.CoVeld\\CurVer", "", "Veld_com.CoVeld.1"},
      {classKey, "", "CoVeld Class"},
      {classKey + "\\ProgID", "", "Veld_com.CoVeld.1"},
      {classKey + "\\VersionIndependentProgID", "", "Veld_com.CoVeld"},
      {classKey + "\\InprocServer32", "", std::filesystem::canonical(VeldComLibrary()).string()},
      {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {classKey + "\\TypeLib", "", libid},
      {"TypeLib\\" + libid + "\\1.0", "", "veld_com 1.0 Type Library"},
      {"TypeLib\\" + libid + "\\1.0\\FLAGS", "", "0"},
  };
  for (const auto& entry : entries) {
    EXPECT_EQ(store.GetString(Hive::ClassesRoot, entry.key, entry.name), entry.value) << entry.key << " " << entry.name;
  }

  // Unregistering takes the server's keys away but leaves the shared ones.
  store.SetValue(Hive::ClassesRoot, "CLSID\\{00000000-0000-0000-0000-00000000000A}", "", std::string("Other"));
  // Asserted, not just expected: the key checks below would say nothing if unregistering had
  // failed.
  const auto removed = testsupport::RunRegsvr({"-u", VeldComLibrary()});
  ASSERT_EQ(removed.exitStatus, 0) << removed.err;
  for (const auto& key : {std::string("Veld_com.CoVeld"), std::string("Veld_com.CoVeld.1"), classKey,
                          "TypeLib\\" + libid}) {
    EXPECT_FALSE(store.KeyExists(Hive::ClassesRoot, key)) << key;
  }
  EXPECT_TRUE(store.KeyExists(Hive::ClassesRoot, "CLSID\\{00000000-0000-0000-0000-00000000000A}"));
  // Create() starts from the ProgID, which no longer leads to a class, so it comes back empty
  // although the library is still loaded here.
  EXPECT_FALSE(Create());
}

TEST_F(VeldCom, VersionRecordIsReadableFromTheLibrary) {
  const auto version = platform::ReadLibraryVersion(VeldComLibrary());
  ASSERT_TRUE(version);
  // std::equal takes its length from the first range alone, so the braced list must hold at least
  // as many numbers as the record's array. The list lives until the end of the whole expression,
  // which keeps its iterator valid during the comparison.
  EXPECT_TRUE(std::equal(std::begin(version->fileVersion), std::end(version->fileVersion),
                         std::begin({1, 4, 0, 0})));
  EXPECT_TRUE(std::equal(std::begin(version->productVersion), std::end(version->productVersion),
                         std::begin({1, 4, 0, 0})));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Comments", ""},
      {"CompanyName", ""},
      {"FileDescription", "veld_com Module"},
      {"FileVersion", "1, 4, 0, 0"},
      {"InternalName", "veld_com"},
      {"LegalTrademarks", ""},
      {"OriginalFilename", "veld_com.DLL"},
      {"PrivateBuild", ""},
      {"ProductName", "veld_com Module"},
      {"ProductVersion", "1, 4, 0, 0"},
      {"SpecialBuild", ""},
  };
  // The vectors are compared whole, so the order of the strings counts, and an entry with empty
  // text must be present, not left out.
  EXPECT_EQ(version->strings, expected);
}

TEST_F(VeldCom, AnswersOnlyItsInterfacesAndRefusesAggregatedInterfaces) {
  void* found = nullptr;
  EXPECT_EQ(veld->QueryInterface(IID_IClassFactory, &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  // A successful QueryInterface adds a reference. The Release below gives it back; without it the
  // object would outlive the fixture's pointer.
  ASSERT_EQ(veld->QueryInterface(IID_IUnknown, &found), S_OK);
  static_cast<IUnknown*>(found)->Release();

  CLSID clsid{};
  // The ProgID is written in capitals here and must still find the class that was registered in
  // mixed case.
  ASSERT_EQ(CLSIDFromProgID("VELD_COM.COVELD.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_CoVeld);
  // Starts as a non-null value, so the null check at the end proves that the refused creation
  // cleared the pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(clsid, veld.get(), CLSCTX_ALL, IID_ICoVeld, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
}

TEST_F(VeldCom, ModuleStaysLockedWhileObjectsOrLocksLive) {
  // RTLD_NOLOAD returns a handle only when the library is already in the process, so the functions
  // looked up below belong to the same copy that counts the fixture's object. The handle holds a
  // reference of its own, which dlclose returns at the end.
  void* library = dlopen(std::filesystem::canonical(VeldComLibrary()).c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "creation loaded the library";
  const auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
  const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
  ASSERT_TRUE(canUnload && getClassObject);
  EXPECT_EQ(canUnload(), S_FALSE);
  // The fixture's object is the only one alive, so dropping it must turn the answer from S_FALSE
  // to S_OK.
  veld.reset();
  EXPECT_EQ(canUnload(), S_OK);

  void* factory = nullptr;
  ASSERT_EQ(getClassObject(CLSID_CoVeld, IID_IClassFactory, &factory), S_OK);
  auto* classFactory = static_cast<IClassFactory*>(factory);
  // The factory is released right after taking the lock, so the S_FALSE that follows can come only
  // from the lock and not from a living factory.
  classFactory->LockServer(TRUE);
  classFactory->Release();
  EXPECT_EQ(canUnload(), S_FALSE);
  classFactory = nullptr;
  // A second factory undoes the lock taken through the first, which shows that the lock count
  // belongs to the module and not to one factory object.
  ASSERT_EQ(getClassObject(CLSID_CoVeld, IID_IClassFactory, &factory), S_OK);
  classFactory = static_cast<IClassFactory*>(factory);
  classFactory->LockServer(FALSE);
  classFactory->Release();
  EXPECT_EQ(canUnload(), S_OK);
  // The id of an interface is a valid GUID but names no class, so the library must refuse it.
  EXPECT_EQ(getClassObject(IID_ICoVeld, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
  dlclose(library);
}

TEST_F(VeldCom, PropertiesFollowTheirRules) {
  // Each row gives the calls to make on a new object and the three values read back afterwards.
  // The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Case {
    const char* what;
    void (*put)(ICoVeld&);
    unsigned baud;
    unsigned short responseDelay;
    unsigned char exclusive;
  };
  const Case cases[] = {
      {"fresh", [](ICoVeld&) {}, 0, 20, 0},
      {"baud 19200", [](ICoVeld& v) { v.put_baud(19200); }, 19200, 20, 0},
      {"baud 500 is ignored", [](ICoVeld& v) { v.put_baud(19200), v.put_baud(500); }, 19200, 20, 0},
      {"baud 0 and 1 are ignored", [](ICoVeld& v) { v.put_baud(9600), v.put_baud(0), v.put_baud(1); }, 9600, 20, 0},
      {"every rate of the table", [](ICoVeld& v) { v.put_baud(256000); }, 256000, 20, 0},
      {"delay 0 is 20", [](ICoVeld& v) { v.put_responseDelay(0); }, 0, 20, 0},
      {"delay 20", [](ICoVeld& v) { v.put_responseDelay(20); }, 0, 20, 0},
      {"delay 21", [](ICoVeld& v) { v.put_responseDelay(21); }, 0, 21, 0},
      {"exclusive 2 is 1", [](ICoVeld& v) { v.put_exclusive(2); }, 0, 20, 1},
      {"exclusive off", [](ICoVeld& v) { v.put_exclusive(1), v.put_exclusive(0); }, 0, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto object = Create();
    ASSERT_TRUE(object);
    c.put(*object);
    // The starting values 1, 0 and 9 occur in no row as the expected result, so a getter that
    // returns S_OK without writing its output fails the case.
    unsigned baud = 1;
    unsigned short delay = 0;
    unsigned char exclusive = 9;
    EXPECT_EQ(object->get_baud(&baud), S_OK);
    EXPECT_EQ(object->get_responseDelay(&delay), S_OK);
    EXPECT_EQ(object->get_exclusive(&exclusive), S_OK);
    EXPECT_EQ(baud, c.baud);
    EXPECT_EQ(delay, c.responseDelay);
    EXPECT_EQ(exclusive, c.exclusive);
  }

  // These properties keep what they are given, up to 255 retries. The starting 9 differs from each
  // expected value, so an unwritten output would show.
  unsigned char port = 9, retries = 9;
  unsigned short tunnel = 9;
  veld->put_port(7);
  veld->put_retries(255);
  veld->put_tunnel(0x0102);
  veld->get_port(&port);
  veld->get_retries(&retries);
  veld->get_tunnel(&tunnel);
  EXPECT_EQ(port, 7);
  EXPECT_EQ(retries, 255);
  EXPECT_EQ(tunnel, 0x0102);
}

// Needs neither a module nor a registry, so it runs without the fixture.
TEST(VeldComTimeouts, RowsFollowTheRate) {
  // Lists the five fields in a fixed order, so one comparison covers a whole row and a failure
  // prints all of it.
  const auto row = [](const serial::CommTimeouts& t) {
    return std::vector<DWORD>{t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                              t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
  };
  constexpr DWORD kAll = 0xFFFFFFFF;
  EXPECT_EQ(row(veld::OpeningTimeouts(19200)), (std::vector<DWORD>{17, 4, 5, 4, 15}));
  // In the Win32 convention, interval and multiplier both at the maximum make a read return as
  // soon as something arrives, or empty after the constant, here 500 ms.
  EXPECT_EQ(row(veld::FirstByteTimeouts(19200)), (std::vector<DWORD>{kAll, kAll, 500, 4, 15}));
  EXPECT_EQ(row(veld::RestTimeouts(19200)), (std::vector<DWORD>{42, 4, 5, 4, 15}));
  // A slow line stretches the per-byte times: the multiplier is 351 at 110 baud against 4 at
  // 19200, while the constants 5 and 15 stay.
  EXPECT_EQ(row(veld::RestTimeouts(110)), (std::vector<DWORD>{389, 351, 5, 351, 15}));
  EXPECT_EQ(row(veld::OpeningTimeouts(57600)), (std::vector<DWORD>{15, 2, 5, 2, 15}));
}

}  // namespace
}  // namespace veldtest
