// One point access over a pseudo-terminal against the simulated module at
// 19200 baud. Goal: wall time within 1 ms of the floor and under 1 ms of CPU
// per access (the CPU column measures the calling thread only).
//
// floor_ms is the line's: the response delay plus ten bit times for each byte
// of request and reply. A pseudo-terminal drains a request at once, and the
// simulated reply (its wire time included) arrives within the response delay,
// so here the floor is the response delay alone: pty_floor_ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "protocol/veld_com.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"

namespace {

constexpr unsigned kBaud = 19200;
constexpr unsigned short kResponseDelayMs = 20;
constexpr unsigned kRequestBytes = 4;  // a read request
constexpr unsigned kReplyBytes = 5;    // LEN 4: point, one data byte, checksum

void BM_ReadU8(benchmark::State& state) {
  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir dir;
  if (testsupport::RunRegsvr({TEP_VELD_COM_LIBRARY}).exitStatus != 0) {
    state.SkipWithError("veld-regsvr failed");
    return;
  }
  tepsim::SimModule module;
  tepsim::Faults faults;
  faults.baud = kBaud;
  module.SetFaults(faults);
  tepsim::ServerOptions options;
  options.link = dir.Path() / "tep-sim";
  tepsim::PtyServer server(module, options);
  server.Start();
  reg::Store().SetValue(reg::Hive::LocalMachine, serial::kSerialCommKey, "COM1", options.link->string());

  CoInitialize(nullptr);
  CLSID clsid{};
  void* object = nullptr;
  if (FAILED(CLSIDFromProgID(kVeldComProgId, &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ICoVeld, &object))) {
    state.SkipWithError("veld_com could not be created");
    return;
  }
  auto* veld = static_cast<ICoVeld*>(object);
  veld->put_baud(kBaud);
  veld->put_port(1);
  veld->put_responseDelay(kResponseDelayMs);

  for (auto _ : state) {
    unsigned char value = 0, code = 0;
    if (veld->ReadU8(110, &value, &code) != S_OK || code != 0) {
      state.SkipWithError("the read failed");
      break;
    }
  }
  veld->Release();
  const double floorMs = kResponseDelayMs + 1000.0 * 10 * (kRequestBytes + kReplyBytes) / kBaud;
  state.counters["floor_ms"] = floorMs;
  state.counters["pty_floor_ms"] = kResponseDelayMs;
}
BENCHMARK(BM_ReadU8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
