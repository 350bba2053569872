// The fixture of the display tests: the SDL host on the private X server, a form shown in a real window,
// the pump that waits for a condition, what the window shows, and real input through xdotool.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/sdl/sdl_host.h"
#include "platform/vcl/forms.h"

namespace host_test {

class DisplayHost : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Pumps the message loop as a program's idle loop does until `done`, within a generous bound that
  /// only catches a hang.
  static bool pump_until(const std::function<bool()>& done);
  /// Pumps for a short while, where a test checks that nothing happens.
  static void pump_a_while();

  /// Shows a form (owned by the fixture from now on) and waits until its window shows it painted.
  void show(TForm* form);
  TForm* form() const { return m_form.get(); }

  unsigned long window() const { return m_host->x11_window(m_form->Handle()); }
  std::vector<std::uint32_t> presented() const;
  /// The client area as the library renders it without any display.
  std::vector<std::uint32_t> rendered() const;
  /// The X server's copy of the window equals the library's rendering (the server may still be showing
  /// the window when asked first).
  bool screen_shows_rendering();
  /// The window's pixels inside a control's client area, as the X server has them; empty when the
  /// screenshot failed.
  std::vector<std::uint32_t> screen_pixels_of(TWinControl* control);

  /// A point of a control's client area in the form's client coordinates (the X window's).
  TPoint form_point(TWinControl* control, int x, int y) const;
  /// A mouse click at a point of the form's client area, or of a control's client area.
  void click(int x, int y);
  void click(TWinControl* control, int x, int y) {
    const TPoint p = form_point(control, x, y);
    click(p.X, p.Y);
  }
  /// Presses quick enough to make double clicks: the second of each two is one.
  void quick_clicks(TWinControl* control, int x, int y, int presses);
  void double_click(TWinControl* control, int x, int y) { quick_clicks(control, x, y, 2); }
  /// Presses the button at one point of a control and releases it at another.
  void drag(TWinControl* control, int x0, int y0, int x1, int y1);
  /// Keys as xdotool names them, separated by blanks ("Tab", "shift+Left shift+Left", "ctrl+Tab"),
  /// pressed one after the other in the form's window.
  void key(const std::string& names);
  /// Types text in the form's window.
  void type(const std::string& text);

  std::unique_ptr<host::SdlHost> m_host;
  std::unique_ptr<TForm> m_form;

 private:
  std::string m_old_display;
  bool m_had_display = false;
};

}  // namespace host_test
