#include "platform/pump/message_pump.h"

#include <glib.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {

gboolean MarkExpired(gpointer expired) {
  *static_cast<bool*>(expired) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

void PumpMessages(std::uint32_t ms) {
  if (ms == 0) return;
  GMainContext* context = g_main_context_ref_thread_default();
  if (!g_main_context_acquire(context)) {
    g_main_context_unref(context);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // The wake-up source ends the blocking iteration at the deadline; it may
  // also fire inside a nested wait, which only ends this one earlier by its
  // own deadline.
  bool expired = false;
  GSource* wake = g_timeout_source_new(ms);
  g_source_set_callback(wake, MarkExpired, &expired, nullptr);
  g_source_attach(wake, context);
  while (!expired) g_main_context_iteration(context, TRUE);
  g_source_destroy(wake);
  g_source_unref(wake);
  g_main_context_release(context);
  g_main_context_unref(context);
}

}  // namespace platform
