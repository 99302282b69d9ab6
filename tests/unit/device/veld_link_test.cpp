// The link against a stand-in for veld_com that records every call and gives
// the failures the real server cannot be made to give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/veld_link.h"
#include "platform/com/runtime.h"
#include "tests/support/test_support.h"
#include "tests/unit/device/link_support.h"

namespace linktest {
namespace {

// Records "method arguments" for every call. The protocol methods give
// `result` and `code` and write `value` to what they read; any method named
// in `failures` returns that HRESULT instead.
class FakeCoVeld final : public ICoVeld {
 public:
  // In call order, arguments in decimal. Tests compare the whole list, so an extra or misplaced
  // call fails them just as a missing one does.
  std::vector<std::string> calls;
  // Keyed by the bare method name, as in "put_baud" or "ReadU8", without the arguments that
  // `calls` carries.
  std::map<std::string, HRESULT> failures;
  HRESULT result = S_OK;
  BYTE code = veld::VELD_OK;
  std::uint32_t value = 0;
  std::vector<BYTE> payload;
  // Starts at 1 for the reference the link takes over when it is built; the link's one Release
  // must bring it to 0.
  ULONG references = 1;

  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  // Only counts and never deletes: the fakes are fixture members or locals, and tests read `calls`
  // and `references` after the link has let go. AddRef leaves no entry in `calls`, so an
  // unbalanced one shows up in the count alone.
  ULONG Release() override {
    calls.push_back("Release");
    return --references;
  }

  HRESULT ReadU8(unsigned short point, unsigned char* data, unsigned char* veld_code) override {
    return Read("ReadU8", point, data, veld_code);
  }
  HRESULT ReadU16(unsigned short point, unsigned short* data, unsigned char* veld_code) override {
    return Read("ReadU16", point, data, veld_code);
  }
  HRESULT ReadU24(unsigned short point, unsigned int* data, unsigned char* veld_code) override {
    return Read("ReadU24", point, data, veld_code);
  }
  HRESULT ReadU32(unsigned short point, unsigned int* data, unsigned char* veld_code) override {
    return Read("ReadU32", point, data, veld_code);
  }
  // Converts `value` as a number, not as a bit pattern: a `value` of 1 is read as 1.0f.
  HRESULT ReadFloat(unsigned short point, float* data, unsigned char* veld_code) override {
    *data = static_cast<float>(value);
    return Access("ReadFloat " + std::to_string(point), veld_code);
  }
  // As veld_com: a buffer to free in every case, the payload only on success.
  HRESULT ReadBytes(unsigned short point, unsigned char* size, unsigned char** data,
                    unsigned char* veld_code) override {
    // Must run before `*size` is overwritten, because the call text records the size the link
    // asked for, such as "ReadBytes 291 8".
    const HRESULT hr = Access("ReadBytes " + std::to_string(point) + " " + std::to_string(*size), veld_code);
    // Delivery needs both a COM success and code 0. Keep `payload` at 255 bytes or fewer, since
    // its length goes back in a single byte.
    const bool delivered = SUCCEEDED(hr) && code == veld::VELD_OK;
    *size = delivered ? static_cast<unsigned char>(payload.size()) : 0;
    *data = static_cast<unsigned char*>(CoTaskMemAlloc(delivered ? payload.size() : 1));
    if (delivered) std::copy(payload.begin(), payload.end(), *data);
    return hr;
  }
  HRESULT WriteU8(unsigned short point, unsigned char data, unsigned char* veld_code) override {
    return Write("WriteU8", point, data, veld_code);
  }
  HRESULT WriteU16(unsigned short point, unsigned short data, unsigned char* veld_code) override {
    return Write("WriteU16", point, data, veld_code);
  }
  HRESULT WriteU24(unsigned short point, unsigned int data, unsigned char* veld_code) override {
    return Write("WriteU24", point, data, veld_code);
  }
  HRESULT WriteU32(unsigned short point, unsigned int data, unsigned char* veld_code) override {
    return Write("WriteU32", point, data, veld_code);
  }
  HRESULT WriteFloat(unsigned short point, float data, unsigned char* veld_code) override {
    // std::to_string prints a float with six decimals, so 1.5f is recorded as "1.500000".
    return Access("WriteFloat " + std::to_string(point) + " " + std::to_string(data), veld_code);
  }
  HRESULT WriteBytes(unsigned short point, unsigned char size, unsigned char* data,
                     unsigned char* veld_code) override {
    // The size is not recorded as a number; it shows in how many bytes follow the point. Three
    // bytes 1, 2, 250 give "WriteBytes 291 1 2 250".
    std::string call = "WriteBytes " + std::to_string(point);
    for (unsigned i = 0; i < size; ++i) call += " " + std::to_string(data[i]);
    return Access(call, veld_code);
  }
  // Has no code to hand back, so `code` has no effect here and only `result` or an entry in
  // `failures` can make it fail.
  HRESULT Check() override {
    calls.push_back("Check");
    return Result("Check", result);
  }
  // The getters refuse and leave no entry in `calls`. The link's own getters still have to work
  // against this fake, so they must answer from the link's copies of the settings.
  HRESULT get_baud(unsigned int*) override { return E_NOTIMPL; }
  HRESULT put_baud(unsigned int v) override { return Put("put_baud", v); }
  HRESULT get_port(unsigned char*) override { return E_NOTIMPL; }
  HRESULT put_port(unsigned char v) override { return Put("put_port", v); }
  HRESULT get_responseDelay(unsigned short*) override { return E_NOTIMPL; }
  HRESULT put_responseDelay(unsigned short v) override { return Put("put_responseDelay", v); }
  HRESULT get_exclusive(unsigned char*) override { return E_NOTIMPL; }
  HRESULT put_exclusive(unsigned char v) override { return Put("put_exclusive", v); }
  HRESULT get_retries(unsigned char*) override { return E_NOTIMPL; }
  HRESULT put_retries(unsigned char v) override { return Put("put_retries", v); }
  HRESULT get_tunnel(unsigned short*) override { return E_NOTIMPL; }
  HRESULT put_tunnel(unsigned short v) override { return Put("put_tunnel", v); }

