#include "FrmPreView.h"

#include "AnimationPreview.h"
#include "AppPaths.h"
#include "Cross.h"
#include "ProgramList.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QShowEvent>
#include <QTimer>

TfrmPlayProgram* frmPlayProgram = nullptr;

namespace {
constexpr int kClientWidth = 720;
constexpr int kClientHeight = 552;
constexpr int kCrossSize = 96;
} // namespace

TfrmPlayProgram::TfrmPlayProgram(QWidget* parent) : TfrmPlayProgram(parent, nullptr) {}

TfrmPlayProgram::TfrmPlayProgram(QWidget* parent, CrossClock& clock) : TfrmPlayProgram(parent, &clock) {}

TfrmPlayProgram::TfrmPlayProgram(QWidget* parent, CrossClock* clock)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmPlayProgram"));
    setWindowTitle(QStringLiteral("Preview"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(false);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kClientWidth, 397);
    Image1->setAlignment(Qt::AlignCenter);
    const QString background = AppPaths::resolve(QStringLiteral("images\\PreviewBackground.png"));
    if (QFileInfo::exists(background)) Image1->setPixmap(QPixmap(background));

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(0, 0, kCrossSize, kCrossSize);

    crsld1 = clock ? new TCrossLed(Panel1, *clock) : new TCrossLed(Panel1);
    crsld1->setObjectName(QStringLiteral("crsld1"));
    ApplyProgramCrossDesign(crsld1);
    crsld1->SetOnReceiveState([this](QObject* Sender, bool State) { crsld1ReceiveState(Sender, State); });
    crsld1->setGeometry(0, 0, kCrossSize, kCrossSize);

    ShockwaveFlash1 = new TFLCrossImage(Panel1);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->setGeometry(0, 0, kCrossSize, kCrossSize);

    // White squares over the four corner blocks, so that only the cross shape shows.
    auto corner = [this](const char* name, int left, int top) {
        auto* p = new TPanel(Panel1);
        p->setObjectName(QLatin1String(name));
        p->setFrameShape(QFrame::NoFrame);
        p->setColor(Qt::white);
        p->setGeometry(left, top, 32, 32);
        return p;
    };
    Panel2 = corner("Panel2", 0, 0);
    Panel3 = corner("Panel3", 64, 0);
    Panel4 = corner("Panel4", 64, 64);
    Panel5 = corner("Panel5", 0, 64);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TfrmPlayProgram::Timer1Timer);
    AnimTimer = new QTimer(this);
    AnimTimer->setObjectName(QStringLiteral("AnimTimer"));
    connect(AnimTimer, &QTimer::timeout, this, &TfrmPlayProgram::AnimTimerTimer);

    // Mouse releases: over the picture they close the window; over the cross only while the
    // window holds the mouse capture. The cross's own widgets would otherwise pass them on.
    Image1->installEventFilter(this);
    for (QWidget* w :
         {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(crsld1),
          static_cast<QWidget*>(ShockwaveFlash1), static_cast<QWidget*>(Panel2),
          static_cast<QWidget*>(Panel3), static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Panel5)})
        w->installEventFilter(this);

    FormCreate();
}

TfrmPlayProgram::~TfrmPlayProgram() {
    if (QWidget::mouseGrabber() == this) releaseMouse();
    if (frmPlayProgram == this) frmPlayProgram = nullptr;
}

void TfrmPlayProgram::FormCreate() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TfrmPlayProgram::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmPlayProgram::FormShow() {
    Timer1->start();
}

void TfrmPlayProgram::Timer1Timer() {
    Panel1->move((width() - crsld1->width()) / 2, (height() - crsld1->height()) / 2);
    ProgramIndex = 0;
    Timer1->stop();
    StartPlay(0);
}

