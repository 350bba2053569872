// The common dialogs a form description holds: open and save, font, colour and printer setup, created
// with their properties.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/graphics.h"

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing
};
using TOpenOptions = TSet<TOpenOption>;

enum TFontDialogOption {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};
using TFontDialogOptions = TSet<TFontDialogOption>;

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

/// What the common dialogs share: a title and Execute. The library shows none of these dialogs
/// itself: Execute asks the responder a test or a host has set, and without one answers false, as
/// when the user cancels.
class TCommonDialog : public TComponent {
  VCL_DECLARE_CLASS(TCommonDialog)
 public:
  using TComponent::TComponent;
  const String& Title() const { return m_title; }
  void SetTitle(const String& Value) { m_title = Value; }
  /// True when the user confirmed; the responder may have changed the dialog's values.
  bool Execute();

  using TResponder = std::function<bool(TCommonDialog& Dialog)>;
  /// Answers Execute for every common dialog; returns the previous responder.
  static TResponder SetResponder(TResponder Responder);

 private:
  String m_title;
};

/// The file-open dialog's values: the file chosen, the filter ('Text|*.txt|All|*.*') and its index
/// (from 1), the folder to start in, the extension added to a name without one, and the options.
class TOpenDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TOpenDialog)
 public:
  using TCommonDialog::TCommonDialog;
  const String& FileName() const { return m_file_name; }
  void SetFileName(const String& Value) { m_file_name = Value; }
  const String& Filter() const { return m_filter; }
  void SetFilter(const String& Value) { m_filter = Value; }
  int FilterIndex() const { return m_filter_index; }
  void SetFilterIndex(int Value) { m_filter_index = Value; }
  const String& InitialDir() const { return m_initial_dir; }
  void SetInitialDir(const String& Value) { m_initial_dir = Value; }
  const String& DefaultExt() const { return m_default_ext; }
  void SetDefaultExt(const String& Value) { m_default_ext = Value; }
  TOpenOptions Options() const { return m_options; }
  void SetOptions(TOpenOptions Value) { m_options = Value; }

 private:
  String m_file_name;
  String m_filter;
  int m_filter_index = 1;
  String m_initial_dir;
  String m_default_ext;
  TOpenOptions m_options{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
  VCL_DECLARE_CLASS(TSaveDialog)
 public:
  using TOpenDialog::TOpenDialog;
};

/// The font dialog's font (Font.Name, Font.Height, ... in a description) and options.
class TFontDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TFontDialog)
 public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  TFont* Font() const { return m_font.get(); }
  TFontDialogOptions Options() const { return m_options; }
  void SetOptions(TFontDialogOptions Value) { m_options = Value; }

 private:
  std::unique_ptr<TFont> m_font;
  TFontDialogOptions m_options{fdEffects};
};

/// The colour dialog's colour and options.
class TColorDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TColorDialog)
 public:
  using TCommonDialog::TCommonDialog;
  TColor Color() const { return m_color; }
  void SetColor(TColor Value) { m_color = Value; }
  TColorDialogOptions Options() const { return m_options; }
  void SetOptions(TColorDialogOptions Value) { m_options = Value; }

 private:
  TColor m_color = clBlack;
  TColorDialogOptions m_options;
};

class TPrinterSetupDialog : public TCommonDialog {
  VCL_DECLARE_CLASS(TPrinterSetupDialog)
 public:
  using TCommonDialog::TCommonDialog;
};
