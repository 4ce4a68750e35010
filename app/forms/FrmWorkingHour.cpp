/*
 * Lets the user edit a shop's weekly opening hours, its non-stop days and the times at which the
 * cross is switched off and on, then saves them and sends them to the sign. Each non-spontaneous
 * show reloads the widgets from IniCrossConfigOptions and records what they show, so that OK can
 * tell the user's changes from values merely displayed. Mouse presses reach the boxes through an
 * event filter that opens a menu of hours or minutes; the choice is applied to a TWorkingHourBoxes
 * copy of all box texts, which is then written back. OK runs in a fixed order: check, store, save
 * to file, check the frames, send, close.
 */
#include "FrmWorkingHour.h"

#include "IniCrossConfigStaticClass.h"
#include "NoticeTexts.h"
#include "SettingRules.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

// The constructor does not set this; the destructor clears it, but only when it points to the
// window being destroyed.
TfrmWorkingHourWnd* frmWorkingHourWnd = nullptr;

namespace {

// Left edges of the eight boxes in a day's row, as hour and minute pairs: columns 0 and 1 are the
// first opening time, 2 and 3 its closing time, 4 to 7 the same for the second period.
constexpr int kColumns[8] = {73, 125, 181, 227, 278, 326, 382, 428};
// Top edges of the day rows, Monday first. The Non-Stop check boxes use them too, moved down by 8,
// the top of GroupBox1, because their parent is the window and not the group box.
constexpr int kRows[7] = {31, 62, 94, 126, 157, 188, 220};
constexpr int kBoxWidth = 33;
constexpr int kBoxHeight = 21;
// The menus open above their box: hour menus 280 pixels up, minute menus 100.
constexpr int kHourMenuRise = 280;
constexpr int kMinuteMenuRise = 100;

// Indexed by day - 1. Monday comes first here, in the rows and in the setter table of btnOKClick;
// the three orders must stay the same.
const QString kDayNames[7] = {
    QStringLiteral("Lundi"),    QStringLiteral("Mardi"),  QStringLiteral("Mercredi"), QStringLiteral("Jeudi"),
    QStringLiteral("Vendredi"), QStringLiteral("Samedi"), QStringLiteral("Dimanche")};

// The parent owns the label. Callers drop the returned pointer, so afterwards a label can be
// reached only by its object name, and each number must be used once.
QLabel* makeLabel(QWidget* parent, int number, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->setGeometry(geometry);
    return label;
}

// A box number taken from the end of a component's name ("Edit12", "CheckBox3", "edt1").
int trailingNumber(const QString& name) {
    // Walks back over the digits at the end: for "Edit12" start goes from 6 to 4 and the rest,
    // "12", gives 12. A name without a final digit leaves an empty rest and gives 0, which is no
    // valid day or box number.
    int start = static_cast<int>(name.size());
    while (start > 0 && name[start - 1].isDigit())
        --start;
    return name.mid(start).toInt();
}

// The ampersand marks a keyboard mnemonic in a Qt action text and may be present in the caption;
// left in, it would make toInt() return 0.
int captionNumber(const QAction* item) {
    QString caption = item->text();
    caption.remove(QLatin1Char('&'));
    return caption.toInt();
}

// Cuts by position, not by the colon: "08:30" gives "08" from 0 and "30" from 3. A value too short
// for the position gives an empty text.
QString storedTimePart(const QString& value, int from) {
    return value.mid(from, 2);
}

} // namespace

