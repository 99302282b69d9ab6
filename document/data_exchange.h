// The framework's data exchange, apart from the windows: how an entry is
// read as a number, and the prompts that refuse it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// An unsigned integer as the framework's exchange reads one: blanks around
// it allowed, then digits only, within 32 bits.
std::optional<unsigned> ParseUnsignedEntry(std::string_view text);

// The same for the other types of the exchange: a byte (0..255), a signed
// integer (an optional sign, then digits), a number (a decimal or
// exponential number with a point, whatever the locale; not infinity or NaN).
std::optional<unsigned char> ParseByteEntry(std::string_view text);
std::optional<int> ParseIntEntry(std::string_view text);
std::optional<double> ParseNumberEntry(std::string_view text);

// How the exchange shows a number: six significant digits ("%.6g"), with a
// point whatever the locale.
std::string FormatNumberEntry(double value);

// A prompt with its "%1" and "%2" filled in.
std::string FillPrompt(std::string_view prompt, std::string_view first, std::string_view second = {});
