/*
 * Carries each point read or write to a COM object and turns the two kinds of failure, a failing
 * HRESULT and a non-zero result code, into one bool, a listener call and a message box. Each
 * access first runs ApplySettings, then makes one COM call, then passes the outcome on to Finish
 * or directly to ReportComError and ReportVeldCode. The setters change only members, which
 * ApplySettings reads at the next access. lastVeldCode is shared by all accesses, so it tells only
 * of the latest one.
 */
#include "device/veld_link.h"

#include <locale.h>
#include <string.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/com/error_text.h"
#include "platform/com/runtime.h"
#include "platform/ui/message_box.h"

namespace {

constexpr char kCaption[] = "Error";

// The text the link shows for a VELD result code; "Unknown" for a code it has
// none for (the tunnel's among them).
const char* VeldCodeText(veld::VeldCode code) {
  switch (code) {
    case veld::VELD_INVALID_DATA_FIELD:
      return "Invalid data field";
    case veld::VELD_FUNCTION_NOT_ALLOWED:
      return "Function not allowed";
    case veld::VELD_PROCESS_TOO_HIGH:
      return "Process too high";
    case veld::VELD_PROCESS_TOO_LOW:
      return "Process too low";
    case veld::VELD_PARAMETER_TOO_SMALL:
      return "Parameter too small";
    case veld::VELD_PARAMETER_TOO_LARGE:
      return "Parameter too large";
    case veld::VELD_PARTIAL_MESSAGE:
      return "Partial message";
    case veld::VELD_CHECKSUM_ERROR:
      return "Checksum error";
    case veld::VELD_OVERRUN:
      return "Overrun";
    case veld::VELD_FRAMING:
      return "Framing";
    case veld::VELD_OVERFLOW:
      return "Overflow";
    case veld::VELD_POINT_WRITE_ONLY:
      return "Point is write-only";
    case veld::VELD_POINT_READ_ONLY:
      return "Point is read-only";
    case veld::VELD_POINT_NOT_IMPLEMENTED:
      return "Point is not implemented";
    case veld::VELD_METHOD_NOT_IMPLEMENTED:
      return "Method is not implemented";
    case veld::VELD_RAM_ROM_CHECKSUM:
      return "RAM or ROM checksum";
    case veld::VELD_LOCAL_OVERRUN:
      return "Local reception overrun error";
    case veld::VELD_LOCAL_CHECKSUM:
      return "Local reception checksum error";
    case veld::VELD_LOCAL_PARTIAL_MESSAGE:
      return "Local reception partial message error";
    case veld::VELD_LOCAL_FRAMING:
      return "Local reception framing error";
    case veld::VELD_LOCAL_PORT_ERROR:
      return "Local port error";
    case veld::VELD_LOCAL_TIMEOUT:
      return "Local reception timeout";
    case veld::VELD_NO_DATA:
      return "No data received";
    // Both payload-size failures read the same.
    case veld::VELD_PAYLOAD_TOO_BIG:
    case veld::VELD_PAYLOAD_OVERSIZE:
      return "Local reception, payload size too big";
    case veld::VELD_PAYLOAD_SHORT:
      return "Local reception, actual payload is less than the requested payload size";
    default:
      // The caller's message carries the code in hex as well, so a code without a text can still
      // be identified.
      return "Unknown";
  }
}

// The texts of veld_com's own failures; null for any other HRESULT.
const char* VeldComFailureText(HRESULT hr) {
  switch (hr) {
    case VELD_E_PROCEDURE:
      return "The VELD COM call failed with a procedure error";
    case VELD_E_NO_PORT:
      return "The VELD COM call failed because the selected serial port does not exist";
    case VELD_E_OPEN_PORT:
      return "The VELD COM call failed because it was unable to open the selected serial port";
    case VELD_E_GET_DCB:
      return "The VELD COM call failed because it could not get the DCB for the serial port";
    case VELD_E_SET_DCB:
      return "The VELD COM call failed because it could not set the DCB for the serial port";
    case VELD_E_GET_TIMEOUTS:
      return "The VELD COM call failed because it could not get the timeouts for the serial port";
    case VELD_E_SET_TIMEOUTS:
      return "The VELD COM call failed because it could not set the timeouts for the serial port";
    case VELD_E_GET_EVENT_MASK:
      return "The VELD COM call failed because it could not get the event mask for the serial port";
    case VELD_E_SET_EVENT_MASK:
      return "The VELD COM call failed because it could not set the event mask for the serial port";
    case VELD_E_WRITE:
      return "The VELD COM call failed during a write attempt";
    case VELD_E_READ:
      return "The VELD COM call failed during a read attempt";
    case VELD_E_RX_TIMEOUT:
      return "The VELD COM call failed because an received message timed out";
    case VELD_E_REGISTRY:
      return "The VELD COM call failed because the COM port mappings in the registry file HKEY_LOCAL_MACHINE.txt "
             "could not be read";
    default:
      // Null is the signal for ComErrorText to go on with its more general tests.
      return nullptr;
  }
}

// The attribute has the compiler check the arguments against the format string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...) {
  // A longer result is cut to 255 characters, since vsnprintf keeps to the size and ends the text
  // with a null. Texts of unknown length are therefore joined on as std::string by the callers and
  // not passed through here.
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
  // Made once, at the first call, and kept for the life of the program. strerror_l must not be
  // given a null locale, hence the numeric fallback below.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (cLocale == nullptr) return Format("Unknown error %d", error);
  return strerror_l(error, cLocale);
}

