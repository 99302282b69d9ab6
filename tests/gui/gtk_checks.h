// What GTK itself says about a window as shown: its warnings, and whether a
// control has the room it asks for.
#pragma once

#include <string>
#include <vector>

class wxWindow;

namespace guitest {

// Collects GTK's warnings and criticals while it lives, such as a widget
// given less room than it needs.
class GtkWarnings {
 public:
  GtkWarnings();
  ~GtkWarnings();
  GtkWarnings(const GtkWarnings&) = delete;
  GtkWarnings& operator=(const GtkWarnings&) = delete;
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  unsigned handler_ = 0;
  std::vector<std::string> messages_;
};

// How a label is to show its text.
enum class LabelText {
  OneLine,  // all of it on one line
  Wrapped,  // its words wrapped at its width
};

// What of the control its rectangle cuts off, or an empty text. Everything
// must have the height it asks for, and the width too but for an edit,
// which scrolls its text sideways; a multi-line edit must show its lines
// without scrolling; a label without text is never cut off.
std::string Clipping(wxWindow& control, LabelText labels);

}  // namespace guitest
