// The program's two event sounds, played without waiting through
// libcanberra. The WAV data is built into the program and written once to a
// private runtime folder, where libcanberra reads it. Without a sound device
// or server nothing is heard and nothing fails.
#pragma once

#include <filesystem>
#include <map>
#include <span>

struct ca_context;

namespace platform::wx {

// The WAVE resource ids.
constexpr int kErrorSound = 142;
constexpr int kSuccessSound = 148;

// The sound's WAV data; empty for an id the program has no sound for.
std::span<const unsigned char> EmbeddedSound(int soundId);

// $XDG_RUNTIME_DIR/tep-configuration, or without XDG_RUNTIME_DIR
// tep-configuration-<uid> in the temporary folder.
std::filesystem::path RuntimeFolder();

class SoundPlayer {
 public:
  explicit SoundPlayer(std::filesystem::path folder = RuntimeFolder());
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // The file with the sound's WAV data, written on first use. Empty for an
  // unknown id, or when the folder is not a private folder of this user or
  // cannot be written.
  std::filesystem::path SoundFile(int soundId);

  // Starts the sound and returns at once; false when it cannot be played
  // (unknown id, no file, no sound device or server). Once the sound system
  // has failed, the player stays silent.
  bool Play(int soundId);

 private:
  bool OpenContext();

  std::filesystem::path folder_;
  std::map<int, std::filesystem::path> files_;
  ca_context* context_ = nullptr;
  bool silent_ = false;  // the sound system failed
};

// Points PlaySoundResource at a process-wide player.
void InstallSoundPlayer();

}  // namespace platform::wx
