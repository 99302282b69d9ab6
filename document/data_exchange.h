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
// exponential number with a point, whatever the locale, that a float can
// hold: not infinity or NaN, nothing beyond the largest float).
std::optional<unsigned char> ParseByteEntry(std::string_view text);
std::optional<int> ParseIntEntry(std::string_view text);
std::optional<double> ParseNumberEntry(std::string_view text);

// How the exchange shows a number: six significant digits ("%.6g"), with a
// point whatever the locale.
std::string FormatNumberEntry(double value);

// The lenient entries read only the number a text starts with, as "%d" and
// "%f" read one: blanks, an optional sign, the number up to the first
// character that cannot continue it; whatever follows is ignored. Nothing
// when no number comes.
// A whole number; past 10^12 it stops growing, so a long run of digits
// stays a large value of its sign instead of overflowing.
std::optional<long long> ScanLeadingInteger(std::string_view text);
// A decimal or exponential number, with a point whatever the locale.
// Infinity, NaN and numbers beyond a float are no number here.
std::optional<float> ScanLeadingNumber(std::string_view text);

// A prompt with its "%1" and "%2" filled in.
std::string FillPrompt(std::string_view prompt, std::string_view first, std::string_view second = {});
