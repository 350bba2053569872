// The software GDI's public interface: the platform's names, structures and signatures.
#pragma once

#include "platform/kernel/wintypes.h"

// ---------------------------------------------------------------------------------------------
// Bitmap structures. These keep the platform's exact layouts: files and packed DIBs are read
// through them.

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  // Two-byte packing puts this field at offset 2, straight after bfType. Natural alignment would
  // move it to 4 and grow the header to 16 bytes, so every later field would be read from the
  // wrong place.
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of this file header, not from the bitmap header that follows it.
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// Both kinds of bitmap header begin with their own size, so a reader can tell 12 from 40 before it
// touches a field whose place differs. The dimensions here are unsigned 16-bit values, so this
// form cannot express a top-down bitmap.
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive for rows stored bottom-up, negative for top-down; the number of rows is the absolute
  // value.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  // May be 0 for BI_RGB, since the size follows from the other fields. Rows are padded to 4 bytes:
  // 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16 bytes.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // 0 stands for the full table at depths up to 8 bits, such as 256 entries at 8 bits.
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

// Blue comes first, while PALETTEENTRY and the low byte of a COLORREF start with red, so colours
// must be converted field by field rather than copied as raw bytes.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// Three bytes without padding: entry i of a core colour table lies at 3 * i, where an RGBQUAD
// table has it at 4 * i.
struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};

/// A header followed by its masks (BI_BITFIELDS) and colour table; bmiColors is the start of both.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // One element stands for a table of variable length. A 256-colour bitmap needs 40 + 256 * 4 =
  // 1064 bytes, far more than sizeof(BITMAPINFO).
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

struct BITMAPCOREINFO {
  BITMAPCOREHEADER bmciHeader;
  // Also of variable length. The structure's own size is rounded up to 16 by alignment, so compute
  // the space as 12 + 3 * entries instead of starting from sizeof.
  RGBTRIPLE bmciColors[1];
};

constexpr DWORD BI_RGB = 0;
// The run-length forms are tied to a depth, 8 bits here and 4 bits for BI_RLE4, and their rows are
// stored bottom-up.
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
// Three DWORD masks for red, green and blue take the first 12 bytes at bmiColors; used at 16 and
// 32 bits.
constexpr DWORD BI_BITFIELDS = 3;

constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indices into the DC's palette instead of RGBQUADs, so 256
// entries take 512 bytes, not 1024.
constexpr UINT DIB_PAL_COLORS = 1;
// Passed as flInit to CreateDIBitmap; without it the new bitmap is not filled from pjBits.
constexpr DWORD CBM_INIT = 0x04;

/// GetObject of a bitmap.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // The distance in bytes from one row to the next, padding included, so it can exceed what the
  // pixels need.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // the pixels of a DIB section, nullptr for a device-dependent bitmap
};

/// GetObject of a DIB section with a buffer of this size.
struct DIBSECTION {
  // Placed first so that the start of a DIBSECTION can be read as a plain BITMAP.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

// ---------------------------------------------------------------------------------------------
// Palettes.

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  // Variable length again: 256 entries need 4 + 256 * 4 = 1028 bytes, and palNumEntries tells how
  // many follow.
  PALETTEENTRY palPalEntry[1];
};

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;
// A count of 0 can be a valid answer, as from RealizePalette, so failure needs a value that no
// count reaches.
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

// ---------------------------------------------------------------------------------------------
// Fonts.

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
  LONG lfHeight;  // logical units: negative = character height, positive = cell height, 0 = default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The length includes the terminating zero, leaving 31 characters for the name.
  WCHAR lfFaceName[LF_FACESIZE];
};
// Holds only with 2-byte characters: 20 + 8 + 64 = 92. A 4-byte WCHAR would make it 156.
static_assert(sizeof(LOGFONTW) == 92);

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  // Lies inside tmHeight, whereas tmExternalLeading is extra space between lines. tmHeight less
  // this value is the character height that a negative lfHeight asks for.
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The lowest bit has an inverted sense: set means variable pitch, clear means fixed pitch.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;

// ---------------------------------------------------------------------------------------------
// Brushes and pens.

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning depends on lbStyle: a hatch style for BS_HATCHED, a bitmap handle for BS_PATTERN.
  // It is pointer-sized so that a handle fits.
  ULONG_PTR lbHatch;
};

struct LOGPEN {
  UINT lopnStyle;
  // Only x carries the width; y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
};

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
// Draws the outline of a shape wholly inside its bounding rectangle, where a wide PS_SOLID pen is
// centred on the edge and spills over.
constexpr int PS_INSIDEFRAME = 6;

// ---------------------------------------------------------------------------------------------
// Object types and stock objects.

constexpr DWORD OBJ_PEN = 1;
// No type is 0, so that GetObjectType can return 0 for failure.
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
// A memory DC has a type of its own, so code that accepts DCs must test for this value as well as
// OBJ_DC.
constexpr DWORD OBJ_MEMDC = 10;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;
constexpr int DEFAULT_GUI_FONT = 17;

// ---------------------------------------------------------------------------------------------
// Device capabilities.

constexpr int DRIVERVERSION = 0;
// TECHNOLOGY is answered with one of the DT_ values, RASTERCAPS with a sum of RC_ bits that is
// tested with &.
constexpr int TECHNOLOGY = 2;
// The SIZE pair is in millimetres, the RES pair in pixels.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// This and the next two have meaning only when RASTERCAPS includes RC_PALETTE.
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
// The printable area starts this far in from the sheet's edge, in device pixels. A mark 1 inch
// from the edge at 600 dpi with an offset of 100 is drawn at x = 500.
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// ---------------------------------------------------------------------------------------------
// Raster operations, modes, regions, text alignment.

constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are a truth table indexed by pattern * 4 + source * 2 + destination. Here 0xEE is
// 0 only at indices 0 and 4, where source and destination are both 0, which makes an OR.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
// A code needs no source when its table does not change with the source bit, as with 0x5A here and
// 0xF0 in PATCOPY; PatBlt takes codes of this kind.
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Binary mix modes of pens and brush interiors (SetROP2).
constexpr int R2_BLACK = 1;
// A mode less 1 is a truth table indexed by pen * 2 + destination. R2_COPYPEN gives 12, binary
// 1100, set exactly where the pen is 1; R2_XORPEN gives 6, binary 0110. Modes start at 1, leaving
// 0 to report failure.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// When shrinking, this mode combines the dropped pixels with AND and WHITEONBLACK with OR,
// COLORONCOLOR discards them, and HALFTONE averages.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int MM_TEXT = 1;

constexpr int ERROR = 0;
// An empty region is a success with its own value, so test for failure against ERROR and not
// against emptiness.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
// The one combination where order matters: the first region less the second.
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// Alignment is one sum of a horizontal, a vertical and an update part, such as 1 + 6 + 24 = 31.
// Its bits overlap those of TA_RIGHT, so mask and compare the whole value; the defaults are 0 and
// cannot be found with &.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// Both options need the rectangle argument; text_out ignores them when it is null.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// ---------------------------------------------------------------------------------------------
// Print jobs.

struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;  // output file, or nullptr for the printer's own
  LPCWSTR lpszDatatype;
  DWORD fwType;
};

constexpr int SP_ERROR = -1;

// ---------------------------------------------------------------------------------------------
// Functions. Every one behaves as the platform documents; failures return the platform's failure
// value (0, FALSE, nullptr, GDI_ERROR) and never throw.

// Device contexts and state.
HDC CreateCompatibleDC(HDC hdc);  // nullptr: compatible with the screen
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                    // the new level, 0 on failure
// -1 undoes the latest SaveDC. Going back to a level also drops the ones above it: after three
// saves, level 1 leaves none.
BOOL RestoreDC(HDC hdc, int nSavedDC);  // absolute level, or negative relative to the current
int GetDeviceCaps(HDC hdc, int index);
DWORD GetObjectType(HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// Keep the returned handle and select it back before deleting the object that replaced it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);  // previous object; for a region the region type
BOOL DeleteObject(HGDIOBJ h);
HGDIOBJ GetStockObject(int i);
int GetObjectW(HANDLE h, int c, LPVOID pv);
inline int GetObject(HANDLE h, int c, LPVOID pv) { return GetObjectW(h, c, pv); }
// Call it before touching the pixels of a DIB section directly, so that pending drawing has
// reached them.
BOOL GdiFlush();

// Bitmaps.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD offset);
// Pass the screen's DC rather than a fresh memory DC: that one holds a monochrome bitmap, and the
// result would be monochrome too.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
// With null lpvBits it fills in the header only, so a caller can learn the size, allocate and call
// again.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT ColorUse);
UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq);  // of the DIB section selected
UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq);
LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);  // rows WORD-aligned, top row first
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);

// Transfers.
int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                  DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Source and destination extents of opposite sign mirror the image along that axis.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);  // pattern operations only
int SetROP2(HDC hdc, int rop2);                               // the previous mode, 0 on failure
int GetROP2(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);  // device coordinates
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
COLORREF GetPixel(HDC hdc, int x, int y);  // CLR_INVALID outside the clip or bitmap
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// An ordinary colour has a zero high byte, so this cannot be mistaken for white, 0x00FFFFFF.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Coordinates.
int SetMapMode(HDC hdc, int mode);  // only MM_TEXT
int GetMapMode(HDC hdc);
// In MM_TEXT, device = logical - window origin + viewport origin: with window x 10 and viewport x
// 50, logical 15 becomes device 55.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt);
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt);
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);

// Clipping. The clip region is kept in device coordinates.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// The DC takes a copy, so the caller still owns the region and must delete it.
int SelectClipRgn(HDC hdc, HRGN hrgn);  // nullptr removes all clipping
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int GetClipBox(HDC hdc, LPRECT lprect);  // logical coordinates
int GetClipRgn(HDC hdc, HRGN hrgn);      // 1 with a clip region, 0 without, -1 on error
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* lprect);

// Regions.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
// The destination must be an existing region, whose old contents are replaced; it may also be one
// of the sources.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
int OffsetRgn(HRGN hrgn, int x, int y);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);

// Brushes, pens, lines and shapes.
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
HBRUSH CreatePatternBrush(HBITMAP hbm);  // the brush keeps its own copy of the bitmap
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* plpen);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
// Draws from the current position up to but not including the end point, then moves the position
// there; Polyline neither uses nor moves it.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);

// Colours and text.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
HFONT CreateFontIndirectW(const LOGFONTW* lplf);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                 const INT* lpDx);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* plpal);
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// Selecting a palette does not map its colours; this call must follow SelectPalette before
// drawing.
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries);
UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);

// Print jobs on a printer DC.
int StartDocW(HDC hdc, const DOCINFOW* lpdi);  // job id > 0, SP_ERROR on failure
// Each page is bracketed by StartPage and EndPage, between one StartDocW and one EndDoc; AbortDoc
// ends the job instead.
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
