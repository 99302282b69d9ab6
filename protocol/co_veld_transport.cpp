// CoVeld's serial exchange: open and configure the port, send a request byte
// by byte, wait the response delay while the caller's events flow, read the
// response in two stages and check it, and repeat up to the retries.
#include <chrono>

#include "platform/pump/message_pump.h"
#include "protocol/co_veld.h"

namespace veld {

// The work is layered: ReadValue and WriteValue convert between numbers and payloads, Transact
// owns the attempts and the port's lifetime, and SendFrame and ReceiveFrame need a port that
// OpenPort has set up. An attempt counts as good only when both its HRESULT and its VeldCode are.
// The read timeouts are state of the port itself and change within each receive, so they must be
// set again before every wait for a first byte.
VeldFrame CoVeld::BuildRequest(std::uint16_t point, bool write, std::span<const std::uint8_t> data,
                               VeldCode& code) const {
  return veld::BuildRequest(point, write, data, tunnel, code);
}

Bytes CoVeld::ExtractPayload(std::span<const std::uint8_t> response) const {
  return veld::ExtractPayload(response, tunnel);
}

HRESULT CoVeld::OpenPort() {
  // A port left open by an earlier exchange is used as it stands; its settings are not applied
  // again here.
  if (hPort.IsOpen()) return S_OK;
  if (port == 0 || baud == 0) return VELD_E_UNKNOWN;
  switch (hPort.Open(port)) {
    case ERROR_SUCCESS:
      break;
    case ERROR_FILE_NOT_FOUND:
      return VELD_E_NO_PORT;
    case ERROR_ACCESS_DENIED:
      return VELD_E_OPEN_PORT;
    case ERROR_BADDB:
      return VELD_E_REGISTRY;
    default:
      return VELD_E_UNKNOWN;
  }
  // Without the close, the next call would find the port open and skip the rest of its set-up.
  const auto fail = [this](HRESULT hr) {
    ClosePort();
    return hr;
  };

  serial::Dcb dcb{};
  // Read first so that the fields not assigned below keep the port's present values.
  if (hPort.GetCommState(dcb) != ERROR_SUCCESS) return fail(VELD_E_GET_DCB);
  dcb.BaudRate = dcbBaud;
  dcb.ByteSize = 8;
  dcb.Parity = serial::NOPARITY;
  dcb.StopBits = serial::ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = serial::DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  // Frames are binary: with software flow control off and fNull 0, bytes such as 0x11, 0x13 and 0
  // pass as data.
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = serial::RTS_CONTROL_ENABLE;
  if (hPort.SetCommState(dcb) != ERROR_SUCCESS) return fail(VELD_E_SET_DCB);

  serial::CommTimeouts timeouts;
  if (hPort.GetCommTimeouts(timeouts) != ERROR_SUCCESS) return fail(VELD_E_GET_TIMEOUTS);
  if (hPort.SetCommTimeouts(OpeningTimeouts(baud)) != ERROR_SUCCESS) return fail(VELD_E_SET_TIMEOUTS);
  (void)hPort.EscapeCommFunction(serial::SETRTS);
  return S_OK;
}

void CoVeld::ClosePort() { hPort.Close(); }

HRESULT CoVeld::SendFrame(std::span<const std::uint8_t> frame) {
  if (!hPort.IsOpen()) return VELD_E_UNKNOWN;
  DWORD mask = 0;
  if (hPort.GetCommMask(mask) != ERROR_SUCCESS) return VELD_E_GET_EVENT_MASK;
  // Chosen before the first byte goes out, so that the wait after the loop is for the sender
  // running empty and the response delay counts from there.
  if (hPort.SetCommMask(serial::EV_TXEMPTY) != ERROR_SUCCESS) return VELD_E_SET_EVENT_MASK;
  for (const std::uint8_t byte : frame) {
    DWORD written = 0;
    if (hPort.WriteFile(std::span(&byte, 1), written) != ERROR_SUCCESS) return VELD_E_WIN32(hPort.LastErrno());
  }
  DWORD events = 0;
  (void)hPort.WaitCommEvent(events);
  return S_OK;
}

void CoVeld::Delay(std::uint16_t ms) { platform::PumpMessages(ms); }

HRESULT CoVeld::SetFirstByteTimeouts(DWORD waitMs) {
  if (!hPort.IsOpen()) return VELD_E_PROCEDURE;
  serial::CommTimeouts timeouts;
  if (hPort.GetCommTimeouts(timeouts) != ERROR_SUCCESS) return VELD_E_GET_TIMEOUTS;
  if (hPort.SetCommTimeouts(FirstByteTimeouts(baud, waitMs)) != ERROR_SUCCESS) return VELD_E_SET_TIMEOUTS;
  return S_OK;
}

HRESULT CoVeld::ReceiveFrame(std::span<const std::uint8_t> request, VeldFrame& response, VeldCode& code) {
  using std::chrono::milliseconds;
  // Taken once, so every pass of the loop draws on the same time budget.
  const auto start = std::chrono::steady_clock::now();
  const milliseconds bound{kFirstByteWaitMs};
  DWORD waitMs = kFirstByteWaitMs;
  for (;;) {
    // Needed on each pass: an earlier one left the shorter-lived settings for the rest of a frame
    // in force.
    if (const HRESULT hr = SetFirstByteTimeouts(waitMs); FAILED(hr)) return hr;
    response.clear();

    std::uint8_t first = 0;
    DWORD count = 0;
    if (hPort.ReadFile(std::span(&first, 1), count) != ERROR_SUCCESS) return VELD_E_WIN32(hPort.LastErrno());
    // Silence and a zero first byte both end as VELD_NO_DATA with S_OK, which Transact treats as a
    // failed attempt.
    if (count == 0 || first == 0) break;

    // The rest is read into a buffer of LEN bytes; what did not arrive is
    // missing, not filled in.
    VeldFrame rest(first & kLenMask);
    if (hPort.SetCommTimeouts(RestTimeouts(baud)) != ERROR_SUCCESS) return VELD_E_SET_TIMEOUTS;
    count = 0;
    if (!rest.empty() && hPort.ReadFile(rest, count) != ERROR_SUCCESS) return VELD_E_WIN32(hPort.LastErrno());
    // Only the bytes that arrived are handed on: if 6 were announced and 4 came, the span holds 4.
    code = AssembleResponse(first, std::span(rest).first(count), tunnel, response);
    // A matching response is returned even when `code` reports an error; repeating is left to
    // Transact.
    if (AnswersRequest(request, response, tunnel)) return S_OK;

    // A late answer to an earlier request: passed over. Old frames may not
    // stretch the wait for this one's beyond the first byte's bound.
    const auto waited = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    // Leaving at equality keeps the next wait at 1 ms or more. Were the bound 1000 ms, a stale
    // frame at 300 ms would leave 700.
    if (waited >= bound) break;
    waitMs = static_cast<DWORD>((bound - waited).count());
  }
  response.clear();
  code = VELD_NO_DATA;
  return S_OK;
}

HRESULT CoVeld::Transact(std::span<const std::uint8_t> request, VeldFrame& response, VeldCode& code) {
  HRESULT hr = OpenPort();
  if (FAILED(hr)) return hr;
  // The counter is wider than `retries`, so even 255 ends, after 256 attempts.
  for (unsigned attempt = 0; attempt <= retries; ++attempt) {
    // What waits in the input answers an earlier request. Should the purge
    // fail, the point check still passes such a frame over.
    (void)hPort.PurgeComm(serial::PURGE_RXCLEAR);
    hr = SendFrame(request);
    if (hr == S_OK) {
      Delay(responseDelay);
      hr = ReceiveFrame(request, response, code);
    }
    if (hr == S_OK && code == VELD_OK) break;
    // No pause follows the last attempt: 2 retries mean at most three attempts and two pauses,
    // 1000 ms in all.
    if (attempt != retries) Delay(kRetryPause);
  }
  if (exclusive != 1) ClosePort();
  return hr;
}

HRESULT CoVeld::ReadValue(std::uint16_t point, unsigned width, std::uint32_t& value, VeldCode& code) {
  value = 0;
  const VeldFrame request = BuildRequest(point, false, {}, code);
  VeldFrame response;
  const HRESULT hr = Transact(request, response, code);
  if (hr != S_OK || code != VELD_OK) return hr;
  const Bytes payload = ExtractPayload(response);
  // A shorter payload gets this code as well as a longer one: for width 2, both 1 and 3 bytes are
  // refused.
  if (payload.size() != width) {
    code = VELD_PAYLOAD_TOO_BIG;
    return S_OK;
  }
  value = DecodeValue(payload);
  return S_OK;
}

HRESULT CoVeld::WriteValue(std::uint16_t point, unsigned width, std::uint32_t value, VeldCode& code) {
  const Bytes data = EncodeValue(value, width);
  const VeldFrame request = BuildRequest(point, true, data, code);
  // A request that cannot be built never reaches the port; the caller learns of it from `code`,
  // not the HRESULT.
  if (code != VELD_OK) return S_OK;
  VeldFrame response;
  return Transact(request, response, code);
}

}  // namespace veld
