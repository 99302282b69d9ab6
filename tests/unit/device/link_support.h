// What the link tests share: the boxes the link shows, recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace linktest {

// Answers every box with OK and keeps it, for the object's lifetime.
class BoxRecorder {
 public:
  BoxRecorder()
      : previous_(platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
          boxes_.push_back(box);
          return IDOK;
        })) {}
  ~BoxRecorder() { platform::SetMessageBoxHandler(previous_); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  const std::vector<platform::MessageBoxRequest>& Boxes() const { return boxes_; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_) texts.push_back(box.text);
    return texts;
  }
  void Clear() { boxes_.clear(); }

 private:
  std::vector<platform::MessageBoxRequest> boxes_;
  platform::MessageBoxHandler previous_;
};

// The link's boxes: no owner, caption "Error", an OK button only.
inline bool IsLinkBox(const platform::MessageBoxRequest& box) {
  return box.owner == nullptr && box.caption == "Error" && box.type == MB_OK;
}

}  // namespace linktest
