// The form printer's settings: defaults, flag normalisation and the message owner swap.
#include <gtest/gtest.h>

#include "printing/PrnForm.h"

// The defaults are read before any setter runs, since the settings are one shared global. The
// setters are then tried with several values, and the reduction and the sleep flag are put back at
// the end.
TEST(FormSettings, SettersStoreAndNormalise) {
  EXPECT_EQ(PrnFormSettings.ShowErrors, 0);
  EXPECT_EQ(PrnFormSettings.SleepAfterBlt, -1);
  EXPECT_EQ(PrnFormSettings.ReductionX, 1);
  EXPECT_EQ(PrnFormSettings.ReductionY, 1);
  EXPECT_EQ(PrnFormSettings.Sharp, 0);

  // Any nonzero BOOL must be stored as 1, whichever form of true the caller uses.
  for (BOOL v : {5, -1, 1}) {
    PrnFormSetShowErrors(v);
    PrnFormSetUseDdb(v);
    PrnFormSetWinStretch(v);
    PrnFormSetSharp(v);
    EXPECT_EQ(PrnFormSettings.ShowErrors, 1);
    EXPECT_EQ(PrnFormSettings.UseDdb, 1);
    EXPECT_EQ(PrnFormSettings.WinStretch, 1);
    EXPECT_EQ(PrnFormSettings.Sharp, 1);
  }
  PrnFormSetShowErrors(0);
  PrnFormSetUseDdb(0);
  PrnFormSetWinStretch(0);
  PrnFormSetSharp(0);
  // The OR is zero only if all four flags are.
  EXPECT_EQ(PrnFormSettings.ShowErrors | PrnFormSettings.UseDdb | PrnFormSettings.WinStretch |
                PrnFormSettings.Sharp,
            0);

  PrnFormSetReduction(0, -3);  // stored as given; the band callback uses them as 1
  EXPECT_EQ(PrnFormSettings.ReductionX, 0);
  EXPECT_EQ(PrnFormSettings.ReductionY, -3);
  PrnFormSetReduction(1, 1);
  PrnFormSetSleepAfterBlt(0);
  EXPECT_EQ(PrnFormSettings.SleepAfterBlt, 0);
  PrnFormSetSleepAfterBlt(-1);
}

// The handles are invented values used purely as markers. Each call returns the owner it replaces,
// which lets the last call restore the original.
TEST(FormSettings, MessageOwnerReturnsThePreviousOne) {
  HWND a = reinterpret_cast<HWND>(0x10);
  HWND b = reinterpret_cast<HWND>(0x20);
  HWND before = PrnFormSetMessageOwner(a);
  EXPECT_EQ(PrnFormSetMessageOwner(b), a);
  EXPECT_EQ(PrnFormSetMessageOwner(before), b);
  EXPECT_EQ(PrnFormSettings.MessageOwner, before);
}
