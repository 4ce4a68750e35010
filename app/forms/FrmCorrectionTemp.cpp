#include "FrmCorrectionTemp.h"

#include "IniCrossConfigStaticClass.h"
#include "NoticeTexts.h"
#include "SettingRules.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QGridLayout>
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
    SpinEdit1->setRange(SettingRules::LowestTemperatureCorrection,
                        SettingRules::HighestTemperatureCorrection);
    SpinEdit1->setGeometry(40, 30, 81, 24);
    // Showing sets the value too, and then notes it as shown: what is left is the user's stepping or typing.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { FShownCorrection.Operated(); });

    Button2 = new QPushButton(QStringLiteral("℃"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(150, 29, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &TfrmCorrectionTempWnd::Button2Click);

    rdcom = new TRadioGroup(this);
    rdcom->setObjectName(QStringLiteral("rdcom"));
    rdcom->setTitle(QStringLiteral("Port"));
    rdcom->setGeometry(20, 62, 253, 105);
    // Six ports in three columns of two: one column of six would not hold them apart.
    delete rdcom->layout();
    auto* columns = new QGridLayout;
    columns->setDefaultPositioning(2, Qt::Vertical);
    columns->setContentsMargins(8, 4, 8, 4);
    rdcom->setLayout(columns);
    rdcom->setItems({QStringLiteral("Com1"), QStringLiteral("Com2"), QStringLiteral("Com3"),
                     QStringLiteral("Com4"), QStringLiteral("Com5"), QStringLiteral("Com6")});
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

void TfrmCorrectionTempWnd::FormShow() {
    const std::int32_t stored = IniCrossConfigOptions.TempeCorrectValue();
    SpinEdit1->setValue(stored);
    // A stored correction outside the range (99 from a settings file) is not shown cut to the
    // nearest end: stored from there, it would be a correction the user never chose. The box shows
    // nothing until the user types a value or steps to one.
    if (!SettingRules::IsTemperatureCorrection(stored)) SpinEdit1->clear();
    FShownCorrection.Shown(SpinEdit1->value());
}

bool TfrmCorrectionTempWnd::NoneChosen() const {
    return SpinEdit1->cleanText().isEmpty();
}

void TfrmCorrectionTempWnd::Button2Click() {
    if (NoneChosen()) {
        // The settings' value is named when it is the reason none is shown.
        const std::int32_t stored = IniCrossConfigOptions.TempeCorrectValue();
        const QString asked = SettingRules::IsTemperatureCorrection(stored)
                                  ? NoticeTexts::Text(NoticeTexts::CorrectionNotChosen)
                                  : NoticeTexts::Text(NoticeTexts::CorrectionNotChosenHeld).arg(stored);
        if (ReportError)
            ReportError(asked.arg(SettingRules::LowestTemperatureCorrection)
                            .arg(SettingRules::HighestTemperatureCorrection)
                            .arg(Button2->text()));
        return;
    }
    // Stored and written every time, also when unchanged; a correction only confirmed as shown
    // (the default while the settings file could not be read) leaves the file's.
    const int value = SpinEdit1->value();
    IniCrossConfigOptions.setTempeCorrectValue(value, FShownCorrection.IsChange(value));
    QString error;
    if (!IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error)) {
        if (ReportError) ReportError(error);
        return;
    }
    // The file's correction, read again by the save, is what goes out: the box shows it (the window stays
    // open).
    if (IniCrossConfigOptions.TempeCorrectValue() != value) FormShow();
    const CrossWriter::Sequence sending(Writer, ReportError);
    if (!sending.Started()) return; // another send sequence is running: told
    const SendCommand correction{TProgramSendCmd::TCmd_TempCorrect, IniCrossConfigOptions.MasterCrossValue()};
    if (const SendResult checked = Writer.Check(correction); !checked.Ok) {
        if (ReportError) ReportError(checked.Error);
        return;
    }
    Writer.Write(correction);
}
