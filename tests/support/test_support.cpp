/*
 * Sets up a test's temporary folder, environment variable and registry folder, and undoes each in
 * a destructor.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so pattern then holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "tep-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // Taking an error code keeps remove_all from throwing file system errors out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Stays empty for an unset variable, so the destructor unsets it again.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedRegistryDir::ScopedRegistryDir() : env_("TEP_REGISTRY_DIR", dir_.Path().string()) {}

std::filesystem::path BinaryDir() { return TEP_BINARY_DIR; }

}  // namespace testsupport