// Builds the widgets and menus but loads no setting; that waits for showEvent. The lambdas read
// pm1 and pm2 only when a box is used, so the menus may be created after the boxes.
TfrmWorkingHourWnd::TfrmWorkingHourWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmWorkingHourWnd"));
    setWindowTitle(QStringLiteral("Heures d'ouverture"));
    setFixedSize(565, 359);

    GroupBox1 = new QGroupBox(QStringLiteral("Heures d'ouverture"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 470, 252);

    for (int day = 1; day <= 7; ++day) {
        const int y = kRows[day - 1];
        makeLabel(GroupBox1, day, kDayNames[day - 1], QRect(6, y + 3, 64, 15));
        for (int column = 0; column < 8; ++column) {
            const int k = column / 2; // time T0..T3
            // Even columns are hour boxes and the odd column after each is its minute box,
            // numbered one higher. CheckBoxClick relies on the same pairing.
            const int box = TWorkingHourBoxes::HourBox(day, k) + column % 2;
            auto* edit = new QLineEdit(GroupBox1);
            edit->setObjectName(QStringLiteral("Edit%1").arg(box));
            edit->setGeometry(kColumns[column], y, kBoxWidth, kBoxHeight);
            // Day boxes change only through the menus, so their text comes from a menu or from the
            // settings. The switch boxes below can also be typed into.
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignCenter);
            edit->setContextMenuPolicy(Qt::CustomContextMenu);
            edit->installEventFilter(this);
            // pm1 and pm2 are shared by all the day boxes, so the box must be remembered before
            // the menu opens. This also covers a context menu asked for from the keyboard, which
            // comes without a mouse press.
            connect(edit, &QWidget::customContextMenuRequested, this, [this, edit, box](const QPoint& at) {
                FouceObject = edit;
                (TWorkingHourBoxes::IsHourBox(box) ? pm1 : pm2)->popup(edit->mapToGlobal(at));
            });
            Edit[static_cast<size_t>(box)] = edit;
        }
        // Label numbers go on after the seven day names: 8 to 35 for the colons, 36 to 49 for the
        // dashes, then 50 and 51 outside the loop. Day 2 with k = 1 gives 8 + 4 + 1 = 13.
        for (int k = 0; k < 4; ++k) // ":" between hour and minutes
            makeLabel(GroupBox1, 8 + 4 * (day - 1) + k, QStringLiteral(":"),
                      QRect(kColumns[2 * k] + kBoxWidth + 2, y + 3, 8, 15));
        // Placed behind the minute box of the opening time: for period 1 that is kColumns[5] =
        // 326, so the dashes start at 326 + 33 + 1 = 360 and end before the next box at 382.
        for (int period = 0; period < 2; ++period) // "-----" between opening and closing
            makeLabel(GroupBox1, 36 + 2 * (day - 1) + period, QStringLiteral("-----"),
                      QRect(kColumns[4 * period + 1] + kBoxWidth + 1, y + 3, 20, 15));
    }
    auto* bevel = new QFrame(GroupBox1);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(266, 24, 4, 220);

    makeLabel(this, 50, QStringLiteral("Non-Stop"), QRect(490, 18, 70, 15));
    for (int day = 1; day <= 7; ++day) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(day));
        box->setGeometry(510, 8 + kRows[day - 1], 20, 20);
        // toggled also fires when LoadNonStopDays sets the box, so the day's time boxes follow a
        // loaded value. clicked fires only on operation by the user, so loading is not taken for a
        // change.
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxClick(box); });
        connect(box, &QCheckBox::clicked, this, [this] { FShownNonStop.Operated(); });
        CheckBox[static_cast<size_t>(day)] = box;
    }

    chk1 = new QCheckBox(QStringLiteral("Eteindre la croix à"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setGeometry(12, 270, 170, 20);
    // clicked does not fire on setChecked(), which is why FormShow calls chk1Click itself after
    // loading the state.
    connect(chk1, &QCheckBox::clicked, this, &TfrmWorkingHourWnd::chk1Click);
    connect(chk1, &QCheckBox::clicked, this, [this] { FShownPower.Operated(); });
    // Addresses of the members, so that the loop can assign them; the menu loop further down reads
    // them back in the same order.
    QLineEdit** power[] = {&edt1, &edt2, &edt3, &edt4};
    const int powerX[] = {185, 222, 400, 437};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt%1").arg(i + 1));
        edit->setGeometry(powerX[i], 269, kBoxWidth, kBoxHeight);
        edit->setAlignment(Qt::AlignCenter);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        edit->installEventFilter(this);
        // Typing into a switch box operates its time, as its menus do.
        connect(edit, &QLineEdit::textEdited, this,
                [this, i] { (i < 2 ? FShownOffTime : FShownOnTime).Operated(); });
        *power[i] = edit;
    }
    makeLabel(this, 51, QStringLiteral("et la rallumer à"), QRect(262, 272, 135, 15));

    auto* hint =
        new QLabel(QStringLiteral("Cliquez sur une case pour choisir l'heure ou les minutes."), this);
    hint->setObjectName(QStringLiteral("lblzhta1"));
    hint->setGeometry(12, 298, 540, 15);

    btnFAQ = new TBitBtn(this);
    btnFAQ->setObjectName(QStringLiteral("btnFAQ"));
    btnFAQ->setText(QStringLiteral("?"));
    btnFAQ->setGeometry(12, 322, 30, 25);
    connect(btnFAQ, &QPushButton::clicked, this, &TfrmWorkingHourWnd::btnFAQClick);
    btnOK = new QPushButton(QStringLiteral("Valider"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(245, 322, 75, 25);
    connect(btnOK, &QPushButton::clicked, this, &TfrmWorkingHourWnd::btnOKClick);

    // The day menus carry two-digit captions because PopMenuItemClick passes the caption on as
    // text. The switch menus have plain numbers, which their handlers turn into integers. Item
    // names run on across the switch menus: MenuItem1 to 24, 25 to 36, 37 to 60 and 61 to 72.
    pm1 = makeMenu("pm1", 24, 1, "N", 0, true, &TfrmWorkingHourWnd::PopMenuItemClick);
    pm2 = makeMenu("pm2", 12, 5, "S", 0, true, &TfrmWorkingHourWnd::PopMenuItemClick);
    pm3 = makeMenu("pm3", 24, 1, "MenuItem", 1, false, &TfrmWorkingHourWnd::MenuItemClick);
    pm4 = makeMenu("pm4", 12, 5, "MenuItem", 25, false, &TfrmWorkingHourWnd::MenuItem2Click);
    pm5 = makeMenu("pm5", 24, 1, "MenuItem", 37, false, &TfrmWorkingHourWnd::MenuItem_Click);
    pm6 = makeMenu("pm6", 12, 5, "MenuItem", 61, false, &TfrmWorkingHourWnd::MenuItem2_Click);
    QMenu* const powerMenus[] = {pm3, pm4, pm5, pm6};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* edit = *power[i];
        QMenu* menu = powerMenus[i];
        // Each switch box has a menu of its own, so no box needs to be remembered here.
        connect(edit, &QWidget::customContextMenuRequested, this,
                [edit, menu](const QPoint& at) { menu->popup(edit->mapToGlobal(at)); });
    }

    // Both message functions are stored callables that are tested before being called here; an
    // empty one means that no message appears.
    ShowHelp = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Ok, this);
        box.exec();
    };
    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
}

