// The program's WAV sounds, built into the binary from resources/sounds.
#pragma once

#include <cstddef>

namespace platform::wx::sound_data {

extern const unsigned char kError[];
extern const std::size_t kErrorSize;
extern const unsigned char kSuccess[];
extern const std::size_t kSuccessSize;

}  // namespace platform::wx::sound_data
