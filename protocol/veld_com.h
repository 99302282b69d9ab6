// veld_com's public face: the ids, the ICoVeld interface, the failure
// HRESULTs and the one-byte result codes. Shared by the server and its
// clients; clients create the object by ProgID and link nothing of the server.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"
#include "protocol/veld_codes.h"

// ProgIDs; they compare without regard to case.
inline constexpr char kVeldComProgId[] = "Veld_com.CoVeld";
inline constexpr char kVeldComVersionedProgId[] = "Veld_com.CoVeld.1";

// {8E67DADF-955D-48D9-9D92-0EC585206528}
constexpr CLSID CLSID_CoVeld{0x8E67DADF, 0x955D, 0x48D9, {0x9D, 0x92, 0x0E, 0xC5, 0x85, 0x20, 0x65, 0x28}};
// {5223A1D0-8C72-4946-B93D-509F279A6C02}
constexpr GUID LIBID_VELD_COMLib{0x5223A1D0, 0x8C72, 0x4946, {0xB9, 0x3D, 0x50, 0x9F, 0x27, 0x9A, 0x6C, 0x02}};

// The point protocol server. Every protocol method returns an HRESULT and
// writes the one-byte VELD result (veld::VeldCode) to `veld_code`; none of
// them throws.
struct ICoVeld : IUnknown {
  // {D974FDFC-302E-4E35-8F87-F6617033429D}
  static constexpr IID kIid{0xD974FDFC, 0x302E, 0x4E35, {0x8F, 0x87, 0xF6, 0x61, 0x70, 0x33, 0x42, 0x9D}};

  virtual HRESULT ReadU8(unsigned short point, unsigned char* data, unsigned char* veld_code) = 0;
  virtual HRESULT ReadU16(unsigned short point, unsigned short* data, unsigned char* veld_code) = 0;
  virtual HRESULT ReadU24(unsigned short point, unsigned int* data, unsigned char* veld_code) = 0;
  virtual HRESULT ReadU32(unsigned short point, unsigned int* data, unsigned char* veld_code) = 0;
  virtual HRESULT ReadFloat(unsigned short point, float* data, unsigned char* veld_code) = 0;
  // `*data` receives a buffer from CoTaskMemAlloc that the caller frees with
  // CoTaskMemFree, after a failure too.
  virtual HRESULT ReadBytes(unsigned short point, unsigned char* size, unsigned char** data,
                            unsigned char* veld_code) = 0;
  virtual HRESULT WriteU8(unsigned short point, unsigned char data, unsigned char* veld_code) = 0;
  virtual HRESULT WriteU16(unsigned short point, unsigned short data, unsigned char* veld_code) = 0;
  virtual HRESULT WriteU24(unsigned short point, unsigned int data, unsigned char* veld_code) = 0;
  virtual HRESULT WriteU32(unsigned short point, unsigned int data, unsigned char* veld_code) = 0;
  virtual HRESULT WriteFloat(unsigned short point, float data, unsigned char* veld_code) = 0;
  virtual HRESULT WriteBytes(unsigned short point, unsigned char size, unsigned char* data,
                             unsigned char* veld_code) = 0;
  virtual HRESULT Check() = 0;
  virtual HRESULT get_baud(unsigned int* pVal) = 0;
  virtual HRESULT put_baud(unsigned int newVal) = 0;
  virtual HRESULT get_port(unsigned char* pVal) = 0;
  virtual HRESULT put_port(unsigned char newVal) = 0;
  virtual HRESULT get_responseDelay(unsigned short* pVal) = 0;
  virtual HRESULT put_responseDelay(unsigned short newVal) = 0;
  virtual HRESULT get_exclusive(unsigned char* pVal) = 0;
  virtual HRESULT put_exclusive(unsigned char newVal) = 0;
  virtual HRESULT get_retries(unsigned char* pVal) = 0;
  virtual HRESULT put_retries(unsigned char newVal) = 0;
  virtual HRESULT get_tunnel(unsigned short* pVal) = 0;
  virtual HRESULT put_tunnel(unsigned short newVal) = 0;

 protected:
  ~ICoVeld() = default;
};

constexpr IID IID_ICoVeld = ICoVeld::kIid;

// The server's failure HRESULTs.
constexpr HRESULT VELD_E_PROCEDURE = MakeHresult(0xA0000001);
constexpr HRESULT VELD_E_NO_PORT = MakeHresult(0xA0000002);
constexpr HRESULT VELD_E_OPEN_PORT = MakeHresult(0xA0000003);
constexpr HRESULT VELD_E_GET_DCB = MakeHresult(0xA0000004);
constexpr HRESULT VELD_E_SET_DCB = MakeHresult(0xA0000005);
constexpr HRESULT VELD_E_GET_TIMEOUTS = MakeHresult(0xA0000006);
constexpr HRESULT VELD_E_SET_TIMEOUTS = MakeHresult(0xA0000007);
constexpr HRESULT VELD_E_GET_EVENT_MASK = MakeHresult(0xA0000008);
constexpr HRESULT VELD_E_SET_EVENT_MASK = MakeHresult(0xA0000009);
// Known to clients; the server never returns them.
constexpr HRESULT VELD_E_WRITE = MakeHresult(0xA000000A);
constexpr HRESULT VELD_E_READ = MakeHresult(0xA000000B);
constexpr HRESULT VELD_E_RX_TIMEOUT = MakeHresult(0xA000000C);
// The registry's COM port mappings could not be read (a damaged hive file).
constexpr HRESULT VELD_E_REGISTRY = MakeHresult(0xA000000D);
constexpr HRESULT VELD_E_UNKNOWN = MakeHresult(0xA000FFFF);

// A failed serial write or read: the severity bit, the marker bit and the
// system's error number (errno) in the low 16 bits.
constexpr std::uint32_t kVeldWin32Marker = 0x08000000;
constexpr HRESULT VELD_E_WIN32(DWORD error) { return MakeHresult(0x80000000u | kVeldWin32Marker | (error & 0xFFFFu)); }
constexpr bool IsVeldWin32Error(HRESULT hr) { return (HresultBits(hr) & kVeldWin32Marker) != 0; }
constexpr DWORD VeldWin32ErrorCode(HRESULT hr) { return HresultBits(hr) & 0xFFFFu; }
