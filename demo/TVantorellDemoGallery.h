// The control gallery: a second window with one of each control of the class library, with sample
// content, taller than its window so that part of it is scrolled out of view, and a Print button.
#pragma once

#include <string_view>

#include "platform/vcl/comctrls_animate.h"
#include "platform/vcl/comctrls_treeview.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/image_list.h"
#include "platform/vcl/stdctrls.h"

/// The gallery window. Its controls come from demo/forms/gallery.form (compiled in), which prnprint can
/// print as it is.
class TControlGallery : public TForm {
  VCL_DECLARE_CLASS(TControlGallery)
 public:
  explicit TControlGallery(TComponent* AOwner) : TForm(AOwner) {}

  TButton* btnPrint = nullptr;
  TCheckBox* CkBxSharp = nullptr;
  TPrintDialog* PrintDialog1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TTreeView* TreeView1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TAnimate* Animate1 = nullptr;

  /// Gives the controls the content a description cannot hold: the tool bar's glyphs, the animation's
  /// frames, the string grid's cells, and the tree's nodes opened.
  void FormCreate(TObject* Sender);

  /// Prints the whole gallery, the part scrolled out of view included, with the form printer on the
  /// printer chosen in the print dialog; "Sharp" lays it out at the printer's resolution first.
  void btnPrintClick(TObject* Sender);
  /// The paint box's sample: a gradient of the form's colours with a caption.
  void PaintBox1Paint(TObject* Sender);
  /// The draw grid's sample: each cell a swatch of one colour.
  void DrawGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

 protected:
  std::string_view FormDescription() const override;
};

/// The gallery's form description as the program carries it.
std::string_view ControlGalleryDescription();

/// Opens the gallery window owned by Owner (modeless), or brings back the one already open; returns it.
TControlGallery* ShowControlGallery(TComponent* Owner);
