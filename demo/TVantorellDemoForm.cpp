// The main window's form description and the class record that publishes its fields and handlers.
#include "demo/TVantorellDemoMain.h"

namespace {

// Panels describe the two printers; every label keeps its design size (AutoSize off) so the layout
// does not depend on the font's metrics.
constexpr std::string_view kForm1Description = R"(
object Form1: TForm1
  Left = 261
  Top = 117
  Width = 483
  Height = 545
  Caption = 'Form1'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = []
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnShow = FormShow
  object lbWhatIsIs: TLabel
    Left = 102
    Top = 2
    Width = 268
    Height = 19
    AutoSize = False
    Caption = '!!!No more blank or garbled pages!!!'
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
  end
  object Panel1: TPanel
    Left = 8
    Top = 24
    Width = 457
    Height = 89
    BevelInner = bvLowered
    BorderWidth = 2
    Caption = ''
    TabOrder = 8
    object Label11: TLabel
      Left = 8
      Top = 5
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'TVantorellFormPrinter'
      Font.Color = clBlue
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = [fsBold]
    end
    object Label1: TLabel
      Left = 8
      Top = 18
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'Prints a whole form with all its controls at any size, on one page or as a poster,'
    end
    object Label2: TLabel
      Left = 8
      Top = 31
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'including the parts that are scrolled out of view or lie off the screen.'
    end
    object Label3: TLabel
      Left = 8
      Top = 44
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'The form goes to the printer in small bands, each as a bitmap of its own,'
    end
    object Label4: TLabel
      Left = 8
      Top = 57
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'reduced to the fewest colours that hold it (1, 4, 8 or 24 bits per pixel),'
    end
    object Label5: TLabel
      Left = 8
      Top = 70
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'so that even printer drivers that fail on large bitmaps print it faithfully.'
    end
  end
  object Panel2: TPanel
    Left = 8
    Top = 117
    Width = 457
    Height = 58
    BevelInner = bvLowered
    BorderWidth = 2
    Caption = ''
    TabOrder = 9
    object Label12: TLabel
      Left = 8
      Top = 5
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'TVantorellImagePrinter '
      Font.Color = clBlue
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = [fsBold]
    end
    object Label6: TLabel
      Left = 8
      Top = 18
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'Prints any device-independent bitmap in memory at any size, RLE images included,'
    end
    object Label7: TLabel
      Left = 8
      Top = 31
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'band by band, falling back to device-dependent bitmaps where a driver refuses,'
    end
    object Label8: TLabel
      Left = 8
      Top = 44
      Width = 441
      Height = 11
      AutoSize = False
      Caption = 'and spreads big pictures over a grid of pages for posters.'
    end
  end
  object Panel3: TPanel
    Left = 8
    Top = 179
    Width = 457
    Height = 58
    BevelInner = bvLowered
    BorderWidth = 2
    Caption = ''
    TabOrder = 10
    object Label13: TLabel
      Left = 8
      Top = 5
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'Both printers work with every printer driver'
      Font.Color = clBlue
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = [fsBold]
    end
    object Label9: TLabel
      Left = 8
      Top = 18
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'Options below help with troublesome printers: try them one by one.'
    end
    object Label10: TLabel
      Left = 8
      Top = 31
      Width = 441
      Height = 13
      AutoSize = False
      Caption = 'Progress is shown while printing, and a job can be cancelled at any time.'
    end
  end
  object btnPrintForm: TButton
    Left = 8
    Top = 242
    Width = 217
    Height = 25
    Caption = 'Print this form!'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 0
    OnClick = btnPrintFormClick
  end
  object btnPrintImage: TButton
    Left = 8
    Top = 278
    Width = 217
    Height = 25
    Caption = 'Print the image!'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 1
    OnClick = btnPrintImageClick
  end
  object btnHomePage: TButton
    Left = 9
    Top = 315
    Width = 217
    Height = 25
    Caption = 'Go to the TVantorell Homepage!'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 2
    OnClick = btnHomePageClick
  end
  object btnDocs: TButton
    Left = 8
    Top = 351
    Width = 217
    Height = 25
    Caption = 'Let me see the online docs!'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 3
    OnClick = btnDocsClick
  end
  object btnBuyFormPrinter: TButton
    Left = 8
    Top = 388
    Width = 217
    Height = 25
    Caption = 'BuyIt! - TVantorellFormPrinter'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 4
    OnClick = btnBuyFormPrinterClick
  end
  object btnBuyImagePrinter: TButton
    Left = 8
    Top = 425
    Width = 217
    Height = 25
    Caption = 'BuyIt! - TVantorellImagePrinter'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 5
    OnClick = btnBuyImagePrinterClick
  end
  object Image1: TImage
    Left = 236
    Top = 243
    Width = 229
    Height = 152
    Stretch = True
  end
  object GroupBoxQuestionsAndProblems: TGroupBox
    Left = 235
    Top = 401
    Width = 231
    Height = 50
    Caption = ' Questions or Problems? '
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 7
    TabStop = True
    object lbSalesMailTo: TLabel
      Left = 6
      Top = 14
      Width = 219
      Height = 14
      AutoSize = False
      Caption = 'Email Webform: Quorvanta Sales'
      Font.Color = clBlue
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = [fsBold, fsUnderline]
      OnClick = lbSalesMailToClick
    end
    object lbSupportMailTo: TLabel
      Left = 6
      Top = 31
      Width = 219
      Height = 14
      AutoSize = False
      Caption = 'Email Webform: Quorvanta Support'
      Font.Color = clBlue
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = [fsBold, fsUnderline]
      OnClick = lbSupportMailToClick
    end
  end
  object GroupBoxOptions: TGroupBox
    Left = 8
    Top = 455
    Width = 458
    Height = 46
    Caption = ' Options (often useful for troublesome printers) '
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 6
    TabStop = True
    object CkBxDDB: TCheckBox
      Left = 6
      Top = 18
      Width = 40
      Height = 17
      Caption = 'DDB'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      TabOrder = 0
    end
    object CkBxCompress: TCheckBox
      Left = 57
      Top = 18
      Width = 68
      Height = 17
      Caption = 'Compress'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      TabOrder = 1
    end
    object CkBxWinStretch: TCheckBox
      Left = 136
      Top = 18
      Width = 73
      Height = 17
      Caption = 'WinStretch'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      TabOrder = 2
    end
    object CkBxFullColorForm: TCheckBox
      Left = 216
      Top = 18
      Width = 86
      Height = 17
      Caption = 'FullColorForm'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      TabOrder = 3
    end
    object CkBxSleep: TCheckBox
      Left = 312
      Top = 18
      Width = 73
      Height = 17
      Caption = 'SleepProc'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      TabOrder = 4
    end
    object ckbxSleepBlt: TCheckBox
      Left = 390
      Top = 18
      Width = 57
      Height = 17
      Caption = 'SleepBlt'
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      TabOrder = 5
    end
  end
  object PrintDialog1: TPrintDialog
  end
end
)";

