// tep-comport: shows and changes which device each COM port names, in the
// registry store that veld_com reads.
//   tep-comport               lists the mappings
//   tep-comport N PATH        COM N is the device at PATH
//   tep-comport -d N          COM N is /dev/ttyS(N-1) again
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: tep-comport              list the COM port mappings\n"
               "       tep-comport N PATH       map COM N (1..255) to the device PATH\n"
               "       tep-comport -d N         remove the mapping of COM N\n");
  return 2;
}

// 1..255, else 0.
unsigned PortNumber(const std::string& text) {
  std::string digits = text;
  if (digits.size() > 3 && (digits.rfind("COM", 0) == 0 || digits.rfind("com", 0) == 0)) digits = digits.substr(3);
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const unsigned number = static_cast<unsigned>(std::stoul(digits));
  return number >= 1 && number <= 255 ? number : 0;
}

std::string ValueName(unsigned port) { return "COM" + std::to_string(port); }

}  // namespace

int main(int argc, char** argv) {
  try {
    reg::Store store;
    const auto hive = reg::Hive::LocalMachine;
    if (argc == 1) {
      for (const auto& name : store.ValueNames(hive, serial::kSerialCommKey)) {
        const auto path = store.GetString(hive, serial::kSerialCommKey, name);
        std::printf("%s\t%s\n", name.c_str(), path ? path->c_str() : "(not a text)");
      }
      return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "-d") {
      const unsigned port = PortNumber(argv[2]);
      if (port == 0) return Usage();
      store.DeleteValue(hive, serial::kSerialCommKey, ValueName(port));
      std::printf("COM%u is %s\n", port, serial::ComPortPath(port).c_str());
      return 0;
    }
    if (argc == 3) {
      const unsigned port = PortNumber(argv[1]);
      if (port == 0) return Usage();
      // An absolute path, so the mapping means the same from any folder.
      const std::string path = std::filesystem::absolute(argv[2]).lexically_normal().string();
      store.SetValue(hive, serial::kSerialCommKey, ValueName(port), path);
      std::printf("COM%u is %s\n", port, path.c_str());
      return 0;
    }
    return Usage();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tep-comport: %s\n", error.what());
    return 1;
  }
}
