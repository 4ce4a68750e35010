// The start-up wiring between the USB link and the two windows that show what it does: the progress
// window follows each frame, the protocol log gets every frame and report.
#pragma once

class CrossHidLink;
class TfrmDataMonitorWnd;
class TfrmTipsWnd;

// Either window may be null; a window destroyed later is disconnected with it.
void ConnectLinkWindows(CrossHidLink& link, TfrmTipsWnd* tips, TfrmDataMonitorWnd* monitor);