void TfrmPlayProgram::StartPlay(std::int32_t position) {
    const PCrossProgramData record = Program ? Program->RecordAt(position) : nullptr;
    if (!record) return;
    FCurrentItem = *record;
    FHasItem = true;
    const TCrossProgramData& item = FCurrentItem;
    switch (item.ProgramStyle) {
    case TProgram::TAnimation: {
        FAnimElapsed = 0;
        crsld1->SetStop(true);
        crsld1->hide();
        const std::int32_t speedCode = MapSpeedDelay(0, item.ProgramSpeed);
        AnimTimer->stop();
        AnimTimer->setInterval((speedCode + 1) * 15);
        AnimTimer->start();
        // An item that names no offered animation shows an empty cross for its stay time,
        // as a missing preview picture does.
        ShockwaveFlash1->PlayGif(AnimationPreviewFile(item.ProgramName, item.ProgramReversed), speedCode);
        // From now on a release of the mouse button anywhere, also over the cross, closes
        // the window.
        if (isVisible()) {
            if (!FMouseCapture) grabMouse();
            activateWindow();
            setFocus();
        }
        FMouseCapture = true;
        break;
    }
    case TProgram::TTime:
    case TProgram::TTem:
    case TProgram::TDate:
    case TProgram::TText1:
        FAnimElapsed = 0;
        AnimTimer->stop();
        ShockwaveFlash1->hide();
        crsld1->show();
        crsld1->SetStop(true);
        crsld1->SetProgramStyle(item.ProgramStyle);
        crsld1->SetProgramSpeed(static_cast<std::uint8_t>(MapSpeedDelay(0, item.ProgramSpeed)));
        crsld1->SetProgramDelay(static_cast<std::uint8_t>(MapSpeedDelay(1, item.ProgramDelay)));
        crsld1->SetMiniCrossVisible(item.MiniCrossVisible);
        crsld1->SetMiniCrossColor(item.MiniCrossColor);
        crsld1->SetTextColor(item.TextColor);
        if (item.ProgramStyle == TProgram::TText1) crsld1->SetProgramContent(item.ProgramContent);
        crsld1->SetProgramFontSize(item.ProgramFontSize);
        crsld1->SetProramShowStyle(item.ProramShowStyle);
        crsld1->SetProgramReversed(item.ProgramReversed);
        crsld1->SetStart(true);
        break;
    case TProgram::TText2:
    case TProgram::TNone:
        // Nothing starts: the display keeps what the previous item left, and a running
        // animation timer ends this item by its stay time.
        break;
    }
}

void TfrmPlayProgram::AnimTimerTimer() {
    if (!FHasItem) return;
    const std::int32_t stay = MapSpeedDelay(1, FCurrentItem.ProgramDelay) * 2000;
    FAnimElapsed += AnimTimer->interval();
    if (FAnimElapsed >= stay) crsld1ReceiveState(crsld1, true);
}

void TfrmPlayProgram::crsld1ReceiveState(QObject*, bool State) {
    if (!State) return;
    const int count = Program ? Program->Count() : 0;
    if (count > ProgramIndex + 1)
        ++ProgramIndex;
    else
        ProgramIndex = 0;
    StartPlay(ProgramIndex);
}

void TfrmPlayProgram::CloseByClick() {
    close();
    SelectFirstItem();
}

void TfrmPlayProgram::SelectFirstItem() {
    if (Program && Program->Count() > 0) Program->Open(0);
}

void TfrmPlayProgram::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // The window system's close would only hide the window and leave the live preview blank.
    if (event->spontaneous() && event->isAccepted()) SelectFirstItem();
}

void TfrmPlayProgram::FormMouseUp() {
    CloseByClick();
}

void TfrmPlayProgram::Image1MouseUp() {
    CloseByClick();
}

void TfrmPlayProgram::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    FormMouseUp();
}

void TfrmPlayProgram::keyPressEvent(QKeyEvent* event) {
    // The dialog's own Escape would only hide the window; closing it as a click does also
    // selects entry 0 again, which brings back the main window's live preview.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        CloseByClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmPlayProgram::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if (!mouse) return QDialog::eventFilter(watched, event);
    if (type == QEvent::MouseButtonRelease) {
        if (watched == Image1)
            Image1MouseUp();
        else if (FMouseCapture)
            FormMouseUp();
    }
    return true;
}

// Every way of hiding the window (close, Escape) ends here.
void TfrmPlayProgram::done(int result) {
    QDialog::done(result);
    FormClose();
}

void TfrmPlayProgram::FormClose() {
    Timer1->stop();
    AnimTimer->stop();
    crsld1->SetStop(true);
    // Nothing goes on playing while the window is hidden.
    if (QMovie* movie = ShockwaveFlash1->Movie()) movie->setPaused(true);
    FMouseCapture = false;
    if (QWidget::mouseGrabber() == this) releaseMouse();
}
