// CoVeld: the one class of veld_com. It owns the serial port and carries out
// each point read or write as one exchange of VELD frames, with retries.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/com/server.h"
#include "platform/serial/serial_port.h"
#include "protocol/frame.h"
#include "protocol/timeouts.h"
#include "protocol/veld_com.h"

namespace veld {

// The rates the baud property accepts.
inline constexpr std::array<unsigned, 15> BaudRates = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                        19200, 38400, 56000, 57600, 115200, 128000, 256000};

// The smallest response delay; smaller ones are raised to it.
inline constexpr std::uint16_t kMinResponseDelay = 20;
// The pause between two attempts of one exchange.
inline constexpr std::uint16_t kRetryPause = 500;

// Each point access gives two results: an HRESULT for the serial side and a VeldCode for the
// protocol side, so a call can return S_OK while the code reports a failure. ReadValue and
// WriteValue build the request and pass it to Transact, which opens the port and then runs
// SendFrame, Delay and ReceiveFrame once per attempt. The property fields hold the settings these
// steps share, and the tunnel point goes into building requests as well as into checking and
// unpacking responses.
class CoVeld final : public com::Object<CoVeld, ICoVeld> {
 public:
  CoVeld() = default;
  ~CoVeld() override;

  HRESULT ReadU8(unsigned short point, unsigned char* data, unsigned char* veld_code) override;
  HRESULT ReadU16(unsigned short point, unsigned short* data, unsigned char* veld_code) override;
  HRESULT ReadU24(unsigned short point, unsigned int* data, unsigned char* veld_code) override;
  HRESULT ReadU32(unsigned short point, unsigned int* data, unsigned char* veld_code) override;
  HRESULT ReadFloat(unsigned short point, float* data, unsigned char* veld_code) override;
  HRESULT ReadBytes(unsigned short point, unsigned char* size, unsigned char** data,
                    unsigned char* veld_code) override;
  HRESULT WriteU8(unsigned short point, unsigned char data, unsigned char* veld_code) override;
  HRESULT WriteU16(unsigned short point, unsigned short data, unsigned char* veld_code) override;
  HRESULT WriteU24(unsigned short point, unsigned int data, unsigned char* veld_code) override;
  HRESULT WriteU32(unsigned short point, unsigned int data, unsigned char* veld_code) override;
  HRESULT WriteFloat(unsigned short point, float data, unsigned char* veld_code) override;
  HRESULT WriteBytes(unsigned short point, unsigned char size, unsigned char* data,
                     unsigned char* veld_code) override;
  HRESULT Check() override;
  HRESULT get_baud(unsigned int* pVal) override;
  HRESULT put_baud(unsigned int newVal) override;
  HRESULT get_port(unsigned char* pVal) override;
  HRESULT put_port(unsigned char newVal) override;
  HRESULT get_responseDelay(unsigned short* pVal) override;
  HRESULT put_responseDelay(unsigned short newVal) override;
  HRESULT get_exclusive(unsigned char* pVal) override;
  HRESULT put_exclusive(unsigned char newVal) override;
  HRESULT get_retries(unsigned char* pVal) override;
  HRESULT put_retries(unsigned char newVal) override;
  HRESULT get_tunnel(unsigned short* pVal) override;
  HRESULT put_tunnel(unsigned short newVal) override;

 private:
  // Frames, with this object's tunnel point.
  VeldFrame BuildRequest(std::uint16_t point, bool write, std::span<const std::uint8_t> data, VeldCode& code) const;
  Bytes ExtractPayload(std::span<const std::uint8_t> response) const;

  // The serial exchange.
  HRESULT OpenPort();
  // Also undoes an OpenPort that fails halfway, so that a later call does not take a
  // half-configured port for a ready one.
  void ClosePort();
  HRESULT SendFrame(std::span<const std::uint8_t> frame);
  void Delay(std::uint16_t ms);
  HRESULT SetFirstByteTimeouts(DWORD waitMs);
  // Reads the response to `request`, passing over answers to earlier ones.
  HRESULT ReceiveFrame(std::span<const std::uint8_t> request, VeldFrame& response, VeldCode& code);
  // S_OK alone is not success: `code` must be VELD_OK too before `response` may be used.
  HRESULT Transact(std::span<const std::uint8_t> request, VeldFrame& response, VeldCode& code);
  // `value` is 0 unless the result is S_OK, `code` is VELD_OK and the payload is exactly `width`
  // bytes.
  HRESULT ReadValue(std::uint16_t point, unsigned width, std::uint32_t& value, VeldCode& code);
  HRESULT WriteValue(std::uint16_t point, unsigned width, std::uint32_t value, VeldCode& code);

  template <typename T>
  HRESULT ReadInto(std::uint16_t point, unsigned width, T* data, unsigned char* veld_code);
  HRESULT WriteFrom(std::uint16_t point, unsigned width, std::uint32_t value, unsigned char* veld_code);

  // The rate the timeouts are computed from; OpenPort refuses to open while it is 0.
  std::uint32_t baud = 0;
  // The rate written into the port's DCB, kept apart from `baud`.
  std::uint32_t dcbBaud = 0;
  // 0 means no port is chosen, and OpenPort refuses it.
  std::uint8_t port = 0;
  std::uint16_t responseDelay = kMinResponseDelay;
  std::uint16_t tunnel = 0;
  // Only the value 1 keeps the port open between exchanges; with any other, Transact closes it at
  // its end.
  std::uint8_t exclusive = 0;
  // Attempts after the first: 0 gives one attempt, 3 gives up to four.
  std::uint8_t retries = 0;
  serial::SerialPort hPort;
};

}  // namespace veld
