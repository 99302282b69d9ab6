/*
 * Checks the COM runtime from the client's side, against a real widget library that the fixture
 * registers. A request goes from program id to class id, then through the registry to the library,
 * its class factory and the object. Many tests end by asking the library's own DllCanUnloadNow,
 * which shows whether a reference or lock was left behind. Failing calls are given a non-null
 * pointer beforehand, so that the tests see it cleared. The last tests need no registration and
 * cover initialisation per thread, OleRun and the module path.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/com/error_text.h"
#include "platform/com/runtime.h"
#include "platform/com/server.h"
#include "platform/registry/registry.h"
#include "tests/unit/com/test_widget.h"
#include "tests/unit/com/widget_fixture.h"

namespace {

using comtest::RegisteredWidget;

// The fixture does not register this id, so it serves both as an unknown class and as a free place
// for broken registrations.
constexpr CLSID kUnregisteredClsid{0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};

// A value that a failed call must have overwritten with null.
void* const kStale = reinterpret_cast<void*>(0x1);

// The widget library's own DllCanUnloadNow (it is loaded by then).
HRESULT WidgetCanUnloadNow() {
  // RTLD_NOLOAD gives a handle only if the library is loaded already, so the question itself never
  // loads it.
  void* library = dlopen(comtest::WidgetLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return E_UNEXPECTED;
  // Looked up while the handle is held. The call below comes after dlclose and relies on the
  // library staying loaded through the runtime's own reference.
  auto entry = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library, com::kDllCanUnloadNowName));
  dlclose(library);  // drops only the reference RTLD_NOLOAD took
  // E_UNEXPECTED is neither S_OK nor S_FALSE, so a failed lookup cannot pass for an answer.
  return entry == nullptr ? E_UNEXPECTED : entry();
}

// Creates a widget and returns it as the interface asked for, with one reference that the caller
// must release. On failure it returns null, which callers check before going on.
template <class Interface>
Interface* CreateWidget() {
  void* object = kStale;
  const HRESULT hr = CoCreateInstance(testwidget::kClsid, nullptr, CLSCTX_ALL, com::kIidOf<Interface>, &object);
  // EXPECT and not ASSERT, which would need a function that returns void.
  EXPECT_EQ(hr, S_OK);
  // The cast from void* is right only because the id passed above belongs to the same Interface.
  return SUCCEEDED(hr) ? static_cast<Interface*>(object) : nullptr;
}

// Writes the default value that names a class's library. It takes any registry value, so a test
// can also store a number where a path belongs.
void WriteInprocServer(REFCLSID clsid, const reg::Value& value) {
  reg::Store().SetValue(reg::Hive::ClassesRoot, "CLSID\\" + com::FormatGuid(clsid) + "\\InprocServer32", "", value);
}

TEST_F(RegisteredWidget, ProgIdsFindTheClassInAnyCase) {
  for (const char* progId : {"TepTest.Widget", "TepTest.Widget.1", "teptest.widget", "TEPTEST.WIDGET.1", "tEPtEST.wIDGET"}) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << progId;
    EXPECT_EQ(clsid, testwidget::kClsid) << progId;
  }
}

TEST_F(RegisteredWidget, UnknownProgIdsGiveInvalidClassString) {
  reg::Store store;
  // The key is found here but its text is no class id; the client gets the same error as for a
  // missing key.
  store.SetValue(reg::Hive::ClassesRoot, "TepTest.Broken\\CLSID", "", std::string("{not a class id}"));
  // A valid class id at a place that only a program id with a backslash could reach, so the
  // refusal is due to the name.
  store.SetValue(reg::Hive::ClassesRoot, "Nested\\Deeper\\CLSID", "", com::FormatGuid(testwidget::kClsid));
  // Would reach HKCR\CLSID's own default value.
  store.SetValue(reg::Hive::ClassesRoot, "CLSID", "", com::FormatGuid(testwidget::kClsid));
  for (const char* progId : {"TepTest.Nothing", "TepTest.Broken", "Nested\\Deeper", "", "TepTest.Widget.2"}) {
    // Starts as the widget's real id, so a failed call has to be seen to reset it.
    CLSID clsid = testwidget::kClsid;
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), CO_E_CLASSSTRING) << progId;
    EXPECT_EQ(clsid, GUID_NULL) << progId;
  }
  EXPECT_EQ(com::SystemMessageText(CO_E_CLASSSTRING), "Invalid class string");
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromProgID("TepTest.Widget", nullptr), E_INVALIDARG);
}

TEST_F(RegisteredWidget, DamagedHiveGivesReadError) {
  // Opening the stream empties the hive file, so the registration is replaced by a line that
  // cannot be parsed.
  std::ofstream(reg::Store().HiveFile(reg::Hive::ClassesRoot)) << "a line before any key\n";
  CLSID clsid{};
  // A damaged registry must not look like a missing class, hence a read error and not
  // CO_E_CLASSSTRING or REGDB_E_CLASSNOTREG.
  EXPECT_EQ(CLSIDFromProgID("TepTest.Widget", &clsid), REGDB_E_READREGDB);
  void* object = kStale;
  EXPECT_EQ(CoCreateInstance(testwidget::kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_READREGDB);
  EXPECT_EQ(object, nullptr);
}

TEST_F(RegisteredWidget, ObjectWorksThroughBothInterfacesAndShareItsState) {
  IWidget* widget = CreateWidget<IWidget>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(OleRun(widget), S_OK);
  LONG sum = 0;
  EXPECT_EQ(widget->Add(2, 40, &sum), S_OK);
  EXPECT_EQ(sum, 42);

  void* gadget = nullptr;
  ASSERT_EQ(widget->QueryInterface(IGadget::kIid, &gadget), S_OK);
  ULONG count = 0;
  EXPECT_EQ(static_cast<IGadget*>(gadget)->AddCount(&count), S_OK);
  // The one Add made through IWidget is seen through IGadget, so both lead to the same object.
  EXPECT_EQ(count, 1u);
  static_cast<IGadget*>(gadget)->Release();
  // QueryInterface raised the count to 2; the gadget's Release brought it to 1 and this one to 0.
  EXPECT_EQ(widget->Release(), 0u);
}

TEST_F(RegisteredWidget, QueryInterfaceAnswersOnlyWhatTheObjectHas) {
  IWidget* widget = CreateWidget<IWidget>();
  ASSERT_NE(widget, nullptr);
  struct Case {
    const char* name;
    IID iid;
    HRESULT expected;
  };
  const Case cases[] = {{"IUnknown", IID_IUnknown, S_OK},
                        {"IWidget", IWidget::kIid, S_OK},
                        {"IGadget", IGadget::kIid, S_OK},
                        {"IMissing", IMissing::kIid, E_NOINTERFACE},
                        {"IClassFactory", IID_IClassFactory, E_NOINTERFACE},
                        {"GUID_NULL", GUID_NULL, E_NOINTERFACE}};
  for (const Case& c : cases) {
    void* answer = kStale;
    EXPECT_EQ(widget->QueryInterface(c.iid, &answer), c.expected) << c.name;
    if (c.expected == S_OK) {
      ASSERT_NE(answer, nullptr) << c.name;
      // Each successful answer carries a reference. Without this the exact counts at the end of
      // the test would be off.
      static_cast<IUnknown*>(answer)->Release();
    } else {
      // A refusal must also clear the caller's pointer.
      EXPECT_EQ(answer, nullptr) << c.name;
    }
  }
  EXPECT_EQ(widget->QueryInterface(IWidget::kIid, nullptr), E_POINTER);

  // One identity, whichever interface is asked.
  void* fromWidget = nullptr;
  void* gadget = nullptr;
  void* fromGadget = nullptr;
  ASSERT_EQ(widget->QueryInterface(IID_IUnknown, &fromWidget), S_OK);
  ASSERT_EQ(widget->QueryInterface(IGadget::kIid, &gadget), S_OK);
  ASSERT_EQ(static_cast<IGadget*>(gadget)->QueryInterface(IID_IUnknown, &fromGadget), S_OK);
  // By COM's rule, two pointers belong to one object if their IUnknown pointers are equal.
  EXPECT_EQ(fromWidget, fromGadget);
  // The interface pointers themselves differ, so comparing them would say nothing about identity.
  EXPECT_NE(static_cast<void*>(widget), gadget);
  for (void* p : {fromWidget, gadget, fromGadget}) static_cast<IUnknown*>(p)->Release();

  // The releases above brought the count back to the creator's 1, so AddRef gives 2.
  EXPECT_EQ(widget->AddRef(), 2u);
  EXPECT_EQ(widget->Release(), 1u);
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);
  EXPECT_EQ(widget->Release(), 0u);
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);
}

// An outer object that hands its IWidget and IGadget requests to the inner
// object and counts what reaches it.
class Outer final : public IUnknown {
 public:
  // Answers IUnknown itself, which makes the outer object the identity of the whole, and passes
  // everything else to the inner object. It therefore needs inner to be set before anyone asks for
  // another interface.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    ++queries;
    if (riid == IID_IUnknown) {
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return inner->QueryInterface(riid, ppv);
  }
  // Counts without owning: the object lives on the test's stack, so Release does not delete it at
  // 0.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  // The inner object's own IUnknown, set by the test after creation and released by it.
  IUnknown* inner = nullptr;
  // Starts at 1 for the test itself, so a return to 1 means that no reference was left over.
  ULONG references = 1;
  int queries = 0;
};

TEST_F(RegisteredWidget, AggregatedObjectDelegatesToTheOuterObject) {
  Outer outer;
  void* inner = kStale;
  // The outer pointer makes this an aggregation, in which the first interface must be IUnknown.
  ASSERT_EQ(CoCreateInstance(testwidget::kClsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &inner), S_OK);
  outer.inner = static_cast<IUnknown*>(inner);
  // Creation leaves the count alone. If the inner object held a counted reference to its owner,
  // neither could ever go.
  EXPECT_EQ(outer.references, 1u);

  // The inner IUnknown answers the interfaces; their references are the outer's.
  void* widget = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IWidget::kIid, &widget), S_OK);
  // Asked through the inner IUnknown, so queries stays at 0, but the reference for the answer is
  // counted on the outer object: 1 becomes 2.
  EXPECT_EQ(outer.references, 2u);
  auto* w = static_cast<IWidget*>(widget);
  w->AddRef();
  EXPECT_EQ(outer.references, 3u);
  w->Release();
  EXPECT_EQ(outer.references, 2u);

  // The interfaces' QueryInterface goes to the outer object.
  void* gadget = nullptr;
  void* identity = nullptr;
  // This goes from the widget to the outer object and back to the inner one, which answers and
  // raises the count from 2 to 3. The IUnknown query that follows is answered by the outer object
  // and makes it 4.
  ASSERT_EQ(w->QueryInterface(IGadget::kIid, &gadget), S_OK);
  ASSERT_EQ(w->QueryInterface(IID_IUnknown, &identity), S_OK);
  EXPECT_EQ(outer.queries, 2);
  EXPECT_EQ(identity, static_cast<void*>(&outer));
  EXPECT_EQ(outer.references, 4u);
  LONG sum = 0;
  ULONG count = 0;
  EXPECT_EQ(w->Add(1, 1, &sum), S_OK);
  EXPECT_EQ(static_cast<IGadget*>(gadget)->AddCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  for (void* p : {widget, gadget, identity}) static_cast<IUnknown*>(p)->Release();
  // Three releases take 4 back to 1. Had one been counted on the inner object, the sum would not
  // come out.
  EXPECT_EQ(outer.references, 1u);

  // The outer object owns the inner one through the inner IUnknown alone.
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);
  // The inner IUnknown keeps a count of its own, still 1 from creation, and this release ends the
  // object.
  EXPECT_EQ(outer.inner->Release(), 0u);
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);
}

TEST_F(RegisteredWidget, AggregationAsksOnlyForIUnknown) {
  Outer outer;
  for (const IID& iid : {IWidget::kIid, IGadget::kIid, IMissing::kIid}) {
    void* object = kStale;
    // The refusal comes before the interface is looked at: even IMissing gives
    // CLASS_E_NOAGGREGATION and not E_NOINTERFACE.
    EXPECT_EQ(CoCreateInstance(testwidget::kClsid, &outer, CLSCTX_INPROC_SERVER, iid, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(outer.references, 1u);
  // The outer object was never asked anything, and its inner pointer is still null here.
  EXPECT_EQ(outer.queries, 0);
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);
}

TEST_F(RegisteredWidget, ClassFactoryAndServerLocksHoldTheModule) {
  void* first = nullptr;
  ASSERT_EQ(CoGetClassObject(testwidget::kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &first), S_OK);
  auto* factory = static_cast<IClassFactory*>(first);
  // A live factory is enough to keep the library from being unloaded.
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);  // the server lock alone

  void* second = nullptr;
  // Asks for IUnknown first this time, then reaches the factory interface through QueryInterface.
  ASSERT_EQ(CoGetClassObject(testwidget::kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown, &second), S_OK);
  void* asFactory = nullptr;
  ASSERT_EQ(static_cast<IUnknown*>(second)->QueryInterface(IID_IClassFactory, &asFactory), S_OK);
  static_cast<IUnknown*>(second)->Release();
  factory = static_cast<IClassFactory*>(asFactory);
  // The lock was taken through a pointer that has since been released, so the lock count belongs
  // to the module and not to a factory reference.
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);  // the factory alone

  void* object = kStale;
  // A failed creation must not leave a half-made object behind; the S_OK further down would show
  // one.
  EXPECT_EQ(factory->CreateInstance(nullptr, IMissing::kIid, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(factory->CreateInstance(nullptr, IGadget::kIid, &object), S_OK);
  factory->Release();
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);  // the object alone
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);

  void* other = kStale;
  // Likewise, a refused interface must not leave a class object holding the module.
  EXPECT_EQ(CoGetClassObject(testwidget::kClsid, CLSCTX_INPROC_SERVER, nullptr, IMissing::kIid, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);
}

TEST_F(RegisteredWidget, UnbalancedUnlocksDoNotOutweighALaterObject) {
  void* classObject = nullptr;
  ASSERT_EQ(CoGetClassObject(testwidget::kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &classObject), S_OK);
  auto* factory = static_cast<IClassFactory*>(classObject);
  // Three unlocks without a lock. If they took a shared count to -3, the widget below would only
  // raise it to -2 and the module would seem free while an object was alive.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);

  IWidget* widget = CreateWidget<IWidget>();
  ASSERT_NE(widget, nullptr);
  // The object counts in full in spite of the extra unlocks.
  EXPECT_EQ(WidgetCanUnloadNow(), S_FALSE);
  widget->Release();
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);
}

TEST_F(RegisteredWidget, TaskMemoryFromTheServerIsFreedByTheClient) {
  IWidget* widget = CreateWidget<IWidget>();
  ASSERT_NE(widget, nullptr);
  ULONG size = 0;
  BYTE* data = nullptr;
  ASSERT_EQ(widget->CopyName(&size, &data), S_OK);
  ASSERT_NE(data, nullptr);
  // Built from pointer and length, so the data needs no closing zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), testwidget::kClassName);
  // The server allocated the block and the client frees it, which works across the library's
  // border because both use the task allocator.
  CoTaskMemFree(data);
  widget->Release();

  void* empty = CoTaskMemAlloc(0);
  // A request for 0 bytes still gives a pointer that can be told from failure, and it has to be
  // freed like any other.
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);
  CoTaskMemFree(nullptr);
}

TEST_F(RegisteredWidget, CreationFailuresAreHresults) {
  struct Case {
    const char* name;
    CLSID clsid;
    DWORD context;
    IID iid;
    HRESULT expected;
  };
  // A context without a known bit is a wrong argument. A known one that leaves out in-process use
  // is valid but finds no such server for the widget, so it reads as a class not registered.
  const Case cases[] = {
      {"unregistered class", kUnregisteredClsid, CLSCTX_ALL, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"missing interface", testwidget::kClsid, CLSCTX_ALL, IMissing::kIid, E_NOINTERFACE},
      {"no context", testwidget::kClsid, 0, IID_IUnknown, E_INVALIDARG},
      {"unknown context bits only", testwidget::kClsid, 0x8000, IID_IUnknown, E_INVALIDARG},
      {"local server only", testwidget::kClsid, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"remote server only", testwidget::kClsid, CLSCTX_REMOTE_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    void* object = kStale;
    EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, c.iid, &object), c.expected) << c.name;
    EXPECT_EQ(object, nullptr) << c.name;
  }
  EXPECT_EQ(com::SystemMessageText(REGDB_E_CLASSNOTREG), "Class not registered");
  EXPECT_EQ(CoCreateInstance(testwidget::kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);
  // The missing-interface case reaches the library, so it has to leave nothing alive there.
  EXPECT_EQ(WidgetCanUnloadNow(), S_OK);

  // Each of these includes an in-process bit, and CLSCTX_INPROC_HANDLER on its own is enough to
  // get the widget.
  for (DWORD context : {CLSCTX_INPROC_SERVER, CLSCTX_INPROC_HANDLER, CLSCTX_SERVER, CLSCTX_ALL}) {
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(testwidget::kClsid, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK)
        << context;
    // EXPECT does not stop the test, so the pointer may still be null here.
    if (object != nullptr) object->Release();
  }
}

TEST_F(RegisteredWidget, BrokenServerRegistrationsFailWithoutACrash) {
  const testsupport::TempDir dir;
  const auto textFile = dir.Path() / "libtext.so";
  std::ofstream(textFile) << "not a shared library";
  const auto relative = std::filesystem::relative(comtest::WidgetLibrary());
  // Shows that the file can be reached by this relative path from the current folder, so the
  // failure below comes from the path being relative.
  ASSERT_TRUE(std::filesystem::exists(relative));
  struct Case {
    const char* name;
    reg::Value path;
    HRESULT expected;
  };
  // A missing file, a file that is no library and a library without the entry point each have
  // their own HRESULT. An empty or non-string value counts as no registration.
  const Case cases[] = {
      {"missing file", (dir.Path() / "libgone.so").string(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      // It is there, but a relative path is never searched for.
      {"relative path", relative.string(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"bare name", comtest::WidgetLibrary().filename().string(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"folder", dir.Path().string(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"not a library", textFile.string(), CO_E_ERRORINDLL},
      {"no DllGetClassObject", comtest::NoEntryLibrary().string(), HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)},
      {"empty path", std::string(), REGDB_E_CLASSNOTREG},
      {"number for a path", std::uint32_t{1}, REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    // Overwrites the same value each round, so only one broken registration stands at a time.
    WriteInprocServer(kUnregisteredClsid, c.path);
    void* object = kStale;
    const HRESULT hr = CoCreateInstance(kUnregisteredClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object);
    EXPECT_EQ(hr, c.expected) << c.name;
    EXPECT_EQ(object, nullptr) << c.name;
    // Each of these failures must also have a system text to show to a user.
    EXPECT_TRUE(com::SystemMessageText(hr)) << c.name;
  }
}

TEST_F(RegisteredWidget, ServerRegisteredAndThenDeletedFailsWithoutACrash) {
  const testsupport::TempDir dir;
  const auto copy = dir.Path() / "libwidget-copy.so";
  // A copy, so that deleting it leaves the library that other tests load in place.
  std::filesystem::copy_file(comtest::WidgetLibrary(), copy);
  // Registers the same class id again, now with the copy's path in place of the fixture's.
  const auto result = comtest::RunRegsvr({copy.string()});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  std::filesystem::remove(copy);

  void* object = kStale;
  // Must fail although the original library still exists, as the registry names only the deleted
  // copy.
  EXPECT_EQ(CoCreateInstance(testwidget::kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
            HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(com::SystemMessageText(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)), "The specified module could not be found.");
}

TEST(ComInitialisation, CountsPerThread) {
  // A new thread has not initialised COM, whatever the main thread has done.
  std::thread([] {
    void* object = kStale;
    EXPECT_EQ(CoCreateInstance(testwidget::kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // A repeated call still counts: S_FALSE says COM was ready, and it needs its own
    // CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // This thread gets S_OK while its parent's count is 2, so the count is not shared.
    std::thread([] { EXPECT_EQ(CoInitialize(nullptr), S_OK); }).join();
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // one too many: harmless
    // Two calls took the count from 2 to 0 and the third changed nothing. S_OK, and not S_FALSE,
    // shows that the thread is starting afresh.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
  }).join();
}

TEST(OleRun, NeedsAnObject) { EXPECT_EQ(OleRun(nullptr), E_INVALIDARG); }

TEST(ModulePath, IsTheAbsolutePathOfTheModuleItIsLinkedInto) {
  // The runtime's code is linked into this test program, so the module is the executable, whose
  // resolved path Linux gives through /proc/self/exe.
  EXPECT_EQ(com::ModulePath(), std::filesystem::canonical("/proc/self/exe").string());
}

}  // namespace
