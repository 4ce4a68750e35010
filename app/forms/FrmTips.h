// The progress window shown while frames go to the sign: the status line, a progress bar, and a
// troubleshooting panel per language shown when a frame fails. It cannot be closed while a send
// sequence runs; the sequence's end is announced by WM_SENDFINISHED (window message 2671). It stays
// on top only while a sequence runs: left open afterwards, it lets the windows opened next come in
// front of it.
#pragma once

#include "ProgramTypes.h"
#include "dataTypelib.h"

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

class TfrmTipsWnd : public QWidget {
    Q_OBJECT
  public:
    // The number of the window message that ends a send sequence.
    static constexpr int WM_SENDFINISHED_MESSAGE = 2671;
    static constexpr TColor SendingColor = 0x008000; // green
    static constexpr TColor ErrorColor = 0x0000FF;   // red

    explicit TfrmTipsWnd(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Button1;
    QProgressBar* ProgressBar1;
    QFrame* Panel1;
    // One troubleshooting panel per language: French, English, Dutch, Italian.
    QFrame* pnl1;
    QFrame* pnl2;
    QFrame* pnl3;
    QFrame* pnl4;
    QLabel* lblzhta4;
    QLabel* lblzhta3;
    QLabel* lblzhta2;
    QLabel* lblzhta1;
    QLabel* lbl4;
    QLabel* lbl2;
    QLabel* lbl1;
    QLabel* lbl3;

    // Start of a frame's transmission. At the start of a sequence (the window hidden, or the previous
    // sequence finished) the status line shows Text in green, the button is disabled, the bar goes to 0,
    // the troubleshooting panel is hidden, and the window is shown on top, modal over the modal window
    // that started the send if there is one, so that its OK and close box always work; within a
    // sequence nothing changes.
    void BeginSending(const QString& Text);
    // Progress of the current frame, 0 to 100.
    void SetProgress(int Position);
    // All tries of a frame failed: Text in red and the troubleshooting panel.
    void ShowAnswerError(const QString& Text);
    // The frame that failed was sent again and acknowledged: Text in green, the panel hidden, and
    // the sequence may end as sent.
    void FailureMadeGood(const QString& Text);

    // Colour of a label's text as a 32-bit colour value (red in the lowest byte).
    static TColor TextColor(const QLabel* label);

    // Handler of message 2671: clears SendInProgress and enables Button1; nothing when it is clear.
    // After a sequence whose every frame was acknowledged the status line shows the SendingOk text.
    void WMSendFinished();
    // Each time the window becomes visible.
    void FormShow();
    // Makes the troubleshooting panel of the language the only one visible; letter case is ignored.
    // No match leaves the panels as they are.
    void SelectLanguagePanel(const QString& Language);

  public slots:
    // Window message 2671 (WM_SENDFINISHED), delivered as a direct call: every sender calls it at the
    // end of its sequence, also after a failure. The window then no longer stays on top, and it stays
    // modal only while the modal window that started the send is open; left open, it is shown as it is.
    void WM_SENDFINISHED();
    // Does what closing the window does.
    void Button1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    // Closing is refused while SendInProgress is set.
    void closeEvent(QCloseEvent* event) override;
    // Watches the window that started the send for its closing.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void arrangePanels();
    static void setTextColor(QLabel* label, TColor color);
    // Turns the stay-on-top hint on or off; a shown window stays shown where it is.
    void setStaysOnTop(bool onTop);
    // The window that started the send, watched for its closing; null for none.
    void watchOpener(QWidget* opener);
    // After a sequence: no longer on top, and no longer modal once the window that started the send
    // has gone.
    void settleAfterSequence();

    bool FSequenceOpen = false;
    // A frame of the current sequence went unacknowledged.
    bool FSequenceFailed = false;
    // The modal window whose send this window shows, while there is one.
    QPointer<QWidget> FOpener;
    // Shown again only to change its modality: it keeps its place and what it shows.
    bool FQuietShow = false;
};

// The one progress window, set while it exists.
extern TfrmTipsWnd* frmTipsWnd;