 private:
  // An entry in `failures` wins over `otherwise`, which is `result` for accesses and Check, and
  // S_OK for the setters.
  HRESULT Result(const std::string& method, HRESULT otherwise) const {
    const auto found = failures.find(method);
    return found == failures.end() ? otherwise : found->second;
  }
  // Falls back to S_OK instead of `result`, so a test that sets `result` to a failure still gets
  // all six settings through and fails at the access itself. To fail a setting, name it in
  // `failures`.
  HRESULT Put(const std::string& method, unsigned v) {
    calls.push_back(method + " " + std::to_string(v));
    return Result(method, S_OK);
  }
  // Writes `code` even when the HRESULT returned is a failure, so tests can check that the link
  // ignores a code that comes with a COM failure. The method name for the lookup is the text
  // before the first space: "ReadU8 291" looks up "ReadU8".
  HRESULT Access(const std::string& call, unsigned char* veld_code) {
    calls.push_back(call);
    *veld_code = code;
    return Result(call.substr(0, call.find(' ')), result);
  }
  // Stores `value`, cut to the width of T, before the outcome is known. A failing read therefore
  // still leaves something in the link's buffer, and a link that passed it on to the caller would
  // be caught.
  template <class T>
  HRESULT Read(const char* method, unsigned short point, T* data, unsigned char* veld_code) {
    *data = static_cast<T>(value);
    return Access(std::string(method) + " " + std::to_string(point), veld_code);
  }
  // `data` arrives widened to unsigned, so a signed value shows as its unsigned counterpart: -2
  // written as one byte is recorded as 254.
  HRESULT Write(const char* method, unsigned short point, unsigned data, unsigned char* veld_code) {
    return Access(std::string(method) + " " + std::to_string(point) + " " + std::to_string(data), veld_code);
  }
};

constexpr WORD kPoint = 0x0123;  // 291

// Every point access of IVeld, with the call it makes of veld_com.
struct AccessCase {
  // The text expected as the last entry in the fake's `calls`, after the six settings.
  const char* call;
  std::function<bool(IVeld&)> run;
  bool hasCode = true;  // Check gives no VELD result code
};

// Signed accesses have no method of their own in veld_com and share the unsigned one of the same
// width, so -2 goes out as 254, 65534 or 4294967294. The 24-bit write is not cut to 24 bits: it
// too hands over 4294967294. The order and number of entries matter to the settings test below,
// which derives its values from the index and expects the last index to be odd.
std::vector<AccessCase> EveryAccess() {
  // Static because the lambdas capture nothing and run after this function has returned. The
  // variables are shared by all the lists it hands out, so no test may rely on what they hold.
  static BYTE bytes[8];
  // Set to 8 again on each run of the ReadBytes entry, since the link writes the received length
  // back into it.
  static BYTE size;
  static float f;
  static DWORD u32;
  static std::int32_t s32;
  static WORD u16;
  static short s16;
  static BYTE u8;
  static signed char s8;
  static const BYTE written[3] = {1, 2, 250};
  return {
      {"WriteBytes 291 1 2 250", [](IVeld& l) { return l.WriteBytes(kPoint, 3, written); }},
      {"WriteFloat 291 1.500000", [](IVeld& l) { return l.WriteFloat(kPoint, 1.5f); }},
      {"WriteU32 291 305419896", [](IVeld& l) { return l.WriteU32(kPoint, 0x12345678); }},
      {"WriteU32 291 4294967294", [](IVeld& l) { return l.WriteS32(kPoint, -2); }},
      {"WriteU24 291 1193046", [](IVeld& l) { return l.WriteU24(kPoint, 0x123456); }},
      {"WriteU24 291 4294967294", [](IVeld& l) { return l.WriteS24(kPoint, -2); }},
      {"WriteU16 291 4660", [](IVeld& l) { return l.WriteU16(kPoint, 0x1234); }},
      {"WriteU16 291 65534", [](IVeld& l) { return l.WriteS16(kPoint, -2); }},
      {"WriteU8 291 18", [](IVeld& l) { return l.WriteU8(kPoint, 0x12); }},
      {"WriteU8 291 254", [](IVeld& l) { return l.WriteS8(kPoint, -2); }},
      {"ReadBytes 291 0", [](IVeld& l) { return l.ReadBytesExact(kPoint, 0, bytes); }},
      {"ReadBytes 291 8", [](IVeld& l) { return size = 8, l.ReadBytes(kPoint, &size, bytes); }},
      {"ReadFloat 291", [](IVeld& l) { return l.ReadFloat(kPoint, &f); }},
      {"ReadU32 291", [](IVeld& l) { return l.ReadU32(kPoint, &u32); }},
      {"ReadU32 291", [](IVeld& l) { return l.ReadS32(kPoint, &s32); }},
      {"ReadU24 291", [](IVeld& l) { return l.ReadU24(kPoint, &u32); }},
      {"ReadU24 291", [](IVeld& l) { return l.ReadS24(kPoint, &s32); }},
      {"ReadU16 291", [](IVeld& l) { return l.ReadU16(kPoint, &u16); }},
      {"ReadU16 291", [](IVeld& l) { return l.ReadS16(kPoint, &s16); }},
      {"ReadU8 291", [](IVeld& l) { return l.ReadU8(kPoint, &u8); }},
      {"ReadU8 291", [](IVeld& l) { return l.ReadS8(kPoint, &s8); }},
      {"Check", [](IVeld& l) { return l.Check(); }, false},
  };
}

// Builds the full list expected for one access: the six settings in the order the link must send
// them, then the access. BYTE arguments are promoted to int by std::to_string and so appear as
// numbers, not characters.
std::vector<std::string> SettingsThen(DWORD baud, BYTE port, WORD delay, BYTE exclusive, BYTE retries, WORD tunnel,
                                      const std::string& call) {
  return {"put_baud " + std::to_string(baud),
          "put_port " + std::to_string(port),
          "put_responseDelay " + std::to_string(delay),
          "put_exclusive " + std::to_string(exclusive),
          "put_retries " + std::to_string(retries),
          "put_tunnel " + std::to_string(tunnel),
          call};
}

// The least a link needs before it lets an access through: a baud rate and a port that are both
// not 0. The other settings keep their defaults.
void Configure(CCoVeld& link) {
  link.SetBaud(19200);
  link.SetPort(3);
}

// Each test gets a new fixture and so a new fake. Links are locals of the test bodies and are
// destroyed before the fixture, which they need because their destructors still call the fake.
class LinkWithFake : public ::testing::Test {
 protected:
  FakeCoVeld fake;
  BoxRecorder boxes;
};

TEST_F(LinkWithFake, FreshLinkRefusesEveryAccessSilently) {
  CCoVeld link(&fake);
  for (const auto& access : EveryAccess()) {
    SCOPED_TRACE(access.call);
    EXPECT_FALSE(access.run(link));
  }
  // Either setting alone is not enough.
  link.SetBaud(19200);
  for (const auto& access : EveryAccess()) EXPECT_FALSE(access.run(link)) << access.call;
  // Baud 0 counts as not set, so this leaves the port as the only setting made.
  link.SetBaud(0);
  link.SetPort(3);
  for (const auto& access : EveryAccess()) EXPECT_FALSE(access.run(link)) << access.call;
  // The refusal comes before anything is sent: not even the settings reached the fake.
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_TRUE(boxes.Boxes().empty());

  // A refusal resets the last code and leaves the caller's variables alone.
  link.SetBaud(19200);
  // Provokes a code other than 0 first; without it, the later check that a refusal resets the last
  // code to VELD_OK would prove nothing.
  fake.code = veld::VELD_POINT_WRITE_ONLY;
  link.SetShowVeldErrors(0);
  BYTE u8 = 0x5A;
  EXPECT_FALSE(link.ReadU8(kPoint, &u8));
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_POINT_WRITE_ONLY);
  fake.calls.clear();
  // Port 0 takes the link back to the unconfigured state, so the accesses below are refused again.
  link.SetPort(0);
  // The read above got as far as the fake, so the marker is put back before the refused one.
  u8 = 0x5A;
  std::int32_t s24 = 77;
  BYTE size = 4;
  BYTE data[4] = {9, 9, 9, 9};
  EXPECT_FALSE(link.ReadU8(kPoint, &u8));
  EXPECT_FALSE(link.ReadS24(kPoint, &s24));
  EXPECT_FALSE(link.ReadBytes(kPoint, &size, data));
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);
  EXPECT_EQ(u8, 0x5A);
  EXPECT_EQ(s24, 77);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(data[0], 9);
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Runs each access three times with the same settings: once succeeding, once with a result code
// and once with a COM failure. The settings must be sent again before each access, not just when
// they change.
TEST_F(LinkWithFake, EveryAccessHandsOverTheSettingsAsTheyStandThenItsCall) {
  CCoVeld link(&fake);
  link.SetShowVeldErrors(0);
  const auto accesses = EveryAccess();
  for (std::size_t i = 0; i < accesses.size(); ++i) {
    const auto& access = accesses[i];
    SCOPED_TRACE(access.call);
    // Different settings for every access: each one must see its own.
    const auto port = static_cast<BYTE>(i + 1);
    const auto delay = static_cast<WORD>(100 + i);
    const auto exclusive = static_cast<BYTE>(i % 2);
    const auto retries = static_cast<BYTE>(i % 3);
    // Alternates between no tunnel, which veld_com is told as 0, and a point that differs each
    // time: index 1 gives 0x7F01, index 3 gives 0x7F03.
    const auto tunnel = static_cast<WORD>(i % 2 == 0 ? 0 : 0x7F00 + i);
    link.SetBaud(i % 2 == 0 ? 19200 : 9600);
    link.SetPort(port);
    link.SetResponseDelay(delay);
    link.SetExclusive(exclusive);
    link.SetRetries(retries);
    if (tunnel == 0) {
      link.ClearTunnel();
    } else {
      link.SetTunnel(tunnel);
    }
    // Holds because `calls` is cleared at the end of each round. Setters only store their value;
    // the next access carries it over.
    EXPECT_TRUE(fake.calls.empty()) << "a setter reached veld_com";

    fake.result = S_OK;
    fake.code = veld::VELD_OK;
    EXPECT_TRUE(access.run(link));
    // For index 1 the list is put_baud 9600, put_port 2, put_responseDelay 101, put_exclusive 1,
    // put_retries 1, put_tunnel 32513 and then "WriteFloat 291 1.500000".
    EXPECT_EQ(fake.calls, SettingsThen(i % 2 == 0 ? 19200 : 9600, port, delay, exclusive, retries, tunnel, access.call));
    EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);

    // A result code fails the access (silently, boxes being off) and stays.
    fake.code = veld::VELD_POINT_READ_ONLY;
    // Check still succeeds here, because it never sees the code the fake is set to give.
    EXPECT_EQ(access.run(link), !access.hasCode);
    EXPECT_EQ(link.GetLastVeldCode(), access.hasCode ? veld::VELD_POINT_READ_ONLY : veld::VELD_OK);
    EXPECT_TRUE(boxes.Boxes().empty());

    // A COM failure fails it whatever the code, with its box however the
    // result-code boxes stand, and resets the last code.
    fake.result = VELD_E_NO_PORT;
    // The fake still hands back VELD_POINT_READ_ONLY along with the failing HRESULT, so a last
    // code of VELD_OK shows that the link dropped it.
    EXPECT_FALSE(access.run(link));
    EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(IsLinkBox(boxes.Boxes()[0]));
    EXPECT_EQ(boxes.Boxes()[0].text, "The VELD COM call failed because the selected serial port does not exist");
    boxes.Clear();
    fake.calls.clear();
  }
  // These follow from the last of the 22 accesses, index 21: baud 9600, port 22, delay 121,
  // exclusive 1 and retries 0. The baud is written out, so a list with an odd number of entries
  // would need 19200 here.
  EXPECT_EQ(link.GetBaud(), 9600u);
  EXPECT_EQ(link.GetPort(), accesses.size());
  EXPECT_EQ(link.GetResponseDelay(), 100 + accesses.size() - 1);
  EXPECT_EQ(link.GetExclusive(), (accesses.size() - 1) % 2);
  EXPECT_EQ(link.GetRetries(), (accesses.size() - 1) % 3);
}

