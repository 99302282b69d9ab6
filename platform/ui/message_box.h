// The process-wide message box and sounds. Code without windows (the device
// link) shows its boxes through here; the program points these at its own
// windows at start-up and tests answer them.
#pragma once

#include <functional>
#include <string>

#include "platform/com/types.h"

using HWND = void*;

// Button sets, icons and default buttons of a box's type.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;

// The answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace platform {

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
using SoundHandler = std::function<void(int soundId)>;

// Installs the handler (an empty one restores the default) and returns the
// one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
SoundHandler SetSoundHandler(SoundHandler handler);

// The answer a box gives when nobody is asked: its default button.
int DefaultAnswer(UINT type);

// Plays one of the program's sounds by its resource id, without waiting.
// Without a handler nothing is heard.
void PlaySoundResource(int soundId);

}  // namespace platform

// Shows a box through the installed handler; without one the caption and the
// text go to standard error and the answer is the default button.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
