#include "FrameText1.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// How the memo's document holds a text: every line break ("\r\n", "\r", "\n", U+2029) is one
// block separator, which the document's raw text gives as U+2029; every other character, the
// no-break space and U+2028 among them, stays as it is. starts[k] is where document character
// k begins in text; starts[size] is text's size.
QString shownForm(const QString& text, std::vector<qsizetype>* starts) {
    QString out;
    out.reserve(text.size());
    starts->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        starts->push_back(i);
        if (isLineBreak(text[i])) {
            out += QChar::ParagraphSeparator;
            if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            out += text[i];
        }
    }
    starts->push_back(text.size());
    return out;
}

// The item's text after the user changed the memo from what stored shows to shown: the
// characters the user did not touch stay exactly as stored; only the changed stretch is taken
// from the memo (its line breaks as "\n").
QString editedText(const QString& stored, const QString& shown) {
    std::vector<qsizetype> starts;
    const QString before = shownForm(stored, &starts);
    if (before == shown) return stored;
    qsizetype prefix = 0;
    const qsizetype common = std::min(before.size(), shown.size());
    while (prefix < common && before[prefix] == shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && before[before.size() - 1 - suffix] == shown[shown.size() - 1 - suffix])
        ++suffix;
    QString middle = shown.mid(prefix, shown.size() - suffix - prefix);
    middle.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const auto tailStart = static_cast<std::size_t>(before.size() - suffix);
    return stored.left(starts[static_cast<std::size_t>(prefix)]) + middle + stored.mid(starts[tailStart]);
}

} // namespace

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
    mmo1->setTabChangesFocus(true); // the text is one line of printable characters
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
    // The raw text is compared: the plain text turns no-break spaces and U+2028 into others.
    std::vector<qsizetype> starts;
    if (mmo1->document()->toRawText() != shownForm(FCurrentData->ProgramContent(), &starts))
        mmo1->setPlainText(FCurrentData->ProgramContent());
}

void TfrmText1::mmo1Change() {
    if (!Editting) return;
    // Only what the user changed: the plain text of the memo would also change characters
    // elsewhere (no-break spaces, U+2028, the kind of each line break).
    FCurrentData->setProgramContent(
        editedText(FCurrentData->ProgramContent(), mmo1->document()->toRawText()));
    Changed();
}

void TfrmText1::mmo1KeyPress(QChar& Key) {
    if (Key.unicode() > 127) Key = QChar();
}
