// CoVeld's interface: the typed reads and writes, the byte arrays and the
// properties. The exchange itself is in co_veld_transport.cpp.
#include "protocol/co_veld.h"

#include <algorithm>
#include <cstring>

#include "platform/com/runtime.h"

namespace veld {

// Releases the port that exclusive mode may still hold open.
CoVeld::~CoVeld() { ClosePort(); }

// ---------------------------------------------------------------------------
// Typed values

template <typename T>
HRESULT CoVeld::ReadInto(std::uint16_t point, unsigned width, T* data, unsigned char* veld_code) {
  // Both pointers are checked before the exchange, so a bad call sends nothing on the line.
  if (data == nullptr || veld_code == nullptr) return E_POINTER;
  std::uint32_t value = 0;
  VeldCode code = VELD_OK;
  // value is 0 unless the exchange and the width check succeed, so *data is then 0 too. When the
  // port cannot be opened, code stays VELD_OK: hr has to be looked at first.
  const HRESULT hr = ReadValue(point, width, value, code);
  // A float arrives as its bit pattern, so 0x3F800000 must become 1.0f; a plain cast would give
  // 1065353216.0f.
  if constexpr (std::is_same_v<T, float>) {
    *data = FloatFromBits(value);
  } else {
    *data = static_cast<T>(value);
  }
  *veld_code = code;
  return hr;
}

HRESULT CoVeld::WriteFrom(std::uint16_t point, unsigned width, std::uint32_t value, unsigned char* veld_code) {
  if (veld_code == nullptr) return E_POINTER;
  VeldCode code = VELD_OK;
  const HRESULT hr = WriteValue(point, width, value, code);
  *veld_code = code;
  return hr;
}

HRESULT CoVeld::ReadU8(unsigned short point, unsigned char* data, unsigned char* veld_code) {
  return ReadInto(point, 1, data, veld_code);
}
HRESULT CoVeld::ReadU16(unsigned short point, unsigned short* data, unsigned char* veld_code) {
  return ReadInto(point, 2, data, veld_code);
}
HRESULT CoVeld::ReadU24(unsigned short point, unsigned int* data, unsigned char* veld_code) {
  return ReadInto(point, 3, data, veld_code);
}
HRESULT CoVeld::ReadU32(unsigned short point, unsigned int* data, unsigned char* veld_code) {
  return ReadInto(point, 4, data, veld_code);
}
HRESULT CoVeld::ReadFloat(unsigned short point, float* data, unsigned char* veld_code) {
  return ReadInto(point, 4, data, veld_code);
}

HRESULT CoVeld::WriteU8(unsigned short point, unsigned char data, unsigned char* veld_code) {
  return WriteFrom(point, 1, data, veld_code);
}
HRESULT CoVeld::WriteU16(unsigned short point, unsigned short data, unsigned char* veld_code) {
  return WriteFrom(point, 2, data, veld_code);
}
// Only the low three bytes travel: 0x01020304 goes out as 02 03 04.
HRESULT CoVeld::WriteU24(unsigned short point, unsigned int data, unsigned char* veld_code) {
  return WriteFrom(point, 3, data, veld_code);
}
HRESULT CoVeld::WriteU32(unsigned short point, unsigned int data, unsigned char* veld_code) {
  return WriteFrom(point, 4, data, veld_code);
}
HRESULT CoVeld::WriteFloat(unsigned short point, float data, unsigned char* veld_code) {
  return WriteFrom(point, 4, FloatBits(data), veld_code);
}

// ---------------------------------------------------------------------------
// Byte arrays

HRESULT CoVeld::ReadBytes(unsigned short point, unsigned char* size, unsigned char** data, unsigned char* veld_code) {
  if (size == nullptr || data == nullptr || veld_code == nullptr) return E_POINTER;
  // A non-zero size on entry asks for the data; it does not limit it.
  const bool wanted = *size != 0;
  *data = nullptr;
  VeldCode code = VELD_OK;
  // A read carries no data, so the builder cannot refuse it for length and code needs no check
  // before Transact.
  const VeldFrame request = BuildRequest(point, false, {}, code);
  VeldFrame response;
  const HRESULT hr = Transact(request, response, code);
  *veld_code = code;

  // Stays empty after a failure; the error then reaches the caller through hr and *veld_code,
  // beside a one-byte buffer.
  Bytes payload;
  if (hr == S_OK && code == VELD_OK && wanted) payload = ExtractPayload(response);
  // The caller always gets a buffer to free; an empty payload still has one byte.
  auto* buffer = static_cast<unsigned char*>(CoTaskMemAlloc(std::max<std::size_t>(payload.size(), 1)));
  if (buffer == nullptr) {
    *size = 0;
    return E_OUTOFMEMORY;
  }
  // A frame holds at most 124 data bytes, so the size fits in unsigned char.
  std::copy(payload.begin(), payload.end(), buffer);
  if (payload.empty()) buffer[0] = 0;
  *data = buffer;
  *size = static_cast<unsigned char>(payload.size());
  return hr;
}

HRESULT CoVeld::WriteBytes(unsigned short point, unsigned char size, unsigned char* data, unsigned char* veld_code) {
  // A null data is accepted with size 0, which sends a write without data.
  if (veld_code == nullptr || (data == nullptr && size != 0)) return E_POINTER;
  VeldCode code = VELD_OK;
  const VeldFrame request = BuildRequest(point, true, std::span<const std::uint8_t>(data, size), code);
  if (code != VELD_OK) {
    // Refused by the builder: nothing is sent.
    *veld_code = code;
    return S_OK;
  }
  VeldFrame response;
  const HRESULT hr = Transact(request, response, code);
  *veld_code = code;
  return hr;
}

// Tries the port without sending a frame: OpenPort opens and configures it, and outside exclusive
// mode it is closed again at once.
HRESULT CoVeld::Check() {
  const HRESULT hr = OpenPort();
  if (exclusive != 1) ClosePort();
  return hr;
}

// ---------------------------------------------------------------------------
// Properties

namespace {

template <typename T, typename U>
HRESULT Get(T* out, U value) {
  if (out == nullptr) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

}  // namespace

HRESULT CoVeld::get_baud(unsigned int* pVal) { return Get(pVal, baud); }
HRESULT CoVeld::get_port(unsigned char* pVal) { return Get(pVal, port); }
HRESULT CoVeld::get_responseDelay(unsigned short* pVal) { return Get(pVal, responseDelay); }
HRESULT CoVeld::get_exclusive(unsigned char* pVal) { return Get(pVal, exclusive); }
HRESULT CoVeld::get_retries(unsigned char* pVal) { return Get(pVal, retries); }
HRESULT CoVeld::get_tunnel(unsigned short* pVal) { return Get(pVal, tunnel); }

HRESULT CoVeld::put_baud(unsigned int newVal) {
  // A rate outside the table is ignored: the one in force stays.
  if (std::find(BaudRates.begin(), BaudRates.end(), newVal) == BaudRates.end()) return S_OK;
  // OpenPort configures only a port it opens itself, so the old handle has to go for the new rate
  // to take effect. Setting the same rate keeps the port open.
  if (newVal != baud) ClosePort();
  baud = newVal;
  dcbBaud = newVal;
  return S_OK;
}

HRESULT CoVeld::put_port(unsigned char newVal) {
  if (newVal != port) {
    ClosePort();
    port = newVal;
  }
  return S_OK;
}

HRESULT CoVeld::put_responseDelay(unsigned short newVal) {
  // A request for 5 ms is stored as 20.
  responseDelay = std::max(newVal, kMinResponseDelay);
  return S_OK;
}

HRESULT CoVeld::put_exclusive(unsigned char newVal) {
  if (newVal != 0) {
    // Stored as exactly 1, since Transact and Check compare with 1 before they keep the port open.
    exclusive = 1;
  } else {
    exclusive = 0;
    // A port held since the last exchange is given back now, not after the next one.
    ClosePort();
  }
  return S_OK;
}

HRESULT CoVeld::put_retries(unsigned char newVal) {
  // Counts the attempts after the first: 0 still sends once, 2 sends up to three times.
  retries = newVal;
  return S_OK;
}

HRESULT CoVeld::put_tunnel(unsigned short newVal) {
  // The port stays open, as the tunnel point only changes how frames are built and checked.
  tunnel = newVal;
  return S_OK;
}

}  // namespace veld
