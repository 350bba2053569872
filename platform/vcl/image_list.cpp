// TImageList.
#include "platform/vcl/image_list.h"

#include <algorithm>

#include "platform/vcl/button_glyph.h"

namespace {

// Keeps equally sized images side by side in one bitmap, where image i starts at column i *
// m_width. They arrive through Add, or through m_strip, whose change event empties the store and
// adds the loaded bitmap. The count is derived from the bitmap's width, so changing the image size
// has to clear the store.
const TPropInfo kImageListProps[] = {
    IntProp<&TImageList::Width, &TImageList::SetWidth>("Width"),
    IntProp<&TImageList::Height, &TImageList::SetHeight>("Height"),
    BoolProp<&TImageList::Masked, &TImageList::SetMasked>("Masked"),
    ClassProp<&TImageList::Bitmap>("Bitmap"),
};

COLORREF pixel(const TBitmap& b, int x, int y) {
  // Pixels hold red in the third byte, a COLORREF in the lowest: 0xFF8000 becomes 0x0080FF. The
  // caller keeps x and y inside the bitmap.
  const std::uint32_t p = b.Pixels()[static_cast<std::size_t>(y) * b.Width() + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace

VCL_DEFINE_CLASS(TImageList, TComponent, .Construct = &ConstructComponent<TImageList>,
                 VCL_TABLE(Props, kImageListProps))

TImageList::TImageList(TComponent* AOwner)
    : TComponent(AOwner), m_strip(std::make_unique<TPicture>()), m_images(std::make_unique<TBitmap>()) {
  m_strip->SetOnChange(MakeEvent<&TImageList::strip_changed>(this));
}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int Value) {
  // At least 1, because Count and Add divide by the width.
  Value = std::max(Value, 1);
  if (Value == m_width) return;
  m_width = Value;
  Clear();
}

void TImageList::SetHeight(int Value) {
  Value = std::max(Value, 1);
  if (Value == m_height) return;
  m_height = Value;
  Clear();
}

int TImageList::Count() const { return m_images->Empty() ? 0 : m_images->Width() / m_width; }

void TImageList::Clear() {
  m_images->SetSize(0, 0);
  m_on_change(this);
}

void TImageList::strip_changed(TObject*) {
  m_images->SetSize(0, 0);
  if (const auto* strip = dynamic_cast<const TBitmap*>(m_strip->Graphic())) Add(*strip);
}

int TImageList::Add(const TBitmap& Images) {
  // A partial image at the right is dropped: a strip 40 wide gives two images of 16.
  const int added = Images.Empty() ? 0 : Images.Width() / m_width;
  if (added == 0) return -1;
  const int first = Count();
  TBitmap grown;
  grown.SetSize((first + added) * m_width, m_height);
  TCanvas* canvas = grown.Canvas();
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < first * m_width; ++x)
      canvas->SetPixels(x, y, static_cast<TColor>(pixel(*m_images, x, y)));
    for (int x = 0; x < added * m_width; ++x) {
      // Rows missing from a shorter strip are filled with white; extra rows of a taller one are
      // ignored.
      const COLORREF c = y < Images.Height() ? pixel(Images, x, y) : RGB(255, 255, 255);
      canvas->SetPixels(first * m_width + x, y, static_cast<TColor>(c));
    }
  }
  m_images->Assign(&grown);
  m_on_change(this);
  return first;
}

void TImageList::Draw(HDC DC, int X, int Y, int Index, bool Enabled) const {
  if (Index < 0 || Index >= Count()) return;
  // The transparent colour is looked up for each image: at 16 x 16, image 2 takes it from pixel
  // (32, 15).
  const int left = Index * m_width;
  // A colour no image pixel has stands for "nothing transparent" in an unmasked list.
  const COLORREF key = m_masked ? pixel(*m_images, left, m_height - 1) : CLR_INVALID;
  vcl::draw_transparent(DC, *m_images, left, m_width, m_height, X, Y, key, !Enabled);
}

bool TImageList::GetBitmap(int Index, TBitmap& Image) const {
  if (Index < 0 || Index >= Count()) return false;
  Image.SetSize(m_width, m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x)
      Image.Canvas()->SetPixels(x, y, static_cast<TColor>(pixel(*m_images, Index * m_width + x, y)));
  }
  return true;
}
