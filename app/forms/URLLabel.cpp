/*
 * Makes a label act as a link: a left-button release over it reaches Click, which hands the
 * address to the replaceable opener, recolours the text through the palette and emits the signal.
 */
#include "URLLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

TURLLabel::TURLLabel(QWidget* owner) : QLabel(owner) {
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setFontColor(NormalColor);
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

QUrl TURLLabel::ToUrl(const QString& address) {
    return QUrl::fromUserInput(address);
}

void TURLLabel::Click() {
    if (OpenUrl) OpenUrl(ToUrl(Url));
    setFontColor(ClickedColor);
    emit clicked();
}

TColor TURLLabel::FontColor() const {
    const QColor c = palette().color(QPalette::WindowText);
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// Unpacks red from the lowest byte, then green, then blue: 0x800080 gives 128, 0, 128.
void TURLLabel::setFontColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    setPalette(p);
}

// A release after the pointer has left the label does not count as a click.
void TURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}