// The tests run from the specific to the general and the first match decides, so their order
// matters: the named failures must come before the range test, which would otherwise swallow them.
std::string ComErrorText(HRESULT hr) {
  // Unsigned, because a failing HRESULT is negative as a signed number and the range test below
  // has to compare the plain bits.
  const std::uint32_t bits = HresultBits(hr);
  if (IsVeldWin32Error(hr)) {
    return "The VELD COM call failed with error: " + ErrnoText(static_cast<int>(VeldWin32ErrorCode(hr)));
  }
  if (const char* failure = VeldComFailureText(hr)) return failure;
  // The rest of veld_com's range and everything above it.
  if (bits >= HresultBits(VELD_E_PROCEDURE)) {
    return Format("The VELD COM call failed with an unknown error code: 0x%08X", bits);
  }
  std::string text = "The VELD COM DLL failed because: ";
  // Every registry read of the COM runtime is of the registrations.
  if (hr == REGDB_E_READREGDB) {
    return text + "its registration in the registry file HKEY_CLASSES_ROOT.txt could not be read";
  }
  if (const auto system = com::SystemMessageText(hr)) return text + *system;
  // What the system has no text for: interface errors above the range that
  // the system reserves, by their dispatch error number.
  if (FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_ITF && HRESULT_CODE(hr) > 0x200) {
    // HRESULT_CODE is the low 16 bits. If 0x80040205 gets this far, its code is 0x205 and the text
    // says "IDispatch error #5"; 0x80040200 is not above the limit and falls through to the
    // unknown text.
    return text + Format("IDispatch error #%d", static_cast<int>(HRESULT_CODE(hr) - 0x200));
  }
  return text + Format("Unknown error 0x%X", bits);
}

// Widens a 24-bit two's complement number to 32 bits by copying bit 23 into the top byte: 0xFFFFFE
// becomes 0xFFFFFFFE, which is -2, while 0x7FFFFF stays 8388607. Whatever the top byte held before
// is masked off first.
std::int32_t SignExtend24(DWORD bits) {
  const DWORD low = bits & 0x00FFFFFFu;
  return static_cast<std::int32_t>((low & 0x00800000u) != 0 ? (low | 0xFF000000u) : low);
}

}  // namespace

