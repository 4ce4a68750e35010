// TCrossLed: timer, painting and reports around the cross display engine.
#include "Cross.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <exception>

TCrossLed::TCrossLed(QWidget* parent) : TCrossLed(parent, nullptr) {}

TCrossLed::TCrossLed(QWidget* parent, CrossClock& clock) : TCrossLed(parent, &clock) {}

// The engine keeps working with the clock it is given here, so ownClock_ has to be declared before
// engine_ in the class: members are built in that order and destroyed in reverse.
TCrossLed::TCrossLed(QWidget* parent, CrossClock* clock)
    : QWidget(parent), ownClock_(clock ? nullptr : std::make_unique<SystemCrossClock>()),
      engine_(clock ? *clock : *ownClock_) {
    // Tells Qt not to erase the widget before paintEvent, which avoids a needless fill at each
    // step.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FSteptime = new QTimer(this);
    FSteptime->setTimerType(Qt::PreciseTimer);
    FSteptime->setInterval(1000);
    connect(FSteptime, &QTimer::timeout, this, &TCrossLed::StepTimerTick);
    // The engine has no timer of its own. It announces changes to its timer record, and this
    // callback makes the QTimer follow them.
    engine_.SetOnTimerChanged([this](const TStepTimer& t) {
        if (t.Enabled && t.Interval > 0) {
            FSteptime->start(static_cast<int>(t.Interval)); // restarts: a full interval to the first step
        } else {
            FSteptime->stop();
        }
    });
    // The stored handler runs first and the signal second, both with this widget as the sender.
    engine_.SetOnReceiveState([this](CrossEngine&, bool state) {
        if (FOnReceiveState) FOnReceiveState(this, state);
        emit OnReceiveState(this, state);
    });
    FitToModeWidth();
}

TCrossLed::~TCrossLed() {
    FSteptime->stop();
    // Both callbacks capture this, so they are detached before the members they use are destroyed.
    engine_.SetOnTimerChanged({});
    engine_.SetOnReceiveState({});
}

void TCrossLed::FitToModeWidth() {
    // The cross is square, 12 pixels per unit of mode width: a width of 16 gives 192 x 192.
    setFixedSize(engine_.Width(), engine_.Width());
    update();
}

void TCrossLed::StepTimerTick() {
    try {
        engine_.StepTimerTick();
    } catch (const std::exception& e) {
        // A failing step ends that step only; the item keeps its timer.
        qWarning("TCrossLed step failed: %s", e.what());
    }
    update();
}

QImage TCrossLed::Picture() const {
    // This image borrows the engine's pixels at 4 bytes each. The copy() below makes the returned
    // picture independent of later steps.
    const QImage whole(reinterpret_cast<const uchar*>(engine_.Pixels()), engine_.PictureWidth(),
                       engine_.PictureHeight(), engine_.PictureWidth() * 4, QImage::Format_RGB32);
    return whole.copy(0, 0, std::min(engine_.Width(), engine_.PictureWidth()),
                      std::min(engine_.Width(), engine_.PictureHeight()));
}

void TCrossLed::paintEvent(QPaintEvent*) {
    // One image wraps the engine's pixels for as long as they stay where they are; the picture
    // keeps its size once drawn, so it is built once rather than at every step.
    const auto* pixels = reinterpret_cast<const uchar*>(engine_.Pixels());
    // constBits() compares the address without detaching; bits() would make the image copy the
    // pixels and stop following the engine.
    if (shown_.constBits() != pixels || shown_.width() != engine_.PictureWidth() ||
        shown_.height() != engine_.PictureHeight()) {
        shown_ = QImage(pixels, engine_.PictureWidth(), engine_.PictureHeight(), engine_.PictureWidth() * 4,
                        QImage::Format_RGB32);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

void TCrossLed::SetBackGroundColor(TColor v) {
    engine_.SetBackGroundColor(v);
}
void TCrossLed::SetMiniCrossColor(TColor v) {
    engine_.SetMiniCrossColor(v);
    // The engine has already redrawn the mini cross in its picture, so a repaint is all that is
    // left to do.
    update();
}
void TCrossLed::SetMiniCrossVisible(bool v) {
    engine_.SetMiniCrossVisible(v);
    update();
}
void TCrossLed::SetTextColor(TColor v) {
    engine_.SetTextColor(v);
}
void TCrossLed::SetCornerColor(TColor v) {
    engine_.SetCornerColor(v);
    update();
}
void TCrossLed::SetModeWidth(std::uint16_t v) {
    engine_.SetModeWidth(v);
    // Runs after the engine has its new width, since the widget's size is read from it.
    FitToModeWidth();
}
void TCrossLed::SetDotRadius(std::uint16_t v) {
    engine_.SetDotRadius(v);
}
void TCrossLed::SetCircleCentreBetween(std::uint16_t v) {
    engine_.SetCircleCentreBetween(v);
}
void TCrossLed::SetProgramStyle(TProgram v) {
    engine_.SetProgramStyle(v);
}
void TCrossLed::SetProgramName(const QString& v) {
    engine_.SetProgramName(v);
}
void TCrossLed::SetProgramCrossFont(const QFont& v) {
    FProgramCrossFont = v;
}
void TCrossLed::SetProgramFontSize(TProgramFontSizeAAA v) {
    engine_.SetProgramFontSize(v);
}
void TCrossLed::SetProgramReversed(bool v) {
    engine_.SetProgramReversed(v);
}
void TCrossLed::SetProramShowStyle(std::int32_t v) {
    engine_.SetProramShowStyle(v);
}
void TCrossLed::SetProgramSpeed(std::uint8_t v) {
    engine_.SetProgramSpeed(v);
}
void TCrossLed::SetProgramDelay(std::uint8_t v) {
    engine_.SetProgramDelay(v);
}
void TCrossLed::SetProgramContent(const QString& v) {
    engine_.SetProgramContent(v);
}
void TCrossLed::SetStart(bool v) {
    engine_.SetStart(v);
    // Starting can clear the picture and draw a static band at once, so the repaint must not wait
    // for the first tick.
    update();
}
void TCrossLed::SetStop(bool v) {
    engine_.SetStop(v);
    update();
}
