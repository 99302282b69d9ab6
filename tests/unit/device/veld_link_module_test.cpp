// The link as the program uses it: the real veld_com, registered and created
// by ProgID, talking over a pseudo-terminal to the simulated module.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/veld_link.h"
#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "tests/unit/device/link_support.h"
#include "tests/unit/veld_com/veld_com_fixture.h"

namespace linktest {
namespace {

using veldtest::kSimPort;
using veldtest::kTunnelPoint;

constexpr WORD kModelByte = 110;    // U8, read and write
constexpr WORD kHardwareRev = 105;  // U16, read and write
constexpr WORD kDeviceId = 106;     // U24, read and write
constexpr WORD kExtendedRev = 103;  // U32, read only
constexpr WORD kPvZero = 11;        // float, read and write
constexpr WORD kTag = 107;          // 8 bytes, read and write
constexpr WORD kModelNumber = 109;  // 24 bytes
constexpr WORD kStatusMask = 1032;  // 6 bytes

// Returns an empty string on success and the tool's output on failure, so comparing with "" prints
// the reason when registration fails.
std::string RegisterVeldCom() {
  const auto registered = testsupport::RunRegsvr({veldtest::VeldComLibrary()});
  return registered.exitStatus == 0 ? std::string() : registered.out + registered.err;
}

class LinkOnModule : public ::testing::Test {
 protected:
  // The members already exist when this runs, so the registration and the port mapping go into the
  // private registry. The module answers at linkPath, and the mapping leads kSimPort to that same
  // path.
  void SetUp() override {
    ASSERT_EQ(RegisterVeldCom(), "");
    tepsim::ServerOptions options;
    options.link = linkPath;
    server = std::make_unique<tepsim::PtyServer>(module, options);
    server->Start();
    veldtest::MapComPort(kSimPort, linkPath.string());
  }

  // The line settings of the program.
  static void Configure(CCoVeld& link) {
    link.SetBaud(19200);
    link.SetPort(kSimPort);
    link.SetResponseDelay(20);
    link.SetExclusive(0);
    // Without retries an access sends one request, which the request counts in these tests rely
    // on.
    link.SetRetries(0);
  }

  std::uint64_t Requests() const { return module.GetCounters().requests; }

