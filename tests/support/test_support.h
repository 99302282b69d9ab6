// Small helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) an environment variable for the object's
// lifetime and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A private registry folder: TEP_REGISTRY_DIR points at a new empty folder.
class ScopedRegistryDir {
 public:
  ScopedRegistryDir();
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

// Runs `body` in a child process as a user who is not root (nobody, when
// this process is root) and gives its exit status; -1 when it did not end
// normally, 125 when the body threw. The child's failures are its own: it
// reports through its status.
int RunAsOrdinaryUser(const std::function<int()>& body);

// The top of the build tree, where the tools and test libraries are.
std::filesystem::path BinaryDir();

}  // namespace testsupport
