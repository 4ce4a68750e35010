// The contact window: how to reach the maker, in the interface language: one panel per language
// (French, English, Dutch, Italian), each a centred text with four link labels over it (web site,
// support mail, remote-support download, and a hidden browser plug-in download).
#pragma once

#include <QDialog>
#include <QUrl>

#include <array>
#include <functional>

class QTextEdit;
class TPanel;
class TURLLabel;

class TfrmAboutWnd : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmAboutWnd(QWidget* parent = nullptr);
    ~TfrmAboutWnd() override;

    static constexpr int WindowWidth = 759;

    // The language panels: French, English, Dutch, Italian.
    TPanel* pnl1 = nullptr;
    TPanel* pnl2 = nullptr;
    TPanel* pnl3 = nullptr;
    TPanel* pnl4 = nullptr;
    // Memo[0..3]: the text of pnl1..pnl4.
    std::array<QTextEdit*, 4> Memo{};
    // Panel[1..16] and URLLabel[1..16]: the link panels, four per language panel in its order
    // (web site, support mail, remote-support download, browser plug-in); index 0 is unused.
    std::array<TPanel*, 17> Panel{};
    std::array<TURLLabel*, 17> URLLabel{};

    // Makes the panel of the configured language the only one shown and sets the window height;
    // a language without a panel (letter case aside) leaves the window as it was.
    void FormShow();

    // Every link label opens its address through this (by default QDesktopServices).
    void SetUrlOpener(const std::function<void(const QUrl&)>& open);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void arrangePanels();
};

extern TfrmAboutWnd* frmAboutWnd;