CCoVeld::CCoVeld() {
  // Balanced never: the link lives as long as the program's thread.
  CoInitialize(nullptr);
  // No listener can be set yet, so a failure here is told by the box alone. The result may be
  // ignored because creationFailure keeps it for ApplySettings.
  CreateObject();
}

// Each step runs only if the one before succeeded, so hr ends up holding the first failure.
bool CCoVeld::CreateObject() {
  CLSID clsid{};
  IUnknown* unknown = nullptr;
  void* object = nullptr;
  HRESULT hr = CLSIDFromProgID(kVeldComProgId, &clsid);
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object);
    unknown = static_cast<IUnknown*>(object);
    // The variable is used again for the second interface. Cleared, it can't pass the IUnknown
    // pointer off as an ICoVeld.
    object = nullptr;
  }
  // Brings the object into its running state before the interface is asked for.
  if (SUCCEEDED(hr)) hr = OleRun(unknown);
  if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_ICoVeld, &object);
  // Needed on success and failure alike: QueryInterface gives a reference of its own, so this one
  // is no longer wanted either way.
  if (unknown != nullptr) unknown->Release();
  creationFailure = hr;
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  // Takes over the reference from QueryInterface without adding another; Releaser gives it back.
  comObject.reset(static_cast<ICoVeld*>(object));
  return true;
}

// creationFailure stays S_OK here, so a link built with null never tries to create an object in
// ApplySettings.
CCoVeld::CCoVeld(ICoVeld* object) : comObject(object) {}

CCoVeld::~CCoVeld() {
  // A failure here has no one left to tell.
  if (comObject) comObject->put_exclusive(0);
  comObject.reset();
}

void CCoVeld::SetShowVeldErrors(BYTE show) { showVeldErrors = show; }

bool CCoVeld::ApplySettings() {
  // Comes before the refusals, so that an access that ends without a result code does not leave
  // the previous access's code behind. A false return with code 0 thus means a refusal or a COM
  // failure.
  lastVeldCode = veld::VELD_OK;
  // Tested ahead of the object, so an unconfigured link neither asks for it again nor shows a box.
  if (baud == 0 || port == 0) return false;
  // A registry file that could not be read may have been mended since: the
  // object is asked for again, and a failure tells the registry's text again
  // rather than the missing object's.
  if (!comObject && creationFailure == REGDB_E_READREGDB && !CreateObject()) return false;
  // Stands as the result when there is no object, which sends that case through the same report as
  // a failing call.
  HRESULT hr = E_POINTER;
  if (comObject) {
    // The first failure stops the chain. If put_port fails, the object already has the new baud
    // but not the settings after the port.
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
  // True also promises that comObject is not null; the accesses use it without a test of their
  // own.
  return true;
}

// Replaces the previous listener. An empty function turns the notices off, since both report
// methods test it before calling.
void CCoVeld::SetFailureListener(FailureListener listener) { failureListener = std::move(listener); }

std::string CCoVeld::VeldCodeMessage(WORD point, BYTE code) {
  // The values are widened to unsigned because %X expects that type, while a WORD or BYTE passed
  // as it is would be promoted to int. Point 0x12 is printed as 0x0012.
  return Format("Message to VELD point 0x%04X returned with error: 0x%02X - ", unsigned{point}, unsigned{code}) +
         VeldCodeText(code);
}

bool CCoVeld::ReportVeldCode(WORD point, BYTE code) {
  lastVeldCode = code;
  if (code != veld::VELD_OK) {
    // Only the value 1 turns the boxes on; any other value keeps them off.
    const bool shown = showVeldErrors == 1;
    // Called with the boxes off too. The code is already recorded, so a listener that asks
    // GetLastVeldCode gets this one, and it need not wait for the user, as MessageBoxA returns
    // only once the box is closed.
    if (failureListener) failureListener(point, code, shown);
    if (shown) MessageBoxA(nullptr, VeldCodeMessage(point, code).c_str(), kCaption, MB_OK);
  }
  return code == veld::VELD_OK;
}

// Leaves lastVeldCode alone, as an HRESULT is not a result code.
void CCoVeld::ReportComError(HRESULT hr) {
  const bool shown = showComErrors != 0;
  if (failureListener) failureListener(0, veld::VELD_OK, shown);
  if (!shown) return;
  const std::string text = ComErrorText(hr);
  MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK);
}

