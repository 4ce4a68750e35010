#include "FrameAnimation.h"

#include "AppPaths.h"
#include "Cross.h"
#include "LanguageFiles.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>

TfrmAnimation::TfrmAnimation(QWidget* AOwner) : TItemEditorFrame(AOwner) {
    setObjectName(QStringLiteral("frmAnimation"));
    pnl1 = makePanel(this, "pnl1", QStringLiteral("Animation"), QRect(0, 0, 265, 20));
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setGeometry(0, 20, 265, 180);
    LeaveRoomForAccents(lst1);
    connect(lst1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lst1Click();
    });
    // Clicking the animation already chosen offers it again as a new item.
    OnChosenLineClick(lst1, [this] { lst1Click(); });

    pnlColor = makePanel(this, "pnlColor", QStringLiteral(" CROSS OPTION"), QRect(0, 204, 265, 44));
    pnlColor->setContentsMargins(0, 0, 0, 24);
    rbColor1 = makeRadio(pnlColor, "rbColor1", QStringLiteral("OPTION1    "), QRect(40, 20, 90, 20));
    rbColor2 = makeRadio(pnlColor, "rbColor2", QStringLiteral("OPTION2"), QRect(150, 20, 90, 20));
    rbColor1->setChecked(true);
    OnRadioClick(rbColor1, this, [this] { rbColor1Click(); });
    OnRadioClick(rbColor2, this, [this] { rbColor2Click(); });

    pnlstatic = makePanel(this, "pnlstatic", QStringLiteral(" STATIC"), QRect(0, 204, 265, 44));
    pnlstatic->setContentsMargins(0, 0, 0, 24);
    rbStatic1 = makeRadio(pnlstatic, "rbStatic1", QStringLiteral("YES"), QRect(40, 20, 80, 20));
    rbStatic2 = makeRadio(pnlstatic, "rbStatic2", QStringLiteral("NO"), QRect(150, 20, 80, 20));
    rbStatic2->setChecked(true);
    pnlstatic->setVisible(false);

    pnl3 = makeSpeedRow(this, 252, "pnl3");
    pnl2 = makeDelayRow(this, 296, "pnl2");
    makeOKButton();

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 350, 145, 21);
    ComboBox1->setVisible(false);
}

bool TfrmAnimation::LoadLists(const QString& Lang, QString* error) {
    QStringList lines;
    const QString path = Language::LanguageListPath(Lang, QStringLiteral("Animation.txt"));
    if (!Language::LoadListFile(path, &lines, error)) return false;
    ComboBox1->clear();
    ComboBox1->addItems(lines);
    const bool wasEditing = Editting;
    Editting = false; // refilling the list is not a choice of the user
    lst1->clear();
    Language::AnimationList list;
    int badLine = 0;
    QString why;
    const bool ok = Language::ParseAnimationList(lines, &list, &badLine, &why);
    if (ok) {
        lst1->addItems(list.names);
        // The shared tables always describe the list last loaded.
        AnimNumbers = list.numbers;
        AnimParams = list.params;
    } else if (error) {
        *error = QStringLiteral("%1, line %2: %3").arg(QDir::toNativeSeparators(path)).arg(badLine).arg(why);
    }
    Editting = wasEditing;
    return ok;
}

bool TfrmAnimation::position(int* value) {
    std::int32_t number = 0;
    if (!Language::ReadInteger(FCurrentData->ProgramName(), &number)) {
        if (ReportError)
            ReportError(QStringLiteral("'%1' is not a valid integer value").arg(FCurrentData->ProgramName()));
        return false;
    }
    *value = number;
    return true;
}

void TfrmAnimation::init(const TDataClass& Item) {
    // Every member but the name shown, which comes from the current language's list below.
    const QString shownName = FCurrentData->ProgramContent();
    FCurrentData->assignFrom(Item.toRecord());
    FCurrentData->setProgramContent(shownName);
    Editting = false;
    int number = 0;
    if (!position(&number)) return;
    // The name shown is the one of the current language's list.
    // A number outside the offered animations names no line, whatever its size.
    QListWidgetItem* line = number >= 1 && number <= lst1->count() ? lst1->item(number - 1) : nullptr;
    if (line)
        FCurrentData->setProgramContent(line->text());
    else
        FCurrentData->setProgramContent(Item.ProgramContent());
    ShowVCl();
}

void TfrmAnimation::ShowVCl() {
    Editting = false;
    int number = 0;
    if (!position(&number)) return;
    const TDataClass& d = *FCurrentData;
    lst1->setCurrentRow(number >= 1 && number <= lst1->count() ? number - 1 : -1);
    QString folder;
    if (d.ProgramReversed()) {
        rbColor1->setChecked(true);
        folder = QStringLiteral("Green\\");
    } else {
        rbColor2->setChecked(true);
        folder = QStringLiteral("White\\");
    }
    trckbrSpeed->setValue(d.ProgramSpeed());
    trckbrDelay->setValue(d.ProgramDelay());

    if (TCrossLed* cross = crsld1) {
        cross->SetStop(true);
        cross->setVisible(false);
    }
    if (TFLCrossImage* player = ShockwaveFlash1) {
        player->setVisible(true);
        const int speed = MapSpeedDelay(0, d.ProgramSpeed());
        // A position beyond the offered animations has no picture: the player shows nothing.
        if (number >= 1 && static_cast<size_t>(number) <= AnimNumbers.size()) {
            const QString file = QStringLiteral("videos\\Animation\\") + folder +
                                 QString::number(AnimNumbers[static_cast<size_t>(number - 1)]) +
                                 QStringLiteral(".swf");
            player->PlayGif(AppPaths::resolveUser(file), speed);
        } else {
            player->PlayGif(QString(), speed);
        }
    }
    Editting = true;
}

void TfrmAnimation::lst1Click() {
    if (!Editting || lst1->currentRow() < 0) return;
    const QString before = FCurrentData->ProgramName();
    FCurrentData->setProgramName(QString::number(lst1->currentRow() + 1));
    FCurrentData->setProgramContent(lst1->currentItem()->text());
    // Another animation is a new item until ADD puts it into the program: the entry being edited
    // keeps its own animation, and the colour, speed and stay now chosen go with the new item,
    // not into that entry. The same animation chosen again is only offered once more.
    if (FCurrentData->ProgramName() != before) ReEditting = false;
    ShowVCl();
    if (!btnOK->isEnabled()) btnOK->setEnabled(true);
}

void TfrmAnimation::rbColor1Click() {
    if (!Editting) return;
    FCurrentData->setProgramReversed(true);
    Changed();
}

void TfrmAnimation::rbColor2Click() {
    if (!Editting) return;
    FCurrentData->setProgramReversed(false);
    Changed();
}
