// Windows and messages: window handles, styles, the message queue. Grown by the window library.
#pragma once

#include "platform/kernel/wintypes.h"
