/*
 * Builds the rows for a date item and lets the YES/NO choice set show style and font size as a
 * pair: 1 goes with the small font, 3 with the big one.
 */
#include "FrameData.h"

#include <QRadioButton>
#include <QSlider>

TfrmData::TfrmData(QWidget* AOwner) : TCrossItemFrame(AOwner) {
    setObjectName(QStringLiteral("frmData"));
    pnlstatic = makePanel(this, "pnlstatic", QStringLiteral(" STATIC"), QRect(0, 0, 265, 44));
    pnlstatic->setContentsMargins(0, 0, 0, 24);
    rbStatic1 = makeRadio(pnlstatic, "rbStatic1", QStringLiteral("YES"), QRect(40, 20, 80, 20));
    rbStatic2 = makeRadio(pnlstatic, "rbStatic2", QStringLiteral("NO"), QRect(150, 20, 80, 20));
    rbStatic2->setChecked(true);
    OnRadioClick(rbStatic1, this, [this] { rbStatic1Click(); });
    OnRadioClick(rbStatic2, this, [this] { rbStatic2Click(); });

    const int top = makeCrossRows(44);
    makeSpeedRow(this, top, "pnl3");
    makeDelayRow(this, top + 44, "pnl2");
    makeOKButton();
}

void TfrmData::ShowRows() {
    // Style 1 alone counts as still; any other value selects NO and enables the speed bar instead
    // of the stay bar.
    const bool still = FCurrentData->ProramShowStyle() == 1;
    (still ? rbStatic1 : rbStatic2)->setChecked(true);
    trckbrSpeed->setEnabled(!still);
    trckbrDelay->setEnabled(still);
}

void TfrmData::rbStatic1Click() {
    // Ignored unless Editting is set, so the item changes only while the frame accepts edits.
    if (!Editting) return;
    FCurrentData->setProramShowStyle(1);
    FCurrentData->setProgramFontSize(TProgramFontSizeAAA::mbsmall);
    Changed();
}

void TfrmData::rbStatic2Click() {
    if (!Editting) return;
    FCurrentData->setProramShowStyle(3);
    FCurrentData->setProgramFontSize(TProgramFontSizeAAA::mbbig);
    Changed();
}
