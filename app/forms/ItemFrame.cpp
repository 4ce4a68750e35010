/*
 * Builds and runs the panels in which one program item is edited. A control's signal reaches a
 * handler, which writes the value into FCurrentData and calls Changed; that redraws through
 * ShowVCl, restarts the preview and, once the item has been added, passes it on to the program
 * list. ShowVCl moves the same controls the handlers listen to, so Editting is off while it fills
 * them and handlers return at once. The rows have to be built before the first ShowVCl, which uses
 * the radios and both bars without a null check. The style list is read from its language file
 * each time the frame is shown.
 */
#include "ItemFrame.h"

#include "Cross.h"
#include "IniCrossConfigStaticClass.h"
#include "LanguageFiles.h"
#include "ProgramList.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>

namespace {

constexpr int kFrameWidth = 265;
constexpr int kFrameHeight = 414;
// The caption takes 20 of the 44, which leaves 24 for controls up to 22 high. The speed and stay
// rows come to 44 as well, as 16 + 28.
constexpr int kRowHeight = 44;
constexpr int kCaptionHeight = 20;

// A 10 x 10 square of the colour on a 16 x 16 black ground: starting at 3, it leaves a black edge
// of 3 pixels on each side, so white stays visible on the white frame.
QIcon colourPicture(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, 10, 10), colour);
    return QIcon(pixmap);
}

// Remembers the current line at each mouse press on the list, so that the click that follows is
// known to have left it unchanged.
class ChosenLineClick : public QObject {
  public:
    // The list is the parent and deletes this object. The filter sits on the viewport because that
    // is the widget of a scroll area that receives the mouse presses.
    ChosenLineClick(QListWidget* list, std::function<void()> handler)
        : QObject(list), list_(list), handler_(std::move(handler)) {
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (item && list_->row(item) == rowAtPress_) handler_();
        });
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter sees the press before the list does, so currentRow is still the old line
        // here. Returning false then lets the list handle the press as usual.
        if (event->type() == QEvent::MouseButtonPress) rowAtPress_ = list_->currentRow();
        return false;
    }

  private:
    QListWidget* list_;
    std::function<void()> handler_;
    // No item has row -1, so a click without a recorded press, or with no current line at the
    // press, does not run the handler.
    int rowAtPress_ = -1;
};

} // namespace

void OnChosenLineClick(QListWidget* list, const std::function<void()>& handler) {
    new ChosenLineClick(list, handler);
}

// Moving from one radio to the other toggles both; only the one going on calls its handler, so a
// choice is handled once. The connection ends when context is destroyed.
void OnRadioClick(QRadioButton* radio, QObject* context, const std::function<void()>& handler) {
    QObject::connect(radio, &QRadioButton::toggled, context, [handler](bool on) {
        if (on) handler();
    });
}

// --- TItemEditorFrame ---

TItemEditorFrame::TItemEditorFrame(QWidget* AOwner)
    : TFrame(AOwner), FCurrentData(std::make_unique<TDataClass>()) {
    // Handlers stay idle until a ShowVCl has shown an item and set this flag.
    Editting = false;
    ReEditting = false;
    setFixedSize(kFrameWidth, kFrameHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A child widget does not paint its own Window colour unless this is set; the white of the
    // palette would have no effect.
    setAutoFillBackground(true);
}

TItemEditorFrame::~TItemEditorFrame() = default;

TPanel* TItemEditorFrame::makePanel(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& geometry) {
    auto* p = new TPanel(parent, caption);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(geometry);
    p->setColor(Qt::white);
    return p;
}

QRadioButton* TItemEditorFrame::makeRadio(QWidget* parent, const char* name, const QString& caption,
                                          const QRect& geometry) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setGeometry(geometry);
    return r;
}

QLabel* TItemEditorFrame::makeLabel(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& geometry) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Range and middle value are set before the callers connect valueChanged, so building the bar
// triggers no handler. The 24 pixels free at each side hold the "-" and "+" labels.
QSlider* TItemEditorFrame::makeBar(QWidget* parent, const char* name) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(1, 5);
    bar->setValue(3);
    bar->setPageStep(1);
    bar->setSingleStep(1);
    bar->setTickPosition(QSlider::TicksBothSides);
    bar->setTickInterval(1);
    bar->setGeometry(24, 0, kFrameWidth - 48, 26);
    return bar;
}

