/*
 * Ties a registry value to the life of an object: the constructor overwrites whatever the name
 * held, and the destructor compares and removes.
 */
#include "tools/tep-sim/com_mapping.h"

#include <stdexcept>
#include <variant>

namespace tepsim {

ComMapping::ComMapping(unsigned comNumber, std::string devicePath)
    : valueName_("COM" + std::to_string(comNumber)), devicePath_(std::move(devicePath)) {
  // Checked before the write, so a number such as 256 leaves the store as it was.
  if (comNumber < 1 || comNumber > 255) throw std::invalid_argument("COM port numbers run from 1 to 255");
  store_.SetValue(reg::Hive::LocalMachine, kSerialCommKey, valueName_, devicePath_);
}

ComMapping::~ComMapping() {
  try {
    // Comparing and removing share one Update, so both work on the same loaded state.
    store_.Update(reg::Hive::LocalMachine, [this](reg::Key& root) {
      reg::Key* key = root.Find(kSerialCommKey);
      if (key == nullptr) return;
      const reg::Value* value = key->GetValue(valueName_);
      const auto* path = value != nullptr ? std::get_if<std::string>(value) : nullptr;
      if (path != nullptr && *path == devicePath_) key->RemoveValue(valueName_);
    });
  } catch (const reg::RegistryError&) {
    // A damaged hive is left for a person to mend; never written over.
  }
}

}  // namespace tepsim
