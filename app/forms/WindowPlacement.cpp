#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Sees every window's show before the window's own handler does.
class CentreOnShow : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || static_cast<QShowEvent*>(event)->spontaneous()) return false;
        // Menus, tool tips and the like open where they are asked to.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
            return false;
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        WindowPlacement::Centre(window, owner);
        return false;
    }
};

} // namespace

namespace WindowPlacement {

QPoint CentredWithin(const QRect& around, const QSize& frame, const QRect& area) {
    const int left = around.left() + (around.width() - frame.width()) / 2;
    const int top = around.top() + (around.height() - frame.height()) / 2;
    // Right and bottom edges first, then left and top: when the frame does not fit, its top-left
    // corner (the title bar and the menu) is the part that stays reachable.
    const int x = std::max(area.left(), std::min(left, area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(top, area.bottom() + 1 - frame.height()));
    return {x, y};
}

void Centre(QWidget* window, const QWidget* owner) {
    if (!window) return;
    QScreen* screen = nullptr;
    QRect around;
    if (owner) {
        around = owner->frameGeometry();
        screen = QGuiApplication::screenAt(around.center());
        if (!screen) screen = owner->screen();
    } else {
        screen = window->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (!owner) around = area;
    window->move(CentredWithin(around, window->frameGeometry().size(), area));
}

void CentreEveryWindow(QObject* owner) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new CentreOnShow(owner));
}

} // namespace WindowPlacement
