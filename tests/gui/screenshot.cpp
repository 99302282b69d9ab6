/*
 * Draws a GTK widget into a cairo image and converts it to an opaque wxImage, which SaveScreenshot
 * writes as a PNG. The wxWindow overloads only pass their native handle to the GtkWidget ones.
 * SaveScreenshot calls WaitUntilDrawn first, since CaptureWidget doesn't wait and gives an invalid
 * image for a widget that is unrealized or has no real size. Failures to save are reported as
 * non-fatal, so the test runs on with an empty path.
 */
#include "tests/gui/screenshot.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <wx/window.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "tests/gui/event_loop.h"
#include "tests/support/test_support.h"

namespace guitest {

namespace {

void MarkPainted(GdkFrameClock*, gpointer painted) { *static_cast<bool*>(painted) = true; }

// Turns "a b/c" into a_b_c.png; with separators replaced, a name can't lead into another folder.
// The cast is needed because isalnum is undefined for negative char values.
std::string FileName(std::string_view name) {
  std::string file;
  for (const char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    file += plain ? c : '_';
  }
  return file + ".png";
}

}  // namespace

bool WaitUntilDrawn(GtkWidget* widget, std::chrono::milliseconds timeout) {
  if (widget == nullptr) return false;
  // One deadline covers both waits: if mapping takes 2 s of a 5 s timeout, painting has about 3 s
  // left.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto left = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  };
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (!WaitUntil([&] { return gtk_widget_get_mapped(toplevel) && gtk_widget_get_mapped(widget); }, left())) {
    return false;
  }
  // One whole frame after the request: the layout is done and painted.
  GdkFrameClock* clock = gtk_widget_get_frame_clock(toplevel);
  if (clock == nullptr) return false;
  bool painted = false;
  const gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(MarkPainted), &painted);
  // An unchanged window may paint no frame by itself, so one is requested once the handler is in
  // place.
  gtk_widget_queue_draw(toplevel);
  const bool done = WaitUntil([&] { return painted; }, left());
  // The handler holds a pointer to the local flag, so it must go before returning, after a timeout
  // too.
  g_signal_handler_disconnect(clock, handler);
  return done;
}

bool WaitUntilDrawn(wxWindow& window, std::chrono::milliseconds timeout) {
  return WaitUntilDrawn(static_cast<GtkWidget*>(window.GetHandle()), timeout);
}

wxImage CaptureWidget(GtkWidget* widget) {
  if (widget == nullptr || !gtk_widget_get_realized(widget)) return {};
  // A layout queued since the last frame (wx's idle handling may queue one)
  // is done first, as GTK's next frame would: gtk_widget_draw draws only
  // what has its allocation.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (GTK_IS_CONTAINER(toplevel)) gtk_container_check_resize(GTK_CONTAINER(toplevel));
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  // GTK reports 1 x 1 for a widget not yet allocated, so that counts as no size.
  if (width <= 1 || height <= 1) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  // Cairo's pixels are premultiplied 0xAARRGGBB words; over white.
  wxImage image(width, height, false);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* out = image.GetData();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      // Premultiplied channels don't exceed alpha, so the sums stay within 255: alpha 128 with red
      // 64 gives 64 + 127 = 191, and a fully transparent pixel becomes white.
      const unsigned transparent = 255 - (pixel >> 24);
      *out++ = static_cast<unsigned char>(((pixel >> 16) & 0xFF) + transparent);
      *out++ = static_cast<unsigned char>(((pixel >> 8) & 0xFF) + transparent);
      *out++ = static_cast<unsigned char>((pixel & 0xFF) + transparent);
    }
  }
  // The pixel data belongs to the surface, so it is released only after the last row is copied.
  cairo_surface_destroy(surface);
  return image;
}

wxImage CaptureWindow(wxWindow& window) { return CaptureWidget(static_cast<GtkWidget*>(window.GetHandle())); }

std::filesystem::path ScreenshotFolder() { return testsupport::BinaryDir() / "screenshots"; }

std::filesystem::path SaveScreenshot(GtkWidget* widget, std::string_view name) {
  if (!WaitUntilDrawn(widget)) {
    ADD_FAILURE() << "screenshot " << name << ": the window was not drawn";
    return {};
  }
  const wxImage image = CaptureWidget(widget);
  if (!image.IsOk()) {
    ADD_FAILURE() << "screenshot " << name << ": nothing to capture";
    return {};
  }
  std::error_code error;
  // An existing folder is no error here; a failure lands in the error code instead of throwing.
  std::filesystem::create_directories(ScreenshotFolder(), error);
  const std::filesystem::path file = ScreenshotFolder() / FileName(name);
  if (error || !image.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) {
    ADD_FAILURE() << "screenshot " << name << ": cannot write " << file;
    return {};
  }
  return file;
}

std::filesystem::path SaveScreenshot(wxWindow& window, std::string_view name) {
  return SaveScreenshot(static_cast<GtkWidget*>(window.GetHandle()), name);
}

}  // namespace guitest
