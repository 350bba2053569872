// The text a hot-key control shows: modifier prefixes and the key's name, as the platform's hot-key
// control names them.
#include "platform/vcl/hot_key.h"
#include "printing/PrnForm.h"

std::u16string PrnFormHotKeyText(BYTE KeyCode, BYTE Modifiers) { return HotKeyText(KeyCode, Modifiers); }
