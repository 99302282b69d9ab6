// Records the sounds played (their WAVE resource ids) while it lives, in
// place of playing them.
#pragma once

#include <vector>

#include "platform/ui/message_box.h"

namespace guitest {

class SoundRecorder {
 public:
  SoundRecorder();
  ~SoundRecorder();  // puts the previous handler back
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  const std::vector<int>& Played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<int> played_;
  platform::SoundHandler previous_;
};

}  // namespace guitest
