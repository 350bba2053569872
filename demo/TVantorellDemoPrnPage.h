// The demo's sleep hook: a procedure variable the print commands fill before each job.
#pragma once

using TSleepProc = void (*)();

/// Nil at start; each print command stores DemoSleepProc here just before its job starts. Nothing in
/// the system calls it yet, so the "SleepProc" box has no effect on a job.
extern TSleepProc SleepProcHook;

/// Sleeps 1000 ms when the main window's "SleepProc" box is checked, else returns at once.
void DemoSleepProc();
