// Whether the program can open its windows at all: it is a desktop program, and without a display
// Qt would abort with a message about reinstalling the application.
#pragma once

#include <QProcessEnvironment>

namespace GraphicalSession {

// The one line printed when there is no display.
inline constexpr char NeededMessage[] =
    "ORVELLE needs a graphical session: no display found (DISPLAY and WAYLAND_DISPLAY are not set).";

// True when Qt has somewhere to draw: an X11 or Wayland display is named, or QT_QPA_PLATFORM
// chooses a platform that needs no display server (offscreen, framebuffer, VNC...). A platform
// this check does not know is left for Qt to judge.
bool Available(const QProcessEnvironment& environment);

} // namespace GraphicalSession
