// The common dialogs' properties and Execute.
#include "platform/vcl/common_dialogs.h"

namespace {

// Describes the common dialogs' published properties in tables, registers the classes with them,
// and routes Execute to one replaceable callback. A table row pairs a property name with its
// getter and setter, and each class adds its rows to those of its parent, so a save dialog has no
// table of its own. One responder is shared by all dialogs; it receives the dialog by reference
// and can tell the kinds apart by its class. Set the responder before calling Execute, since
// without one the answer is false.
constexpr std::string_view kOpenOptionNames[] = {
    "ofReadOnly",         "ofOverwritePrompt",    "ofHideReadOnly",        "ofNoChangeDir",
    "ofShowHelp",         "ofNoValidate",         "ofAllowMultiSelect",    "ofExtensionDifferent",
    "ofPathMustExist",    "ofFileMustExist",      "ofCreatePrompt",        "ofShareAware",
    "ofNoReadOnlyReturn", "ofNoTestFileCreate",   "ofNoNetworkButton",     "ofNoLongNames",
    "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"};
// Names stand in the order of TFontDialogOption, from fdAnsiOnly at 0 to fdApplyButton at 15. An
// option added to the enum needs its name at the same place here.
constexpr std::string_view kFontOptionNames[] = {
    "fdAnsiOnly",       "fdTrueTypeOnly", "fdEffects",       "fdFixedPitchOnly",
    "fdForceFontExist", "fdNoFaceSel",    "fdNoOEMFonts",    "fdNoSimulations",
    "fdNoSizeSel",      "fdNoStyleSel",   "fdNoVectorFonts", "fdShowHelp",
    "fdWysiwyg",        "fdLimitSize",    "fdScalableOnly",  "fdApplyButton"};
constexpr std::string_view kColorOptionNames[] = {"cdFullOpen", "cdPreventFullOpen", "cdShowHelp",
                                                  "cdSolidColor", "cdAnyColor"};

const TPropInfo kCommonDialogProps[] = {
    StrProp<&TCommonDialog::Title, &TCommonDialog::SetTitle>("Title"),
};
const TPropInfo kOpenDialogProps[] = {
    StrProp<&TOpenDialog::FileName, &TOpenDialog::SetFileName>("FileName"),
    StrProp<&TOpenDialog::Filter, &TOpenDialog::SetFilter>("Filter"),
    IntProp<&TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex>("FilterIndex"),
    StrProp<&TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir>("InitialDir"),
    StrProp<&TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt>("DefaultExt"),
    SetProp<&TOpenDialog::Options, &TOpenDialog::SetOptions>("Options", kOpenOptionNames),
};
const TPropInfo kFontDialogProps[] = {
    ClassProp<&TFontDialog::Font>("Font"),
    SetProp<&TFontDialog::Options, &TFontDialog::SetOptions>("Options", kFontOptionNames),
};
const TPropInfo kColorDialogProps[] = {
    IntProp<&TColorDialog::Color, &TColorDialog::SetColor>("Color", &IdentToColor),
    SetProp<&TColorDialog::Options, &TColorDialog::SetOptions>("Options", kColorOptionNames),
};

// A function-local static is built on first use, so a responder can be installed even while other
// globals are still being initialised.
TCommonDialog::TResponder& responder() {
  static TCommonDialog::TResponder r;
  return r;
}

}  // namespace

VCL_DEFINE_CLASS(TCommonDialog, TComponent, VCL_TABLE(Props, kCommonDialogProps))
VCL_DEFINE_CLASS(TOpenDialog, TCommonDialog, .Construct = &ConstructComponent<TOpenDialog>,
                 VCL_TABLE(Props, kOpenDialogProps))
VCL_DEFINE_CLASS(TSaveDialog, TOpenDialog, .Construct = &ConstructComponent<TSaveDialog>)
VCL_DEFINE_CLASS(TFontDialog, TCommonDialog, .Construct = &ConstructComponent<TFontDialog>,
                 VCL_TABLE(Props, kFontDialogProps))
VCL_DEFINE_CLASS(TColorDialog, TCommonDialog, .Construct = &ConstructComponent<TColorDialog>,
                 VCL_TABLE(Props, kColorDialogProps))
VCL_DEFINE_CLASS(TPrinterSetupDialog, TCommonDialog, .Construct = &ConstructComponent<TPrinterSetupDialog>)

bool TCommonDialog::Execute() { return responder() ? responder()(*this) : false; }

// Handing back the old responder lets a caller put it back afterwards; passing an empty one
// returns Execute to answering false.
TCommonDialog::TResponder TCommonDialog::SetResponder(TResponder Responder) {
  return std::exchange(responder(), std::move(Responder));
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), m_font(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;