TfrmWorkingHourWnd::~TfrmWorkingHourWnd() {
    FormDestroy();
    if (frmWorkingHourWnd == this) frmWorkingHourWnd = nullptr;
}

// Fills a menu with count values from 0 in steps of step, each held as caption and as tag. With a
// step of 5 the second item is "05" when twoDigits is set, otherwise "5". The menu belongs to the
// window and the items to the menu.
QMenu* TfrmWorkingHourWnd::makeMenu(const char* name, int count, int step, const char* itemName,
                                    int firstItem, bool twoDigits,
                                    void (TfrmWorkingHourWnd::*handler)(QAction*)) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    for (int i = 0; i < count; ++i) {
        const int value = i * step;
        const QString caption =
            twoDigits ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
        auto* item = new QAction(caption, menu);
        item->setObjectName(QLatin1String(itemName) + QString::number(firstItem + i));
        item->setData(value); // the item's tag
        // The handler gets the item itself, since triggered only passes a checked state.
        connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
        menu->addAction(item);
    }
    return menu;
}

void TfrmWorkingHourWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Reloading then would throw away what the user has chosen but not yet confirmed.
    if (!event->spontaneous()) FormShow();
}

// Sees a press before the box does and passes it on, so a switch box still takes the cursor for
// typing.
bool TfrmWorkingHourWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // The comparison respects case: "Edit12" is a day box, while "edt1" falls through to the
        // switch boxes.
        if (box && box->objectName().startsWith(QLatin1String("Edit")))
            EditMouseDown(box, button);
        else if (box)
            PowerEditMouseDown(box, button);
    }
    return QDialog::eventFilter(watched, event);
}

