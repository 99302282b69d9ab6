/*
 * Swaps in a sound handler that captures this, so the destructor must replace it.
 */
#include "tests/gui/sound_recorder.h"

namespace guitest {

SoundRecorder::SoundRecorder()
    : previous_(platform::SetSoundHandler([this](int soundId) { played_.push_back(soundId); })) {}

SoundRecorder::~SoundRecorder() { platform::SetSoundHandler(std::move(previous_)); }

}  // namespace guitest
