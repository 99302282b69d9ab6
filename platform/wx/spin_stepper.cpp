/*
 * Turns arrow presses of a spin control parked at 0 into +1 or -1 callbacks, vetoing each move so
 * it stays there.
 */
#include "platform/wx/spin_stepper.h"

#include <wx/spinbutt.h>

#include <utility>

namespace platform::wx {

void BindStepper(wxSpinButton& spin, std::function<void(int step)> step) {
  spin.SetRange(-1, 1);
  spin.SetValue(0);
  const auto onArrow = [step = std::move(step)](wxSpinEvent& event) {
    step(event.GetEventType() == wxEVT_SPIN_UP ? +1 : -1);
    event.Veto();
  };
  spin.Bind(wxEVT_SPIN_UP, onArrow);
  spin.Bind(wxEVT_SPIN_DOWN, onArrow);
}

}  // namespace platform::wx
