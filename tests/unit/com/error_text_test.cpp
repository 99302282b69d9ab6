/*
 * Checks the lookup that turns an HRESULT into the system's message text. A table of exact texts
 * comes first, then two wider sweeps that ask only whether a text exists and how it ends. The
 * lookup answers with an optional, so "no text" is a result of its own and not an empty string.
 * Known Win32 codes have to be found both bare and wrapped in an HRESULT, while near misses have
 * to give nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/com/error_text.h"
#include "platform/com/types.h"

namespace {

// One row of the exact-text table; nullopt in text means the lookup must find nothing.
struct TextCase {
  HRESULT hr;
  std::optional<std::string> text;
};

TEST(SystemMessageText, GivesTheSystemTextsOfTheUsualValues) {
  // The match is on the whole value. ERROR_FILE_NOT_FOUND is 2, so 0x80070002 and the bare 2 have
  // a text, but 0x00070002 lacks the failure bit, 0xA0070002 has an extra bit and 0x80080002 has
  // another facility.
  const TextCase cases[] = {
      {S_OK, "The operation completed successfully."},
      // The system table's entry 1 is a Win32 error's text.
      {S_FALSE, "Incorrect function."},
      {E_POINTER, "Invalid pointer"},
      {E_NOINTERFACE, "No such interface supported"},
      {E_FAIL, "Unspecified error"},
      {E_UNEXPECTED, "Catastrophic failure"},
      {E_INVALIDARG, "The parameter is incorrect."},
      {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
      {E_ACCESSDENIED, "Access is denied."},
      {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
      {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
      {REGDB_E_CLASSNOTREG, "Class not registered"},
      {CO_E_CLASSSTRING, "Invalid class string"},
      {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
      {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), "The specified module could not be found."},
      {HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), "The specified procedure could not be found."},
      // A bare Win32 code, as a client takes it out of an HRESULT that carries one.
      {static_cast<HRESULT>(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified."},
      {static_cast<HRESULT>(ERROR_ACCESS_DENIED), "Access is denied."},
      // No system text: interface-specific values, unknown codes, and bits
      // around a known Win32 code that make it another value.
      {SELFREG_E_CLASS, std::nullopt},
      {MakeHresult(0xA0000002), std::nullopt},
      {HRESULT_FROM_WIN32(9999), std::nullopt},
      {static_cast<HRESULT>(9999), std::nullopt},
      {MakeHresult(0x00070002), std::nullopt},
      {MakeHresult(0xA0070002), std::nullopt},
      {MakeHresult(0x80080002), std::nullopt},
  };
  for (const TextCase& c : cases) {
    // Compares optionals, so a missing text and a wrong text both fail; the value is printed in
    // hex.
    EXPECT_EQ(com::SystemMessageText(c.hr), c.text) << std::hex << HresultBits(c.hr);
  }
}

TEST(SystemMessageText, KnowsEveryWin32CodeInBothForms) {
  const DWORD codes[] = {ERROR_SUCCESS,           ERROR_INVALID_FUNCTION,  ERROR_FILE_NOT_FOUND,
                         ERROR_PATH_NOT_FOUND,    ERROR_TOO_MANY_OPEN_FILES, ERROR_ACCESS_DENIED,
                         ERROR_INVALID_HANDLE,    ERROR_NOT_ENOUGH_MEMORY, ERROR_BAD_FORMAT,
                         ERROR_OUTOFMEMORY,       ERROR_GEN_FAILURE,       ERROR_SHARING_VIOLATION,
                         ERROR_NOT_SUPPORTED,     ERROR_INVALID_PARAMETER, ERROR_MOD_NOT_FOUND,
                         ERROR_PROC_NOT_FOUND,    ERROR_OPERATION_ABORTED, ERROR_BADDB,
                         ERROR_IO_DEVICE,         ERROR_DEVICE_NOT_CONNECTED};
  for (DWORD code : codes) {
    // ERROR_SUCCESS is 0 and HRESULT_FROM_WIN32 leaves 0 alone, so for that code both forms are
    // the same value.
    const auto bare = com::SystemMessageText(static_cast<HRESULT>(code));
    // Has to stop the test, since the lines below read the text through the optional.
    ASSERT_TRUE(bare) << code;
    EXPECT_EQ(com::SystemMessageText(HRESULT_FROM_WIN32(code)), bare) << code;
    // The system's texts end in a line break, which is taken off.
    EXPECT_NE(bare->back(), '\n') << code;
  }
}

TEST(SystemMessageText, KnowsEveryStandardValueWithASystemText) {
  const HRESULT values[] = {E_NOTIMPL,          E_NOINTERFACE,       E_POINTER,          E_ABORT,
                            E_FAIL,             E_UNEXPECTED,        E_ACCESSDENIED,     E_HANDLE,
                            E_OUTOFMEMORY,      E_INVALIDARG,        CLASS_E_NOAGGREGATION, CLASS_E_CLASSNOTAVAILABLE,
                            REGDB_E_READREGDB,  REGDB_E_WRITEREGDB,  REGDB_E_CLASSNOTREG, REGDB_E_IIDNOTREG,
                            CO_E_NOTINITIALIZED, CO_E_CLASSSTRING,   CO_E_DLLNOTFOUND,   CO_E_ERRORINDLL,
                            TYPE_E_REGISTRYACCESS};
  for (HRESULT hr : values) {
    const auto text = com::SystemMessageText(hr);
    // As above, an empty optional must not be dereferenced. The wording is left open here; only
    // its presence and its clean end count.
    ASSERT_TRUE(text) << std::hex << HresultBits(hr);
    EXPECT_FALSE(text->empty());
    EXPECT_NE(text->back(), '\n');
  }
}

}  // namespace
