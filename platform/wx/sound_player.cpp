#include "platform/wx/sound_player.h"

#include <canberra.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/wx/sound_data.h"

namespace platform::wx {

namespace {

const char* SoundName(int soundId) {
  switch (soundId) {
    case kErrorSound: return "error";
    case kSuccessSound: return "success";
    default: return nullptr;
  }
}

// FNV-1a: names the file after its content, so a changed sound never reuses
// an old file and processes sharing the folder agree on the name.
std::uint64_t ContentHash(std::span<const unsigned char> data) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : data) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// A folder of our own: created 0700 when missing; an existing one must be a
// real folder of this user that nobody else can write to.
bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool HasContent(const std::filesystem::path& file, std::span<const unsigned char> data) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> present{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return present.size() == data.size() &&
         std::equal(present.begin(), present.end(), data.begin(),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// Written beside the target and renamed over it: another process never reads
// half a file.
bool WriteAtomically(const std::filesystem::path& file, std::span<const unsigned char> data) {
  std::string temporary = file.string() + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = close(fd) == 0 && written == data.size() && rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::span<const unsigned char> EmbeddedSound(int soundId) {
  switch (soundId) {
    case kErrorSound: return {sound_data::kError, sound_data::kErrorSize};
    case kSuccessSound: return {sound_data::kSuccess, sound_data::kSuccessSize};
    default: return {};
  }
}

std::filesystem::path RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / "tep-configuration";
  std::error_code ignored;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(ignored);
  if (temporary.empty()) temporary = "/tmp";
  return temporary / ("tep-configuration-" + std::to_string(getuid()));
}

SoundPlayer::SoundPlayer(std::filesystem::path folder) : folder_(std::move(folder)) {}

SoundPlayer::~SoundPlayer() {
  if (context_ != nullptr) ca_context_destroy(context_);
}

std::filesystem::path SoundPlayer::SoundFile(int soundId) {
  if (const auto known = files_.find(soundId); known != files_.end()) return known->second;
  const char* name = SoundName(soundId);
  if (name == nullptr || !EnsurePrivateFolder(folder_)) return {};
  const auto data = EmbeddedSound(soundId);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, ContentHash(data));
  const std::filesystem::path file = folder_ / (std::string(name) + "-" + hash + ".wav");
  if (!HasContent(file, data) && !WriteAtomically(file, data)) return {};
  files_.emplace(soundId, file);
  return file;
}

bool SoundPlayer::OpenContext() {
  if (context_ != nullptr) return true;
  if (silent_) return false;
  int error = ca_context_create(&context_);
  if (error == CA_SUCCESS) {
    error = ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "TEP Configuration", nullptr);
  }
  if (error == CA_SUCCESS) error = ca_context_open(context_);
  if (error != CA_SUCCESS) {
    wxLogDebug("No sound: %s", ca_strerror(error));
    if (context_ != nullptr) ca_context_destroy(context_);
    context_ = nullptr;
    silent_ = true;
    return false;
  }
  return true;
}

bool SoundPlayer::Play(int soundId) {
  const std::filesystem::path file = SoundFile(soundId);
  if (file.empty() || !OpenContext()) return false;
  ca_proplist* properties = nullptr;
  if (ca_proplist_create(&properties) != CA_SUCCESS) return false;
  ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, file.c_str());
  ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
  ca_proplist_sets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, "volatile");
  // No finish callback: the call only queues the sound.
  const int error = ca_context_play_full(context_, static_cast<std::uint32_t>(soundId), properties, nullptr, nullptr);
  ca_proplist_destroy(properties);
  if (error != CA_SUCCESS) {
    // Our file is there, so the device is not: no more tries (and no more
    // of the sound system's complaints on standard error) in this process.
    wxLogDebug("Sound %d not played, no more sounds: %s", soundId, ca_strerror(error));
    ca_context_destroy(context_);
    context_ = nullptr;
    silent_ = true;
  }
  return error == CA_SUCCESS;
}

void InstallSoundPlayer() {
  // Shared by every PlaySoundResource; the mutex keeps a call from another
  // thread from racing the player's lazy set-up.
  static std::mutex mutex;
  static SoundPlayer player;
  SetSoundHandler([](int soundId) {
    std::lock_guard lock(mutex);
    player.Play(soundId);
  });
}

}  // namespace platform::wx
