#include "platform/wx/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <thread>

#include "platform/registry/registry.h"

namespace platform::wx {

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(20);

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

std::filesystem::path SingleInstanceLock::LockFile(std::string_view name) const {
  std::string fileName;
  for (const char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    fileName += plain ? c : '_';
  }
  fileName += ".lock";
  return (folder_.empty() ? reg::DefaultFolder() : folder_) / fileName;
}

bool SingleInstanceLock::TryAcquire(std::string_view name, std::chrono::milliseconds wait) {
  Release();
  const std::filesystem::path file = LockFile(name);
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  // O_CLOEXEC: a program started from here (the manual's viewer) must not
  // inherit the lock and keep the next copy out after this one has ended.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file in a folder the user may not write: flock works on a
  // descriptor opened for reading, so a copy that holds it is still found.
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // No lock file to be had: no copy can be found either, and the program
  // runs as if it were the only one.
  if (fd < 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    const int cause = errno;
    if (cause != EWOULDBLOCK && cause != EINTR) {
      // A file system without locks: no copy can be found there.
      close(fd);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kRetryInterval);
  }
  close(fd);
  return false;
}

void SingleInstanceLock::Release() {
  if (fd_ < 0) return;
  // Closing the only descriptor drops the lock; the file stays for the next.
  close(fd_);
  fd_ = -1;
}

}  // namespace platform::wx
