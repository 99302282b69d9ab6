// Pictures of windows as they are drawn, for looking at a layout and for
// checking pixels. A window is drawn off screen with its children, so other
// windows over it (other tests share the display) never show in its picture.
#pragma once

#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <string_view>

class wxWindow;
typedef struct _GtkWidget GtkWidget;

namespace guitest {

// Waits until the window is mapped and has been painted once; false when
// that did not happen within the timeout.
bool WaitUntilDrawn(wxWindow& window, std::chrono::milliseconds timeout = std::chrono::seconds(5));
bool WaitUntilDrawn(GtkWidget* widget, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The window and its children as drawn now; an invalid image when it is not
// realized or has no size.
wxImage CaptureWindow(wxWindow& window);
wxImage CaptureWidget(GtkWidget* widget);

// <build folder>/screenshots
std::filesystem::path ScreenshotFolder();

// Waits until the window is drawn, then saves it as <folder>/<name>.png and
// returns that path. Fails the test (and returns an empty path) when it
// cannot.
std::filesystem::path SaveScreenshot(wxWindow& window, std::string_view name);
std::filesystem::path SaveScreenshot(GtkWidget* widget, std::string_view name);

}  // namespace guitest
