// The text and list controls as form descriptions know them.
#pragma once

namespace vcl {
/// Makes the edit, memo, list, combo, rich edit, hot key and date controls known to form descriptions
/// by their class names.
void register_text_controls();
}  // namespace vcl
