#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

QPoint CentredWithin(const QPoint& centre, const QSize& frame, const QRect& area) {
    // Right and bottom edges first, then left and top: when the frame does not fit, its top-left
    // corner (the title bar and the menu) is the part that stays reachable.
    const int x = std::max(area.left(), std::min(centre.x() - frame.width() / 2, area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(centre.y() - frame.height() / 2, area.bottom() + 1 - frame.height()));
    return {x, y};
}

void Centre(QWidget* window, const QWidget* owner) {
    if (!window) return;
    QScreen* screen = nullptr;
    QPoint centre;
    if (owner) {
        centre = owner->frameGeometry().center();
        screen = QGuiApplication::screenAt(centre);
        if (!screen) screen = owner->screen();
    } else {
        screen = window->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (!owner) centre = area.center();
    window->move(CentredWithin(centre, window->frameGeometry().size(), area));
}

} // namespace WindowPlacement
