#include "document/profile.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "document/document.h"
#include "document/recent_file_list.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_box.h"

namespace {

const std::string kCommunications = std::string(kProfileKey) + "\\Communications";
constexpr char kCommPort[] = "Comm Port";

void ReportOnStandardError(const reg::RegistryError& error) {
  std::fprintf(stderr, "TEP Configuration: %s\n", error.what());
}

void WritePort(reg::Store& store, int port) {
  store.SetValue(reg::Hive::CurrentUser, kCommunications, kCommPort, static_cast<std::uint32_t>(port));
}

}  // namespace

std::optional<std::uint32_t> ReadProfilePort() {
  try {
    return reg::Store().GetDword(reg::Hive::CurrentUser, kCommunications, kCommPort);
  } catch (const reg::RegistryError& error) {
    ReportOnStandardError(error);
    return std::nullopt;
  }
}

void WriteProfilePort(int port) {
  try {
    reg::Store store;
    WritePort(store, port);
  } catch (const reg::RegistryError& error) {
    ReportOnStandardError(error);
  }
}

void SaveSettingsAtExit(int port) {
  reg::Store store;
  // Why each setting could not be written, if it could not.
  const auto failure = [](const std::function<void()>& write) -> std::optional<std::string> {
    try {
      write();
      return std::nullopt;
    } catch (const reg::RegistryError& error) {
      ReportOnStandardError(error);
      return error.what();
    }
  };
  std::optional<std::string> portFailure = failure([&] { WritePort(store, port); });
  const std::optional<std::string> filesFailure = failure(SaveUnsavedRecentFiles);
  if (!portFailure && !filesFailure) return;
  try {
    // A port the store already holds is not lost.
    if (store.GetDword(reg::Hive::CurrentUser, kCommunications, kCommPort) == static_cast<std::uint32_t>(port)) {
      portFailure.reset();
    }
  } catch (const reg::RegistryError&) {
    return;  // A hive that cannot even be read was told at the start.
  }
  if (!portFailure && !filesFailure) return;
  const char* lost = !portFailure   ? "The recent files"
                     : filesFailure ? "The COM port and the recent files"
                                    : "The COM port";
  const std::string text = std::string(lost) + " could not be saved in " +
                           store.HiveFile(reg::Hive::CurrentUser).string() + " (" +
                           (portFailure ? *portFailure : *filesFailure) + ").";
  MessageBoxA(nullptr, text.c_str(), framework_text::kAppCaption, MB_OK | MB_ICONEXCLAMATION);
}
