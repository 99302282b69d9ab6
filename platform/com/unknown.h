// The two interfaces every COM-style object and server has, the activation
// contexts, and the types of a server library's exported entry points.
//
// Interfaces are abstract classes of pure virtual functions whose vtable order
// is the interface's method order: IUnknown's three methods first. They have
// no virtual destructor (that would add a slot); declare each interface's
// destructor protected and non-virtual instead, so that no one deletes an
// object through an interface pointer and the compiler's warning stays quiet:
//
//   struct IWidget : IUnknown {
//     virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
//    protected:
//     ~IWidget() = default;
//   };
//
// An interface's id is found through com::kIidOf<I>, which is I::kIid unless
// specialised.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/types.h"

struct IUnknown {
  static constexpr IID kIid{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  static constexpr IID kIid{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

constexpr IID IID_IUnknown = IUnknown::kIid;
constexpr IID IID_IClassFactory = IClassFactory::kIid;

namespace com {
template <class Interface>
inline constexpr IID kIidOf = Interface::kIid;
}  // namespace com

// Activation contexts. Only in-process servers exist here; see CoCreateInstance.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// A server library's entry points, exported with C linkage under these names.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

namespace com {
inline constexpr char kDllGetClassObjectName[] = "DllGetClassObject";
inline constexpr char kDllCanUnloadNowName[] = "DllCanUnloadNow";
inline constexpr char kDllRegisterServerName[] = "DllRegisterServer";
inline constexpr char kDllUnregisterServerName[] = "DllUnregisterServer";
}  // namespace com
