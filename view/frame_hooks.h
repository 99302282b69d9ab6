// What the view asks of the frame it sits in.
#pragma once

#include <string>

struct IViewFrame {
  // Whether the frame's close box, Alt+F4 and Close may close it.
  virtual void EnableClose(bool enable) = 0;
  // The status bar's message pane.
  virtual void SetMessageText(const std::string& text) = 0;
  // The document's title or path changed: the title bar shows it. A frame
  // that shows no document's title has nothing to do.
  virtual void DocumentTitleChanged() {}

 protected:
  ~IViewFrame() = default;
};
