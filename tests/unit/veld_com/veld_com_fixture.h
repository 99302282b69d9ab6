// veld_com as its clients meet it: registered with veld-regsvr into a private
// registry, created by ProgID, talking over a real pseudo-terminal to the
// simulated module, which answers on its own thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "protocol/veld_com.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"

namespace veldtest {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
using CoVeldPtr = std::unique_ptr<ICoVeld, Releaser>;

inline std::string VeldComLibrary() { return TEP_VELD_COM_LIBRARY; }

// The COM port the simulated module is mapped to, and the point through
// which it answers tunnelled requests.
inline constexpr unsigned char kSimPort = 3;
inline constexpr unsigned short kTunnelPoint = 0x7F00;

inline tepsim::ModuleConfig SimConfig() {
  tepsim::ModuleConfig config;
  config.tunnelPoint = kTunnelPoint;
  return config;
}

inline void MapComPort(unsigned comNumber, const std::string& path) {
  reg::Store().SetValue(reg::Hive::LocalMachine, serial::kSerialCommKey, "COM" + std::to_string(comNumber), path);
}

class VeldCom : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto registered = testsupport::RunRegsvr({VeldComLibrary()});
    ASSERT_EQ(registered.exitStatus, 0) << registered.out << registered.err;
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    StartModule();
    MapComPort(kSimPort, linkPath.string());
    veld = Create();
    ASSERT_TRUE(veld);
  }

  void TearDown() override {
    veld.reset();
    server.reset();
    CoUninitialize();
  }

  // A new object through the registry, as the program makes it.
  static CoVeldPtr Create() {
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(kVeldComProgId, &clsid))) return nullptr;
    void* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ICoVeld, &object))) return nullptr;
    return CoVeldPtr(static_cast<ICoVeld*>(object));
  }

  // The line settings of the program: 19200 baud on the simulated module.
  static void Configure(ICoVeld& object, unsigned char retries = 0) {
    object.put_baud(19200);
    object.put_port(kSimPort);
    object.put_retries(retries);
  }

  void StartModule() {
    tepsim::ServerOptions options;
    options.link = linkPath;
    server = std::make_unique<tepsim::PtyServer>(module, options);
    server->Start();
  }

  void SetFaults(const tepsim::Faults& faults) { module.SetFaults(faults); }
  std::uint64_t Requests() const { return module.GetCounters().requests; }

  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir dir;
  std::filesystem::path linkPath = dir.Path() / "tep-sim";
  tepsim::SimModule module{SimConfig()};
  std::unique_ptr<tepsim::PtyServer> server;
  CoVeldPtr veld;
};

}  // namespace veldtest
