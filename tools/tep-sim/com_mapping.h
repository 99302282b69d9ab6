// COM n mapped to the simulator's terminal in the registry store, where the
// serial layer looks up which device a COM port names.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace tepsim {

// HKEY_LOCAL_MACHINE key whose string value "COMn" names the device of COM n.
inline constexpr std::string_view kSerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Writes the mapping at construction (into the store's folder as it is then:
// $TEP_REGISTRY_DIR when set) and removes it at destruction, but only while
// it still names this path: a mapping someone changed meanwhile is theirs.
class ComMapping {
 public:
  // comNumber 1..255; throws std::invalid_argument, or reg::RegistryError
  // when the store cannot be written.
  ComMapping(unsigned comNumber, std::string devicePath);
  ~ComMapping();
  ComMapping(const ComMapping&) = delete;
  ComMapping& operator=(const ComMapping&) = delete;

  const std::string& ValueName() const { return valueName_; }

 private:
  reg::Store store_;
  std::string valueName_;
  std::string devicePath_;
};

}  // namespace tepsim
