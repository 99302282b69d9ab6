#include "platform/wx/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <system_error>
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
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw std::system_error(error, "cannot create the folder of " + file.string());
  // O_CLOEXEC: a program started from here (the manual's viewer) must not
  // inherit the lock and keep the next copy out after this one has ended.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    const int cause = errno;
    if (cause != EWOULDBLOCK && cause != EINTR) {
      close(fd);
      throw std::system_error(cause, std::generic_category(), "cannot lock " + file.string());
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
