// Runs an action before the view handles each tick of its timer.
#pragma once

#include <wx/eventfilter.h>

#include <functional>

namespace guitest {

class BeforeEachTick : public wxEventFilter {
 public:
  explicit BeforeEachTick(std::function<void()> action);
  ~BeforeEachTick() override;
  BeforeEachTick(const BeforeEachTick&) = delete;
  BeforeEachTick& operator=(const BeforeEachTick&) = delete;

  int FilterEvent(wxEvent& event) override;

 private:
  std::function<void()> action_;
};

}  // namespace guitest
