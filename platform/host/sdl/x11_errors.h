// X11 errors that are no fault of the program's.
#pragma once

namespace host {

/// Makes a message to a window that is already gone harmless instead of fatal. SDL wakes its own event
/// wait by sending an event to one of its windows over a second connection to the X server; requests
/// on two connections are not ordered, so when that window is destroyed on the main connection first,
/// the server answers BadWindow and Xlib's default handler ends the program. Only that answer is
/// dropped; every other error goes on to the handler installed before. Call after SDL has opened its
/// video driver (SDL installs a handler of its own then); on other drivers this does nothing.
void tolerate_messages_to_vanished_windows();

}  // namespace host