// Fails one setting per round and checks that the link sends nothing after it, neither the
// remaining settings nor the read.
TEST_F(LinkWithFake, AFailingSettingStopsTheSequenceWithItsBox) {
  const char* const settings[] = {"put_baud",      "put_port",    "put_responseDelay",
                                  "put_exclusive", "put_retries", "put_tunnel"};
  for (std::size_t i = 0; i < std::size(settings); ++i) {
    SCOPED_TRACE(settings[i]);
    FakeCoVeld object;
    // For put_exclusive this entry also fails the call the link makes when it is destroyed, which
    // must not add a second box.
    object.failures[settings[i]] = E_FAIL;
    BoxRecorder recorder;
    {
      // Lives in an inner scope so that its destructor has run before the boxes are counted below.
      CCoVeld link(&object);
      Configure(link);
      BYTE value = 0x5A;
      EXPECT_FALSE(link.ReadU8(kPoint, &value));
      EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_OK);
      EXPECT_EQ(value, 0x5A);
      // The calls up to and including the failing one: for put_port at index 1 these are "put_baud
      // 19200" and "put_port 3".
      ASSERT_EQ(object.calls.size(), i + 1);
      EXPECT_EQ(object.calls.back().substr(0, object.calls.back().find(' ')), settings[i]);
      EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The VELD COM DLL failed because: Unspecified error"});
    }
    // Closing is passed over silently, even when it fails too.
    EXPECT_EQ(recorder.Boxes().size(), 1u);
  }
}