// Searches at every depth, so it finds the day boxes inside GroupBox1 as well as the switch boxes
// on the window. Letter case is ignored; null when no box has the name.
QLineEdit* TfrmWorkingHourWnd::FindBox(const QString& name) const {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->objectName().compare(name, Qt::CaseInsensitive) == 0) return box;
    return nullptr;
}

// Returns a copy of all the texts, including those of disabled boxes. Changes to the copy show
// only after setBoxes.
TWorkingHourBoxes TfrmWorkingHourWnd::boxes() const {
    TWorkingHourBoxes b;
    for (int i = 1; i <= TWorkingHourBoxes::DayBoxCount; ++i)
        b.Edit[static_cast<size_t>(i)] = Edit[static_cast<size_t>(i)]->text();
    const QLineEdit* const power[] = {edt1, edt2, edt3, edt4};
    for (int i = 0; i < 4; ++i)
        b.edt[static_cast<size_t>(i + 1)] = power[i]->text();
    return b;
}

// setText() does not emit textEdited, so writing the switch boxes from here does not mark their
// times as operated; the menu handlers do that themselves.
void TfrmWorkingHourWnd::setBoxes(const TWorkingHourBoxes& b) {
    for (int i = 1; i <= TWorkingHourBoxes::DayBoxCount; ++i)
        Edit[static_cast<size_t>(i)]->setText(b.Edit[static_cast<size_t>(i)]);
    QLineEdit* const power[] = {edt1, edt2, edt3, edt4};
    for (int i = 0; i < 4; ++i)
        power[i]->setText(b.edt[static_cast<size_t>(i + 1)]);
}

// The order matters: NoteShownSettings reads the widgets, so it must come after everything has
// been loaded into them.
void TfrmWorkingHourWnd::FormShow() {
    FouceObject = nullptr;
    LoadNonStopDays();
    const TIniCrossConfigOptions& o = IniCrossConfigOptions;
    const QString days[7] = {o.Nor_WorkingHourMonValue(), o.Nor_WorkingHourTueValue(),
                             o.Nor_WorkingHourWedValue(), o.Nor_WorkingHourThuValue(),
                             o.Nor_WorkingHourFriValue(), o.Nor_WorkingHourSatValue(),
                             o.Nor_WorkingHourSunValue()};
    for (int day = 1; day <= 7; ++day)
        SplitTimeValue(day, days[day - 1]);
    LoadPowerTimes();
    chk1->setChecked(o.Nor_WorkingHourPowerCheckedValue());
    chk1Click();
    NoteShownSettings();
}

// Takes the values from the same functions that btnOKClick uses for saving, so the shown value and
// the one given to IsChange are spelt alike.
void TfrmWorkingHourWnd::NoteShownSettings() {
    for (int day = 1; day <= 7; ++day)
        FShownDays[static_cast<size_t>(day - 1)].Shown(JoinTimeValue(day));
    FShownNonStop.Shown(NonStopValue());
    FShownOffTime.Shown(OffTime());
    FShownOnTime.Shown(OnTime());
    FShownPower.Shown(chk1->isChecked());
}

