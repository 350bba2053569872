// Print support utilities: memory blocks, the BMP reader and printer page metrics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/types.h"

// ---------------------------------------------------------------------------------------------
// Memory blocks: fixed, zero-filled blocks of the global heap.

/// A new zero-filled block of Size bytes, or nil when the system has none to give.
void* PrnGlobalAlloc(std::size_t Size);
/// Releases a block from PrnGlobalAlloc; nil is accepted and does nothing. Returns nil when released.
void* PrnGlobalFree(void* Block);

// ---------------------------------------------------------------------------------------------
// BMP reader.

/// Reads a BMP file image from Stream's position into a header block (everything between the file
/// header and the bits, unchanged) and a bits block (the bits as stored: for RLE images the
/// compressed stream of biSizeImage bytes, otherwise height * stride bytes). On success the caller
/// owns both blocks and frees them with PrnGlobalFree; on failure both are nil, Width and Height 0,
/// nothing stays allocated, and the stream's position is wherever the failed step left it. A header
/// block too short for the header and colour table it declares, and bits the stream cannot hold,
/// are rejected before anything is allocated for them. Never throws.
BOOL PrnReadDibFromStream(TStream* Stream, void*& Header, void*& Bits, std::int32_t& Width,
                          std::int32_t& Height);

/// Opens the file for reading (denying other writers), reads it with PrnReadDibFromStream and closes
/// it on every path. A file that cannot be opened gives false with the outputs cleared.
BOOL PrnLoadDibFromFile(const String& FileName, void*& Header, void*& Bits, std::int32_t& Width,
                        std::int32_t& Height);

// ---------------------------------------------------------------------------------------------
// Printer page metrics, in device pixels of the queried DC (the last two in dots per inch).

struct TPrnPageInfo {
  std::int32_t PhysOffsetX;
  std::int32_t PhysOffsetY;
  std::int32_t UnprintableRight;
  std::int32_t UnprintableBottom;
  std::int32_t PhysWidth;
  std::int32_t PhysHeight;
  std::int32_t PrintableWidth;
  std::int32_t PrintableHeight;
  std::int32_t MarginLeft;
  std::int32_t MarginTop;
  std::int32_t MarginRight;
  std::int32_t MarginBottom;
  std::int32_t UsableWidth;
  std::int32_t UsableHeight;
  std::int32_t UsableOffsetX;
  std::int32_t UsableOffsetY;
  std::int32_t PixelsPerInchX;
  std::int32_t PixelsPerInchY;
};

/// Fills Info with the sheet, the printable area and a usable area that keeps one margin (the widest
/// unprintable border) from all four edges of the sheet. False for a nil Info or a fault.
BOOL PrnGetPageInfo(HDC DC, TPrnPageInfo* Info);

// ---------------------------------------------------------------------------------------------
// Abort dialog: a small "Printing" window with a Cancel button, polled while a job runs.

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

/// The progress dialog of a print job, built from its form description.
class TAbortDialog : public TForm {
  VCL_DECLARE_CLASS(TAbortDialog)
 public:
  explicit TAbortDialog(TComponent* AOwner) : TForm(AOwner) {}

  TButton* btnCancel = nullptr;
  /// Marks the dialog cancelled (all bits set); an error raised here is swallowed.
  void btnCancelClick(TObject* Sender);
  /// Dispatches the messages queued for the dialog and its controls (other windows' messages stay
  /// queued), then answers whether Cancel was clicked.
  BOOL Aborted();

 protected:
  std::string_view FormDescription() const override;

 private:
  BOOL Canceled = FALSE;
};

/// Gives AppHandle to the application object (ignored when it has a window already), creates the dialog
/// owned by AOwner, shows it and pumps it once. Nil when any step fails; a dialog created before the
/// failure stays with its owner (or is destroyed at once when it has none).
TAbortDialog* PrnCreateAbortDialog(HWND AppHandle, TComponent* AOwner);
/// Destroys the dialog; nil does nothing. Never raises.
void PrnFreeAbortDialog(TAbortDialog* Dialog);
/// Sets the dialog's title and pumps its messages; nil does nothing. Never raises.
void PrnSetAbortDialogText(TAbortDialog* Dialog, const String& Text);
/// Pumps the dialog's messages and answers true (all bits set) once Cancel was clicked; false for nil or
/// a fault.
BOOL PrnAbortDialogAborted(TAbortDialog* Dialog);
