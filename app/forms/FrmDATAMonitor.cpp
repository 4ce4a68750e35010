#include "FrmDATAMonitor.h"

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

void TfrmDataMonitorWnd::AppendLine(const QString& line) {
    pending_.append(line);
    // While the window is hidden (it normally is) the lines wait here: laying text out that nobody
    // sees would cost more than the whole exchange with the sign.
    if (isVisible() && !flushPosted_) {
        flushPosted_ = true;
        QTimer::singleShot(0, this, &TfrmDataMonitorWnd::flush);
    }
}

QStringList TfrmDataMonitorWnd::Lines() {
    flush();
    if (RichEdit1->document()->isEmpty()) return {};
    return RichEdit1->toPlainText().split(QLatin1Char('\n'));
}

void TfrmDataMonitorWnd::showEvent(QShowEvent* event) {
    flush();
    QWidget::showEvent(event);
}

void TfrmDataMonitorWnd::flush() {
    flushPosted_ = false;
    if (pending_.isEmpty()) return;
    RichEdit1->appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
}
