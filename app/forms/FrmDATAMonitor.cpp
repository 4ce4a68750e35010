/*
 * Keeps protocol frames, reports and notes as raw entries and formats them late. The Append
 * methods all go through append, which queues the entry and, in a visible window, posts a flush; a
 * hidden window is caught up by showEvent. The queue and its counters have no lock, so calls
 * belong on the GUI thread.
 */
#include "FrmDATAMonitor.h"

#include "CrossHidLink.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmDataMonitorWnd* frmDataMonitorWnd = nullptr;

TfrmDataMonitorWnd::TfrmDataMonitorWnd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmDataMonitorWnd"));
    resize(542, 282);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The same limit as for entries_, so the edit drops its oldest lines by itself; a positive
    // limit also switches off its undo history.
    RichEdit1->setMaximumBlockCount(KeptLines);
    QFont font13 = RichEdit1->font();
    font13.setPixelSize(13);
    RichEdit1->setFont(font13);
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, QColor(0, 0, 0));
    p.setColor(QPalette::Text, QColor(0, 255, 0));
    RichEdit1->setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}

void TfrmDataMonitorWnd::AppendFrameWritten(const QByteArray& frame) {
    append({Entry::Kind::Written, frame, {}});
}

void TfrmDataMonitorWnd::AppendReportReceived(const QByteArray& report) {
    append({Entry::Kind::Received, report, {}});
}

void TfrmDataMonitorWnd::AppendNote(const QString& note) {
    append({Entry::Kind::Text, {}, QStringLiteral("Ignored: ") + note});
}

void TfrmDataMonitorWnd::AppendLine(const QString& line) {
    append({Entry::Kind::Text, {}, line});
}

QString TfrmDataMonitorWnd::format(const Entry& e) {
    switch (e.What) {
    case Entry::Kind::Written:
        return CrossHidLink::SendLogLine(e.Bytes, int(e.Bytes.size()));
    case Entry::Kind::Received:
        return CrossHidLink::FormatHexBytes(e.Bytes);
    case Entry::Kind::Text:
        break;
    }
    return e.Text;
}

void TfrmDataMonitorWnd::append(Entry e) {
    entries_.push_back(std::move(e));
    if (entries_.size() > std::size_t(KeptLines)) entries_.pop_front();
    // The count may not exceed the queue. With 4000 entries all unshown, one more makes 4001, the
    // oldest is dropped, and min(4001, 4000) keeps 4000.
    unshown_ = std::min(unshown_ + 1, entries_.size());
    // While the window is hidden (it normally is) the lines wait here: laying text out that nobody
    // sees would cost more than the whole exchange with the sign.
    if (isVisible() && !flushPosted_) {
        // Entries appended before the posted flush runs are shown by it together, in one change of
        // the edit.
        flushPosted_ = true;
        QTimer::singleShot(0, this, &TfrmDataMonitorWnd::flush);
    }
}

QStringList TfrmDataMonitorWnd::Lines() const {
    QStringList lines;
    lines.reserve(qsizetype(entries_.size()));
    for (const Entry& e : entries_)
        lines.append(format(e));
    return lines;
}

void TfrmDataMonitorWnd::showEvent(QShowEvent* event) {
    flush();
    QWidget::showEvent(event);
}

void TfrmDataMonitorWnd::flush() {
    flushPosted_ = false;
    // Appending an empty string would add a blank line. A posted flush can find nothing left when
    // showEvent has flushed before it.
    if (unshown_ == 0) return;
    QStringList lines;
    lines.reserve(qsizetype(unshown_));
    for (auto it = entries_.end() - std::ptrdiff_t(unshown_); it != entries_.end(); ++it)
        lines.append(format(*it));
    unshown_ = 0;
    RichEdit1->appendPlainText(lines.join(QLatin1Char('\n')));
}
