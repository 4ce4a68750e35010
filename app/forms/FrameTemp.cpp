/*
 * Stacks the temperature editor's rows, passing each returned top on to the next, and enables
 * speed from style 2 upwards.
 */
#include "FrameTemp.h"

#include <QSlider>

TfrmTemp::TfrmTemp(QWidget* AOwner) : TCrossItemFrame(AOwner) {
    setObjectName(QStringLiteral("frmTemp"));
    int top = makeStyleList(0, 90, QStringLiteral("Temp.txt"));
    top = makeCrossRows(top);
    makeSpeedRow(this, top, "pnl3");
    makeDelayRow(this, top + 44, "pnl2");
    makeOKButton();
}

void TfrmTemp::ShowRows() {
    trckbrSpeed->setEnabled(FCurrentData->ProramShowStyle() > 1);
}
