// The program's link to the module: IVeld, one operation per point access and
// per link setting, and CCoVeld, which drives a CoVeld object of veld_com.
//
// The link keeps its own copy of the six line settings and hands all of them
// to veld_com before every point access, so each access runs with the
// settings as they stand at that moment. Every access returns true when it
// ended with VELD result code 0. The link shows the failure texts itself:
// COM failures always, result codes only while their boxes are on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/com/types.h"
#include "protocol/veld_com.h"

// The order of the operations is the link's slot order; keep it.
class IVeld {
 public:
  virtual bool WriteBytes(WORD point, BYTE size, const BYTE* data) = 0;
  virtual bool WriteFloat(WORD point, float value) = 0;
  virtual bool WriteU32(WORD point, DWORD value) = 0;
  virtual bool WriteS32(WORD point, std::int32_t value) = 0;
  virtual bool WriteU24(WORD point, DWORD value) = 0;
  virtual bool WriteS24(WORD point, std::int32_t value) = 0;
  virtual bool WriteU16(WORD point, WORD value) = 0;
  virtual bool WriteS16(WORD point, short value) = 0;
  virtual bool WriteU8(WORD point, BYTE value) = 0;
  virtual bool WriteS8(WORD point, signed char value) = 0;
  // Exactly `size` bytes; fewer fail with veld::VELD_PAYLOAD_SHORT.
  virtual bool ReadBytesExact(WORD point, BYTE size, BYTE* data) = 0;
  // `size`: in the buffer's capacity, out the payload's full length (which
  // may exceed it; then only the first `size` bytes are copied and the read
  // fails with veld::VELD_PAYLOAD_OVERSIZE).
  virtual bool ReadBytes(WORD point, BYTE* size, BYTE* data) = 0;
  virtual bool ReadFloat(WORD point, float* value) = 0;
  virtual bool ReadU32(WORD point, DWORD* value) = 0;
  virtual bool ReadS32(WORD point, std::int32_t* value) = 0;
  virtual bool ReadU24(WORD point, DWORD* value) = 0;
  virtual bool ReadS24(WORD point, std::int32_t* value) = 0;
  virtual bool ReadU16(WORD point, WORD* value) = 0;
  virtual bool ReadS16(WORD point, short* value) = 0;
  virtual bool ReadU8(WORD point, BYTE* value) = 0;
  virtual bool ReadS8(WORD point, signed char* value) = 0;
  // Whether veld_com can open the configured port.
  virtual bool Check() = 0;
  virtual void SetTunnel(WORD point) = 0;
  virtual void ClearTunnel() = 0;
  // Returns whether a tunnel is set.
  virtual bool GetTunnel(bool* active, WORD* point) = 0;
  virtual BYTE GetLastVeldCode() = 0;
  // The setters only store: nothing reaches veld_com before the next access.
  virtual void SetBaud(DWORD baud) = 0;
  virtual DWORD GetBaud() = 0;
  virtual void SetPort(BYTE port) = 0;
  virtual BYTE GetPort() = 0;
  virtual void SetResponseDelay(WORD ms) = 0;
  virtual WORD GetResponseDelay() = 0;
  virtual void SetExclusive(BYTE exclusive) = 0;
  virtual BYTE GetExclusive() = 0;
  virtual void SetRetries(BYTE retries) = 0;
  virtual BYTE GetRetries() = 0;
  virtual ~IVeld() = default;
};

class CCoVeld : public IVeld {
 public:
  // Creates the veld_com object by its ProgID through the COM runtime. A
  // failure shows its box and leaves the link without an object: every
  // access then fails with E_POINTER, except after a registry that could not
  // be read, where every access asks for the object again.
  CCoVeld();
  // Takes over one reference to an existing object (null: none) instead of
  // creating one; for tests that stand in for veld_com.
  explicit CCoVeld(ICoVeld* object);
  // Switches exclusive use off, which closes veld_com's port, and releases
  // the object.
  ~CCoVeld() override;
  CCoVeld(const CCoVeld&) = delete;
  CCoVeld& operator=(const CCoVeld&) = delete;