// Takes 44 pixels from top: with top 300 the caption covers 300 to 316 and the holder 316 to 344.
// The members are overwritten, so call it once per frame.
TPanel* TItemEditorFrame::makeSpeedRow(QWidget* parent, int top, const char* holderName) {
    pnlSpeed = makePanel(parent, "pnlSpeed", QStringLiteral("SPEED"), QRect(0, top, kFrameWidth, 16));
    TPanel* holder = makePanel(parent, holderName, QString(), QRect(0, top + 16, kFrameWidth, 28));
    lbl1 = makeLabel(holder, "lbl1", QStringLiteral("-"), QRect(4, 4, 16, 18));
    lbl2 = makeLabel(holder, "lbl2", QStringLiteral("+"), QRect(kFrameWidth - 20, 4, 16, 18));
    trckbrSpeed = makeBar(holder, "trckbrSpeed");
    connect(trckbrSpeed, &QSlider::valueChanged, this, [this] { trckbrSpeedChange(); });
    return holder;
}

TPanel* TItemEditorFrame::makeDelayRow(QWidget* parent, int top, const char* holderName) {
    pnlDlay = makePanel(parent, "pnlDlay", QStringLiteral("DISPLAY TIME"), QRect(0, top, kFrameWidth, 16));
    TPanel* holder = makePanel(parent, holderName, QString(), QRect(0, top + 16, kFrameWidth, 28));
    lbl3 = makeLabel(holder, "lbl3", QStringLiteral("-"), QRect(4, 4, 16, 18));
    lbl4 = makeLabel(holder, "lbl4", QStringLiteral("+"), QRect(kFrameWidth - 20, 4, 16, 18));
    trckbrDelay = makeBar(holder, "trckbrDelay");
    connect(trckbrDelay, &QSlider::valueChanged, this, [this] { trckbrDelayChange(); });
    return holder;
}