TEST_F(LinkWithFake, ResultCodesShowTheirTextsWhileTheBoxesAreOn) {
  struct Case {
    BYTE code;
    const char* text;
  };
  // By number, as the box shows them: this is where the names' values are
  // held to the wire.
  const Case cases[] = {
      {2, "Invalid data field"},
      {3, "Function not allowed"},
      {8, "Process too high"},
      {9, "Process too low"},
      {12, "Parameter too small"},
      {13, "Parameter too large"},
      {18, "Partial message"},
      {19, "Checksum error"},
      {21, "Overrun"},
      {23, "Framing"},
      {24, "Overflow"},
      {60, "Point is write-only"},
      {61, "Point is read-only"},
      {62, "Point is not implemented"},
      {63, "Method is not implemented"},
      {64, "RAM or ROM checksum"},
      {129, "Local reception overrun error"},
      {130, "Local reception checksum error"},
      {131, "Local reception partial message error"},
      {132, "Local reception framing error"},
      {133, "Local port error"},
      {134, "Local reception timeout"},
      {135, "No data received"},
      {136, "Local reception, payload size too big"},
      {137, "Local reception, actual payload is less than the requested payload size"},
      {138, "Local reception, payload size too big"},
      {1, "Unknown"},
      {193, "Unknown"},
      {194, "Unknown"},
      {195, "Unknown"},
      {200, "Unknown"},
      {255, "Unknown"},
  };
  CCoVeld link(&fake);
  Configure(link);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    fake.code = c.code;
    link.SetShowVeldErrors(1);
    EXPECT_FALSE(link.WriteU8(0xAB0C, 1));
    EXPECT_EQ(link.GetLastVeldCode(), c.code);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(IsLinkBox(boxes.Boxes()[0]));
    // The longest start is 57 characters, so 80 leaves room. Code 60 gives "0x3C - " at its end.
    char start[80];
    std::snprintf(start, sizeof start, "Message to VELD point 0xAB0C returned with error: 0x%02X - ", c.code);
    EXPECT_EQ(boxes.Boxes()[0].text, std::string(start) + c.text);
    boxes.Clear();

    // Switching the boxes off hides the text only; the access must still fail and the last code
    // must still be kept.
    link.SetShowVeldErrors(0);
    EXPECT_FALSE(link.WriteU8(0xAB0C, 1));
    EXPECT_EQ(link.GetLastVeldCode(), c.code);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  // Code 0 is success: no box with the boxes on.
  fake.code = veld::VELD_OK;
  link.SetShowVeldErrors(1);
  EXPECT_TRUE(link.WriteU8(0xAB0C, 1));
  EXPECT_TRUE(boxes.Boxes().empty());
  // The point is written with four digits.
  fake.code = veld::VELD_POINT_NOT_IMPLEMENTED;
  // 0x006E has leading zeros that a plain hexadecimal format would drop, and code 62 appears as
  // 0x3E.
  EXPECT_FALSE(link.WriteU8(0x006E, 1));
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"Message to VELD point 0x006E returned with error: 0x3E - Point is not implemented"});
}

