// A label that opens an address (a web address or a "mailto:" address) with the desktop's
// program for it when clicked, and then shows the clicked colour for the rest of the run.
#pragma once

#include "ProgramTypes.h"

#include <QLabel>
#include <QString>
#include <QUrl>

#include <functional>

class TURLLabel : public QLabel {
    Q_OBJECT
  public:
    // Hand pointer, underlined font, font colour NormalColor (black: a colour given to the label
    // afterwards is kept).
    explicit TURLLabel(QWidget* owner = nullptr);

    QString Url;
    TColor NormalColor = 0x000000;  // black
    TColor ClickedColor = 0x800080; // purple

    // Opens Url, turns the font ClickedColor, then emits clicked().
    void Click();

    // The label's font colour as a colour value (red in the lowest byte).
    TColor FontColor() const;
    void setFontColor(TColor color);

    // How an address is opened (by default QDesktopServices::openUrl); tests record instead.
    std::function<void(const QUrl&)> OpenUrl;

    // The address as the desktop takes it: an address without scheme ("www...") becomes a web one.
    static QUrl ToUrl(const QString& address);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
