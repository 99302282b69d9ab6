// Small helpers shared by the test programs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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

// A named pipe that nobody writes into, removed when the object goes. An
// open for reading would wait on it for a writer: after `patience` the object
// opens and closes the writing end whenever a reader waits, so that such a
// reader finds an empty file and its test fails instead of hanging.
class UnwrittenPipe {
 public:
  explicit UnwrittenPipe(std::filesystem::path path,
                         std::chrono::milliseconds patience = std::chrono::seconds(5));
  ~UnwrittenPipe();
  UnwrittenPipe(const UnwrittenPipe&) = delete;
  UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  void ReleaseWaitingReaders(std::chrono::milliseconds patience);

  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watch_;
};

// A new pseudo-terminal: its master side, open for reading and writing, and
// the path of its slave side, the serial line a port opens. Throws
// std::runtime_error when the system has none to give.
struct PseudoTerminalMaster {
  int fd;
  std::string slavePath;
};
PseudoTerminalMaster OpenPseudoTerminal();

struct UserIds {
  uid_t uid;
  gid_t gid;
};
// The user RunAsOrdinaryUser runs as: nobody when this process is root, else
// this process's user.
UserIds OrdinaryUser();

// Runs `body` in a child process as OrdinaryUser and gives its exit status;
// -1 when it did not end normally, 125 when the body threw. The child's
// failures are its own: it reports through its status.
int RunAsOrdinaryUser(const std::function<int()>& body);

// The top of the build tree, where the tools and test libraries are.
std::filesystem::path BinaryDir();

}  // namespace testsupport