TEST_F(LinkWithFake, ComFailuresShowTheirTexts) {
  struct Case {
    HRESULT hr;
    const char* text;
  };
  // The number in an "IDispatch error" text is the distance from 0x80040200: 0x80041234 gives
  // 0x1234 - 0x200 = 4148, and 0x8004FFFF gives 65023. At 0x80040200 itself the distance is 0 and
  // the text is "Unknown error", as it is for 0x8003ABCD below the range.
  const Case cases[] = {
      {VELD_E_PROCEDURE, "The VELD COM call failed with a procedure error"},
      {VELD_E_NO_PORT, "The VELD COM call failed because the selected serial port does not exist"},
      {VELD_E_OPEN_PORT, "The VELD COM call failed because it was unable to open the selected serial port"},
      {VELD_E_GET_DCB, "The VELD COM call failed because it could not get the DCB for the serial port"},
      {VELD_E_SET_DCB, "The VELD COM call failed because it could not set the DCB for the serial port"},
      {VELD_E_GET_TIMEOUTS, "The VELD COM call failed because it could not get the timeouts for the serial port"},
      {VELD_E_SET_TIMEOUTS, "The VELD COM call failed because it could not set the timeouts for the serial port"},
      {VELD_E_GET_EVENT_MASK, "The VELD COM call failed because it could not get the event mask for the serial port"},
      {VELD_E_SET_EVENT_MASK, "The VELD COM call failed because it could not set the event mask for the serial port"},
      {VELD_E_WRITE, "The VELD COM call failed during a write attempt"},
      {VELD_E_READ, "The VELD COM call failed during a read attempt"},
      {VELD_E_RX_TIMEOUT, "The VELD COM call failed because an received message timed out"},
      {VELD_E_REGISTRY,
       "The VELD COM call failed because the COM port mappings in the registry file HKEY_LOCAL_MACHINE.txt could "
       "not be read"},
      // veld_com's range starts just above 0xA0000000.
      {MakeHresult(0xA0000000), "The VELD COM DLL failed because: Unknown error 0xA0000000"},
      {MakeHresult(0xA000000E), "The VELD COM call failed with an unknown error code: 0xA000000E"},
      {VELD_E_UNKNOWN, "The VELD COM call failed with an unknown error code: 0xA000FFFF"},
      {MakeHresult(0xC0000005), "The VELD COM call failed with an unknown error code: 0xC0000005"},
      // The system's text for the error number the HRESULT carries.
      {VELD_E_WIN32(EIO), "The VELD COM call failed with error: Input/output error"},
      {VELD_E_WIN32(ENOENT), "The VELD COM call failed with error: No such file or directory"},
      {VELD_E_WIN32(EBUSY), "The VELD COM call failed with error: Device or resource busy"},
      {E_POINTER, "The VELD COM DLL failed because: Invalid pointer"},
      {REGDB_E_CLASSNOTREG, "The VELD COM DLL failed because: Class not registered"},
      {REGDB_E_READREGDB,
       "The VELD COM DLL failed because: its registration in the registry file HKEY_CLASSES_ROOT.txt could not be "
       "read"},
      {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "The VELD COM DLL failed because: Access is denied."},
      // Interface errors the system has no text for.
      {SELFREG_E_CLASS, "The VELD COM DLL failed because: IDispatch error #1"},
      {MakeHresult(0x8004FFFF), "The VELD COM DLL failed because: IDispatch error #65023"},
      {MakeHresult(0x80040200), "The VELD COM DLL failed because: Unknown error 0x80040200"},
      {MakeHresult(0x80041234), "The VELD COM DLL failed because: IDispatch error #4148"},
      {MakeHresult(0x8003ABCD), "The VELD COM DLL failed because: Unknown error 0x8003ABCD"},
  };
  CCoVeld link(&fake);
  Configure(link);
  // COM failures must show their box even with the result-code boxes off, so each case below still
  // expects exactly one.
  link.SetShowVeldErrors(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fake.result = c.hr;
    BYTE value = 0;
    EXPECT_FALSE(link.ReadU8(kPoint, &value));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(IsLinkBox(boxes.Boxes()[0]));
    EXPECT_EQ(boxes.Boxes()[0].text, c.text);
    boxes.Clear();
  }
}

