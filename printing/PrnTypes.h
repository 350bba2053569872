// What both printing engines share in their interfaces: the band walker's record, the two callback
// shapes and the record of the troubleshooting settings.
#pragma once

#include <cstdint>

#include "platform/kernel/wintypes.h"
#include "platform/vcl/types.h"

/// The record handed to a tile callback. The walk owns it and rewrites it before each call.
struct TPrnTileInfo {
  TRect AreaRect;       // the whole rectangle being walked
  TRect TileRect;       // the current tile, right and bottom clipped to AreaRect
  std::int32_t Column;  // 1-based column within the row
  std::int32_t Row;     // 1-based row
  std::int32_t TileWidth;
  std::int32_t TileHeight;
  std::int32_t NominalWidth;   // the step from one column to the next
  std::int32_t NominalHeight;  // the step from one row to the next
  std::int32_t TileNumber;     // 1-based, in walk order
  std::int32_t TileCount;
  void* Job;            // the engine's job record
  std::intptr_t Extra;  // stored unchanged
};

/// Tile callback: non-zero goes on, zero stops the walk.
using TPrnTileCallback = std::int32_t (*)(TPrnTileInfo* Info);

/// A caller's progress callback: non-zero goes on, zero stops printing.
using TPrnProgressFn = std::int32_t (*)(std::int32_t TileNumber, std::int32_t TileCount, void* UserData);

/// The troubleshooting settings for difficult printer drivers. Each engine keeps its own set, changed
/// only through its setters and read afresh by every band.
struct TPrnBandSettings {
  BOOL ShowErrors;             // a message box when a band's output fails
  BOOL UseDdb;                 // start every job on the device-dependent-bitmap path
  std::int32_t SleepAfterBlt;  // milliseconds after each band's output; negative: no sleep at all
  HWND MessageOwner;           // owner window of the message boxes
  std::int32_t ReductionX;     // pixel reduction factors; below 1 is used as 1
  std::int32_t ReductionY;
  BOOL WinStretch;  // let the driver scale: bands at source resolution
};
