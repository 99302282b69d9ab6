#include "platform/pump/message_pump.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Ticks {
  int count = 0;
  Clock::duration firstAfter{};
  Clock::time_point start = Clock::now();
};

gboolean CountTick(gpointer data) {
  auto* ticks = static_cast<Ticks*>(data);
  if (ticks->count++ == 0) ticks->firstAfter = Clock::now() - ticks->start;
  return G_SOURCE_CONTINUE;
}

TEST(PumpMessages, DispatchesTheThreadsTimersWhileItWaits) {
  Ticks ticks;
  const guint id = g_timeout_add(20, CountTick, &ticks);
  const auto start = Clock::now();
  platform::PumpMessages(200);
  const auto waited = Clock::now() - start;
  g_source_remove(id);
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  // About ten ticks; a loaded machine may see fewer, but never none.
  EXPECT_GE(ticks.count, 2);
  EXPECT_LT(ticks.firstAfter, std::chrono::milliseconds(200));
}

TEST(PumpMessages, ZeroReturnsAtOnceWithoutDispatching) {
  Ticks ticks;
  const guint id = g_idle_add(CountTick, &ticks);
  platform::PumpMessages(0);
  g_source_remove(id);
  EXPECT_EQ(ticks.count, 0);
}

struct Nested {
  int outerTicks = 0;
  int innerTicks = 0;
};

gboolean InnerTick(gpointer data) {
  ++static_cast<Nested*>(data)->innerTicks;
  return G_SOURCE_CONTINUE;
}

// A handler that waits itself, as a timer handler that talks to the module does.
gboolean WaitingTick(gpointer data) {
  auto* nested = static_cast<Nested*>(data);
  if (nested->outerTicks++ == 0) platform::PumpMessages(100);
  return G_SOURCE_REMOVE;
}

TEST(PumpMessages, WaitsNestInsideDispatchedHandlers) {
  Nested nested;
  g_timeout_add(10, WaitingTick, &nested);
  const guint inner = g_timeout_add(10, InnerTick, &nested);
  const auto start = Clock::now();
  platform::PumpMessages(50);
  const auto waited = Clock::now() - start;
  g_source_remove(inner);
  EXPECT_EQ(nested.outerTicks, 1);
  EXPECT_GE(nested.innerTicks, 2);  // other sources keep running in the nested wait
  // The outer wait ends after the nested one, which outlasts its deadline.
  EXPECT_GE(waited, std::chrono::milliseconds(100));
}

TEST(PumpMessages, ThreadThatCannotOwnTheContextOnlySleeps) {
  Ticks ticks;
  const guint id = g_timeout_add(5, CountTick, &ticks);
  // This thread owns the default context; another thread cannot dispatch it.
  ASSERT_TRUE(g_main_context_acquire(nullptr));
  Clock::duration waited{};
  std::thread other([&] {
    const auto start = Clock::now();
    platform::PumpMessages(60);
    waited = Clock::now() - start;
  });
  other.join();
  g_main_context_release(nullptr);
  g_source_remove(id);
  EXPECT_GE(waited, std::chrono::milliseconds(60));
  EXPECT_EQ(ticks.count, 0);
}

}  // namespace
