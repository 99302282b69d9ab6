// The COM-style runtime: per-thread initialisation, ProgID and class lookup in
// the registry store (HKEY_CLASSES_ROOT), in-process activation through a
// server library's DllGetClassObject, and the task memory allocator.
//
// Activation reads HKCR\CLSID\{clsid}\InprocServer32's default value, which
// must be an absolute library path (it is never searched for). The library is
// loaded with dlopen and stays loaded for the rest of the process.
#pragma once

#include <cstddef>

#include "platform/com/guid.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"

// Counts per thread: S_OK for the first call on a thread, S_FALSE after.
HRESULT CoInitialize(void* reserved);
// Balances one CoInitialize; no effect on a thread that has none left.
void CoUninitialize();

// HKCR\<progId>\CLSID's default value. ProgIDs compare without regard to
// case. CO_E_CLASSSTRING for an unknown ProgID or a value that is no class id,
// REGDB_E_READREGDB for a hive that cannot be read, E_INVALIDARG for null
// arguments. *clsid is GUID_NULL on failure.
HRESULT CLSIDFromProgID(const char* progId, CLSID* clsid);

// The class object (usually its IClassFactory) of a registered class.
// `context` must contain CLSCTX_INPROC_SERVER or CLSCTX_INPROC_HANDLER (the
// in-process server serves both); a context of only local or remote servers
// gives REGDB_E_CLASSNOTREG, since none is ever registered; no context at all
// gives E_INVALIDARG. `serverInfo` must be null.
//   CO_E_NOTINITIALIZED  CoInitialize was not called on this thread
//   REGDB_E_CLASSNOTREG  no InprocServer32 key with a path for the class
//   HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)  the path is not absolute, or no
//                        file is there
//   CO_E_ERRORINDLL      the file is there but cannot be loaded
//   HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)  it exports no DllGetClassObject
//   REGDB_E_READREGDB    the hive cannot be read
// or whatever the library's DllGetClassObject returns.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid, void** ppv);

// CoGetClassObject for IClassFactory, then CreateInstance(outer, riid, ppv)
// and the factory released again. *ppv is null unless S_OK.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);

// Every object here is an in-process object, which is running once it
// exists: S_OK, or E_INVALIDARG for null.
HRESULT OleRun(IUnknown* object);

// Memory handed between a server and its client. Both sides share the
// process's C heap, so either may allocate what the other frees. A size of 0
// still gives a unique pointer; freeing null does nothing.
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* block);
