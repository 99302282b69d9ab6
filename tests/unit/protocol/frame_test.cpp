/*
 * Checks how request frames are built and how replies are judged, unpacked and matched to their
 * request, both directly and through a tunnel, where a whole inner frame travels as the data of an
 * outer one. A frame is one byte with the write flag in bit 7 and LEN in the low seven bits, two
 * bytes of point number, the data and a checksum byte; LEN counts the bytes before the checksum.
 * Small helpers turn hex text into frames or damage them on purpose, and tables of cases then run
 * through the functions under test. A tunnel of 0 stands for a direct connection.
 */
#include "protocol/frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace veld {
namespace {

// "03 00 61 9C" -> the four bytes.
Bytes Hex(const std::string& text) {
  // The bytes must stand apart: each run of hex digits is read as one number and cut to its low
  // byte, so "0361" would give the single byte 61.
  Bytes bytes;
  std::istringstream in(text);
  // An unsigned and not a std::uint8_t, because the stream would extract the latter as a character
  // instead of a number.
  unsigned byte = 0;
  while (in >> std::hex >> byte) bytes.push_back(static_cast<std::uint8_t>(byte));
  return bytes;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    // Two digits, the space and the terminating zero fill the four chars exactly. The space after
    // the last byte is taken off below, where empty input has none to remove.
    char item[4];
    std::snprintf(item, sizeof item, "%02X ", byte);
    text += item;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// A frame with a correct checksum for the given bytes before it.
Bytes Sealed(const std::string& text) {
  // The text has to carry the right LEN itself, since Checksum adds up that many bytes. For "04 00
  // 61 2A" the sum is 0x8F, so 0x71 is appended and the total becomes 0 modulo 256.
  Bytes frame = Hex(text);
  frame.push_back(Checksum(frame));
  return frame;
}

// The parentheses pick the constructor that takes a count; braces would make a list of the two
// numbers.
Bytes Filled(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

// The output-module DAC command: a write of the 32-bit set point to point
// 0x5500, laid out as a whole frame.
Bytes DacFrame(std::uint32_t dacValue) { return BuildFrame(0x5500, true, EncodeValue(dacValue, 4)); }

// One request and the hex text it must become. The data can itself be a finished frame: for point
// 785 the eight bytes of the DAC frame make the outer LEN 3 + 8 = 11, which is 8B with the write
// flag.
struct RequestCase {
  const char* what;
  std::uint16_t point;
  bool write;
  Bytes data;
  std::uint16_t tunnel;
  const char* expected;
};

// The checksum is the two's complement of the sum: 03 + 00 + 61 is 64, which gives 9C. A read
// through a tunnel is still a write on the outside, hence 87 in front of the inner 03.
TEST(BuildRequest, GivesTheWireFrames) {
  const RequestCase cases[] = {
      {"read point 97", 97, false, {}, 0, "03 00 61 9C"},
      {"read point 104", 104, false, {}, 0, "03 00 68 95"},
      {"write U8 1 to point 23", 23, true, EncodeValue(1, 1), 0, "84 00 17 01 64"},
      {"write U24 drops the top byte", 106, true, EncodeValue(0xFF123456, 3), 0, "86 00 6A 12 34 56 74"},
      {"write float 100.0 to point 11", 11, true, EncodeValue(FloatBits(100.0f), 4), 0, "87 00 0B 42 C8 00 00 64"},
      {"read point 97 through tunnel 0x0102", 97, false, {}, 0x0102, "87 01 02 03 00 61 9C 76"},
      {"DAC command 00 00 12 34 to point 785", 785, true, DacFrame(0x00001234), 0,
       "8B 03 11 87 55 00 00 00 12 34 DE 61"},
      {"DAC frame for 0x00001234", 0x5500, true, EncodeValue(0x00001234, 4), 0, "87 55 00 00 00 12 34 DE"},
      {"DAC frame for 0x01020304", 0x5500, true, EncodeValue(0x01020304, 4), 0, "87 55 00 01 02 03 04 1A"},
      {"DAC frame for 0", 0x5500, true, EncodeValue(0, 4), 0, "87 55 00 00 00 00 00 24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts away from VELD_OK, which is 0, so a call that leaves the code unset fails the check.
    VeldCode code = 77;
    const VeldFrame frame = BuildRequest(c.point, c.write, c.data, c.tunnel, code);
    EXPECT_EQ(code, VELD_OK);
    EXPECT_EQ(ToHex(frame), c.expected);
    EXPECT_TRUE(VerifyChecksum(frame));
    // The frame already ends in its checksum here, so this also shows that Checksum leaves that
    // byte out of the sum.
    EXPECT_EQ(Checksum(frame), frame.back());
  }
}

// LEN has seven bits, so at most 127 bytes can precede the checksum: three of header and 124 of
// data, 128 with the checksum. Through a tunnel the refusal changes its code at 124 data bytes,
// and a refused request leaves the frame empty.
TEST(BuildRequest, RefusesDataThatDoesNotFit) {
  struct Case {
    std::size_t dataSize;
    std::uint16_t tunnel;
    VeldCode code;
    std::size_t frameSize;
  };
  const Case cases[] = {
      {124, 0, VELD_OK, 128},
      {125, 0, VELD_PAYLOAD_TOO_BIG, 0},
      {255, 0, VELD_PAYLOAD_TOO_BIG, 0},
      // Through a tunnel the inner frame adds 4 bytes: up to 120 fit.
      {120, 0x0102, VELD_OK, 128},
      {121, 0x0102, VELD_PAYLOAD_TOO_BIG, 0},
      {123, 0x0102, VELD_PAYLOAD_TOO_BIG, 0},
      {124, 0x0102, VELD_TUNNEL_TOO_LONG, 0},
      {255, 0x0102, VELD_TUNNEL_TOO_LONG, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dataSize << " bytes, tunnel " << c.tunnel);
    VeldCode code = 77;
    const VeldFrame frame = BuildRequest(300, true, Filled(c.dataSize, 0x5A), c.tunnel, code);
    EXPECT_EQ(code, c.code);
    ASSERT_EQ(frame.size(), c.frameSize);
    if (!frame.empty()) {
      // The write flag with the full LEN of 127, reached by 124 plain bytes as well as by 120
      // through the tunnel.
      EXPECT_EQ(frame[0], 0xFF);
      EXPECT_EQ(CheckFrame(frame), VELD_OK);
      EXPECT_EQ(ExtractPayload(frame, c.tunnel), Filled(c.dataSize, 0x5A));
    }
  }
}

// The payload is compared only when the code is VELD_OK; in the other rows it stays empty and is
// not looked at.
struct VerdictCase {
  const char* what;
  Bytes response;
  VeldCode code;
  Bytes payload;
};

// An error reply starts with 84, the write flag with LEN 4, and its single data byte is the
// device's code, where 0 is a success. With LEN 5, as in 85 12 34 3C 00, the flag has no such
// meaning. A wrong checksum outranks the device code, so a damaged 84 00 61 3C gives
// VELD_LOCAL_CHECKSUM.
TEST(CheckFrame, VerdictsAndPayloads) {
  Bytes longest = Filled(124, 0x11);
  // The header goes in before the checksum is taken, because Checksum reads LEN from the first
  // byte: 7F covers three header bytes and 124 of data.
  longest.insert(longest.begin(), {0x7F, 0x01, 0x02});
  longest.push_back(Checksum(longest));

  const VerdictCase cases[] = {
      {"read reply", Sealed("04 00 61 2A"), VELD_OK, Hex("2A")},
      {"float reply", Sealed("07 00 0B 42 C8 00 00"), VELD_OK, Hex("42 C8 00 00")},
      {"reply without data", Hex("03 00 61 9C"), VELD_OK, {}},
      {"write flag and another point are still a success", Sealed("85 12 34 3C 00"), VELD_OK, Hex("3C 00")},
      {"longest frame", longest, VELD_OK, Filled(124, 0x11)},
      {"device error reply with code 0", Hex("84 00 61 00 1B"), VELD_OK, Hex("00")},
      {"device code 60", Sealed("84 00 61 3C"), VELD_POINT_WRITE_ONLY, {}},
      {"device code above 128", Sealed("84 00 61 C0"), 0xC0, {}},
      {"device code looking like a frame check", Sealed("84 00 61 81"), 0x81, {}},
      {"device reply with a bad checksum", Hex("84 00 61 3C 00"), VELD_LOCAL_CHECKSUM, {}},
      {"bad checksum", Hex("03 00 61 9D"), VELD_LOCAL_CHECKSUM, {}},
      {"longer than LEN", Hex("03 00 61 9C 00"), VELD_LOCAL_OVERRUN, {}},
      {"shorter than LEN", Hex("04 00 61 2A"), VELD_LOCAL_PARTIAL_MESSAGE, {}},
      {"empty", {}, VELD_LOCAL_PARTIAL_MESSAGE, {}},
      {"LEN 0", Hex("00"), VELD_LOCAL_PARTIAL_MESSAGE, {}},
      {"LEN 1 with a valid checksum", Hex("01 FF"), VELD_LOCAL_PARTIAL_MESSAGE, {}},
      {"LEN 2 with a valid checksum", Hex("02 00 FE"), VELD_LOCAL_PARTIAL_MESSAGE, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckFrame(c.response), c.code);
    // With tunnel 0 both functions have to reach the same verdict.
    EXPECT_EQ(CheckResponse(c.response, 0), c.code);
    if (c.code == VELD_OK) {
      EXPECT_EQ(ExtractPayload(c.response, 0), c.payload);
    }
  }
}

// An outer write frame to the tunnel point around `inner`.
Bytes Tunnelled(const Bytes& inner) { return BuildFrame(0x0102, true, inner); }

// Flipping all eight bits gives a different byte whatever it was, so the checksum is certain to be
// wrong. The frame must not be empty.
Bytes WithBadChecksum(Bytes frame) {
  frame.back() ^= 0xFF;
  return frame;
}

// The checksum is not renewed, so the row that uses this has an outer frame with both a wrong LEN
// and a wrong checksum.
Bytes WithByte0(Bytes frame, std::uint8_t lengthFlags) {
  frame[0] = lengthFlags;
  return frame;
}

// The first response is 88 01 02 04 00 61 2A 71 75. The inner frame is what lies between the three
// outer header bytes and the last byte, whatever the outer LEN claims, and faults in its framing
// come back as VELD_TUNNEL codes. A lone inner 00 is therefore a partial message, although the
// outer frame looks like an error reply with code 0.
TEST(CheckResponse, ThroughATunnelOnlyTheInnerFrameCounts) {
  const VerdictCase cases[] = {
      {"inner read reply", Tunnelled(Sealed("04 00 61 2A")), VELD_OK, Hex("2A")},
      {"inner float reply", Tunnelled(Sealed("07 00 0B 42 C8 00 00")), VELD_OK, Hex("42 C8 00 00")},
      {"outer checksum wrong", WithBadChecksum(Tunnelled(Sealed("04 00 61 2A"))), VELD_OK, Hex("2A")},
      {"outer LEN wrong", WithByte0(Tunnelled(Sealed("04 00 61 2A")), 0x7F), VELD_OK, Hex("2A")},
      {"inner device code 0", Tunnelled(Hex("84 00 61 00 1B")), VELD_OK, Hex("00")},
      {"inner overrun", Tunnelled(Hex("03 00 61 9C 00")), VELD_TUNNEL_OVERRUN, {}},
      {"inner checksum", Tunnelled(Hex("03 00 61 9D")), VELD_TUNNEL_CHECKSUM, {}},
      {"inner partial", Tunnelled(Hex("04 00 61 2A")), VELD_TUNNEL_PARTIAL_MESSAGE, {}},
      {"inner LEN below 3", Tunnelled(Hex("01 FF")), VELD_TUNNEL_PARTIAL_MESSAGE, {}},
      {"one inner byte", Tunnelled(Hex("00")), VELD_TUNNEL_PARTIAL_MESSAGE, {}},
      {"no inner frame", Tunnelled({}), VELD_TUNNEL_PARTIAL_MESSAGE, {}},
      {"three bytes", Hex("83 01 02"), VELD_TUNNEL_PARTIAL_MESSAGE, {}},
      {"empty", {}, VELD_TUNNEL_PARTIAL_MESSAGE, {}},
      // The module's own codes pass unchanged: adding 64 would turn 0xC0
      // into 0, a failure reported as a success.
      {"inner device code 60", Tunnelled(Sealed("84 00 61 3C")), VELD_POINT_WRITE_ONLY, {}},
      {"inner device code 0xC0", Tunnelled(Sealed("84 00 61 C0")), 0xC0, {}},
      {"inner device code 0x81", Tunnelled(Sealed("84 00 61 81")), 0x81, {}},
      {"inner device code 0xFF", Tunnelled(Sealed("84 00 61 FF")), 0xFF, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckResponse(c.response, 0x0102), c.code);
    if (c.code == VELD_OK) {
      EXPECT_EQ(ExtractPayload(c.response, 0x0102), c.payload);
    }
  }
}

TEST(AnswersRequest, AFrameOfAnotherPointAnswersAnEarlierRequest) {
  struct Case {
    const char* what;
    Bytes response;
    std::uint16_t tunnel;
    bool answers;
  };
  const Case cases[] = {
      {"reply of the point", Sealed("05 00 61 00 1D"), 0, true},
      {"reply of another point", Sealed("05 00 1A 12 34"), 0, false},
      {"other high byte", Sealed("05 01 61 00 1D"), 0, false},
      {"write flag set, same point", Sealed("85 00 61 00 1D"), 0, true},
      {"error reply of the point", Sealed("84 00 61 3C"), 0, true},
      {"error reply of another point", Sealed("84 00 1A 3C"), 0, false},
      {"error reply with code 0 of another point", Sealed("84 00 1A 00"), 0, false},
      // A damaged frame keeps its frame check's verdict, whatever it names.
      {"bad checksum, another point", Hex("05 00 1A 12 34 00"), 0, true},
      {"cut short, another point", Hex("05 00 1A 12"), 0, true},
      {"empty", {}, 0, true},
      // Through a tunnel the inner point counts; the outer one is the tunnel's.
      {"inner reply of the point", Tunnelled(Sealed("05 00 61 00 1D")), 0x0102, true},
      {"inner reply of another point", Tunnelled(Sealed("05 00 1A 12 34")), 0x0102, false},
      {"inner error reply of another point", Tunnelled(Sealed("84 00 1A 3C")), 0x0102, false},
      {"outer point not the tunnel's", BuildFrame(0x0A0B, false, Sealed("05 00 61 00 1D")), 0x0102, true},
      {"inner frame damaged", Tunnelled(Hex("05 00 1A 12 34 00")), 0x0102, true},
      {"no inner frame", Sealed("84 01 02 3E"), 0x0102, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeldCode code = 0;
    // Point 97 is 0x61, the point in the rows that are accepted on their number. A response can be
    // turned away only if the frame that counts is intact in length and checksum.
    const VeldFrame request = BuildRequest(97, false, {}, c.tunnel, code);
    EXPECT_EQ(AnswersRequest(request, c.response, c.tunnel), c.answers);
  }
}

// The first byte comes apart from the rest, and a 0 there means no data, whatever follows.
// Otherwise LEN sets the size: 04 needs five bytes in all, so four or three are a partial message.
// 0x80 is not 0 and so counts as a message begun, though its LEN is 0. A cut outer frame gets the
// local code even with a tunnel.
TEST(AssembleResponse, WhatArrivedDecides) {
  struct Case {
    const char* what;
    std::uint8_t first;
    Bytes rest;
    std::uint16_t tunnel;
    VeldCode code;
    std::size_t size;
  };
  const Bytes reply = Sealed("04 00 6E 21");  // a U8 read of point 110
  const Bytes rest(reply.begin() + 1, reply.end());
  const Case cases[] = {
      {"whole reply", 0x04, rest, 0, VELD_OK, 5},
      {"first byte 0", 0x00, rest, 0, VELD_NO_DATA, 0},
      {"nothing after the first byte", 0x04, {}, 0, VELD_LOCAL_PARTIAL_MESSAGE, 1},
      {"one byte missing", 0x04, Bytes(rest.begin(), rest.end() - 1), 0, VELD_LOCAL_PARTIAL_MESSAGE, 4},
      // A cut reply whose missing byte the old fill would have matched by chance.
      {"missing byte equal to the first", 0x04, Hex("00 6E"), 0, VELD_LOCAL_PARTIAL_MESSAGE, 3},
      {"wrong checksum", 0x04, Hex("00 6E 21 00"), 0, VELD_LOCAL_CHECKSUM, 5},
      {"LEN 0", 0x80, {}, 0, VELD_LOCAL_PARTIAL_MESSAGE, 1},
      {"cut through a tunnel", 0x08, Hex("01 02 04"), 0x0102, VELD_LOCAL_PARTIAL_MESSAGE, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds a byte beforehand, so the size of 0 expected after a first byte of 0 shows that old
    // content is cleared.
    VeldFrame response{0xEE};
    EXPECT_EQ(AssembleResponse(c.first, c.rest, c.tunnel, response), c.code);
    EXPECT_EQ(response.size(), c.size);
  }
}

TEST(ExtractPayload, StaysInsideAnyBytes) {
  // Whatever the verdict, the payload range lies inside the response.
  for (std::size_t size = 0; size <= 9; ++size) {
    // 0xA5 carries a LEN of 37, more than the sizes tried here, so the range has to follow the
    // bytes present and not LEN.
    const Bytes response = Filled(size, 0xA5);
    // Three header bytes and a checksum come off once, or twice through a tunnel: nine bytes leave
    // five, or one.
    const std::size_t plain = size >= 4 ? size - 4 : 0;
    const std::size_t tunnelled = size >= 8 ? size - 8 : 0;
    EXPECT_EQ(ExtractPayload(response, 0), Filled(plain, 0xA5)) << size;
    EXPECT_EQ(ExtractPayload(response, 0x0102), Filled(tunnelled, 0xA5)) << size;
  }
}

TEST(Checksum, CoversBytesBeforeTheChecksumOnly) {
  EXPECT_EQ(Checksum(Hex("03 00 61 9C")), 0x9C);
  EXPECT_EQ(Checksum(Hex("03 00 61 00 55 66")), 0x9C);
  // LEN beyond the bytes there: the sum of what there is.
  EXPECT_EQ(Checksum(Hex("07 01")), 0xF8);
  EXPECT_EQ(Checksum({}), 0x00);
  // Without a byte in the checksum's place there is nothing to verify, even where the sum is 0. A
  // surplus byte at the end does not matter here; CheckFrame reports it as an overrun.
  EXPECT_FALSE(VerifyChecksum(Hex("07 01")));
  EXPECT_FALSE(VerifyChecksum({}));
  EXPECT_TRUE(VerifyChecksum(Hex("03 00 61 9C 00")));
}

// The size picks the low bytes, which are stored highest first, so 0xABCD1234 in two bytes is 12
// 34. Decoding fills up with zeros and never extends a sign: FF FF FF is 0x00FFFFFF.
TEST(Values, TravelBigEndian) {
  EXPECT_EQ(EncodeValue(0x1FF, 1), Hex("FF"));
  EXPECT_EQ(EncodeValue(0xABCD1234, 2), Hex("12 34"));
  EXPECT_EQ(EncodeValue(0xFF123456, 3), Hex("12 34 56"));
  EXPECT_EQ(EncodeValue(0x01020304, 4), Hex("01 02 03 04"));
  EXPECT_EQ(EncodeValue(0x01020304, 0), Bytes{});

  EXPECT_EQ(DecodeValue(Hex("FF")), 0xFFu);
  EXPECT_EQ(DecodeValue(Hex("12 34")), 0x1234u);
  EXPECT_EQ(DecodeValue(Hex("FF FF FF")), 0x00FFFFFFu);
  EXPECT_EQ(DecodeValue(Hex("01 02 03 04")), 0x01020304u);
  // Floats travel as their IEEE 754 bits: 100.0 is 1.5625 times 2 to the power of 6, which is
  // stored as 0x42C80000.
  EXPECT_EQ(FloatFromBits(DecodeValue(Hex("42 C8 00 00"))), 100.0f);
  EXPECT_EQ(FloatBits(-1.5f), 0xBFC00000u);
}

}  // namespace
}  // namespace veld
