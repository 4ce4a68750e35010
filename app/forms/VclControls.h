// The few control kinds the windows need beyond Qt's own, so that every window can be
// translated by component kind (see LanguageFiles.h for which Qt class stands for which kind):
// a captioned panel, a picture, radio groups, a labelled edit, an editor frame, and an action
// that is not a menu entry.
#pragma once

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <vector>

class QAbstractItemView;
class QLineEdit;
class TCrossLed;
class QRadioButton;

// A panel: a plain container with a caption drawn centred, as the windows' title bars and
// background panels show it. Children may be placed on it.
class TPanel : public QFrame {
    Q_OBJECT
  public:
    explicit TPanel(QWidget* parent = nullptr, const QString& caption = QString());

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // Fills the panel with a solid colour.
    void setColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
};

// A picture (stretched or centred); never translated.
class TImage : public QLabel {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);
};

// A button with a picture; translated by its caption, then like any other button.
class TBitBtn : public QPushButton {
    Q_OBJECT
  public:
    explicit TBitBtn(QWidget* parent = nullptr) : QPushButton(parent) {}
};

// A group box whose entries are exclusive radio buttons, one per line of its item list.
class RadioGroupBase : public QGroupBox {
    Q_OBJECT
  public:
    explicit RadioGroupBase(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    int count() const { return static_cast<int>(buttons_.size()); }
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    // -1 when no entry is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

  signals:
    void itemIndexChanged(int index);
    // The user clicked an entry (also the one already chosen); never raised by setItemIndex.
    void itemClicked(int index);

  private:
    std::vector<QRadioButton*> buttons_;
};

// The standard radio group: translated entry by entry ("Items.<n>") and then by its caption.
class TRadioGroup : public RadioGroupBase {
    Q_OBJECT
  public:
    explicit TRadioGroup(QWidget* parent = nullptr) : RadioGroupBase(parent) {}
};

// The two-entry radio group of the component pack, translated by its first two entries only.
class TcxRadioGroup : public RadioGroupBase {
    Q_OBJECT
  public:
    explicit TcxRadioGroup(QWidget* parent = nullptr) : RadioGroupBase(parent) {}
};

// The component pack's group box, which no language file translates.
class TcxGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit TcxGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
};

// An edit with its own label above it.
class TLabeledEdit : public QWidget {
    Q_OBJECT
  public:
    explicit TLabeledEdit(QWidget* parent = nullptr);

    QLabel* EditLabel() const { return label_; }
    QLineEdit* edit() const { return edit_; }

  private:
    QLabel* label_;
    QLineEdit* edit_;
};

// An action of an action list. Menu entries are plain QActions (which the language file
// translates); the actions behind them are these and keep their own captions.
class TAction : public QAction {
    Q_OBJECT
  public:
    explicit TAction(QObject* parent = nullptr) : QAction(parent) {}
};

// An item editor frame: a part of a window with its own name, translated by the frame loader
// with its own name as key prefix. A window's loader never reaches into a frame.
class TFrame : public QFrame {
    Q_OBJECT
  public:
    explicit TFrame(QWidget* parent = nullptr);

    // The frame loader: the frame's texts and the frames' share of the message texts.
    void SetFrameLanguage(const QString& Lang);
};

// Makes a list's rows high enough for the accents of capitals (É, À) and the cedilla, which
// reach past the line of some fonts at the design's small size: otherwise the row cuts them off.
void LeaveRoomForAccents(QAbstractItemView* list);

// The design-time settings the main window and the preview window give their cross: module width
// 8, dots of radius 1 on a 4-pixel pitch, lime on black with white corners, the mini cross shown,
// no item and stopped.
void ApplyProgramCrossDesign(TCrossLed* cross);
