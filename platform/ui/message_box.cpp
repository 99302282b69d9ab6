/*
 * Routes message boxes and sounds to two process-wide handler slots that share one mutex. The
 * setters swap a slot through Exchange; callers take a copy through Current and run it after the
 * mutex is released. With an empty slot a box is printed and DefaultAnswer works out the button
 * from the type bits, while a sound is dropped.
 */
#include "platform/ui/message_box.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::mutex handlersMutex;
MessageBoxHandler messageBoxHandler;
SoundHandler soundHandler;

template <typename Handler>
Handler Exchange(Handler& slot, Handler handler) {
  std::lock_guard lock(handlersMutex);
  return std::exchange(slot, std::move(handler));
}

template <typename Handler>
Handler Current(const Handler& slot) {
  // Returning a copy keeps a handler alive for the call in progress even if another thread
  // replaces it meanwhile.
  std::lock_guard lock(handlersMutex);
  return slot;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return Exchange(messageBoxHandler, std::move(handler));
}

SoundHandler SetSoundHandler(SoundHandler handler) { return Exchange(soundHandler, std::move(handler)); }

int DefaultAnswer(UINT type) {
  // Rows stand in the order of the MB_ button values 0 to 5, since the masked type is the index.
  static const std::vector<int> buttons[] = {
      {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL},
  };
  const UINT set = type & MB_TYPEMASK;
  if (set >= std::size(buttons)) return IDOK;
  const auto& row = buttons[set];
  // For MB_YESNO | MB_DEFBUTTON2 (0x104) the set is 4 and the index 1, which gives IDNO.
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return index < row.size() ? row[index] : row.front();
}

void PlaySoundResource(int soundId) {
  // Called outside the lock: a handler may itself show a box or play a sound.
  if (const auto handler = Current(soundHandler)) handler(soundId);
}

}  // namespace platform

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  platform::MessageBoxRequest request{owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", type};
  if (const auto handler = platform::Current(platform::messageBoxHandler)) return handler(request);
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return platform::DefaultAnswer(type);
}
