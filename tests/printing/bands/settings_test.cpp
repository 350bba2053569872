// Both engines' troubleshooting settings, as one table: defaults, flag normalisation, values stored as
// given, and the message owner swap. Each engine has its own set; setting one leaves the other alone.
#include <gtest/gtest.h>

#include <string>

#include "printing/PrnDib.h"
#include "printing/PrnForm.h"

namespace {

struct Engine {
  const char* name;
  const TPrnBandSettings& settings;
  BOOL stored_true;  // how the engine stores a flag that is on
  void (*set_show_errors)(BOOL);
  void (*set_use_ddb)(BOOL);
  void (*set_win_stretch)(BOOL);
  void (*set_sleep)(std::int32_t);
  void (*set_reduction)(std::int32_t, std::int32_t);
  HWND (*set_owner)(HWND);
};

const Engine kEngines[] = {
    {"PrnDib", PrnDibSettings, -1, PrnDibSetShowErrors, PrnDibSetUseDdb, PrnDibSetWinStretch,
     PrnDibSetSleepAfterBlt, PrnDibSetReduction, PrnDibSetMessageOwner},
    {"PrnForm", PrnFormSettings, 1, PrnFormSetShowErrors, PrnFormSetUseDdb, PrnFormSetWinStretch,
     PrnFormSetSleepAfterBlt, PrnFormSetReduction, PrnFormSetMessageOwner},
};

class Settings : public ::testing::TestWithParam<Engine> {};

// The engine's counterpart, whose settings must not move when this one's do.
const Engine& other_than(const Engine& e) {
  return std::string(e.name) == kEngines[0].name ? kEngines[1] : kEngines[0];
}

}  // namespace

TEST_P(Settings, DefaultsSettersAndNormalisedFlags) {
  const Engine& e = GetParam();
  const TPrnBandSettings& s = e.settings;
  EXPECT_EQ(s.ShowErrors, 0);
  EXPECT_EQ(s.UseDdb, 0);
  EXPECT_EQ(s.SleepAfterBlt, -1);
  EXPECT_EQ(s.MessageOwner, nullptr);
  EXPECT_EQ(s.ReductionX, 1);
  EXPECT_EQ(s.ReductionY, 1);
  EXPECT_EQ(s.WinStretch, 0);

  // Any non-zero flag is stored as the engine's own true.
  for (BOOL v : {5, -1, 1}) {
    e.set_show_errors(v);
    e.set_use_ddb(v);
    e.set_win_stretch(v);
    EXPECT_EQ(s.ShowErrors, e.stored_true);
    EXPECT_EQ(s.UseDdb, e.stored_true);
    EXPECT_EQ(s.WinStretch, e.stored_true);
  }
  const TPrnBandSettings& other = other_than(e).settings;
  EXPECT_EQ(other.ShowErrors | other.UseDdb | other.WinStretch, 0);
  e.set_show_errors(0);
  e.set_use_ddb(0);
  e.set_win_stretch(0);
  EXPECT_EQ(s.ShowErrors | s.UseDdb | s.WinStretch, 0);

  e.set_sleep(0);
  EXPECT_EQ(s.SleepAfterBlt, 0);
  e.set_reduction(0, -3);  // stored as given; the bands use them as 1
  EXPECT_EQ(s.ReductionX, 0);
  EXPECT_EQ(s.ReductionY, -3);
  e.set_sleep(-1);
  e.set_reduction(1, 1);
}

TEST_P(Settings, MessageOwnerReturnsTheOneItReplaces) {
  const Engine& e = GetParam();
  HWND a = reinterpret_cast<HWND>(0x1234);
  HWND b = reinterpret_cast<HWND>(0x5678);
  EXPECT_EQ(e.set_owner(a), nullptr);
  EXPECT_EQ(e.set_owner(b), a);
  EXPECT_EQ(other_than(e).settings.MessageOwner, nullptr);
  EXPECT_EQ(e.set_owner(nullptr), b);
  EXPECT_EQ(e.settings.MessageOwner, nullptr);
}

TEST(FormSettings, SharpIsStoredAsOneOrZero) {
  EXPECT_EQ(PrnFormSettings.Sharp, 0);
  for (BOOL v : {5, -1, 1}) {
    PrnFormSetSharp(v);
    EXPECT_EQ(PrnFormSettings.Sharp, 1);
  }
  PrnFormSetSharp(0);
  EXPECT_EQ(PrnFormSettings.Sharp, 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Settings, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });
