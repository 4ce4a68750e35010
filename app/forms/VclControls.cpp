/*
 * Paints captions, keeps exclusive radio entries and stacks a label over an edit, and adjusts two
 * kinds of widget from outside: list rows get more height and a cross gets fixed display settings.
 * The radio group holds the most state: setItems rebuilds its buttons, and a button's position in
 * the vector is the index that the getters, setters and signals use. A choice made by code or by
 * mouse passes through the button's toggled signal, so both report itemIndexChanged, while
 * itemClicked hangs on clicked alone.
 */
#include "VclControls.h"

#include "Cross.h"

#include "LanguageFiles.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TPanel::TPanel(QWidget* parent, const QString& caption) : QFrame(parent), caption_(caption) {}

void TPanel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TPanel::setColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // A child widget does not fill its own background by default, so the new Window colour would
    // not show without this.
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent* event) {
    // The frame comes first so that the caption is drawn on top of it.
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

RadioGroupBase::RadioGroupBase(QWidget* parent) : QGroupBox(parent) {
    // setItems uses layout() without a null test, so the layout has to exist from the start.
    setLayout(new QVBoxLayout);
}

// Deleting a button also takes it out of the layout and ends its connections. The new entries
// start unchecked, so itemIndex gives -1 until one is chosen.
void RadioGroupBase::setItems(const QStringList& items) {
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    for (const QString& text : items) {
        auto* b = new QRadioButton(text, this);
        layout()->addWidget(b);
        const int index = static_cast<int>(buttons_.size());
        // Going from entry 0 to entry 2 toggles both buttons; only the one switched on reports, so
        // a single signal carrying 2 goes out.
        connect(b, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) emit itemIndexChanged(index);
        });
        connect(b, &QRadioButton::clicked, this, [this, index] { emit itemClicked(index); });
        buttons_.push_back(b);
    }
}

QString RadioGroupBase::itemText(int index) const {
    return index >= 0 && index < count() ? buttons_[static_cast<size_t>(index)]->text() : QString();
}

// Changes the text of the existing button, so the choice and the connections survive; an index out
// of range is ignored.
void RadioGroupBase::setItemText(int index, const QString& text) {
    if (index >= 0 && index < count()) buttons_[static_cast<size_t>(index)]->setText(text);
}

int RadioGroupBase::itemIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// An index out of range, such as -1, clears the choice. No itemIndexChanged follows, because the
// buttons only toggle off.
void RadioGroupBase::setItemIndex(int index) {
    if (index >= 0 && index < count()) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // Unchecking the checked button of an exclusive group needs the exclusivity off for a moment.
    for (QRadioButton* b : buttons_) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

TLabeledEdit::TLabeledEdit(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), edit_(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label_);
    layout->addWidget(edit_);
}

TFrame::TFrame(QWidget* parent) : QFrame(parent) {}

void TFrame::SetFrameLanguage(const QString& Lang) {
    Language::TranslateFrame(Lang, this);
}

namespace {

class AccentRoomDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics& fm = option.fontMetrics;
        // The text line is centred in its row: the ink that passes the line's ascent or descent
        // needs as much room again on each side.
        const QRect above =
            fm.boundingRect(QStringLiteral("\u00C9\u00C0\u00C8\u00CA\u00C2\u00CE\u00D4\u00DB\u00C5"));
        const QRect below = fm.boundingRect(QStringLiteral("\u00C7gjpqy"));
        // Tops are negative above the baseline and QRect::bottom() is inclusive, hence the sign
        // and the + 1. With ascent 10 and ink up to -12 the overhang is 2, so a font height of 13
        // asks for 17.
        const int overhang = qMax(0, qMax(-above.top() - fm.ascent(), below.bottom() + 1 - fm.descent()));
        size.setHeight(qMax(size.height(), fm.height() + 2 * overhang));
        return size;
    }
};

} // namespace

void LeaveRoomForAccents(QAbstractItemView* list) {
    // A view does not own its delegate; the list as parent deletes it.
    list->setItemDelegate(new AccentRoomDelegate(list));
}

void ApplyProgramCrossDesign(TCrossLed* cross) {
    cross->SetModeWidth(8);
    cross->SetDotRadius(1);
    cross->SetCircleCentreBetween(4);
    cross->SetBackGroundColor(clBlack);
    cross->SetMiniCrossColor(clLime);
    cross->SetTextColor(clLime);
    cross->SetCornerColor(clWhite);
    cross->SetMiniCrossVisible(true);
    cross->SetProgramStyle(TProgram::TNone);
    cross->SetProgramName(QStringLiteral("None"));
    cross->SetProgramFontSize(TProgramFontSizeAAA::mbsmall);
    cross->SetProgramReversed(false);
    cross->SetProramShowStyle(-1);
    cross->SetProgramSpeed(0);
    cross->SetProgramDelay(0);
    cross->SetStart(false);
    cross->SetStop(true);
}
