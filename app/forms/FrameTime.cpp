/*
 * Stacks the time editor's rows below its effect list, each starting where the last ended; styles
 * above 1 enable speed.
 */
#include "FrameTime.h"

#include <QSlider>

TfrmTime::TfrmTime(QWidget* AOwner) : TCrossItemFrame(AOwner) {
    setObjectName(QStringLiteral("frmTime"));
    int top = makeStyleList(0, 90, QStringLiteral("Time.txt"));
    top = makeCrossRows(top);
    makeSpeedRow(this, top, "pnl3");
    makeDelayRow(this, top + 44, "pnl2");
    makeOKButton();
}

void TfrmTime::ShowRows() {
    trckbrSpeed->setEnabled(FCurrentData->ProramShowStyle() > 1);
}