void TfrmWorkingHourWnd::FormDestroy() {
    FouceObject = nullptr;
}

// Flag i belongs to CheckBox[i + 1]. A box is checked when its day has no opening hours; with
// fewer than seven items the remaining boxes keep their state.
void TfrmWorkingHourWnd::LoadNonStopDays() {
    // Split as the sign splits them: "1 1 1 1 1 1 1" is seven flags.
    const QStringList items =
        SettingRules::SplitDayFlags(IniCrossConfigOptions.Nor_WorkingHourNonStopCheckedValue());
    // Items after the seventh have no box.
    for (int i = 0; i < SettingRules::DayCount && i < items.size(); ++i) // a change runs CheckBoxClick
        CheckBox[static_cast<size_t>(i + 1)]->setChecked(!SettingRules::HasOpeningHours(items[i]));
}

// Seven flags, Monday first: with only Sunday checked the result is "0,0,0,0,0,0,1".
QString TfrmWorkingHourWnd::NonStopValue() const {
    QStringList items;
    for (int day = 1; day <= 7; ++day)
        items.append(CheckBox[static_cast<size_t>(day)]->isChecked() ? QStringLiteral("1")
                                                                     : QStringLiteral("0"));
    return items.join(QLatin1Char(','));
}

void TfrmWorkingHourWnd::SaveNonStopDays() {
    const QString value = NonStopValue();
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(value, FShownNonStop.IsChange(value));
}

// Joins the texts as typed, without padding, so two empty boxes give ":". btnOKClick checks the
// result before storing it.
QString TfrmWorkingHourWnd::OffTime() const {
    return edt1->text() + QLatin1Char(':') + edt2->text();
}

QString TfrmWorkingHourWnd::OnTime() const {
    return edt3->text() + QLatin1Char(':') + edt4->text();
}

void TfrmWorkingHourWnd::LoadPowerTimes() {
    const QString off = IniCrossConfigOptions.Nor_WorkingHourPowerOFFTimeValue();
    const QString on = IniCrossConfigOptions.Nor_WorkingHourPowerOnTimeValue();
    edt1->setText(storedTimePart(off, 0));
    edt2->setText(storedTimePart(off, 3));
    edt3->setText(storedTimePart(on, 0));
    edt4->setText(storedTimePart(on, 3));
}

// Works on a copy of all boxes and writes all of them back, so the switch boxes must survive the
// round trip unchanged.
void TfrmWorkingHourWnd::SplitTimeValue(int day, const QString& value) {
    TWorkingHourBoxes b = boxes();
    b.SplitTimeValue(day, value);
    setBoxes(b);
}

QString TfrmWorkingHourWnd::JoinTimeValue(int day) const {
    return boxes().JoinTimeValue(day);
}

// Only enables or disables the day's boxes. Their texts stay, so the hours of a non-stop day are
// still saved and are there again when the check is removed.
void TfrmWorkingHourWnd::CheckBoxClick(QCheckBox* Sender) {
    const int day = trailingNumber(Sender->objectName());
    if (day < 1 || day > 7) return;
    for (int k = 0; k < 4; ++k) {
        const int hourBox = TWorkingHourBoxes::HourBox(day, k);
        Edit[static_cast<size_t>(hourBox)]->setEnabled(!Sender->isChecked());
        Edit[static_cast<size_t>(hourBox + 1)]->setEnabled(!Sender->isChecked());
    }
}

// Disabled switch times keep their text, and btnOKClick still checks and stores them, so they must
// be valid even when chk1 is off.
void TfrmWorkingHourWnd::chk1Click() {
    for (QLineEdit* e : {edt1, edt2, edt3, edt4})
        e->setEnabled(chk1->isChecked());
}

// The offset is measured from the top of the box: an hour menu opens at 21 - 280 = -259, a minute
// menu at 21 - 100 = -79, both above the box.
void TfrmWorkingHourWnd::popupMenu(QMenu* menu, QLineEdit* box, bool hourMenu) {
    const int rise = hourMenu ? kHourMenuRise : kMinuteMenuRise;
    menu->popup(box->mapToGlobal(QPoint(0, box->height() - rise)));
}

