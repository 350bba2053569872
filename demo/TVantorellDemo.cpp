// The demo program: the display host, the application object, its title and the main window, then the
// message loop.
#include <cstdio>
#include <string>

#include "demo/TVantorellDemoMain.h"
#include "platform/host/sdl/sdl_host.h"

int main() {
  std::string error;
  if (!host::start_wanted_host(error)) {
    // Headless no input can ever come: the window would show nothing and the program could only end.
    std::fprintf(stderr,
                 "TVantorellDemo needs a display (DISPLAY or WAYLAND_DISPLAY)%s%s; to print without one use "
                 "prnprint, e.g. prnprint image demo/test.bmp -o out/test.pdf\n",
                 error.empty() ? "" : ": ", error.c_str());
    return 2;
  }
  Application->Initialize();
  Application->SetTitle(u"TVantorellDemo");
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
