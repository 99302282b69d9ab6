// The Windows base types, HRESULT values and Win32 error codes that the
// system uses, with their usual values.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using UINT = unsigned int;
using HRESULT = std::int32_t;

// Macros, as on Windows and in GLib, so that either may come first.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

// The sign bit alone decides, so S_FALSE (1) succeeds too. Code that must tell "yes" from "no", as
// with CanUnloadNow, has to compare with S_OK or S_FALSE itself.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// An HRESULT written as the unsigned 32-bit number it is documented as.
constexpr HRESULT MakeHresult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }
constexpr std::uint32_t HresultBits(HRESULT hr) { return static_cast<std::uint32_t>(hr); }

constexpr std::uint32_t FACILITY_ITF = 4;
constexpr std::uint32_t FACILITY_WIN32 = 7;
// The facility is in bits 16 to 28: 0x80070005 shifted by 16 is 0x8007, and the mask drops the
// failure bit and leaves 7, FACILITY_WIN32.
constexpr std::uint32_t HRESULT_FACILITY(HRESULT hr) { return (HresultBits(hr) >> 16) & 0x1FFFu; }
// The low 16 bits mean a Win32 error only when the facility is FACILITY_WIN32.
// CLASS_E_NOAGGREGATION also yields a code, 0x0110, but it belongs to FACILITY_ITF.
constexpr std::uint32_t HRESULT_CODE(HRESULT hr) { return HresultBits(hr) & 0xFFFFu; }

// Win32 error codes.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
// Becomes 0x8007000E, which is E_OUTOFMEMORY, while ERROR_NOT_ENOUGH_MEMORY becomes 0x80070008,
// which is not. A test for E_OUTOFMEMORY alone misses the second.
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_BAD_FORMAT = 11;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_IO_DEVICE = 1117;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

constexpr DWORD MAXDWORD = 0xFFFFFFFFu;

// Zero must stay S_OK, since the failure bit would otherwise turn success into an error. Example:
// 126 is 0x7E and gives 0x8007007E. Only the low 16 bits survive, so MAXDWORD gives 0x8007FFFF and
// cannot be recovered with HRESULT_CODE.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? 0 : MakeHresult((error & 0xFFFFu) | (FACILITY_WIN32 << 16) | 0x80000000u);
}

// Standard HRESULT values.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003);
constexpr HRESULT E_ABORT = MakeHresult(0x80004004);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFF);
// This value and the next three equal HRESULT_FROM_WIN32 of 5, 6, 14 and 87, so a converted Win32
// error compares equal to them.
constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005);
constexpr HRESULT E_HANDLE = MakeHresult(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = MakeHresult(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHresult(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154);
constexpr HRESULT REGDB_E_IIDNOTREG = MakeHresult(0x80040155);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHresult(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = MakeHresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = MakeHresult(0x800401F9);
constexpr HRESULT TYPE_E_REGISTRYACCESS = MakeHresult(0x8002801C);
constexpr HRESULT SELFREG_E_CLASS = MakeHresult(0x80040201);
