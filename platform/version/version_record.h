// A binary's version record: what a Windows version resource holds, compiled
// into the program and into each server library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct VersionString {
  std::string_view name;
  std::string_view value;
};

struct VersionRecord {
  std::uint16_t fileVersion[4];
  std::uint16_t productVersion[4];
  std::span<const VersionString> strings;

  // The value of a string such as "FileDescription"; nullopt when absent.
  std::optional<std::string_view> Find(std::string_view name) const {
    for (const auto& entry : strings) {
      if (entry.name == name) return entry.value;
    }
    return std::nullopt;
  }
};

// A library exports its record through a C function of this name and type.
inline constexpr char kGetVersionRecordName[] = "GetVersionRecord";
using GetVersionRecordFn = const VersionRecord* (*)();

// The record of the library at `path`, copied out of it; nullopt when it
// cannot be loaded or has none. Loading runs the library's initialisers, as
// for any use of it.
struct LibraryVersion {
  std::uint16_t fileVersion[4];
  std::uint16_t productVersion[4];
  std::vector<std::pair<std::string, std::string>> strings;
};
std::optional<LibraryVersion> ReadLibraryVersion(const std::string& path);

}  // namespace platform