  BoxRecorder boxes;
  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir dir;
  // Built from dir, so it has to be declared after it.
  std::filesystem::path linkPath = dir.Path() / "tep-sim";
  tepsim::SimModule module{veldtest::SimConfig()};
  // Declared last and so destroyed first, while the module it serves and the folder of its link
  // still exist.
  std::unique_ptr<tepsim::PtyServer> server;
};

TEST_F(LinkOnModule, FreshLinkReachesNothing) {
  CCoVeld link;
  // A marker value: if it is still there afterwards, the refused read did not touch the caller's
  // variable.
  BYTE value = 0x5A;
  EXPECT_FALSE(link.ReadU8(kModelByte, &value));
  EXPECT_FALSE(link.Check());
  EXPECT_EQ(value, 0x5A);
  // The refusal happens before anything reaches the line, and it is silent.
  EXPECT_EQ(Requests(), 0u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkOnModule, ReadsAndWritesEveryWidth) {
  CCoVeld link;
  Configure(link);
  EXPECT_TRUE(link.Check());

  BYTE u8 = 0;
  EXPECT_TRUE(link.WriteU8(kModelByte, 0x12));
  // Looking into the module directly keeps a wrong write and an equally wrong read from cancelling
  // each other out.
  EXPECT_EQ(module.PointValue(kModelByte), 0x12u);
  EXPECT_TRUE(link.ReadU8(kModelByte, &u8));
  EXPECT_EQ(u8, 0x12);

  WORD u16 = 0;
  EXPECT_TRUE(link.WriteU16(kHardwareRev, 0xBEEF));
  EXPECT_TRUE(link.ReadU16(kHardwareRev, &u16));
  EXPECT_EQ(u16, 0xBEEF);

  DWORD u32 = 0;
  EXPECT_TRUE(link.WriteU24(kDeviceId, 0x123456));
  EXPECT_EQ(module.PointValue(kDeviceId), 0x123456u);
  EXPECT_TRUE(link.ReadU24(kDeviceId, &u32));
  EXPECT_EQ(u32, 0x123456u);
  // This point is read only, so there is no write before it; the value is what the simulated
  // module starts with.
  EXPECT_TRUE(link.ReadU32(kExtendedRev, &u32));
  EXPECT_EQ(u32, 0x030901u);

  float f = 0.0f;
  EXPECT_TRUE(link.WriteFloat(kPvZero, 42.5f));
  EXPECT_EQ(module.PointFloat(kPvZero), 42.5f);
  EXPECT_TRUE(link.ReadFloat(kPvZero, &f));
  EXPECT_EQ(f, 42.5f);

  const BYTE tag[8] = {'T', 'E', 'P', '-', '0', '0', '4', '2'};
  EXPECT_TRUE(link.WriteBytes(kTag, sizeof tag, tag));
  EXPECT_EQ(module.PointBytes(kTag), veld::Bytes(std::begin(tag), std::end(tag)));
  BYTE read[8] = {};
  EXPECT_TRUE(link.ReadBytesExact(kTag, sizeof read, read));
  EXPECT_EQ(std::memcmp(read, tag, sizeof tag), 0);

  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);
  // Four widths and the tag are written and read back, which makes ten, and the U32 is read once.
  // Check at the top therefore sent no request.
  EXPECT_EQ(Requests(), 11u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkOnModule, DeviceCodesFailSilentlyUnlessTheBoxesAreOn) {
  tepsim::Faults faults;
  faults.errorCode = veld::VELD_POINT_WRITE_ONLY;
  // The fault is tied to this one point, so the others keep answering normally.
  faults.errorPoint = kModelByte;
  module.SetFaults(faults);
  CCoVeld link;
  Configure(link);

  // As the view has it: boxes off.
  link.SetShowVeldErrors(0);
  BYTE value = 0x5A;
  EXPECT_FALSE(link.ReadU8(kModelByte, &value));
  // A read that the module answers with an error clears the output, unlike a read refused before
  // sending, which leaves it as it was.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_POINT_WRITE_ONLY);
  signed char s8 = 5;
  EXPECT_FALSE(link.ReadS8(kModelByte, &s8));
  EXPECT_EQ(s8, 0);
  EXPECT_TRUE(boxes.Boxes().empty());

  link.SetShowVeldErrors(1);
  EXPECT_FALSE(link.WriteU8(kModelByte, 1));
  // The box gives the point in hexadecimal: 110 is 0x006E. The two silent failures before it left
  // no box behind.
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"Message to VELD point 0x006E returned with error: 0x3C - Point is write-only"});
  EXPECT_TRUE(IsLinkBox(boxes.Boxes()[0]));

  // The next access starts afresh.
  WORD u16 = 0;
  // The fault is still set but belongs to kModelByte, so this point succeeds and the last code
  // goes back to VELD_OK.
  EXPECT_TRUE(link.ReadU16(kHardwareRev, &u16));
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);
}

