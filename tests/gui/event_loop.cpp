/*
 * Drives the wx event loop from inside a test: WaitUntil alternates between its condition and
 * short slices of RunEventLoopFor, each ending with the pending events and an idle round.
 */
#include "tests/gui/event_loop.h"

#include <wx/app.h>

#include "platform/pump/message_pump.h"

namespace guitest {

namespace {

constexpr auto kStep = std::chrono::milliseconds(5);

}  // namespace

void ProcessPendingAndIdle() {
  if (wxTheApp == nullptr) return;
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

void RunEventLoopFor(std::chrono::milliseconds duration) {
  if (duration.count() > 0) platform::PumpMessages(static_cast<std::uint32_t>(duration.count()));
  ProcessPendingAndIdle();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    // Asked once more, as the condition can come true after the loop's check.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    RunEventLoopFor(kStep);
  }
  return true;
}

}  // namespace guitest
