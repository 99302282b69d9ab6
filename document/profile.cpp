/*
 * Keeps the COM port number as a DWORD in the current user's hive; both functions turn a
 * RegistryError into a line on standard error, so it does not reach the caller.
 */
#include "document/profile.h"

#include <cstdio>
#include <string>

#include "platform/registry/registry.h"

namespace {

const std::string kCommunications = std::string(kProfileKey) + "\\Communications";
constexpr char kCommPort[] = "Comm Port";

}  // namespace

std::optional<std::uint32_t> ReadProfilePort() {
  try {
    return reg::Store().GetDword(reg::Hive::CurrentUser, kCommunications, kCommPort);
  } catch (const reg::RegistryError& error) {
    std::fprintf(stderr, "TEP Configuration: %s\n", error.what());
    return std::nullopt;
  }
}

void WriteProfilePort(int port) {
  try {
    // A negative port wraps to a huge DWORD, which PortFromProfile later turns into 1.
    reg::Store().SetValue(reg::Hive::CurrentUser, kCommunications, kCommPort, static_cast<std::uint32_t>(port));
  } catch (const reg::RegistryError& error) {
    std::fprintf(stderr, "TEP Configuration: %s\n", error.what());
  }
}