void TfrmWorkingHourWnd::EditMouseDown(QLineEdit* Sender, Qt::MouseButton Button) {
    // Set before the button is tested, because the context menu of the right button acts on the
    // same box.
    FouceObject = Sender;
    if (Button != Qt::LeftButton) return; // the right button opens the same menu as context menu
    const bool hour = TWorkingHourBoxes::IsHourBox(trailingNumber(Sender->objectName()));
    popupMenu(hour ? pm1 : pm2, Sender, hour);
}

// Leaves FouceObject alone: each switch menu serves one box and its handler knows which.
void TfrmWorkingHourWnd::PowerEditMouseDown(QLineEdit* Sender, Qt::MouseButton Button) {
    if (Button != Qt::LeftButton) return;
    if (Sender == edt1)
        popupMenu(pm3, Sender, true);
    else if (Sender == edt2)
        popupMenu(pm4, Sender, false);
    else if (Sender == edt3)
        popupMenu(pm5, Sender, true);
    else if (Sender == edt4)
        popupMenu(pm6, Sender, false);
}

void TfrmWorkingHourWnd::PopMenuItemClick(QAction* Sender) {
    // A menu opened from the keyboard before any box was pressed has no box to act on.
    if (!FouceObject || !Sender) return;
    const int box = trailingNumber(FouceObject->objectName());
    // Guards the array indexes below; a name without a number gives 0 and ends here.
    if (box < 1 || box > TWorkingHourBoxes::DayBoxCount) return;
    TWorkingHourBoxes b = boxes();
    b.ChooseDayTime(box, Sender->text().remove(QLatin1Char('&')));
    setBoxes(b);
    // Marks only the day of the chosen box, so IsChange is asked about the other days with no
    // operation noted here.
    FShownDays[static_cast<size_t>(TWorkingHourBoxes::DayOf(box) - 1)].Operated();
}

// The hour is read from the caption and the minutes in MenuItem2Click from the tag; makeMenu fills
// both from the same value. Operated() follows setBoxes because setting the text does not report a
// user's edit.
void TfrmWorkingHourWnd::MenuItemClick(QAction* Sender) {
    TWorkingHourBoxes b = boxes();
    b.ChooseOffHour(captionNumber(Sender));
    setBoxes(b);
    FShownOffTime.Operated();
}

void TfrmWorkingHourWnd::MenuItem2Click(QAction* Sender) {
    TWorkingHourBoxes b = boxes();
    b.ChooseOffMinutes(Sender->data().toInt());
    setBoxes(b);
    FShownOffTime.Operated();
}

void TfrmWorkingHourWnd::MenuItem_Click(QAction* Sender) {
    TWorkingHourBoxes b = boxes();
    b.ChooseOnHour(captionNumber(Sender));
    setBoxes(b);
    FShownOnTime.Operated();
}

void TfrmWorkingHourWnd::MenuItem2_Click(QAction* Sender) {
    TWorkingHourBoxes b = boxes();
    b.ChooseOnMinutes(Sender->data().toInt());
    setBoxes(b);
    FShownOnTime.Operated();
}

void TfrmWorkingHourWnd::btnFAQClick() {
    if (ShowHelp) ShowHelp(AskTimeClose);
}

