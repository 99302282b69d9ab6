// The framework's data exchange, apart from the windows: how an entry is
// read as a number, and the prompts that refuse it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// An unsigned integer as the framework's exchange reads one: blanks around
// it allowed, then digits only, within 32 bits.
std::optional<unsigned> ParseUnsignedEntry(std::string_view text);

// A prompt with its "%1" and "%2" filled in.
std::string FillPrompt(std::string_view prompt, std::string_view first, std::string_view second = {});
