// Fuzzes the reader of form descriptions written elsewhere: any text either builds a form or raises
// EReadError, nothing else escapes, and freeing the form leaves no window or GDI object behind. A line
// "----" splits the input into the description and the ancestors it may build on.
#include "platform/vcl/form_reader.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/user/winuser.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = input.find("\n----\n", start);
    parts.push_back(input.substr(start, cut == std::string_view::npos ? cut : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 6;
  }
  TFormReadContext context;
  context.BaseDir = FUZZ_PICTURE_DIR;
  context.Ancestors.assign(parts.begin() + 1, parts.end());
  context.OnWarning = [](const String&) {};

  const std::size_t objects_before = gdi::testing::live_objects_total();
  const std::size_t windows_before = user::testing::live_windows();
  {
    TForm* form = New<TForm>(nullptr);
    try {
      ReadFormDescription(form, parts.front(), context);
    } catch (const EReadError&) {
    }
    form->Free();
  }
  FUZZ_CHECK(gdi::testing::live_objects_total() == objects_before);
  FUZZ_CHECK(user::testing::live_windows() == windows_before);
  return 0;
}
