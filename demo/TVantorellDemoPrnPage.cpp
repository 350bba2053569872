// The demo's sleep hook and the procedure the print commands put into it.
#include "demo/TVantorellDemoPrnPage.h"

#include "demo/TVantorellDemoMain.h"
#include "platform/kernel/winbase.h"

TSleepProc SleepProcHook = nullptr;

void DemoSleepProc() {
  if (Form1 != nullptr && Form1->CkBxSleep != nullptr && Form1->CkBxSleep->Checked()) Sleep(1000);
}
