// The system's message texts for HRESULTs and Win32 error codes, as the
// system message table words them, without the trailing line break.
#pragma once

#include <optional>
#include <string>

#include "platform/com/types.h"

namespace com {

// Takes an HRESULT or a bare Win32 error code (which the system table also
// holds, 0 .. 0xFFFF): a FACILITY_WIN32 failure has the text of the Win32 code
// it carries. nullopt where the system has no text, e.g. for interface
// specific (FACILITY_ITF) values such as SELFREG_E_CLASS, so callers can fall
// back to a text of their own.
std::optional<std::string> SystemMessageText(HRESULT hr);

}  // namespace com
