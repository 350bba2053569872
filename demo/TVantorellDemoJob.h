// The main window's two print jobs page by page, on any printer DC: what its print buttons print and
// what the preview shows of them.
#pragma once

#include <cstdint>

#include "demo/TVantorellDemoMain.h"
#include "platform/kernel/global_block.h"
#include "printing/PrnForm.h"
#include "printing/PrnUtils.h"

/// The pages a job spreads its picture over: across and down.
constexpr std::int32_t DemoPagesAcross = 1;
constexpr std::int32_t DemoPagesDown = 1;

/// The page metrics of a printer DC; false when the device answers none, or no usable area, which
/// would print nothing and report it as printed.
bool DemoPageInfo(HDC DC, TPrnPageInfo& Info);

/// Gives the form printer the settings of the main window's option boxes, and returns the options of
/// the form job (full colour when its box is checked).
TPrnFormOptions DemoApplyFormOptions(const TForm1& Form);

/// Gives the image printer the settings of the main window's option boxes.
void DemoApplyImageOptions(const TForm1& Form);

/// test.bmp as the image job prints it: the two blocks the loader gives and the image's size.
struct TDemoImage {
  kernel::GlobalBlock Bits;
  kernel::GlobalBlock Header;  // declared last, so released first
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

/// Loads test.bmp from the current directory; false (nothing held) when it cannot be loaded.
bool DemoLoadImage(TDemoImage& Image);

/// Draws the page at Column, Row (from 1) of the form job on DC: Form fitted into two thirds of the
/// usable area of the page grid and centred, with Options, within the usable area (Info, from
/// DemoPageInfo). Progress goes to DemoProgressFn with Dialog (nil: none). The engine's result.
BOOL DemoPrintFormPage(TCustomForm* Form, HDC DC, const TPrnPageInfo& Info, std::int32_t Column,
                       std::int32_t Row, const TPrnFormOptions& Options, TAbortDialog** Dialog);

/// Draws the page at Column, Row of the image job on DC: Image fitted into half of the usable area of
/// the page grid and centred. The image printer's result (negative: a failure code).
std::int32_t DemoPrintImagePage(const TDemoImage& Image, HDC DC, const TPrnPageInfo& Info,
                                std::int32_t Column, std::int32_t Row, TAbortDialog** Dialog);
