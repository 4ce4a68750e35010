#include "FrmCorrectionTemp.h"

#include "IniCrossConfigStaticClass.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

TfrmCorrectionTempWnd* frmCorrectionTempWnd = nullptr;

TfrmCorrectionTempWnd::TfrmCorrectionTempWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmCorrectionTempWnd"));
    setWindowTitle(QStringLiteral("Temperature correction"));
    setFixedSize(293, 175);
    setModal(false);

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(-10, 10);
    SpinEdit1->setGeometry(40, 30, 81, 24);

    Button2 = new QPushButton(QStringLiteral("℃"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(150, 29, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &TfrmCorrectionTempWnd::Button2Click);

    rdcom = new TRadioGroup(this);
    rdcom->setObjectName(QStringLiteral("rdcom"));
    rdcom->setTitle(QStringLiteral("Port"));
    rdcom->setGeometry(20, 62, 253, 105);
    rdcom->setItems({QStringLiteral("Com1"), QStringLiteral("Com2"), QStringLiteral("Com3"), QStringLiteral("Com4"),
                     QStringLiteral("Com5"), QStringLiteral("Com6")});
    rdcom->layout()->setContentsMargins(8, 2, 8, 2);
    rdcom->layout()->setSpacing(0);
    rdcom->setItemIndex(0);
    rdcom->setEnabled(false);

    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
}

TfrmCorrectionTempWnd::~TfrmCorrectionTempWnd() {
    if (frmCorrectionTempWnd == this) frmCorrectionTempWnd = nullptr;
}

void TfrmCorrectionTempWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmCorrectionTempWnd::FormShow() { SpinEdit1->setValue(IniCrossConfigOptions.TempeCorrectValue()); }

void TfrmCorrectionTempWnd::Button2Click() {
    // Stored and written every time, also when unchanged.
    IniCrossConfigOptions.setTempeCorrectValue(SpinEdit1->value());
    QString error;
    if (!IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error)) {
        if (ReportError) ReportError(error);
        return;
    }
    const CrossWriter::Sequence sending(Writer, ReportError);
    if (!sending.Started()) return; // another send sequence is running: told
    const SendCommand correction{TProgramSendCmd::TCmd_TempCorrect, IniCrossConfigOptions.MasterCrossValue().toLatin1()};
    if (const SendResult checked = Writer.Check(correction); !checked.Ok) {
        if (ReportError) ReportError(checked.Error);
        return;
    }
    Writer.Write(correction);
}
