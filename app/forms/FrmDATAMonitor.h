// The protocol log window: one line per frame written and per input report received, and a note for
// each report that answers nothing. Only the latest lines are kept, and a line is formatted only
// when it is shown: a long transfer logs hundreds of thousands of frames nobody reads.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>

class QPlainTextEdit;

class TfrmDataMonitorWnd : public QWidget {
    Q_OBJECT
  public:
    // How many lines are kept, in the window and behind it.
    static constexpr int KeptLines = 4000;

    explicit TfrmDataMonitorWnd(QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1;

    // A frame as written ("Send->>>>" and its bytes), a report as received (its bytes), a note.
    void AppendFrameWritten(const QByteArray& frame);
    void AppendReportReceived(const QByteArray& report);
    void AppendNote(const QString& note);
    // Appends one line as it is.
    void AppendLine(const QString& line);
    // The lines kept, oldest first (formatted now).
    QStringList Lines() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Entry {
        enum class Kind { Written, Received, Text } What;
        QByteArray Bytes;
        QString Text;
    };
    static QString format(const Entry& e);
    void append(Entry e);
    void flush();

    // The kept lines; the newest `unshown_` of them are not in the edit yet.
    std::deque<Entry> entries_;
    std::size_t unshown_ = 0;
    bool flushPosted_ = false;
};

// The one protocol log window, set while it exists.
extern TfrmDataMonitorWnd* frmDataMonitorWnd;
