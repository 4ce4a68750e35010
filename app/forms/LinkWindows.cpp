#include "LinkWindows.h"

#include "CrossHidLink.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "dataTypelib.h"

void ConnectLinkWindows(CrossHidLink& link, TfrmTipsWnd* tips, TfrmDataMonitorWnd* monitor) {
    if (tips) {
        // The texts are read when a frame goes out: the language may have changed since start-up.
        QObject::connect(&link, &CrossHidLink::sendingStarted, tips, [tips] { tips->BeginSending(Sending); });
        QObject::connect(&link, &CrossHidLink::progressChanged, tips, &TfrmTipsWnd::SetProgress);
        QObject::connect(&link, &CrossHidLink::frameFailed, tips,
                         [tips] { tips->ShowAnswerError(AnswerError); });
        QObject::connect(&link, &CrossHidLink::failureMadeGood, tips,
                         [tips] { tips->FailureMadeGood(Sending); });
        // Message 2671: delivered at once, so the sequence's end is handled before the sender goes on.
        QObject::connect(&link, &CrossHidLink::sequenceFinished, tips, &TfrmTipsWnd::WM_SENDFINISHED);
    }
    if (monitor) {
        QObject::connect(&link, &CrossHidLink::frameWritten, monitor,
                         &TfrmDataMonitorWnd::AppendFrameWritten);
        QObject::connect(&link, &CrossHidLink::reportReceived, monitor,
                         &TfrmDataMonitorWnd::AppendReportReceived);
        QObject::connect(&link, &CrossHidLink::reportIgnored, monitor, &TfrmDataMonitorWnd::AppendNote);
    }
}
