// Every shipped text fits its control: each window and item frame, translated into each shipped
// language, is measured with the program's own fonts (the design fonts' stand-ins that the
// program loads itself), so the answer is the same on every machine.
#include "AppPaths.h"
#include "DataClass.h"
#include "DesignFonts.h"
#include "FrameAnimation.h"
#include "FrameData.h"
#include "FrameTemp.h"
#include "FrameText1.h"
#include "FrameTime.h"
#include "FrmAbout.h"
#include "FrmAnima.h"
#include "FrmBrightness.h"
#include "FrmCorrectionTemp.h"
#include "FrmCrossSnList.h"
#include "FrmDATAMonitor.h"
#include "FrmLanguage.h"
#include "FrmPreView.h"
#include "FrmRegister.h"
#include "FrmTips.h"
#include "FrmWorkingHour.h"
#include "IniCrossConfigStaticClass.h"
#include "ItemFrame.h"
#include "LanguageFiles.h"
#include "MainForm.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "UpGrade.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFrmContour.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtMath>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

const QString kData = QStringLiteral(ORVELLE_SOURCE_DIR "/data");
const QStringList kLanguages = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};
// The widest serial number a cross can have: two letters, three digits, a dash, four digits.
const QString kWidestSerial = QStringLiteral("WW888-8888");

QString plain(const QString& caption) {
    QString text = caption;
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString describe(const QWidget* w) {
    QStringList path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        path.prepend(p->objectName().isEmpty() ? QLatin1String(p->metaObject()->className())
                                               : p->objectName());
        if (p->isWindow() || qobject_cast<const TFrame*>(p)) break;
    }
    return path.join(QLatin1Char('.'));
}

// The size a text needs in the widget's font: several lines where it has line breaks.
QSize textSize(const QFontMetrics& fm, const QString& text, int flags = 0) {
    return fm.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), flags, text).size();
}

// True where `top` is painted over `below`: the branch of `top` comes later among the children
// of their nearest common ancestor.
bool paintedOver(const QWidget* top, const QWidget* below) {
    for (const QWidget* a = top; a; a = a->parentWidget()) {
        for (const QWidget* b = below; b; b = b->parentWidget()) {
            if (a->parentWidget() && a->parentWidget() == b->parentWidget() && a != b) {
                const QObjectList& siblings = a->parentWidget()->children();
                return siblings.indexOf(const_cast<QWidget*>(a)) > siblings.indexOf(const_cast<QWidget*>(b));
            }
        }
    }
    return false;
}

bool opaque(const QWidget* w) {
    return w->autoFillBackground() || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// The window or item frame whose texts a control shows.
const QWidget* owner(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const TFrame*>(p)) return p;
    return nullptr;
}

class FitChecker {
  public:
    explicit FitChecker(QWidget* window) : window_(window) {
        for (QWidget* w : window->findChildren<QWidget*>())
            if (owner(w) == window && w->isVisibleTo(window)) shown_.append(w);
    }

    QStringList misfits() {
        check(window_);
        for (QWidget* w : shown_)
            check(w);
        return found_;
    }