TEST_F(LinkOnModule, ByteArraysShorterOrLongerThanAskedFail) {
  const BYTE mask[6] = {1, 2, 3, 4, 5, 6};
  module.SetPointBytes(kStatusMask, mask);
  const auto model = *module.PointBytes(kModelNumber);
  // The cases below count on a payload of 24 bytes, longer than the 8 they ask for.
  ASSERT_EQ(model.size(), 24u);

  struct Case {
    const char* what;
    bool exact;  // ReadBytesExact, else ReadBytes
    WORD point;
    BYTE asked;
    bool ok;
    BYTE code;
    // ReadBytes takes the size in and gives the payload's real length back, even if less was
    // copied.
    BYTE returnedSize;  // ReadBytes only
    std::size_t copied;
  };
  // ReadBytesExact accepts the asked length alone, while ReadBytes also accepts a shorter payload.
  // In both, the bytes that fit are copied even on failure: 8 asked of 6 copies 6, and 8 asked of
  // 24 copies 8, with ReadBytes reporting 24 as the size.
  const Case cases[] = {
      {"exact 8 of 6", true, kStatusMask, 8, false, veld::VELD_PAYLOAD_SHORT, 0, 6},
      {"exact 8 of 24", true, kModelNumber, 8, false, veld::VELD_PAYLOAD_OVERSIZE, 0, 8},
      {"exact 6 of 6", true, kStatusMask, 6, true, veld::VELD_OK, 0, 6},
      {"8 of 6", false, kStatusMask, 8, true, veld::VELD_OK, 6, 6},
      {"8 of 24", false, kModelNumber, 8, false, veld::VELD_PAYLOAD_OVERSIZE, 24, 8},
      {"24 of 24", false, kModelNumber, 24, true, veld::VELD_OK, 24, 24},
  };
  CCoVeld link;
  Configure(link);
  link.SetShowVeldErrors(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One branch makes a temporary, so the result is one too; binding it to a const reference
    // keeps it alive to the end of the loop body.
    const auto& payload = c.point == kStatusMask ? veld::Bytes(std::begin(mask), std::end(mask)) : model;
    // A guard behind the caller's buffer shows any overrun.
    BYTE data[32];
    std::memset(data, 0xCC, sizeof data);
    // A copy, because ReadBytes writes its answer into it and the case must keep the asked size.
    BYTE size = c.asked;
    const bool ok = c.exact ? link.ReadBytesExact(c.point, c.asked, data) : link.ReadBytes(c.point, &size, data);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(link.GetLastVeldCode(), c.code);
    if (!c.exact) {
      EXPECT_EQ(size, c.returnedSize);
    }
    EXPECT_EQ(veld::Bytes(data, data + c.copied), veld::Bytes(payload.begin(), payload.begin() + c.copied));
    for (std::size_t i = c.copied; i < sizeof data; ++i) ASSERT_EQ(data[i], 0xCC) << "byte " << i;
  }
  EXPECT_TRUE(boxes.Boxes().empty());

  // The same failures with the boxes on: one box each.
  link.SetShowVeldErrors(1);
  BYTE data[8];
  EXPECT_FALSE(link.ReadBytesExact(kStatusMask, 8, data));
  EXPECT_FALSE(link.ReadBytesExact(kModelNumber, 8, data));
  // Points 1032 and 109 appear as 0x0408 and 0x006D, in the order of the two calls.
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                               "Message to VELD point 0x0408 returned with error: 0x89 - Local reception, actual "
                               "payload is less than the requested payload size",
                               "Message to VELD point 0x006D returned with error: 0x8A - Local reception, payload "
                               "size too big",
                           }));
}

