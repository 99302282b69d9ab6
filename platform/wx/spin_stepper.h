// An up-down control whose arrows step a value the program keeps itself, as
// the dialogs' up-down controls do: the control's own position plays no part.
#pragma once

#include <functional>

class wxSpinButton;

namespace platform::wx {

// Each arrow calls `step` with +1 (up) or -1 (down), and the control's own
// change is refused. Its position stays inside its range, where GTK greys
// out neither arrow, so both arrows work at either end of the value.
void BindStepper(wxSpinButton& spin, std::function<void(int step)> step);

}  // namespace platform::wx