  private:
    void report(const QWidget* w, const QString& text, const QString& what) {
        found_.append(QStringLiteral("%1 \"%2\": %3").arg(describe(w), text, what));
    }
    // The part of a rectangle of w that its parents leave visible: a control reaching past the
    // edge of its panel or window is cut there.
    QSize visible(const QWidget* w, const QRect& rect) const {
        QRect seen(w->mapTo(window_, rect.topLeft()), rect.size());
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            seen &= QRect(p == window_ ? QPoint(0, 0) : p->mapTo(window_, QPoint(0, 0)), p->size());
            if (p == window_) break;
        }
        return seen.size();
    }
    void compare(const QWidget* w, const QString& text, QSize need, const QRect& room) {
        compare(w, text, need, visible(w, room));
    }
    void compare(const QWidget* w, const QString& text, QSize need, QSize have) {
        if (need.width() > have.width() || need.height() > have.height())
            report(w, text,
                   QStringLiteral("needs %1 x %2, has %3 x %4")
                       .arg(need.width())
                       .arg(need.height())
                       .arg(have.width())
                       .arg(have.height()));
    }
    // The part of a text that another control painted above it hides.
    void covered(const QWidget* w, const QString& text, const QRect& textRect) {
        const QRect where(w->mapTo(window_, textRect.topLeft()), textRect.size());
        for (const QWidget* other : shown_) {
            if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other) || !opaque(other)) continue;
            const QRect otherRect(other->mapTo(window_, QPoint(0, 0)), other->size());
            if (otherRect.intersects(where) && paintedOver(other, w))
                report(w, text, QStringLiteral("covered by %1").arg(describe(other)));
        }
    }

    void check(QWidget* w) {
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !qobject_cast<TImage*>(w) && !label->text().isEmpty()) {
            const QRect room = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            const QString text = label->text();
            QSize need;
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                QTextOption option = document.defaultTextOption();
                option.setWrapMode(QTextOption::WordWrap); // a label breaks between words only
                document.setDefaultTextOption(option);
                document.setHtml(text);
                if (label->wordWrap()) document.setTextWidth(room.width());
                need = QSize(qCeil(label->wordWrap() ? document.idealWidth() : document.size().width()),
                             qCeil(document.size().height()));
            } else {
                need = label->wordWrap()
                           ? fm.boundingRect(QRect(0, 0, room.width(), INT_MAX / 4), Qt::TextWordWrap, text)
                                 .size()
                           : textSize(fm, text);
            }
            compare(w, text, need, room);
            covered(
                w, text,
                QStyle::alignedRect(Qt::LeftToRight, label->alignment(), need.boundedTo(room.size()), room));
        } else if (auto* panel = qobject_cast<TPanel*>(w); panel && !panel->caption().isEmpty()) {
            const QSize need(fm.horizontalAdvance(panel->caption()), fm.height());
            compare(w, panel->caption(), need, panel->contentsRect());
            covered(w, panel->caption(),
                    QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                        need.boundedTo(panel->contentsRect().size()), panel->contentsRect()));
        } else if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            if (!button->icon().isNull()) room.setWidth(room.width() - button->iconSize().width() - 4);
            compare(w, plain(button->text()), textSize(fm, plain(button->text())), room);
        } else if (auto* box = qobject_cast<QAbstractButton*>(w);
                   box && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) &&
                   !box->text().isEmpty()) {
            // The indicator, its spacing and the text, as the style lays them out; a box lower than
            // its indicator lets it overlap the next one.
            const QSize hint = box->sizeHint();
            const int indicator =
                box->style()->pixelMetric(qobject_cast<QCheckBox*>(w) ? QStyle::PM_IndicatorHeight
                                                                      : QStyle::PM_ExclusiveIndicatorHeight,
                                          nullptr, box);
            compare(w, plain(box->text()),
                    QSize(hint.width(), qMax(indicator, textSize(fm, plain(box->text())).height())),
                    box->rect());
        } else if (auto* group = qobject_cast<QGroupBox*>(w);
                   group && !qobject_cast<TcxGroupBox*>(w) && !group->title().isEmpty()) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            option.textAlignment = group->alignment();
            const QRect label =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            // The title stands within the frame, with the same margin on the right as on the left.
            compare(w, group->title(), QSize(label.right() + 1 + label.left(), label.height()),
                    group->rect());
        } else if (auto* memo = qobject_cast<QTextEdit*>(w)) {
            // A memo's lines must not disappear under controls laid over it.
            memo->document()->setTextWidth(memo->viewport()->width());
            const QPoint offset = memo->viewport()->mapTo(memo, QPoint(0, 0));
            for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
                if (block.text().trimmed().isEmpty()) continue;
                const QRectF blockRect = memo->document()->documentLayout()->blockBoundingRect(block);
                QTextLayout* layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const QRect lineRect =
                        line.naturalTextRect().translated(blockRect.topLeft()).toAlignedRect();
                    covered(w, block.text().mid(line.textStart(), line.textLength()),
                            lineRect.translated(offset));
                }
            }
        }
        if (auto* grid = qobject_cast<TNextGrid*>(w)) checkGrid(grid);
        if (auto* list = qobject_cast<QListWidget*>(w)) checkRows(list);
    }

    // Each row of a list shows its whole text: the row is as high as the text's ink, accents on
    // capitals included (the line is centred in its row, and the row clips what reaches past it).
    void checkRows(QListWidget* list) {
        const QFontMetrics fm(list->font());
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            if (item->isHidden() || item->text().isEmpty()) continue;
            const QRect ink = fm.boundingRect(item->text());
            const int overhang = qMax(0, qMax(-ink.top() - fm.ascent(), ink.bottom() + 1 - fm.descent()));
            const QRect rect = list->visualItemRect(item);
            compare(list, item->text(), QSize(1, fm.height() + 2 * overhang), QSize(1, rect.height()));
        }
    }

    // The serial number column shows a whole serial number.
    void checkGrid(TNextGrid* grid) {
        if (grid->ColumnCount() < 2 || grid->isColumnHidden(1)) return;
        const QFontMetrics fm(grid->font());
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        compare(grid, kWidestSerial, QSize(fm.horizontalAdvance(kWidestSerial) + 2 * margin, fm.height()),
                QSize(grid->columnWidth(1), grid->verticalHeader()->defaultSectionSize()));
        if (grid->horizontalHeader()->isVisible()) {
            for (int col = 0; col < grid->ColumnCount(); ++col) {
                const QTableWidgetItem* header = grid->horizontalHeaderItem(col);
                if (grid->isColumnHidden(col) || !header || header->text().isEmpty()) continue;
                const QFontMetrics hfm(grid->horizontalHeader()->font());
                compare(grid, header->text(),
                        QSize(hfm.horizontalAdvance(header->text()) + 2 * margin, hfm.height()),
                        QSize(grid->columnWidth(col), grid->horizontalHeader()->height()));
            }
        }
    }

    QWidget* window_;
    QList<QWidget*> shown_;
    QStringList found_;
};

// Lays out every layout below the window, as the window system would before painting.
void layOut(QWidget* window) {
    if (window->layout()) window->layout()->activate();
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->layout()) w->layout()->activate();
}

