// The image printer: prints any part of a packed DIB in memory, scaled into a rectangle of a device context,
// band by band.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "printing/PrnTypes.h"
#include "printing/bands/PrnBands.h"

// ---------------------------------------------------------------------------------------------
// Result codes of PrnDibPrint. 1 means every band was printed, 0 that the destination does not meet
// the clip rectangle; the negative codes are failures.

constexpr std::int32_t BAD_PARAMETER = -1;
constexpr std::int32_t MEMORY_ALLOC_FAILED = -2;
constexpr std::int32_t MEMORY_READ_FAILED = -3;
constexpr std::int32_t MEMORY_WRITE_FAILED = -4;  // never returned by PrnDibPrint
constexpr std::int32_t USER_ABORT_OR_OTHER_ERROR = -5;

// ---------------------------------------------------------------------------------------------
// Records of one print.

/// The normalised image of one print: a private 40-byte header with its masks and colour table, and
/// the rows in memory (the caller's, or the expansion of an RLE stream).
struct TPrnDibImage {
  BITMAPINFOHEADER* Header;  // followed by the masks (if any) and the colour table
  std::int32_t HeaderSize;   // 40 + 4 * MaskCount + 4 * ColorCount
  std::int32_t ColorCount;
  std::int32_t MaskCount;  // 0, or 3 for 16- and 32-bit BI_BITFIELDS images
  std::int32_t ImageSize;  // RowStride * height
  std::int32_t RowStride;  // a multiple of 4
  BOOL TopDown;
  BYTE* Bits;
  BYTE* FirstRow;        // the top row as displayed
  std::int32_t RowStep;  // from one displayed row to the next one down: +stride or -stride
};

/// One call of PrnDibPrint; handed to the band builders as the walk's Job.
struct TPrnDibJob {
  HDC DC;
  TPrnDibImage Image;
  BOOL OwnsDecodedBits;
  TRect DestRect;    // logical units of DC
  TRect SourceRect;  // image pixels, rows counted from the top as displayed
  TRect PrintRect;   // DestRect within ClipRect: what the walk covers
  TRect ClipRect;
  double InvScaleX;  // source width / destination width (informative; sampling uses exact integers)
  double InvScaleY;
  BOOL DdbActive;  // starts as UseDdb; set for the rest of the job when StretchDIBits is refused
  TPrnProgressFn Callback;
  void* UserData;
  prn_bands::BandScratch* Scratch;  // what the job's bands reuse; nil: each band makes its own
};

/// The engine's settings. They change only through the setters below and are read by every print and
/// every band. Flags hold the system's true (-1) or 0.
using TPrnDibSettings = TPrnBandSettings;

/// The current settings, read-only.
extern const TPrnDibSettings& PrnDibSettings;

// ---------------------------------------------------------------------------------------------
// The entry.

/// Prints the source rectangle (rows counted from the top as displayed) of the packed DIB `Header` /
/// `Bits` into the destination rectangle of DC, only where it meets ClipRect. For BI_RLE8/BI_RLE4
/// images Bits is the compressed stream of biSizeImage bytes. Returns 1 (printed), 0 (nothing to
/// print) or one of the negative codes above. Never throws; frees everything it allocated and
/// restores DC's palette on every path.
std::int32_t PrnDibPrint(HDC DC, std::int32_t DestX, std::int32_t DestY, std::int32_t DestWidth,
                         std::int32_t DestHeight, std::int32_t SourceX, std::int32_t SourceY,
                         std::int32_t SourceWidth, std::int32_t SourceHeight, const void* Header,
                         const void* Bits, HPALETTE Palette, BOOL ForceBackground, BOOL MakePalette,
                         TRect ClipRect, TPrnProgressFn Progress, void* UserData);

/// Whether the device (the screen for a nil DC) draws through a palette.
BOOL PrnDibIsPaletteDevice(HDC DC);

/// A logical palette from the colour table after a 40- or 12-byte header, or nil (no table, another
/// header, no memory). At most 2^bpp entries on 1-, 4- and 8-bit images and never more than 256.
/// The caller deletes it.
HPALETTE PrnDibCreatePalette(const void* Header);