// The locale of the desktop for the object's lifetime; "C" again afterwards.
class ScopedLocale {
 public:
  // setlocale returns null and changes nothing when the system lacks the locale, so callers must
  // ask Set() before relying on it. The locale belongs to the whole process, not to this object.
  explicit ScopedLocale(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
  // Goes back to "C" and not to whatever was set before, so nested objects would not restore the
  // outer one's locale.
  ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
  // A copy's destructor would put the locale back to "C" while the original is still in use.
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Set() const { return set_; }

 private:
  bool set_;
};

TEST_F(LinkWithFake, ErrorNumberTextsStayEnglishInTheUsersLanguage) {
  testsupport::ScopedEnv language("LANGUAGE", "de");
  ScopedLocale locale("C.UTF-8");
  ASSERT_TRUE(locale.Set());
  // If strerror still answers in English under these settings, the test would pass without showing
  // anything, so it is skipped instead.
  if (std::string(std::strerror(EIO)) == "Input/output error") {
    GTEST_SKIP() << "this system has no translated texts for error numbers";
  }
  CCoVeld link(&fake);
  Configure(link);
  fake.result = VELD_E_WIN32(EIO);
  EXPECT_FALSE(link.Check());
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The VELD COM call failed with error: Input/output error"});
}

// A link built on a null object accepts its settings as usual; each access then reports the same
// text as E_POINTER. The inner scope lets the test see that destruction shows no box either.
TEST_F(LinkWithFake, WithoutAnObjectEveryAccessFailsWithInvalidPointer) {
  BoxRecorder recorder;
  {
    CCoVeld link(nullptr);
    Configure(link);
    for (const auto& access : EveryAccess()) {
      SCOPED_TRACE(access.call);
      EXPECT_FALSE(access.run(link));
      EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The VELD COM DLL failed because: Invalid pointer"});
      // Cleared on each round so that the comparison above means exactly one box per access.
      recorder.Clear();
    }
  }
  EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(LinkWithFake, DestructionSwitchesExclusiveOffThenReleases) {
  {
    CCoVeld link(&fake);
    Configure(link);
    link.SetExclusive(1);
    EXPECT_TRUE(link.Check());
    // Drops the settings and the Check, leaving only what the destructor sends to be compared.
    fake.calls.clear();
  }
  // Exclusive has to go off first, since the link may not use the object once it has released it.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"put_exclusive 0", "Release"}));
  EXPECT_EQ(fake.references, 0u);

  // Also for a link never configured, and silently when closing fails.
  FakeCoVeld failing;
  failing.failures["put_exclusive"] = VELD_E_PROCEDURE;
  { CCoVeld link(&failing); }
  // A failing put_exclusive must not keep Release from being called, or the reference would leak.
  // No other setting is sent on closing.
  EXPECT_EQ(failing.calls, (std::vector<std::string>{"put_exclusive 0", "Release"}));
  EXPECT_EQ(failing.references, 0u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkWithFake, SignedReadsStoreOnlyWhatVeldComAnswered) {
  CCoVeld link(&fake);
  Configure(link);
  // Bits 24-31 are bit 23's, whatever veld_com left there.
  fake.value = 0xFF7FFFFF;
  std::int32_t s24 = 0;
  EXPECT_TRUE(link.ReadS24(kPoint, &s24));
  // The low 24 bits are 0x7FFFFF with bit 23 clear, so the 0xFF in the top byte must be dropped;
  // keeping it would give a negative number.
  EXPECT_EQ(s24, 8388607);
  fake.value = 0x00800001;
  EXPECT_TRUE(link.ReadS24(kPoint, &s24));
  // Bit 23 is set, so the value is 0x800001 - 0x1000000 = -8388607.
  EXPECT_EQ(s24, -8388607);

  // A COM failure leaves the caller's variable alone.
  fake.result = VELD_E_OPEN_PORT;
  // The fake still holds 0x00800001 and writes it before failing, so a link that copied regardless
  // would leave something other than 5 in each of these.
  std::int32_t s32 = 5;
  short s16 = 5;
  signed char s8 = 5;
  s24 = 5;
  EXPECT_FALSE(link.ReadS32(kPoint, &s32));
  EXPECT_FALSE(link.ReadS24(kPoint, &s24));
  EXPECT_FALSE(link.ReadS16(kPoint, &s16));
  EXPECT_FALSE(link.ReadS8(kPoint, &s8));
  EXPECT_EQ(s32, 5);
  EXPECT_EQ(s24, 5);
  EXPECT_EQ(s16, 5);
  EXPECT_EQ(s8, 5);
  // One box for each of the four failed reads; none was cleared in between.
  EXPECT_EQ(boxes.Boxes().size(), 4u);
}

TEST_F(LinkWithFake, ByteArraysFreeTheServersBufferAndNeverOverrunTheCallers) {
  CCoVeld link(&fake);
  Configure(link);
  link.SetShowVeldErrors(0);

  // A COM failure: size and data untouched, the buffer freed (the leak
  // checker of the sanitizer build watches).
  fake.result = VELD_E_NO_PORT;
  // Goes in as the room in the caller's buffer and comes back as the length received.
  BYTE size = 8;
  BYTE data[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_FALSE(link.ReadBytes(kPoint, &size, data));
  EXPECT_EQ(size, 8);
  EXPECT_EQ(data[0], 7);
  // The COM failure showed its box although the result-code boxes are off; it is cleared so that
  // the last check of the test sees only what follows.
  boxes.Clear();

  // The longest payload into a heap buffer of 3: only 3 bytes copied.
  fake.result = S_OK;
  fake.payload.assign(124, 0xEE);
  // Allocated at exactly 3 bytes so that a memory checker reports a write of even one byte too
  // many.
  const auto small = std::make_unique<BYTE[]>(3);
  size = 3;
  EXPECT_FALSE(link.ReadBytes(kPoint, &size, small.get()));
  // Reports the length that arrived, not the number copied, so after this failure a caller must
  // not take `size` as the count of valid bytes in its buffer.
  EXPECT_EQ(size, 124);
  // The link sets this code itself: the fake answered S_OK with code 0.
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_PAYLOAD_OVERSIZE);
  EXPECT_EQ(small[2], 0xEE);

  // A device code: size 0, nothing copied.
  fake.code = veld::VELD_POINT_NOT_IMPLEMENTED;
  size = 8;
  EXPECT_FALSE(link.ReadBytes(kPoint, &size, data));
  // Unlike a COM failure, which leaves the size at 8, a device code overwrites it with 0.
  EXPECT_EQ(size, 0);
  EXPECT_EQ(data[0], 7);
  EXPECT_EQ(link.GetLastVeldCode(), veld::VELD_POINT_NOT_IMPLEMENTED);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkWithFake, TunnelIsSetClearedAndReported) {
  CCoVeld link(&fake);
  // Both start with values GetTunnel must replace, so the checks show that it fills them in even
  // when it returns false.
  bool active = true;
  WORD point = 9;
  EXPECT_FALSE(link.GetTunnel(&active, &point));
  EXPECT_FALSE(active);
  EXPECT_EQ(point, 0);
  link.SetTunnel(0x7F00);
  EXPECT_TRUE(link.GetTunnel(&active, &point));
  EXPECT_TRUE(active);
  EXPECT_EQ(point, 0x7F00);
  link.ClearTunnel();
  EXPECT_FALSE(link.GetTunnel(&active, &point));
  EXPECT_EQ(point, 0);
}

}  // namespace
}  // namespace linktest
