// The test server's class and interfaces, shared by the server library and
// the tests that create its objects.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"

namespace testwidget {

inline constexpr CLSID kClsid{0x5A3E9C71, 0x2B4D, 0x4F6A, {0x9E, 0x13, 0x7C, 0x40, 0xD2, 0x8B, 0x61, 0xF5}};
inline constexpr char kProgId[] = "TepTest.Widget.1";
inline constexpr char kVersionIndependentProgId[] = "TepTest.Widget";
inline constexpr char kClassName[] = "TepTest Widget";

}  // namespace testwidget

// Implemented by the widget.
struct IWidget : IUnknown {
  static constexpr IID kIid{0x8C61A0F2, 0x7D35, 0x4B18, {0xA4, 0x2E, 0x05, 0x9B, 0x3F, 0xC7, 0xE8, 0x14}};

  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  // The class name without terminator in a new CoTaskMemAlloc buffer that the
  // caller frees.
  virtual HRESULT CopyName(ULONG* size, BYTE** data) = 0;

 protected:
  ~IWidget() = default;
};

// Implemented by the widget; shares the object's state with IWidget.
struct IGadget : IUnknown {
  static constexpr IID kIid{0x1F0B7E44, 0xC2A9, 0x4D63, {0x8B, 0x5A, 0xE3, 0x96, 0x20, 0x7D, 0x4C, 0x38}};

  // How many times IWidget::Add was called on this object.
  virtual HRESULT AddCount(ULONG* count) = 0;

 protected:
  ~IGadget() = default;
};

// Not implemented by the widget.
struct IMissing : IUnknown {
  static constexpr IID kIid{0xD7244A95, 0x3E0C, 0x4A7B, {0x91, 0x6F, 0x2A, 0xB8, 0x57, 0x0E, 0xC3, 0x69}};

  virtual HRESULT Nothing() = 0;

 protected:
  ~IMissing() = default;
};
