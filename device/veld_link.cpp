#include "device/veld_link.h"

#include <locale.h>
#include <string.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/com/error_text.h"
#include "platform/com/runtime.h"
#include "platform/ui/message_box.h"

namespace {

constexpr char kProgId[] = "veld_com.CoVeld";
constexpr char kCaption[] = "Error";

struct CodeText {
  BYTE code;
  const char* text;
};

constexpr CodeText kCodeTexts[] = {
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
    {VELD_PAYLOAD_SHORT, "Local reception, actual payload is less than the requested payload size"},
    {VELD_PAYLOAD_OVERSIZE, "Local reception, payload size too big"},
};

const char* TextOfCode(BYTE code) {
  const auto* found = std::find_if(std::begin(kCodeTexts), std::end(kCodeTexts),
                                   [code](const CodeText& entry) { return entry.code == code; });
  return found == std::end(kCodeTexts) ? "Unknown" : found->text;
}

// veld_com's own failures, from VELD_E_PROCEDURE (0xA0000001) on.
constexpr std::uint32_t kFirstVeldError = 0xA0000001;
constexpr const char* kVeldErrorTexts[] = {
    "The VELD COM call failed with a procedure error",
    "The VELD COM call failed because the selected serial port does not exist",
    "The VELD COM call failed because it was unable to open the selected serial port",
    "The VELD COM call failed because it could not get the DCB for the serial port",
    "The VELD COM call failed because it could not set the DCB for the serial port",
    "The VELD COM call failed because it could not get the timeouts for the serial port",
    "The VELD COM call failed because it could not set the timeouts for the serial port",
    "The VELD COM call failed because it could not get the event mask for the serial port",
    "The VELD COM call failed because it could not set the event mask for the serial port",
    "The VELD COM call failed during a write attempt",
    "The VELD COM call failed during a read attempt",
    "The VELD COM call failed because an received message timed out",
};

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The system's text for an error number, in English whatever locale the
// desktop has set.
std::string ErrnoText(int error) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (cLocale == nullptr) return Format("Unknown error %d", error);
  return strerror_l(error, cLocale);
}

std::string ComErrorText(HRESULT hr) {
  const std::uint32_t bits = HresultBits(hr);
  if (IsVeldWin32Error(hr)) {
    return "The VELD COM call failed with error: " + ErrnoText(static_cast<int>(VeldWin32ErrorCode(hr)));
  }
  if (bits >= kFirstVeldError) {
    const std::uint32_t index = bits - kFirstVeldError;
    if (index < std::size(kVeldErrorTexts)) return kVeldErrorTexts[index];
    return Format("The VELD COM call failed with an unknown error code: 0x%08X", bits);
  }
  std::string text = "The VELD COM DLL failed because: ";
  if (const auto system = com::SystemMessageText(hr)) return text + *system;
  // What the system has no text for: interface errors above the range that
  // the system reserves, by their dispatch error number.
  if (FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_ITF && HRESULT_CODE(hr) > 0x200) {
    return text + Format("IDispatch error #%d", static_cast<int>(HRESULT_CODE(hr) - 0x200));
  }
  return text + Format("Unknown error 0x%X", bits);
}

std::int32_t SignExtend24(DWORD bits) {
  const DWORD low = bits & 0x00FFFFFFu;
  return static_cast<std::int32_t>((low & 0x00800000u) != 0 ? (low | 0xFF000000u) : low);
}

}  // namespace

CCoVeld::CCoVeld() {
  // Balanced never: the link lives as long as the program's thread.
  CoInitialize(nullptr);
  CLSID clsid{};
  IUnknown* unknown = nullptr;
  void* object = nullptr;
  HRESULT hr = CLSIDFromProgID(kProgId, &clsid);
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object);
    unknown = static_cast<IUnknown*>(object);
    object = nullptr;
  }
  if (SUCCEEDED(hr)) hr = OleRun(unknown);
  if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_ICoVeld, &object);
  if (unknown != nullptr) unknown->Release();
  if (FAILED(hr)) {
    ReportComError(hr);
    return;
  }
  comObject.reset(static_cast<ICoVeld*>(object));
}

CCoVeld::CCoVeld(ICoVeld* object) : comObject(object) {}

CCoVeld::~CCoVeld() {
  // A failure here has no one left to tell.
  if (comObject) comObject->put_exclusive(0);
  comObject.reset();
}

void CCoVeld::SetShowVeldErrors(BYTE show) { showVeldErrors = show; }

bool CCoVeld::ApplySettings() {
  lastVeldCode = 0;
  if (baud == 0 || port == 0) return false;
  HRESULT hr = E_POINTER;
  if (comObject) {
    hr = comObject->put_baud(baud);
    if (SUCCEEDED(hr)) hr = comObject->put_port(port);
    if (SUCCEEDED(hr)) hr = comObject->put_responseDelay(responseDelay);
    if (SUCCEEDED(hr)) hr = comObject->put_exclusive(exclusive);
    if (SUCCEEDED(hr)) hr = comObject->put_retries(retries);
    if (SUCCEEDED(hr)) hr = comObject->put_tunnel(tunnel);
  }
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  return true;
}

bool CCoVeld::ReportVeldCode(WORD point, BYTE code) {
  lastVeldCode = code;
  if (code != 0 && showVeldErrors == 1) {
    const std::string text =
        Format("Message to VELD point 0x%04X returned with error: 0x%02X - ", unsigned{point}, unsigned{code}) +
        TextOfCode(code);
    MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK);
  }
  return code == 0;
}

