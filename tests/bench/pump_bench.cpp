// CPU used while a wait lasts: the goal is under 10 ms of CPU for a 200 ms
// wait (compare the CPU column with the wall time).
#include <benchmark/benchmark.h>
#include <glib.h>

#include "platform/pump/message_pump.h"

namespace {

gboolean Tick(gpointer) { return G_SOURCE_CONTINUE; }

void BM_PumpMessages200ms(benchmark::State& state) {
  // A timer of the caller's keeps firing, as the program's do.
  const guint id = g_timeout_add(25, Tick, nullptr);
  for (auto _ : state) platform::PumpMessages(200);
  g_source_remove(id);
}
BENCHMARK(BM_PumpMessages200ms)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
