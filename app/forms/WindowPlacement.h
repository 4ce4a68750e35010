// Where a window goes when it is shown: centred on its owner or on the screen, and always inside
// the screen's available area, so that a large window (or a large scale factor on a small screen)
// keeps its title bar, menu and top controls within reach.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QObject;
class QWidget;

namespace WindowPlacement {

// The top-left corner of a frame of the given size centred on `around` and then moved inside
// `area`. A frame wider or taller than the area is aligned on the area's left or top edge.
QPoint CentredWithin(const QRect& around, const QSize& frame, const QRect& area);

// Moves `window` (its frame) so that it is centred on `owner`'s frame, or on the available area
// of its screen when owner is null, and lies inside the available area of the screen it lands on.
void Centre(QWidget* window, const QWidget* owner = nullptr);

// From now on, as long as `owner` lives, every window the program shows (dialogs and message
// boxes that Qt places itself included) is centred by Centre: on the window it belongs to, or on
// the screen. Windows that place themselves afterwards in their own show handler still may.
void CentreEveryWindow(QObject* owner);

} // namespace WindowPlacement