  bool WriteBytes(WORD point, BYTE size, const BYTE* data) override;
  bool WriteFloat(WORD point, float value) override;
  bool WriteU32(WORD point, DWORD value) override;
  bool WriteS32(WORD point, std::int32_t value) override;
  bool WriteU24(WORD point, DWORD value) override;
  bool WriteS24(WORD point, std::int32_t value) override;
  bool WriteU16(WORD point, WORD value) override;
  bool WriteS16(WORD point, short value) override;
  bool WriteU8(WORD point, BYTE value) override;
  bool WriteS8(WORD point, signed char value) override;
  bool ReadBytesExact(WORD point, BYTE size, BYTE* data) override;
  bool ReadBytes(WORD point, BYTE* size, BYTE* data) override;
  bool ReadFloat(WORD point, float* value) override;
  bool ReadU32(WORD point, DWORD* value) override;
  bool ReadS32(WORD point, std::int32_t* value) override;
  bool ReadU24(WORD point, DWORD* value) override;
  bool ReadS24(WORD point, std::int32_t* value) override;
  bool ReadU16(WORD point, WORD* value) override;
  bool ReadS16(WORD point, short* value) override;
  bool ReadU8(WORD point, BYTE* value) override;
  bool ReadS8(WORD point, signed char* value) override;
  bool Check() override;
  void SetTunnel(WORD point) override;
  void ClearTunnel() override;
  bool GetTunnel(bool* active, WORD* point) override;
  BYTE GetLastVeldCode() override;
  void SetBaud(DWORD baud) override;
  DWORD GetBaud() override;
  void SetPort(BYTE port) override;
  BYTE GetPort() override;
  void SetResponseDelay(WORD ms) override;
  WORD GetResponseDelay() override;
  void SetExclusive(BYTE exclusive) override;
  BYTE GetExclusive() override;
  void SetRetries(BYTE retries) override;
  BYTE GetRetries() override;

  // 1: a non-zero result code shows its box (the start value); 0: silent.
  void SetShowVeldErrors(BYTE show);

  // Told of each failure of an access as the link meets it, before its box
  // shows: the point and the result code (both 0 for a COM failure), and
  // whether a box follows. A refusal for want of baud or port is not told.
  using FailureListener = std::function<void(WORD point, BYTE code, bool boxShown)>;
  void SetFailureListener(FailureListener listener);
  // The text of a result code's box.
  static std::string VeldCodeMessage(WORD point, BYTE code);

  // The first step of every access: resets lastVeldCode, refuses silently
  // while baud or port is 0, then hands the six settings over in order. A
  // COM failure shows its box. False: the access goes no further.
  bool ApplySettings();
  // Records the code and, while the boxes are on, shows its text. True for 0.
  bool ReportVeldCode(WORD point, BYTE code);
  // Shows the text of a failing HRESULT.
  void ReportComError(HRESULT hr);

 private:
  struct Releaser {
    void operator()(ICoVeld* object) const { object->Release(); }
  };

  // After ApplySettings: a failing HRESULT is reported and gives false,
  // otherwise the code decides.
  bool Finish(WORD point, HRESULT hr, BYTE code);
  // The object by the ProgID; a failure shows its box and is kept.
  bool CreateObject();

  std::unique_ptr<ICoVeld, Releaser> comObject;
  HRESULT creationFailure = S_OK;
  DWORD baud = 0;
  BYTE port = 0;
  WORD responseDelay = 0;
  BYTE exclusive = 0;
  BYTE retries = 0;
  BYTE lastVeldCode = veld::VELD_OK;
  BYTE showVeldErrors = 1;
  BYTE showComErrors = 1;
  WORD tunnel = 0;
  FailureListener failureListener;
};