void CCoVeld::ReportComError(HRESULT hr) {
  if (showComErrors == 0) return;
  const std::string text = ComErrorText(hr);
  MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK);
}

bool CCoVeld::Finish(WORD point, HRESULT hr, BYTE code) {
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  return ReportVeldCode(point, code);
}

// Writes. The signed ones send the value's bits.

bool CCoVeld::WriteBytes(WORD point, BYTE size, const BYTE* data) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  // veld_com only reads the bytes; its interface just does not say so.
  const HRESULT hr = comObject->WriteBytes(point, size, const_cast<BYTE*>(data), &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteFloat(WORD point, float value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->WriteFloat(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteU32(WORD point, DWORD value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->WriteU32(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteS32(WORD point, std::int32_t value) { return WriteU32(point, static_cast<DWORD>(value)); }

bool CCoVeld::WriteU24(WORD point, DWORD value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->WriteU24(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteS24(WORD point, std::int32_t value) { return WriteU24(point, static_cast<DWORD>(value)); }

bool CCoVeld::WriteU16(WORD point, WORD value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->WriteU16(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteS16(WORD point, short value) { return WriteU16(point, static_cast<WORD>(value)); }

bool CCoVeld::WriteU8(WORD point, BYTE value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->WriteU8(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteS8(WORD point, signed char value) { return WriteU8(point, static_cast<BYTE>(value)); }

// Byte arrays.

bool CCoVeld::ReadBytesExact(WORD point, BYTE size, BYTE* data) {
  const BYTE asked = size;
  bool ok = ReadBytes(point, &size, data);
  if (ok && size < asked) ok = ReportVeldCode(point, VELD_PAYLOAD_SHORT);
  return ok;
}

bool CCoVeld::ReadBytes(WORD point, BYTE* size, BYTE* data) {
  if (!ApplySettings()) return false;
  const BYTE capacity = *size;
  BYTE length = capacity;
  BYTE* buffer = nullptr;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadBytes(point, &length, &buffer, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    CoTaskMemFree(buffer);
    return false;
  }
  bool ok = ReportVeldCode(point, code);
  if (ok && capacity < length) ok = ReportVeldCode(point, VELD_PAYLOAD_OVERSIZE);
  // Never more than the caller's buffer holds.
  if (buffer != nullptr) std::copy_n(buffer, std::min(capacity, length), data);
  *size = length;
  CoTaskMemFree(buffer);
  return ok;
}

// Reads. The unsigned ones hand the caller's variable to veld_com, which
// writes it even when the read fails; the signed ones store only once
// veld_com has answered.

bool CCoVeld::ReadFloat(WORD point, float* value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadFloat(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadU32(WORD point, DWORD* value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU32(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadS32(WORD point, std::int32_t* value) {
  if (!ApplySettings()) return false;
  DWORD bits = 0;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU32(point, &bits, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  const bool ok = ReportVeldCode(point, code);
  *value = static_cast<std::int32_t>(bits);
  return ok;
}

bool CCoVeld::ReadU24(WORD point, DWORD* value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU24(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadS24(WORD point, std::int32_t* value) {
  if (!ApplySettings()) return false;
  DWORD bits = 0;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU24(point, &bits, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  const bool ok = ReportVeldCode(point, code);
  *value = SignExtend24(bits);
  return ok;
}

bool CCoVeld::ReadU16(WORD point, WORD* value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU16(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadS16(WORD point, short* value) {
  if (!ApplySettings()) return false;
  WORD bits = 0;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU16(point, &bits, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  const bool ok = ReportVeldCode(point, code);
  *value = static_cast<short>(bits);
  return ok;
}

bool CCoVeld::ReadU8(WORD point, BYTE* value) {
  if (!ApplySettings()) return false;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU8(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadS8(WORD point, signed char* value) {
  if (!ApplySettings()) return false;
  BYTE bits = 0;
  BYTE code = 0;
  const HRESULT hr = comObject->ReadU8(point, &bits, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  const bool ok = ReportVeldCode(point, code);
  *value = static_cast<signed char>(bits);
  return ok;
}

bool CCoVeld::Check() {
  if (!ApplySettings()) return false;
  const HRESULT hr = comObject->Check();
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  return true;
}

// Settings: stored here, handed over by the next access.

void CCoVeld::SetTunnel(WORD point) { tunnel = point; }
void CCoVeld::ClearTunnel() { tunnel = 0; }

bool CCoVeld::GetTunnel(bool* active, WORD* point) {
  *point = tunnel;
  *active = tunnel != 0;
  return *active;
}

BYTE CCoVeld::GetLastVeldCode() { return lastVeldCode; }
void CCoVeld::SetBaud(DWORD value) { baud = value; }
DWORD CCoVeld::GetBaud() { return baud; }
void CCoVeld::SetPort(BYTE value) { port = value; }
BYTE CCoVeld::GetPort() { return port; }
void CCoVeld::SetResponseDelay(WORD ms) { responseDelay = ms; }
WORD CCoVeld::GetResponseDelay() { return responseDelay; }
void CCoVeld::SetExclusive(BYTE value) { exclusive = value; }
BYTE CCoVeld::GetExclusive() { return exclusive; }
void CCoVeld::SetRetries(BYTE value) { retries = value; }
BYTE CCoVeld::GetRetries() { return retries; }