TEST_F(LinkOnModule, SignedValuesTravelAsTheirBits) {
  enum class Width { S8, S16, S24, S32 };
  struct Case {
    Width width;
    WORD point;
    // The raw bits put into the module, next to the signed number the link must make of them.
    std::uint32_t held;
    std::int64_t read;
  };
  // The sign bit belongs to the point's width, not to the 32-bit variable. 0x800000 in 24 bits is
  // 0x800000 - 0x1000000 = -8388608, while 0x7FFFFF stays positive.
  const Case cases[] = {
      {Width::S24, kDeviceId, 0x800000, -8388608},
      {Width::S24, kDeviceId, 0x7FFFFF, 8388607},
      {Width::S24, kDeviceId, 0xFFFFFF, -1},
      {Width::S24, kDeviceId, 0x000000, 0},
      {Width::S24, kDeviceId, 0x123456, 0x123456},
      {Width::S16, kHardwareRev, 0x8000, -32768},
      {Width::S16, kHardwareRev, 0x7FFF, 32767},
      {Width::S8, kModelByte, 0x80, -128},
      {Width::S8, kModelByte, 0x7F, 127},
      {Width::S32, kExtendedRev, 0x80000000, -2147483648LL},
      {Width::S32, kExtendedRev, 0xFFFFFFFE, -2},
  };
  CCoVeld link;
  Configure(link);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    // Set in the module directly, which also works for kExtendedRev, a point the link can only
    // read.
    module.SetPointValue(c.point, c.held);
    // No case expects 99, so a read that stored nothing would be noticed.
    std::int64_t read = 99;
    bool ok = false;
    switch (c.width) {
      case Width::S8: {
        signed char v = 99;
        ok = link.ReadS8(c.point, &v);
        read = v;
        break;
      }
      case Width::S16: {
        short v = 99;
        ok = link.ReadS16(c.point, &v);
        read = v;
        break;
      }
      case Width::S24: {
        std::int32_t v = 99;
        ok = link.ReadS24(c.point, &v);
        read = v;
        break;
      }
      case Width::S32: {
        std::int32_t v = 99;
        ok = link.ReadS32(c.point, &v);
        read = v;
        break;
      }
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(read, c.read);
  }

  // As 32 bits, -2 is 0xFFFFFFFE; the top byte is dropped and the module must hold 0xFFFFFE.
  EXPECT_TRUE(link.WriteS24(kDeviceId, -2));
  EXPECT_EQ(module.PointValue(kDeviceId), 0xFFFFFEu);
  EXPECT_TRUE(link.WriteS16(kHardwareRev, -2));
  EXPECT_EQ(module.PointValue(kHardwareRev), 0xFFFEu);
  EXPECT_TRUE(link.WriteS8(kModelByte, -128));
  EXPECT_EQ(module.PointValue(kModelByte), 0x80u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkOnModule, SettingsReachTheServerAtEveryAccess) {
  CCoVeld link;
  Configure(link);
  link.SetShowVeldErrors(0);
  BYTE value = 0;

  // The tunnel: the request travels inside a write to the tunnel point.
  link.SetTunnel(kTunnelPoint);
  EXPECT_TRUE(link.ReadU8(kModelByte, &value));
  EXPECT_EQ(value, 0x21);
  ASSERT_FALSE(module.Log().empty());
  // The plain request seen further down, 03 00 6E 8F, stands whole inside the longer message.
  EXPECT_EQ(module.Log().front().bytes, (veld::Bytes{0x87, 0x7F, 0x00, 0x03, 0x00, 0x6E, 0x8F, 0xFA}));
  link.ClearTunnel();
  // The log keeps earlier requests and front() is the oldest, so it is emptied before the next
  // access is examined.
  module.ClearLog();
  EXPECT_TRUE(link.ReadU8(kModelByte, &value));
  ASSERT_FALSE(module.Log().empty());
  EXPECT_EQ(module.Log().front().bytes, (veld::Bytes{0x03, 0x00, 0x6E, 0x8F}));

  // The response delay: the reply is not looked at before it has passed.
  link.SetResponseDelay(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(link.ReadU8(kModelByte, &value));
  // Only the lower bound is checked, so a slow machine cannot make this fail.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  link.SetResponseDelay(20);

  // The retries: a silent module is asked once more.
  tepsim::Faults silent;
  silent.silent = true;
  module.SetFaults(silent);
  link.SetRetries(1);
  // The earlier accesses have already been counted, so the test compares the difference: the first
  // attempt and one retry make 2.
  const auto before = Requests();
  EXPECT_FALSE(link.ReadU8(kModelByte, &value));
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_NO_DATA);
  EXPECT_EQ(Requests() - before, 2u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkOnModule, ServerFailuresShowTheirBoxesAndDestructionFreesAnExclusivePort) {
  CCoVeld link;
  Configure(link);
  BYTE value = 0;

  // The port changes between accesses; each access uses the one set then.
  veldtest::MapComPort(9, (dir.Path() / "no-such-device").string());
  link.SetPort(9);
  EXPECT_FALSE(link.ReadU8(kModelByte, &value));
  // Check reports the missing port as well, which is why two equal boxes are expected below.
  EXPECT_FALSE(link.Check());
  link.SetPort(kSimPort);
  EXPECT_TRUE(link.ReadU8(kModelByte, &value));
  const std::string noPort = "The VELD COM call failed because the selected serial port does not exist";
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{noPort, noPort}));
  boxes.Clear();

  // A link in exclusive use holds the port against the other.
  auto holder = std::make_unique<CCoVeld>();
  Configure(*holder);
  holder->SetExclusive(1);
  // Check opens the port, and in exclusive use the link keeps it afterwards; otherwise the next
  // read through the other link would succeed.
  EXPECT_TRUE(holder->Check());
  EXPECT_FALSE(link.ReadU8(kModelByte, &value));
  // The module never answered, so there is no device code; the failure shows in the return value
  // and the box.
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                               "The VELD COM call failed because it was unable to open the selected serial port"});
  holder.reset();
  EXPECT_TRUE(link.ReadU8(kModelByte, &value));
  // Still the one box from the refused read; the read after the holder's destruction added none.
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// A damaged registry file is named by the link's box, at the creation for the
// registration and at every access for the port mappings; mended by hand, it
// is used again without a new start.
TEST_F(LinkOnModule, DamagedRegistryFilesAreNamedUntilMended) {
  const std::string registration =
      "The VELD COM DLL failed because: its registration in the registry file HKEY_CLASSES_ROOT.txt could not be read";
  const std::string mappings =
      "The VELD COM call failed because the COM port mappings in the registry file HKEY_LOCAL_MACHINE.txt could not "
      "be read";
  struct Case {
    reg::Hive hive;
    std::vector<std::string> atCreation;
    std::string atAccess;
  };
  // With the classes file damaged the server cannot be created, so the box appears at construction
  // and again at each access. With the machine file damaged creation works, and the mapping is
  // missed when the port is needed.
  const Case cases[] = {
      {reg::Hive::ClassesRoot, {registration}, registration},
      {reg::Hive::LocalMachine, {}, mappings},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reg::HiveName(c.hive));
    const auto file = reg::Store().HiveFile(c.hive);
    std::ostringstream intact;
    intact << std::ifstream(file).rdbuf();
    // An opened bracket without its end makes the file unreadable. The temporary stream closes at
    // the end of the statement, so the damage is on disk before the link is created.
    std::ofstream(file, std::ios::app) << "[unclosed\n";
    boxes.Clear();
    CCoVeld link;
    EXPECT_EQ(boxes.Texts(), c.atCreation);
    boxes.Clear();
    Configure(link);
    BYTE value = 0;
    const auto before = Requests();
    EXPECT_FALSE(link.ReadU8(kModelByte, &value));
    EXPECT_FALSE(link.Check());
    // One box for the read and one for Check, both with the same text.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{c.atAccess, c.atAccess}));
    EXPECT_EQ(Requests(), before);
    boxes.Clear();

    std::ofstream(file, std::ios::trunc) << intact.str();
    // The same link object works again, so it creates its server or looks up the port anew at this
    // access.
    EXPECT_TRUE(link.ReadU8(kModelByte, &value));
    EXPECT_EQ(Requests(), before + 1);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

// Creation through the registry when veld_com cannot be had.
class LinkCreation : public ::testing::Test {
 protected:
  BoxRecorder boxes;
  testsupport::ScopedRegistryDir registry;
};

TEST_F(LinkCreation, FailureShowsItsBoxOnceThenEveryAccessFailsWithInvalidPointer) {
  struct Case {
    const char* what;
    bool registered;
    std::string libraryPath;  // replaces the registered one when not empty
    const char* text;
  };
  const Case cases[] = {
      {"not registered", false, "", "The VELD COM DLL failed because: Invalid class string"},
      {"library gone", true, "/nonexistent/libveld_com.so",
       "The VELD COM DLL failed because: The specified module could not be found."},
  };
  const std::string serverKey = "CLSID\\" + com::FormatGuid(CLSID_CoVeld) + "\\InprocServer32";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A registry for each case, so that a registration made in one cannot be found by the next.
    testsupport::ScopedRegistryDir own;
    if (c.registered) {
      ASSERT_EQ(RegisterVeldCom(), "");
      // Shows that the path names the registered value before it is replaced; with a wrong path
      // the real library would stay registered.
      ASSERT_TRUE(reg::Store().GetString(reg::Hive::ClassesRoot, serverKey, ""));
      reg::Store().SetValue(reg::Hive::ClassesRoot, serverKey, "", c.libraryPath);
    }
    boxes.Clear();
    {
      CCoVeld link;
      EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
      EXPECT_TRUE(IsLinkBox(boxes.Boxes()[0]));
      boxes.Clear();
      // Refused silently while unconfigured, as ever.
      BYTE value = 0;
      EXPECT_FALSE(link.ReadU8(kModelByte, &value));
      EXPECT_TRUE(boxes.Boxes().empty());
      // Once speed and port are set the access is no longer refused silently, and the missing
      // server is reported each time.
      link.SetBaud(19200);
      link.SetPort(kSimPort);
      EXPECT_FALSE(link.ReadU8(kModelByte, &value));
      EXPECT_FALSE(link.WriteU8(kModelByte, 1));
      const std::string invalidPointer = "The VELD COM DLL failed because: Invalid pointer";
      EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{invalidPointer, invalidPointer}));
      boxes.Clear();
    }
    // Destroying a link that never got its server shows no box either.
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

}  // namespace
}  // namespace linktest