const TMethodEntry kForm1Methods[] = {
    PublishedMethod<&TForm1::FormCreate>("FormCreate"),
    PublishedMethod<&TForm1::FormShow>("FormShow"),
    PublishedMethod<&TForm1::btnPrintFormClick>("btnPrintFormClick"),
    PublishedMethod<&TForm1::btnPrintImageClick>("btnPrintImageClick"),
    PublishedMethod<&TForm1::btnHomePageClick>("btnHomePageClick"),
    PublishedMethod<&TForm1::btnDocsClick>("btnDocsClick"),
    PublishedMethod<&TForm1::btnBuyFormPrinterClick>("btnBuyFormPrinterClick"),
    PublishedMethod<&TForm1::btnBuyImagePrinterClick>("btnBuyImagePrinterClick"),
    PublishedMethod<&TForm1::lbSalesMailToClick>("lbSalesMailToClick"),
    PublishedMethod<&TForm1::lbSupportMailToClick>("lbSupportMailToClick"),
};
const TFieldEntry kForm1Fields[] = {
    PublishedField<&TForm1::lbWhatIsIs>("lbWhatIsIs"),
    PublishedField<&TForm1::Panel1>("Panel1"),
    PublishedField<&TForm1::Label11>("Label11"),
    PublishedField<&TForm1::Panel2>("Panel2"),
    PublishedField<&TForm1::Label12>("Label12"),
    PublishedField<&TForm1::Panel3>("Panel3"),
    PublishedField<&TForm1::btnPrintForm>("btnPrintForm"),
    PublishedField<&TForm1::btnPrintImage>("btnPrintImage"),
    PublishedField<&TForm1::btnHomePage>("btnHomePage"),
    PublishedField<&TForm1::btnDocs>("btnDocs"),
    PublishedField<&TForm1::btnBuyFormPrinter>("btnBuyFormPrinter"),
    PublishedField<&TForm1::btnBuyImagePrinter>("btnBuyImagePrinter"),
    PublishedField<&TForm1::Image1>("Image1"),
    PublishedField<&TForm1::GroupBoxQuestionsAndProblems>("GroupBoxQuestionsAndProblems"),
    PublishedField<&TForm1::lbSalesMailTo>("lbSalesMailTo"),
    PublishedField<&TForm1::lbSupportMailTo>("lbSupportMailTo"),
    PublishedField<&TForm1::GroupBoxOptions>("GroupBoxOptions"),
    PublishedField<&TForm1::CkBxDDB>("CkBxDDB"),
    PublishedField<&TForm1::CkBxCompress>("CkBxCompress"),
    PublishedField<&TForm1::CkBxWinStretch>("CkBxWinStretch"),
    PublishedField<&TForm1::CkBxFullColorForm>("CkBxFullColorForm"),
    PublishedField<&TForm1::CkBxSleep>("CkBxSleep"),
    PublishedField<&TForm1::ckbxSleepBlt>("ckbxSleepBlt"),
    PublishedField<&TForm1::PrintDialog1>("PrintDialog1"),
};
const TMessageEntry kForm1Messages[] = {
    MessageHandler<&TForm1::WMShowWindow>(WM_SHOWWINDOW),
};

}  // namespace

VCL_DEFINE_CLASS(TForm1, TForm, .Construct = &ConstructComponent<TForm1>, VCL_TABLE(Messages, kForm1Messages),
                 VCL_TABLE(Methods, kForm1Methods), VCL_TABLE(Fields, kForm1Fields))

std::string_view TForm1::FormDescription() const { return kForm1Description; }
