#include "FrameText1.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTextCursor>

#include <algorithm>
#include <limits>

// --- TMemo ---

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

int TMemo::room() const {
    if (MaxLength <= 0) return std::numeric_limits<int>::max();
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max(0, MaxLength - (document()->characterCount() - 1) + selected);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (!WantReturns && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QString kept;
    for (QChar key : typed) {
        if (OnKeyPress) OnKeyPress(key);
        if (!key.isNull()) kept.append(key);
    }
    kept.truncate(room());
    if (kept.isEmpty()) return;
    insertPlainText(kept);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    // Pasted text is not filtered (the display drops line breaks); only its length is limited.
    QString text = source->text();
    text.truncate(room());
    if (!text.isEmpty()) insertPlainText(text);
}

// --- TfrmText1 ---

TfrmText1::TfrmText1(QWidget* AOwner) : TCrossItemFrame(AOwner) {
    setObjectName(QStringLiteral("frmText1"));
    int top = makeStyleList(0, 50, QStringLiteral("Text1.txt"));

    pnl2 = makePanel(this, "pnl2", QString(), QRect(0, top, 265, 80));
    edt1 = new QLineEdit(QStringLiteral("TYPE YOUR TEXT BELOW"), pnl2);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setReadOnly(true);
    edt1->setGeometry(0, 0, 265, 18);
    mmo1 = new TMemo(pnl2);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setGeometry(0, 18, 265, 62);
    mmo1->MaxLength = 900;
    mmo1->WantReturns = false;
    mmo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tahoma(QStringLiteral("Tahoma"));
    mmo1->setFont(tahoma);
    QPalette pal = mmo1->palette();
    pal.setColor(QPalette::Text, Qt::red);
    mmo1->setPalette(pal);
    mmo1->OnKeyPress = [this](QChar& key) { mmo1KeyPress(key); };
    connect(mmo1, &QPlainTextEdit::textChanged, this, [this] { mmo1Change(); });
    top += 80;

    top = makeCrossRows(top);
    // The speed and the stay rows share one place; the show style picks one.
    pnlSpeedGround = makePanel(this, "pnlSpeedGround", QString(), QRect(0, top, 265, 44));
    pnl3 = makeSpeedRow(pnlSpeedGround, 0, "pnl3");
    pnlDelayGround = makePanel(this, "pnlDelayGround", QString(), QRect(0, top, 265, 44));
    Panel1 = makeDelayRow(pnlDelayGround, 0, "Panel1");
    makeOKButton();
}

void TfrmText1::init(const TDataClass& Item) {
    TCrossItemFrame::init(Item);
    if (isVisible()) mmo1->setFocus();
}

void TfrmText1::ShowRows() {
    const bool moving = FCurrentData->ProramShowStyle() > 2;
    pnlSpeedGround->setVisible(moving);
    pnlDelayGround->setVisible(!moving);
    // Writing the same text again would put the cursor back at the start while the user types.
    if (mmo1->toPlainText() != FCurrentData->ProgramContent()) mmo1->setPlainText(FCurrentData->ProgramContent());
}

void TfrmText1::mmo1Change() {
    if (!Editting) return;
    FCurrentData->setProgramContent(mmo1->toPlainText());
    Changed();
}

void TfrmText1::mmo1KeyPress(QChar& Key) {
    if (Key.unicode() > 127) Key = QChar();
}