// The shipped language folders in a program folder of their own: showing the windows writes
// (the main window creates its Register folder).
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + "/" + name);
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(name), to + "/" + name);
}

class TextFitTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { missingFonts_ = DesignFonts::Install(); }
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        copyFolder(kData + "/language", folder.file(QStringLiteral("language")));
    }
    void TearDown() override {
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
        IniCrossConfigOptions = saved_;
    }

    // Shows a window or frame as the user meets it, measures it and hides it again.
    void measure(const QString& lang, QWidget* widget, const std::function<void()>& afterShow = {}) {
        widget->show();
        if (afterShow) afterShow();
        layOut(widget);
        for (const QString& m : FitChecker(widget).misfits())
            misfits.append(lang + QLatin1String(": ") + m);
    }

    static QStringList missingFonts_;
    TempProgramFolder folder;
    QStringList misfits;

  private:
    TIniCrossConfigOptions saved_;
};
QStringList TextFitTest::missingFonts_;

TEST_F(TextFitTest, TheDesignFontsAreTheShippedStandIns) {
    EXPECT_TRUE(missingFonts_.isEmpty()) << missingFonts_.join(QLatin1String(", ")).toStdString();
    const struct {
        const char* design;
        const char* standIn;
    } cases[] = {{"Tahoma", "Tahoma"}, {"Comic Sans MS", "Comic Neue"}, {"Arial", "Liberation Sans"}};
    for (const auto& c : cases) {
        QFont font{QLatin1String(c.design)};
        font.setPixelSize(11);
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.standIn)) << c.design;
    }
    // Every window's own font is the design's Tahoma at 11 pixels.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
}

TEST_F(TextFitTest, EveryTextFitsItsControlInEveryLanguage) {
    ASSERT_TRUE(missingFonts_.isEmpty()) << "the stand-in fonts are part of the run dependencies";
    auto main = std::make_unique<TMainFrm>();
    main->ReportError = [](const QString&) {};
    auto* tips = new TfrmTipsWnd(main.get());
    auto* animations = new TfrmAnimationWnd(main.get());
    const QList<QWidget*> windows = {new TfrmPlayProgram(main.get()),
                                     new TfrmRegisterWnd(main.get()),
                                     new TfrmBrightnessWnd(main.get()),
                                     new TfrmWorkingHourWnd(main.get()),
                                     new TFrmCrossSnListWnd(main.get()),
                                     new TfrmDataMonitorWnd(main.get()),
                                     new TfrmCorrectionTempWnd(main.get()),
                                     new TfrmAboutWnd(main.get()),
                                     new TfrmLanguageWnd(main.get()),
                                     new TfrmContour(main.get()),
                                     new TfrmUpgrade(main.get())};
    // The item editor frames with an item of their kind: the text frame shows its speed row for
    // the moving show styles and its stay row for the others.
    const struct {
        const QMetaObject* frameClass;
        TProgram kind;
        int showStyle;
    } frames[] = {{&TfrmAnimation::staticMetaObject, TProgram::TAnimation, 1},
                  {&TfrmTime::staticMetaObject, TProgram::TTime, 1},
                  {&TfrmData::staticMetaObject, TProgram::TDate, 3},
                  {&TfrmTemp::staticMetaObject, TProgram::TTem, 1},
                  {&TfrmText1::staticMetaObject, TProgram::TText1, 1},
                  {&TfrmText1::staticMetaObject, TProgram::TText1, 3}};

    for (const QString& lang : kLanguages) {
        IniCrossConfigOptions.setLanguageValue(lang);
        // The language reaches every window as the main window's loader gives it to the program's
        // own windows.
        main->SetLanguage(lang);
        for (QWidget* window : windows + QList<QWidget*>{tips, animations})
            ApplyLanguageFile(lang, window);
        measure(lang, main.get());
        for (QWidget* window : windows) {
            measure(lang, window);
            window->hide();
        }
        // The progress window as it reports a failed frame, with its troubleshooting panel.
        measure(lang, tips, [&] { tips->ShowAnswerError(AnswerError); });
        tips->hide();
        // The chooser with its limit message shown.
        measure(lang, animations, [&] { animations->lbl5->setVisible(true); });
        animations->hide();
        // Each item editor frame in the editor area, as choosing its kind shows it.
        for (const auto& f : frames) {
            std::unique_ptr<TItemEditorFrame> frame(
                qobject_cast<TItemEditorFrame*>(f.frameClass->newInstance(Q_ARG(QWidget*, nullptr))));
            ASSERT_NE(frame, nullptr);
            frame->setParent(main->pnl2);
            frame->move((main->pnl2->width() - frame->width()) / 2,
                        (main->pnl2->height() - frame->height()) / 2);
            TDataClass item;
            item.setProgramStyle(f.kind);
            item.setProramShowStyle(f.showStyle);
            measure(lang, frame.get(), [&] { frame->init(item); });
        }
        main->hide();
    }
    EXPECT_TRUE(misfits.isEmpty()) << misfits.size() << " texts do not fit:\n"
                                   << misfits.join(QLatin1Char('\n')).toStdString();
}

} // namespace
