// Common-control and rich-edit messages that the form printer sends, with the records they carry: the
// platform's own, named in the engine's namespace.
#pragma once

#include "platform/user/text_control_messages.h"

namespace prn_form {

// Edit and rich-edit messages.
using ::EM_FORMATRANGE;
using ::EM_GETRECT;
using ::EM_LINEINDEX;
using ::EM_POSFROMCHAR;

// Hot-key control.
using ::HKM_GETHOTKEY;
using ::HOTKEYF_ALT;
using ::HOTKEYF_CONTROL;
using ::HOTKEYF_EXT;
using ::HOTKEYF_SHIFT;

using ::CHARRANGE;
using ::FORMATRANGE;

}  // namespace prn_form
