// One running copy of the program: a lock file in the registry folder, held
// with flock. The system drops the lock when the process ends however it
// ends, so a crashed copy never locks the program out. The lock belongs to
// the registry folder because two copies would share the profile kept there;
// tests, each with its own folder, never meet each other's lock.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace platform::wx {

class SingleInstanceLock {
 public:
  // In reg::DefaultFolder() as it is at TryAcquire.
  SingleInstanceLock() = default;
  explicit SingleInstanceLock(std::filesystem::path folder);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock `name` for this process, waiting up to `wait` for another
  // holder to let go. False only when it is still held elsewhere (by another
  // process, or another lock object of this one). Where no lock file can be
  // made or opened (a folder the user may not write) nothing can be held
  // there: true then, without the lock.
  bool TryAcquire(std::string_view name, std::chrono::milliseconds wait = {});

  // Lets go of the lock; nothing when it is not held.
  void Release();

  bool Held() const { return fd_ >= 0; }

  // The lock file of a name: "<name>.lock" with any character other than a
  // letter, digit, '-' or '_' as '_'.
  std::filesystem::path LockFile(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  int fd_ = -1;
};

}  // namespace platform::wx
