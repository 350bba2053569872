// The window manager's public interface (USER): drawing helpers, system colours, message boxes, windows
// and messages. One header per concept; this one gathers them.
#pragma once

#include "platform/user/draw.h"
#include "platform/user/menu_api.h"
#include "platform/user/message_box.h"
#include "platform/user/sys_color.h"
#include "platform/user/window_api.h"