// Any return before accept() leaves the window open, so the user can correct the input or try
// again.
void TfrmWorkingHourWnd::btnOKClick() {
    TIniCrossConfigOptions& o = IniCrossConfigOptions;
    // Checked before anything is stored: a time that is no HH:MM would be saved, refused by every
    // later send, and cut further at each showing ("9:5" comes back as "9:" and "").
    const TWorkingHourBoxes b = boxes();
    const QString offTime = OffTime();
    const QString onTime = OnTime();
    // The first fault found is the one reported: day times, then the switch-off time, then the
    // switch-on time.
    QString error = b.FirstInvalidTime();
    if (error.isEmpty()) error = TWorkingHourBoxes::CheckSwitchTime(offTime, NoticeTexts::SwitchOffBad);
    if (error.isEmpty()) error = TWorkingHourBoxes::CheckSwitchTime(onTime, NoticeTexts::SwitchOnBad);
    if (!error.isEmpty()) {
        if (ReportError) ReportError(error + u' ' + NoticeTexts::Text(NoticeTexts::NothingSaved));
        return;
    }
    // Every box's value is stored (so a stored spelling comes back as the boxes write it), but only
    // what the user changed counts as a change: while the settings file could not be read the
    // boxes showed defaults, which must not replace the file's values once it can be read.
    SaveNonStopDays();
    using DaySetter = void (TIniCrossConfigOptions::*)(const QString&, bool);
    // Indexed by day - 1 like FShownDays, so each value meets the setter and the change record of
    // its own day.
    constexpr DaySetter daySetters[7] = {&TIniCrossConfigOptions::setNor_WorkingHourMonValue,
                                         &TIniCrossConfigOptions::setNor_WorkingHourTueValue,
                                         &TIniCrossConfigOptions::setNor_WorkingHourWedValue,
                                         &TIniCrossConfigOptions::setNor_WorkingHourThuValue,
                                         &TIniCrossConfigOptions::setNor_WorkingHourFriValue,
                                         &TIniCrossConfigOptions::setNor_WorkingHourSatValue,
                                         &TIniCrossConfigOptions::setNor_WorkingHourSunValue};
    for (int day = 1; day <= 7; ++day) {
        const QString value = JoinTimeValue(day);
        (o.*daySetters[day - 1])(value, FShownDays[static_cast<size_t>(day - 1)].IsChange(value));
    }
    o.setNor_WorkingHourPowerOFFTimeValue(offTime, FShownOffTime.IsChange(offTime));
    o.setNor_WorkingHourPowerOnTimeValue(onTime, FShownOnTime.IsChange(onTime));
    const bool power = chk1->isChecked();
    o.setNor_WorkingHourPowerCheckedValue(power, FShownPower.IsChange(power));
    // The options in memory already hold the new values at this point; a failed save is reported,
    // nothing is sent and the window stays open.
    if (!o.SaveToFile(CrossConfigFileName(), &error)) {
        if (ReportError) ReportError(error);
        return;
    }
    // With SendingProgram set, the settings are saved and the window closes without sending these
    // frames itself.
    if (SendingProgram) {
        accept();
        return;
    }

    const TProgramSendCmd sequence[] = {TProgramSendCmd::TCmd_Nor_WorkingHour,
                                        TProgramSendCmd::TCmd_Nor_PowerOffTime,
                                        TProgramSendCmd::TCmd_Nor_PowerOnTime};
    {
        // The inner block ends the life of sending before accept() closes the window. The early
        // returns inside it destroy the object as well.
        const CrossWriter::Sequence sending(Writer, ReportError);
        if (!sending.Started()) return; // another send sequence is running: told
        const QString master = o.MasterCrossValue();
        // Typed switch times that are no time cannot go to the sign: refused before anything goes
        // out, and the user corrects them.
        for (const TProgramSendCmd cmd : sequence) {
            // All three commands are checked before the first is written, so a refusal cannot
            // leave the sign with only part of the settings. The file has been saved by then.
            if (const SendResult checked = Writer.Check({cmd, master}); !checked.Ok) {
                if (ReportError) ReportError(checked.Error);
                return;
            }
        }
        // Each frame only when the one before was acknowledged; the last one's result is not used.
        for (const TProgramSendCmd cmd : sequence)
            if (!Writer.Write({cmd, master})) break;
    }
    // Also reached when a write fails, since break only leaves the loop: the settings are stored,
    // and the window closes all the same.
    accept();
}
