#include "uFrmContour.h"

#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

TfrmContour* frmContour = nullptr;

TfrmContour::TfrmContour(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmContour"));
    setWindowTitle(QStringLiteral("Contour"));
    setFixedSize(313, 110);

    rgContour = new TRadioGroup(this);
    rgContour->setObjectName(QStringLiteral("rgContour"));
    rgContour->setGeometry(4, 4, 305, 60);
    QFont small = rgContour->font();
    small.setPixelSize(11);
    rgContour->setFont(small);
    // Three columns: the entries side by side.
    delete rgContour->layout();
    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(6, 2, 6, 2);
    columns->setSpacing(4);
    rgContour->setLayout(columns);
    rgContour->setItems(
        {QStringLiteral("Static(G)"), QStringLiteral("Static(B)"), QStringLiteral("Animate")});

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(119, 74, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TfrmContour::Button1Click);
    connect(rgContour, &TRadioGroup::itemClicked, this, [this] { FShownMode.Operated(); });

    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
}

TfrmContour::~TfrmContour() {
    if (frmContour == this) frmContour = nullptr;
}

void TfrmContour::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmContour::FormShow() {
    // As the platform's radio group takes an index: one past the last entry chooses the last.
    rgContour->setItemIndex(std::clamp(IniCrossConfigOptions.ContourValue(), -1, rgContour->count() - 1));
    FShownMode.Shown(rgContour->itemIndex());
}

void TfrmContour::Button1Click() {
    if (rgContour->itemIndex() != IniCrossConfigOptions.ContourValue() ||
        IniCrossConfigOptions.ReadFailed()) {
        // A mode only confirmed as shown (the default while the file could not be read) leaves the
        // file's, which is then the one sent.
        const int mode = rgContour->itemIndex();
        IniCrossConfigOptions.setContourValue(mode, FShownMode.IsChange(mode));
        QString error;
        if (!IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error)) {
            if (ReportError) ReportError(error);
            return;
        }
    }
    // The sign counts the modes from 1: the payload is the stored value plus one.
    if (SettingsSender::SendToChosenCrosses(Writer, ShowCrossSelection, TProgramSendCmd::TCom_Contour,
                                            IniCrossConfigOptions.ContourValue(), ReportError))
        accept();
}
