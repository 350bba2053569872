// The demo's sleep hook: a procedure variable the print commands fill before each job.
#pragma once

using TSleepProc = void (*)();

/// Nil at start; each print command stores DemoSleepProc here just before its job starts and calls it
/// once before each page.
extern TSleepProc SleepProcHook;

/// Sleeps 1000 ms when the main window's "SleepProc" box is checked, else returns at once.
void DemoSleepProc();