// ---------------------------------------------------------------------------------------------
// Settings.

void PrnDibSetShowErrors(BOOL Value);
void PrnDibSetUseDdb(BOOL Value);
void PrnDibSetSleepAfterBlt(std::int32_t Milliseconds);
/// Returns the owner it replaces.
HWND PrnDibSetMessageOwner(HWND Owner);
/// Stored as given; the band builders use a factor below 1 as 1.
void PrnDibSetReduction(std::int32_t ReductionX, std::int32_t ReductionY);
void PrnDibSetWinStretch(BOOL Value);

// ---------------------------------------------------------------------------------------------
// Memory blocks: fixed, zero-filled blocks of the global heap.

/// A new zero-filled block, or nil.
void* PrnDibGlobalAlloc(std::size_t Size);
/// Releases a block; nil is accepted. Returns nil when the block was released.
void* PrnDibGlobalFree(void* Block);

// ---------------------------------------------------------------------------------------------
// Header analysis. Each takes the caller's packed header (40-byte BITMAPINFOHEADER or 12-byte
// BITMAPCOREHEADER, then masks and colour table).

/// True when the header is given and its size field is 12.
BOOL PrnDibIsCoreHeader(const void* Header);

/// True when the engine can print the image: a 40- or 12-byte header with a usable size, plane count,
/// bit count and compression; compressed and bit-field images are bottom-up with a biSizeImage.
BOOL PrnDibValidateHeader(const void* Header);

/// The size of the normalised (40-byte) header block, or 0 when the header is missing or a size does
/// not fit a signed 32-bit value. Colour counts come from biClrUsed, at most 2^bpp on 1-, 4- and 8-bit
/// images. The image size is RowStride * height, whatever biSizeImage says.
std::int32_t PrnDibGetHeaderSizes(const void* Header, std::int32_t& ColorCount, std::int32_t& MaskCount,
                                  std::int32_t& ImageSize, std::int32_t& RowStride, BOOL& TopDown);

/// Writes the 40-byte form of a core header and its ColorCount 4-byte entries into Dest, which holds
/// 40 + 4 * ColorCount bytes.
BOOL PrnDibCoreToInfoHeader(const void* CoreHeader, void* Dest, std::int32_t ColorCount,
                            std::int32_t ImageSize);

/// The top row as displayed and the step to the next row down, for either storage order.
void PrnDibGetRowOrigin(BYTE* Bits, std::int32_t ImageSize, std::int32_t RowStride, BOOL TopDown,
                        BYTE*& FirstRow, std::int32_t& RowStep);

// ---------------------------------------------------------------------------------------------
// RLE expansion into Image.Bits (zero-filled, Image.ImageSize bytes). The stream is read for at most
// biSizeImage bytes of the image's header; a run, delta or end of line leaving the image, a stream
// without its end-of-bitmap code, or a bit count that does not match the compression fails.

BOOL PrnDibDecodeRle(const void* Header, const BYTE* Stream, TPrnDibImage* Image);
BOOL PrnDibDecodeRle8(const BYTE* Stream, TPrnDibImage* Image);
BOOL PrnDibDecodeRle4(const BYTE* Stream, TPrnDibImage* Image);

// ---------------------------------------------------------------------------------------------
// Band walker: the one both engines share, under the image printer's names.

inline constexpr auto& PrnDibCountTiles = prn_bands::count_tiles;
inline constexpr auto& PrnDibWalkTiles = prn_bands::walk_tiles;

// ---------------------------------------------------------------------------------------------
// Band builders: tile callbacks of the walk, with a TPrnDibJob as Job.

/// Samples the band at destination resolution (divided by the reduction).
std::int32_t PrnDibCustomFormTileCallbackFn(TPrnTileInfo* Info);
/// Takes the source pixels under the band (every reduction-th) and lets the driver stretch them.
std::int32_t PrnDibCustomFormTileCallbackFn2(TPrnTileInfo* Info);
