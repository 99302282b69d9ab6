/*
 * Acts as a global wx event filter for as long as it lives: it runs the action, then lets the
 * timer event go on to its handlers.
 */
#include "tests/gui/before_each_tick.h"

#include <wx/timer.h>

#include <utility>

#include "view/tep_configuration_view.h"

namespace guitest {

BeforeEachTick::BeforeEachTick(std::function<void()> action) : action_(std::move(action)) {
  wxEvtHandler::AddFilter(this);
}

BeforeEachTick::~BeforeEachTick() { wxEvtHandler::RemoveFilter(this); }

int BeforeEachTick::FilterEvent(wxEvent& event) {
  if (event.GetEventType() == wxEVT_TIMER && event.GetId() == CTEPConfigurationView::timerId) action_();
  return Event_Skip;
}

}  // namespace guitest
