// Letting the event loop run inside a test: timers, paints, idle handling
// (and with it EVT_UPDATE_UI) and CallAfter all happen meanwhile.
#pragma once

#include <chrono>
#include <functional>

namespace guitest {

// Runs the events for `duration`, then the pending events and one idle
// round.
void RunEventLoopFor(std::chrono::milliseconds duration);

// Runs the events until the condition holds; false when it still does not
// at the timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The pending events and one idle round, without waiting.
void ProcessPendingAndIdle();

}  // namespace guitest
