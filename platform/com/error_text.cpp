/*
 * Finds a fixed English text for a status value by searching two constant tables.
 * SystemMessageText sorts the value first: small numbers and Win32 failures wrapped in an HRESULT
 * go to the Win32 table by their plain code, everything else to the HRESULT table by its full
 * value. A value takes just one of these routes, and a miss there gives nullopt without trying the
 * other table.
 */
#include "platform/com/error_text.h"

#include <algorithm>
#include <iterator>

namespace com {
namespace {

struct Win32Text {
  DWORD code;
  const char* text;
};

struct HresultText {
  HRESULT hr;
  const char* text;
};

// Searched from the front, so the order is free but a duplicate code would never be reached.
// HRESULTs such as E_ACCESSDENIED, E_INVALIDARG and E_OUTOFMEMORY get their text from here too,
// since they wrap Win32 codes; an entry for them in the table below would have no effect.
constexpr Win32Text kWin32Texts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_OPERATION_ABORTED, "The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_IO_DEVICE, "The request could not be performed because of an I/O device error."},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected."},
};

// Values outside FACILITY_WIN32. SELFREG_E_CLASS is FACILITY_ITF: the system
// has no text for it.
constexpr HresultText kHresultTexts[] = {
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    {REGDB_E_READREGDB, "Could not read key from registry"},
    {REGDB_E_WRITEREGDB, "Could not write key to registry"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {REGDB_E_IIDNOTREG, "Interface not registered"},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {CO_E_DLLNOTFOUND, "DLL for class not found"},
    {CO_E_ERRORINDLL, "Error in the DLL"},
    {TYPE_E_REGISTRYACCESS, "Error accessing the OLE registry."},
};

std::optional<std::string> Win32MessageText(DWORD code) {
  const auto* found = std::find_if(std::begin(kWin32Texts), std::end(kWin32Texts),
                                   [code](const Win32Text& entry) { return entry.code == code; });
  // An unlisted code is an ordinary result, not an error: the caller must be ready for no text.
  if (found == std::end(kWin32Texts)) return std::nullopt;
  return found->text;
}

}  // namespace

std::optional<std::string> SystemMessageText(HRESULT hr) {
  // The range test needs the unsigned bits. A failure HRESULT has its top bit set, so as a signed
  // number it would be negative and pass for a small code.
  const std::uint32_t bits = HresultBits(hr);
  // Success values land here as well: S_OK is 0 and finds the ERROR_SUCCESS text, while S_FALSE is
  // 1 and finds the text of ERROR_INVALID_FUNCTION.
  if (bits <= 0xFFFFu) return Win32MessageText(bits);
  // A failure of FACILITY_WIN32 with none of the customer or reserved bits.
  if (FAILED(hr) && (bits & 0x7FFF0000u) == (FACILITY_WIN32 << 16)) {
    // For example, 0x80070005 masks to 0x00070000, which is facility 7, and its low 16 bits give
    // 5, ERROR_ACCESS_DENIED.
    return Win32MessageText(HRESULT_CODE(hr));
  }
  // The whole value must match here. REGDB_E_CLASSNOTREG, 0x80040154, has facility 4 and so gets
  // past the test above to this search.
  const auto* found = std::find_if(std::begin(kHresultTexts), std::end(kHresultTexts),
                                   [hr](const HresultText& entry) { return entry.hr == hr; });
  if (found == std::end(kHresultTexts)) return std::nullopt;
  return found->text;
}

}  // namespace com
