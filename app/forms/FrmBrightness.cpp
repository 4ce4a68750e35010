#include "FrmBrightness.h"
#include "NoticeTexts.h"

#include "AppPaths.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "SettingRules.h"
#include "VclControls.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

TfrmBrightnessWnd* frmBrightnessWnd = nullptr;

namespace {

const char* const kTagProperty = "tag";
const char* const kPictureProperty = "imageIndex";

QIcon levelPicture(int level, bool chosen) {
    const QString file = AppPaths::resolve(QStringLiteral("images\\Brightness\\Level%1%2.png")
                                               .arg(level)
                                               .arg(chosen ? QStringLiteral("On") : QStringLiteral("Off")));
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

} // namespace

TfrmBrightnessWnd::TfrmBrightnessWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmBrightnessWnd"));
    setWindowTitle(QStringLiteral("Brightness"));
    setFixedSize(315, 154);

    for (int i = 0; i < 4; ++i)
        ImageList1.append(levelPicture(i, true));
    for (int i = 0; i < 4; ++i)
        ImageList1.append(levelPicture(i, false));

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 20, 315, 64);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(0);
    row->addSpacing(72);
    QToolButton** buttons[] = {&RzToolButton1, &RzToolButton2, &RzToolButton3, &RzToolButton4};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QStringLiteral("RzToolButton%1").arg(i + 1));
        b->setFixedSize(55, 44);
        b->setIconSize(QSize(55, 40));
        b->setAutoRaise(true);
        b->setProperty(kTagProperty, i);
        connect(b, &QToolButton::clicked, this, [this, b] { RzToolButtonClick(b); });
        row->addWidget(b);
        *buttons[i] = b;
    }
    row->addStretch();
    // Level 0 would switch the cross dark; it is never offered.
    RzToolButton1->setVisible(false);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(120, 108, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TfrmBrightnessWnd::Button1Click);

    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
}

TfrmBrightnessWnd::~TfrmBrightnessWnd() {
    if (frmBrightnessWnd == this) frmBrightnessWnd = nullptr;
}

void TfrmBrightnessWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmBrightnessWnd::FormShow() {
    SelectBrightness(IniCrossConfigOptions.Nor_BrightnessValue());
    FShownLevel.Shown(FBrightness);
}

int TfrmBrightnessWnd::ShownPicture(const QToolButton* button) {
    return button->property(kPictureProperty).toInt();
}

int TfrmBrightnessWnd::Tag(const QToolButton* button) {
    return button->property(kTagProperty).toInt();
}

void TfrmBrightnessWnd::SelectBrightness(int level) {
    FBrightness = level;
    QToolButton* const buttons[] = {RzToolButton1, RzToolButton2, RzToolButton3, RzToolButton4};
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = buttons[i];
        const int picture = i == level ? i : i + 4;
        b->setProperty(kPictureProperty, picture);
        b->setIcon(ImageList1.value(picture));
    }
}

void TfrmBrightnessWnd::RzToolButtonClick(QToolButton* Sender) {
    if (!Sender) return;
    SelectBrightness(Tag(Sender));
    FShownLevel.Operated();
}

void TfrmBrightnessWnd::Button1Click() {
    // A stored level that no shown button stands for (999 from a settings file, or 0) shows none
    // chosen: it is not the user's choice, and cut to a byte 999 would reach the crosses as
    // another level.
    if (!SettingRules::IsBrightnessLevel(FBrightness)) {
        if (ReportError) ReportError(NoticeTexts::Text(NoticeTexts::BrightnessNotChosen).arg(FBrightness));
        return;
    }
    // While the settings file has not been read, the level in memory may not be the file's: the
    // save reads the file again and puts the level into it when the user chose it; a level only
    // confirmed as shown (the default then) leaves the file's, which is then the one sent.
    if (FBrightness != IniCrossConfigOptions.Nor_BrightnessValue() || IniCrossConfigOptions.ReadFailed()) {
        IniCrossConfigOptions.setNor_BrightnessValue(FBrightness, FShownLevel.IsChange(FBrightness));
        QString error;
        if (!IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error)) {
            // The level stays stored in memory, as the platform's failed write left it; nothing is sent.
            if (ReportError) ReportError(error);
            return;
        }
    }
    if (SettingsSender::SendToChosenCrosses(Writer, ShowCrossSelection, TProgramSendCmd::TCmd_Nor_Bright, 0,
                                            ReportError))
        accept();
}
