// The protocol log window: one line per frame written and per input report received.
#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

class TfrmDataMonitorWnd : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDataMonitorWnd(QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1;

    // Appends one line. Lines reach the edit in batches: from the event loop while the window is
    // visible, and when it is shown; Lines() brings the edit up to date first.
    void AppendLine(const QString& line);
    // Every line logged so far, in order.
    QStringList Lines();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void flush();

    QStringList pending_;
    bool flushPosted_ = false;
};

// The one protocol log window, set while it exists.
extern TfrmDataMonitorWnd* frmDataMonitorWnd;
