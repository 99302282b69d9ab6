// Globally unique ids (class, interface and type library ids) and their text
// form as the registry keeps it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/types.h"

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace com {

// Uppercase hexadecimal in braces, 38 characters.
std::string FormatGuid(REFGUID guid);

// Accepts exactly the 38-character braced form, hex digits in any case;
// anything else (no braces, wrong length, misplaced hyphens, signs, blanks)
// gives nullopt.
std::optional<GUID> ParseGuid(std::string_view text);

}  // namespace com

// The braced form only (no ProgID lookup): S_OK, CO_E_CLASSSTRING for a
// malformed text (and *clsid GUID_NULL), E_INVALIDARG for a null argument.
HRESULT CLSIDFromString(const char* text, CLSID* clsid);