bool CCoVeld::Finish(WORD point, HRESULT hr, BYTE code) {
  // The HRESULT has to be tested first: a call that failed may have left the code at its starting
  // VELD_OK, which would read as success.
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  return ReportVeldCode(point, code);
}

// Writes. The signed ones send the value's bits.

bool CCoVeld::WriteBytes(WORD point, BYTE size, const BYTE* data) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  // veld_com only reads the bytes; its interface just does not say so.
  const HRESULT hr = comObject->WriteBytes(point, size, const_cast<BYTE*>(data), &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteFloat(WORD point, float value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->WriteFloat(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteU32(WORD point, DWORD value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->WriteU32(point, value, &code);
  return Finish(point, hr, code);
}

// The cast keeps the bit pattern: -2 is sent as 0xFFFFFFFE.
bool CCoVeld::WriteS32(WORD point, std::int32_t value) { return WriteU32(point, static_cast<DWORD>(value)); }

bool CCoVeld::WriteU24(WORD point, DWORD value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->WriteU24(point, value, &code);
  return Finish(point, hr, code);
}

// All 32 bits are passed on, so -2 reaches WriteU24 as 0xFFFFFFFE. On the way back SignExtend24
// looks at the low 24 bits only.
bool CCoVeld::WriteS24(WORD point, std::int32_t value) { return WriteU24(point, static_cast<DWORD>(value)); }

bool CCoVeld::WriteU16(WORD point, WORD value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->WriteU16(point, value, &code);
  return Finish(point, hr, code);
}

// -2 is sent as 0xFFFE.
bool CCoVeld::WriteS16(WORD point, short value) { return WriteU16(point, static_cast<WORD>(value)); }

bool CCoVeld::WriteU8(WORD point, BYTE value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->WriteU8(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::WriteS8(WORD point, signed char value) { return WriteU8(point, static_cast<BYTE>(value)); }

// Byte arrays.

bool CCoVeld::ReadBytesExact(WORD point, BYTE size, BYTE* data) {
  // ReadBytes overwrites size with the payload's length, so the request is kept for the
  // comparison.
  const BYTE asked = size;
  bool ok = ReadBytes(point, &size, data);
  // With 8 bytes asked and 5 received, the read itself succeeds and is then reported as short, the
  // 5 bytes being already in data. A longer payload has failed inside ReadBytes, and testing ok
  // keeps that failure from being reported twice.
  if (ok && size < asked) ok = ReportVeldCode(point, veld::VELD_PAYLOAD_SHORT);
  return ok;
}

bool CCoVeld::ReadBytes(WORD point, BYTE* size, BYTE* data) {
  if (!ApplySettings()) return false;
  // The call replaces length with the payload's own, so the capacity is kept apart to limit the
  // copy.
  const BYTE capacity = *size;
  BYTE length = capacity;
  BYTE* buffer = nullptr;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadBytes(point, &length, &buffer, &code);
  // Finish does not fit here, because the buffer has to be freed on every path once the call is
  // made. On this one the caller's size and data stay untouched; CoTaskMemFree accepts null.
  if (FAILED(hr)) {
    ReportComError(hr);
    CoTaskMemFree(buffer);
    return false;
  }
  bool ok = ReportVeldCode(point, code);
  // Tested only after a good code, so that the link's own code never replaces one that came with
  // the answer. With room for 8 and a payload of 12, 8 bytes are copied, size becomes 12 and the
  // read fails.
  if (ok && capacity < length) ok = ReportVeldCode(point, veld::VELD_PAYLOAD_OVERSIZE);
  // Never more than the caller's buffer holds.
  if (buffer != nullptr) std::copy_n(buffer, std::min(capacity, length), data);
  *size = length;
  // The buffer came from the call and belongs to this side, which must free it with the COM
  // allocator.
  CoTaskMemFree(buffer);
  return ok;
}

// Reads. The unsigned ones hand the caller's variable to veld_com, which
// writes it even when the read fails; the signed ones store only once
// veld_com has answered.

bool CCoVeld::ReadFloat(WORD point, float* value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadFloat(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadU32(WORD point, DWORD* value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadU32(point, value, &code);
  return Finish(point, hr, code);
}

// A COM failure leaves the caller's value as it was. A non-zero result code does not: the bits are
// stored all the same, so only the return value tells whether they count.
bool CCoVeld::ReadS32(WORD point, std::int32_t* value) {
  if (!ApplySettings()) return false;
  DWORD bits = 0;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadU32(point, &bits, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  // Kept in a variable because the value is still to be stored, whatever the code says.
  const bool ok = ReportVeldCode(point, code);
  *value = static_cast<std::int32_t>(bits);
  return ok;
}

bool CCoVeld::ReadU24(WORD point, DWORD* value) {
  if (!ApplySettings()) return false;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadU24(point, value, &code);
  return Finish(point, hr, code);
}

// Works like ReadS32, but a plain cast would lose the sign, as it sits in bit 23: 0x800000 has to
// come out as -8388608.
bool CCoVeld::ReadS24(WORD point, std::int32_t* value) {
  if (!ApplySettings()) return false;
  DWORD bits = 0;
  BYTE code = veld::VELD_OK;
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
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadU16(point, value, &code);
  return Finish(point, hr, code);
}

// The cast back to 16 signed bits undoes that of WriteS16: 0xFFFE gives -2.
bool CCoVeld::ReadS16(WORD point, short* value) {
  if (!ApplySettings()) return false;
  WORD bits = 0;
  BYTE code = veld::VELD_OK;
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
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadU8(point, value, &code);
  return Finish(point, hr, code);
}

bool CCoVeld::ReadS8(WORD point, signed char* value) {
  if (!ApplySettings()) return false;
  BYTE bits = 0;
  BYTE code = veld::VELD_OK;
  const HRESULT hr = comObject->ReadU8(point, &bits, &code);
  if (FAILED(hr)) {
    ReportComError(hr);
    return false;
  }
  const bool ok = ReportVeldCode(point, code);
  *value = static_cast<signed char>(bits);
  return ok;
}

// The call gives no result code, so lastVeldCode stays at the 0 set by ApplySettings, even when
// the check fails.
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
// 0 is the mark for no tunnel, so SetTunnel(0) has the same effect.
void CCoVeld::ClearTunnel() { tunnel = 0; }

// Both pointers are written without a test and must not be null. Without a tunnel the point comes
// back as 0.
bool CCoVeld::GetTunnel(bool* active, WORD* point) {
  *point = tunnel;
  *active = tunnel != 0;
  return *active;
}

// May also be a code the link set itself, such as VELD_PAYLOAD_SHORT from ReadBytesExact.
BYTE CCoVeld::GetLastVeldCode() { return lastVeldCode; }
// With 0 here, or in SetPort, every access is refused without a box.
void CCoVeld::SetBaud(DWORD value) { baud = value; }
DWORD CCoVeld::GetBaud() { return baud; }
void CCoVeld::SetPort(BYTE value) { port = value; }
BYTE CCoVeld::GetPort() { return port; }
void CCoVeld::SetResponseDelay(WORD ms) { responseDelay = ms; }
WORD CCoVeld::GetResponseDelay() { return responseDelay; }
// Takes effect with the next access, like the other settings; the destructor alone hands a value
// to the object directly.
void CCoVeld::SetExclusive(BYTE value) { exclusive = value; }
BYTE CCoVeld::GetExclusive() { return exclusive; }
void CCoVeld::SetRetries(BYTE value) { retries = value; }
BYTE CCoVeld::GetRetries() { return retries; }
