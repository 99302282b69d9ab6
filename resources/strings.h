// The program's string table: the status-bar prompts and tooltips of its
// commands, the frame's texts and the framework's prompts. No wx here, so
// that code without windows can use it too.
#pragma once

#include <span>
#include <string_view>

namespace res {

struct StringEntry {
  int id;  // an id of resource_ids.h
  std::string_view text;
};

// In id order, each id once.
extern const std::span<const StringEntry> kStringTable;

// The text of string `id`; empty when the table has none (a command without
// a prompt).
std::string_view LoadProgramString(int id);

// A command's prompt is "status-bar text\ntooltip"; a text without "\n" is
// a status-bar text alone.
std::string_view StatusBarPrompt(int id);
std::string_view Tooltip(int id);

// The framework's prompts, which its data exchange and document flow show;
// "%1" and "%2" are filled in by the caller.
namespace prompt {
inline constexpr std::string_view kParseByte = "Enter an integer between 0 and 255.";
inline constexpr std::string_view kParseUnsigned = "Enter a positive integer.";
inline constexpr std::string_view kParseInt = "Enter an integer.";
inline constexpr std::string_view kParseIntRange = "Enter an integer between %1 and %2.";
inline constexpr std::string_view kParseReal = "Enter a number.";
inline constexpr std::string_view kParseRealRange = "Enter a number between %1 and %2.";
inline constexpr std::string_view kStringTooLong = "Enter no more than %1 characters.";
// A text edit holding a character that has no byte in the module's and the
// files' code page (Windows-1252).
inline constexpr std::string_view kNotInCodePage = "Enter only Western European characters.";
inline constexpr std::string_view kUnexpectedFileFormat = "Unexpected file format.";
inline constexpr std::string_view kFileNotFound = "%1 was not found.";
inline constexpr std::string_view kFailedToSaveDocument = "Failed to save document.";
inline constexpr std::string_view kAskToSave = "Save changes to %1?";
inline constexpr std::string_view kFailedToCreateDocument = "Failed to create empty document.";
inline constexpr std::string_view kUntitled = "Untitled";
}  // namespace prompt

}  // namespace res
