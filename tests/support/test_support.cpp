/*
 * Sets up throwaway system resources for tests and undoes them in destructors: folders,
 * environment variables and named pipes. The pipe object also runs a thread, which shares a stop
 * flag with the destructor under a mutex. The remaining functions hand out a pseudo-terminal,
 * whose descriptor the caller must close, and run a body in a forked child with root given up.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tep-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // The old value is copied before the change, since setenv may invalidate the pointer getenv
  // returned.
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

// Relies on dir_ being declared before env_: the folder exists when its path is read, and the
// variable is restored before the folder is removed.
ScopedRegistryDir::ScopedRegistryDir() : env_("TEP_REGISTRY_DIR", dir_.Path().string()) {}

UnwrittenPipe::UnwrittenPipe(std::filesystem::path path, std::chrono::milliseconds patience)
    : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0666) != 0) {
    throw std::runtime_error("cannot make the pipe " + path_.string() + ": " + std::strerror(errno));
  }
  // Started last, so a failed mkfifo throws with no thread running.
  watch_ = std::thread([this, patience] { ReleaseWaitingReaders(patience); });
}

UnwrittenPipe::~UnwrittenPipe() {
  {
    // Setting the flag under the mutex keeps the watcher from missing the wake-up between its
    // check and its wait.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watch_.join();
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void UnwrittenPipe::ReleaseWaitingReaders(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  if (stop_.wait_for(lock, patience, [this] { return stopping_; })) return;
  // Without a reader the open fails at once instead of waiting for one.
  do {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Closing the only writing end gives the released reader end of file.
    if (writer >= 0) ::close(writer);
  } while (!stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; }));
}

PseudoTerminalMaster OpenPseudoTerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
    if (master >= 0) ::close(master);
    throw std::runtime_error("no pseudo-terminal");
  }
  return {master, name};
}

UserIds OrdinaryUser() {
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNoGroup = 65534;
  if (::geteuid() == 0) return {kNobody, kNoGroup};
  return {::getuid(), ::getgid()};
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const UserIds user = OrdinaryUser();
    // The user id goes last: once it is dropped, the process may no longer change its groups.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
      ::_exit(126);
    }
    if (::getuid() == 0) ::_exit(127);
    // An exception must not carry the child on into the parent's tests.
    try {
      ::_exit(body());
    } catch (...) {
      ::_exit(125);
    }
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  // Only the low eight bits of the body's result arrive, so 256 reads as 0.
  return WEXITSTATUS(status);
}

std::filesystem::path BinaryDir() { return TEP_BINARY_DIR; }

}  // namespace testsupport
