// The demo program: the application object, its title and the main window, then the message loop.
#include "demo/TVantorellDemoMain.h"

int main() {
  Application->Initialize();
  Application->SetTitle(u"TVantorellDemo");
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