// The button fills the bottom 30 pixels, from 384 to 414, so the rows above have to end by 384.
void TItemEditorFrame::makeOKButton() {
    btnOK = new QPushButton(QStringLiteral("ADD FUNCTION TO MY PROGRAM"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(0, kFrameHeight - 30, kFrameWidth, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// ReEditting and EditedEntry are left as they are: if they still point to another entry, the next
// change is written to that one.
void TItemEditorFrame::init(const TDataClass& Item) {
    FCurrentData->assignFrom(Item.toRecord());
    ShowVCl();
}

// ShowVCl also turns Editting back on, so the next user action is accepted.
void TItemEditorFrame::Changed() {
    ShowVCl();
    if (ReEditting && Program) Program->FreshList(EditedEntry, *FCurrentData);
}

// ShowVCl's own setValue ends at this check; otherwise it would start a second ShowVCl inside the
// first. The cast loses nothing, as the bar gives 1 to 5.
void TItemEditorFrame::trckbrSpeedChange() {
    if (!Editting) return;
    FCurrentData->setProgramSpeed(static_cast<std::uint8_t>(trckbrSpeed->value()));
    Changed();
}

void TItemEditorFrame::trckbrDelayChange() {
    if (!Editting) return;
    FCurrentData->setProgramDelay(static_cast<std::uint8_t>(trckbrDelay->value()));
    Changed();
}

void TItemEditorFrame::btnOKClick() {
    // From now on the frame edits the entry it adds (the list selects it); a refused add leaves
    // it none.
    ReEditting = true;
    // One click adds the item once; nothing here enables the button again.
    btnOK->setEnabled(false);
    if (Program) EditedEntry = Program->AddToList(*FCurrentData);
}

void TItemEditorFrame::showEvent(QShowEvent* event) {
    TFrame::showEvent(event);
    // The window system's own showings (a restored window) do not change what the frame shows.
    if (!event->spontaneous()) CMShowingChanged(true);
}

void TItemEditorFrame::hideEvent(QHideEvent* event) {
    TFrame::hideEvent(event);
    if (!event->spontaneous()) CMShowingChanged(false);
}

// Hiding does nothing. Each showing clears the earlier failure and reads the language anew, so a
// changed language takes effect the next time the frame is shown. The failure flag is set before
// the report, so it already holds while the report runs.
void TItemEditorFrame::CMShowingChanged(bool showing) {
    if (!showing) return;
    FShowingFailed = false;
    const QString lang = IniCrossConfigOptions.LanguageValue();
    SetFrameLanguage(lang);
    QString error;
    if (!LoadLists(lang, &error)) {
        FShowingFailed = true;
        if (ReportError) ReportError(error);
    }
}

// A frame without a list file has nothing to load, which counts as success.
bool TItemEditorFrame::LoadLists(const QString&, QString*) {
    return true;
}

// --- TCrossItemFrame ---

TCrossItemFrame::TCrossItemFrame(QWidget* AOwner) : TItemEditorFrame(AOwner) {
    // Filled in the constructor because makeCrossRows takes the icons from these lists; value()
    // would give an empty icon if they were still empty.
    il1 = {colourPicture(QColor(0, 255, 0)), colourPicture(Qt::white)};
    il2 = il1;
}

QToolButton* TCrossItemFrame::makeColourButton(QWidget* parent, const char* name, int tag, const QIcon& icon,
                                               const QRect& geometry) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // The tag is the index into the radios array of btnTabStyleClick: 0 and 1 for the mini cross,
    // 2 and 3 for the text. Both orders must change together.
    b->setProperty("Tag", tag);
    b->setIcon(icon);
    b->setGeometry(geometry);
    connect(b, &QToolButton::clicked, this, [this, b] { btnTabStyleClick(b); });
    return b;
}

// The row lambda moves top on by 44 for each of the four rows, so a start at 0 returns 176. Each
// pair of radios has its own panel as parent, which keeps Qt's automatic exclusion within the
// pair.
int TCrossItemFrame::makeCrossRows(int top) {
    auto row = [&](const char* name, const QString& caption) {
        TPanel* p = makePanel(this, name, caption, QRect(0, top, kFrameWidth, kRowHeight));
        // The caption sits above the controls of the row.
        p->setContentsMargins(0, 0, 0, kRowHeight - kCaptionHeight);
        top += kRowHeight;
        return p;
    };
    const int y = kCaptionHeight;
    pnl4 = row("pnl4", QStringLiteral("MINI CROSS COLOUR"));
    rbGMini = makeRadio(pnl4, "rbGMini", QStringLiteral("GREEN"), QRect(10, y, 80, 20));
    RzToolButton1 = makeColourButton(pnl4, "RzToolButton1", 0, il1.value(0), QRect(92, y, 22, 22));
    rbWMini = makeRadio(pnl4, "rbWMini", QStringLiteral("WHITE"), QRect(140, y, 80, 20));
    RzToolButton2 = makeColourButton(pnl4, "RzToolButton2", 1, il1.value(1), QRect(222, y, 22, 22));
    rbGMini->setChecked(true);

    pnl5 = row("pnl5", QStringLiteral("TEXT COLOUR"));
    rbGText = makeRadio(pnl5, "rbGText", QStringLiteral("GREEN"), QRect(10, y, 80, 20));
    RzToolButton3 = makeColourButton(pnl5, "RzToolButton3", 2, il2.value(0), QRect(92, y, 22, 22));
    rbWText = makeRadio(pnl5, "rbWText", QStringLiteral("WHITE"), QRect(140, y, 80, 20));
    RzToolButton4 = makeColourButton(pnl5, "RzToolButton4", 3, il2.value(1), QRect(222, y, 22, 22));
    rbGText->setChecked(true);

    pnlCross = row("pnlCross", QStringLiteral(" CROSS OPTION"));
    rb1 = makeRadio(pnlCross, "rb1", QStringLiteral("YES"), QRect(40, y, 80, 20));
    rb2 = makeRadio(pnlCross, "rb2", QStringLiteral("NO"), QRect(150, y, 80, 20));
    rb1->setChecked(true);

    pnlReversed = row("pnlReversed", QStringLiteral(" REVERSED"));
    rb3 = makeRadio(pnlReversed, "rb3", QStringLiteral("YES"), QRect(40, y, 80, 20));
    rb4 = makeRadio(pnlReversed, "rb4", QStringLiteral("NO"), QRect(150, y, 80, 20));
    rb4->setChecked(true);

    // Connected only after the default choices above, so those do not reach the handlers.
    for (QRadioButton* r : {rbGMini, rbWMini, rbGText, rbWText})
        OnRadioClick(r, this, [this, r] { btnTabStyleClick(r); });
    OnRadioClick(rb1, this, [this] { rb1Click(); });
    OnRadioClick(rb2, this, [this] { rb2Click(); });
    OnRadioClick(rb3, this, [this] { rb3Click(); });
    OnRadioClick(rb4, this, [this] { rb4Click(); });
    return top;
}

// Only the file name is kept here; the list stays empty until LoadLists runs on showing.
int TCrossItemFrame::makeStyleList(int top, int height, const QString& listFile) {
    FListFile = listFile;
    pnl1 = makePanel(this, "pnl1", QStringLiteral("EFFECT"), QRect(0, top, kFrameWidth, kCaptionHeight));
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setGeometry(0, top + kCaptionHeight, kFrameWidth, height);
    LeaveRoomForAccents(lst1);
    // Row -1 means no current line, as when the list is cleared, and is not a choice of style.
    connect(lst1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lst1Click();
    });
    // Clicking the chosen style again shows the item afresh, as any click on the list does.
    OnChosenLineClick(lst1, [this] { lst1Click(); });
    return top + kCaptionHeight + height;
}

bool TCrossItemFrame::LoadLists(const QString& Lang, QString* error) {
    if (!lst1 || FListFile.isEmpty()) return true;
    QStringList lines;
    // The file is read before the list is touched, so a failure leaves the old lines in place.
    if (!Language::LoadListFile(Language::LanguageListPath(Lang, FListFile), &lines, error)) return false;
    // Refilling the list is not a choice of the user.
    const bool wasEditing = Editting;
    Editting = false;
    // Clearing drops the current line, so a ShowVCl has to follow to mark the item's style again.
    lst1->clear();
    lst1->addItems(lines);
    Editting = wasEditing;
    return true;
}

void TCrossItemFrame::ShowVCl() {
    // Take an item with white for both colours while both green radios are checked: with Editting
    // on, checking rbWMini would run btnTabStyleClick, which would read rbGText and overwrite the
    // item's white text with lime.
    Editting = false;
    const TDataClass& d = *FCurrentData;
    if (lst1) {
        // Styles count from 1 and rows from 0: style 3 selects row 2. Style 0, or 12 in a list of
        // ten, selects no line and leaves the item's style unchanged.
        const int row = d.ProramShowStyle() - 1;
        lst1->setCurrentRow(row >= 0 && row < lst1->count() ? row : -1);
    }
    // A colour other than lime or white leaves the pair as it stood.
    if (d.MiniCrossColor() == clLime) rbGMini->setChecked(true);
    if (d.MiniCrossColor() == clWhite) rbWMini->setChecked(true);
    if (d.TextColor() == clLime) rbGText->setChecked(true);
    if (d.TextColor() == clWhite) rbWText->setChecked(true);
    (d.MiniCrossVisible() ? rb1 : rb2)->setChecked(true);
    (d.ProgramReversed() ? rb3 : rb4)->setChecked(true);
    ShowRows();
    // The bar limits what it shows to 1 to 5, but the item keeps its value, and the preview below
    // is fed from the item, not from the bar.
    trckbrSpeed->setValue(d.ProgramSpeed());
    trckbrDelay->setValue(d.ProgramDelay());

    if (TCrossLed* cross = crsld1) {
        // The animation player lies over the cross; these items show on the cross alone.
        if (ShockwaveFlash1) ShockwaveFlash1->setVisible(false);
        cross->setVisible(true);
        // Stopped before the settings and started after the last one, so the preview begins again
        // with the complete item.
        cross->SetStop(true);
        cross->SetProgramStyle(d.ProgramStyle());
        cross->SetProgramSpeed(static_cast<std::uint8_t>(MapSpeedDelay(0, d.ProgramSpeed())));
        cross->SetProgramDelay(static_cast<std::uint8_t>(MapSpeedDelay(1, d.ProgramDelay())));
        cross->SetMiniCrossVisible(d.MiniCrossVisible());
        cross->SetMiniCrossColor(d.MiniCrossColor());
        cross->SetTextColor(d.TextColor());
        if (PreviewTakesContent()) cross->SetProgramContent(d.ProgramContent());
        cross->SetProgramFontSize(d.ProgramFontSize());
        cross->SetProramShowStyle(d.ProramShowStyle());
        cross->SetProgramReversed(d.ProgramReversed());
        cross->SetStart(true);
    }
    Editting = true;
}

// The ShowVCl inside Changed finds this radio already checked, so no further toggled signal
// follows.
void TCrossItemFrame::rb1Click() {
    if (!Editting) return;
    FCurrentData->setMiniCrossVisible(true);
    Changed();
}

void TCrossItemFrame::rb2Click() {
    if (!Editting) return;
    FCurrentData->setMiniCrossVisible(false);
    Changed();
}

void TCrossItemFrame::rb3Click() {
    if (!Editting) return;
    FCurrentData->setProgramReversed(true);
    Changed();
}

void TCrossItemFrame::rb4Click() {
    if (!Editting) return;
    FCurrentData->setProgramReversed(false);
    Changed();
}

// Reached by a move to another line and by a click on the current one; the latter stores the same
// style and restarts the preview. Row 0 is stored as style 1.
void TCrossItemFrame::lst1Click() {
    if (!Editting || !lst1 || lst1->currentRow() < 0) return;
    FCurrentData->setProramShowStyle(lst1->currentRow() + 1);
    Changed();
}

void TCrossItemFrame::btnTabStyleClick(QObject* Sender) {
    if (!Editting) return;
    if (auto* button = qobject_cast<QToolButton*>(Sender)) {
        QRadioButton* radios[] = {rbGMini, rbWMini, rbGText, rbWText};
        const int tag = button->property("Tag").toInt();
        // Selecting the radio runs this handler for the radio as well, with the same result.
        if (tag >= 0 && tag < 4) radios[tag]->setChecked(true);
    }
    // The sender no longer matters here: both pairs are read and stored, which is why one handler
    // can serve all the colour controls.
    if (rbGMini->isChecked()) FCurrentData->setMiniCrossColor(clLime);
    if (rbWMini->isChecked()) FCurrentData->setMiniCrossColor(clWhite);
    if (rbGText->isChecked()) FCurrentData->setTextColor(clLime);
    if (rbWText->isChecked()) FCurrentData->setTextColor(clWhite);
    Changed();
}
