// The window and frame loaders on a small widget tree, against language files written byte by byte.
#include "IniFile.h"
#include "LanguageFiles.h"
#include "TempFolder.h"
#include "VclControls.h"
#include "dataTypelib.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Creates a widget as a child of parent, so Qt deletes it with the parent. The object name is the
// lookup key: a button named "btn1" in the window "frmTest" takes its text from
// frmTest.btn1.Caption.
template <typename T> T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// One widget of every kind, plus the things the loaders must leave alone.
struct Tree {
    // Held by value and the root of every other widget here: the pointers below belong to it
    // directly or through a parent, so the tree needs no destructor. In a test, a Tree lives on
    // the stack and takes all of its widgets with it.
    QWidget owner;
    TPanel* panel;
    QLabel* label;
    TImage* picture;
    QPushButton* button;
    TBitBtn* bitBtn;
    QToolButton* tool;
    QCheckBox* check;
    QRadioButton* radio;
    QGroupBox* group;
    TcxGroupBox* cxGroup;
    TcxRadioGroup* cxRadio;
    TRadioGroup* radioGroup;
    TLabeledEdit* labeled;
    QListWidget* list;
    QComboBox* combo;
    QMenuBar* bar;
    QMenu* menu;
    QAction* menuItem;
    TAction* action;
    TFrame* frame;
    QLabel* frameLabel;
    QDialog* dialog;
    QLabel* dialogLabel;

    Tree() {
        // First part of each key the window loader looks up. The English file spells it both
        // FRMTEST and frmTest, so matching must ignore case.
        owner.setObjectName(QStringLiteral("frmTest"));
        owner.setWindowTitle(QStringLiteral("design caption"));
        panel = named<TPanel>(&owner, "pnl1");
        // The trailing blanks are deliberate. With no key in the file the loader keeps the text
        // but drops them, so "PANEL   " becomes "PANEL" in the missing-file test.
        panel->setCaption(QStringLiteral("PANEL   "));
        label = named<QLabel>(panel, "lbl1"); // inside a panel: found all the same
        label->setText(QStringLiteral("label"));
        picture = named<TImage>(&owner, "imglogo");
        // A real, non-null pixmap, so the test can see that a Caption key aimed at a picture does
        // not wipe the image.
        QPixmap pixmap(4, 4);
        pixmap.fill(Qt::red);
        picture->setPixmap(pixmap);
        button = named<QPushButton>(&owner, "btn1");
        button->setText(QStringLiteral("button"));
        button->setToolTip(QStringLiteral("button hint"));
        bitBtn = named<TBitBtn>(&owner, "btnFAQ");
        bitBtn->setText(QStringLiteral("bitbtn"));
        tool = named<QToolButton>(&owner, "RzToolButton1");
        tool->setToolTip(QStringLiteral("tool hint"));
        check = named<QCheckBox>(&owner, "CheckBox1");
        check->setText(QStringLiteral("check"));
        radio = named<QRadioButton>(&owner, "rb1");
        // Trailing blanks again, on a widget that has no key even in the English file. Trimming
        // therefore has to happen when the file exists but is silent about the widget.
        radio->setText(QStringLiteral("OPTION1    "));
        group = named<QGroupBox>(&owner, "GroupBox1");
        group->setTitle(QStringLiteral("group"));
        cxGroup = named<TcxGroupBox>(&owner, "Area_A");
        cxGroup->setTitle(QStringLiteral("cx group"));
        cxRadio = named<TcxRadioGroup>(&owner, "cxrdgrp1");
        // The two radio groups use different key forms: this one Properties.Items[0].Caption, the
        // other rg1Items.0. Both count entries from zero.
        cxRadio->setItems({QStringLiteral("green"), QStringLiteral("white")});
        radioGroup = named<TRadioGroup>(&owner, "rg1");
        radioGroup->setTitle(QStringLiteral("radio group"));
        radioGroup->setItems({QStringLiteral("one"), QStringLiteral("two")});
        // Selects the second entry after the items exist, so the window test can check that
        // replacing item texts keeps the selection.
        radioGroup->setItemIndex(1);
        labeled = named<TLabeledEdit>(&owner, "LabeledEdit1");
        // The text sits on the label inside the control, and so its key has one more part:
        // LabeledEdit1.EditLabel.Caption.
        labeled->EditLabel()->setText(QStringLiteral("edit label"));
        list = named<QListWidget>(&owner, "chklst1");
        // Each row gets a check mark and its leading digit as user data, so "2 second" carries
        // "2". These must survive translation, which shows that the loader changes the text of the
        // existing items instead of building new ones.
        for (const char* text : {"1 first", "2 second", "3 third"}) {
            auto* item = new QListWidgetItem(QLatin1String(text), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            item->setData(Qt::UserRole, QLatin1String(text).left(1));
        }
        // Makes row 1 differ from its neighbours, and the next line makes row 2 current. If the
        // rows were rebuilt with default states, the test would notice.
        list->item(1)->setCheckState(Qt::Unchecked);
        list->setCurrentRow(2);
        combo = named<QComboBox>(&owner, "ComboBox1");
        combo->addItems({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        // Data and selection are both on entry 1, while the English file has keys for entries 0
        // and 2 only. The test can then tell that changing the neighbours leaves entry 1 as it
        // was.
        combo->setItemData(1, 42);
        combo->setCurrentIndex(1);
        bar = named<QMenuBar>(&owner, "mm1");
        menu = new QMenu(QStringLiteral("Tools"), bar);
        menu->setObjectName(QStringLiteral("Tools"));
        bar->addMenu(menu);
        // Named actExit, against actExit1 for the menu item below. The file has a Caption key for
        // both, but only the menu item may change; the text of this action must stay.
        action = new TAction(&owner);
        action->setObjectName(QStringLiteral("actExit"));
        action->setText(QStringLiteral("action"));
        // The owner is the parent, as adding an action to a menu does not hand over ownership. The
        // menu only displays it.
        menuItem = new QAction(QStringLiteral("Exit"), &owner);
        menuItem->setObjectName(QStringLiteral("actExit1"));
        menu->addAction(menuItem);
        // A frame is translated under its own name. Its label has a key under frmTest, which must
        // be ignored, and one under frmInner, which only the frame loader may use.
        frame = named<TFrame>(&owner, "frmInner");
        frameLabel = named<QLabel>(frame, "lbl1inner");
        frameLabel->setText(QStringLiteral("frame label"));
        // A dialog is a window of its own even as a child of the owner. The window loader must not
        // descend into it, although the file has a frmTest.lblOther key to tempt it.
        dialog = new QDialog(&owner);
        dialog->setObjectName(QStringLiteral("frmOther"));
        dialogLabel = named<QLabel>(dialog, "lblOther");
        dialogLabel->setText(QStringLiteral("other window"));
    }
};

class LanguageLoaderTest : public ::testing::Test {
  protected:
    // Gives each shared message a known earlier value, "old " plus its key, such as "old Sending".
    // A test can then tell a message that was left alone from one that was translated, and from
    // one that an empty value emptied.
    void SetUp() override {
        for (const TMessageText& m : MessageTexts)
            *m.Text = QStringLiteral("old ") + QLatin1String(m.Key);
    }
    // The messages are global strings, so whatever a test loaded would otherwise remain for the
    // tests that run after it in the same process.
    void TearDown() override {
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
    }
    // Tests write language files here by relative path and then pass the loaders a language name
    // only. A new folder for each test keeps one test's files from being found by another.
    TempProgramFolder folder;
};

// Keys for every kind, with the blanks, empty values and odd letter case a hand-made file has.
const QByteArray kEnglishFile = "[vcl]\r\n"
                                "FRMTEST.caption=  Window title  \r\n"
                                "frmTest.pnl1.Caption=Panel text\r\n"
                                "frmTest.lbl1.Caption=\r\n" // present but empty: empties the label
                                "frmTest.imglogo.Caption=not for pictures\r\n"
                                "frmTest.btn1.Caption=Button\r\n"
                                "frmTest.btn1.Hint=Button hint\r\n"
                                "frmTest.btnFAQ.Caption=Help\r\n"
                                "frmTest.btnFAQ.Hint=Help hint\r\n"
                                "frmTest.RzToolButton1.Hint=Tool hint\r\n"
                                "frmTest.CheckBox1.Caption=Check\r\n"
                                "frmTest.GroupBox1.Caption=Group\r\n"
                                "frmTest.Area_A.Caption=never\r\n"
                                "frmTest.cxrdgrp1.Properties.Items[0].Caption=Green\r\n"
                                "frmTest.cxrdgrp1.Properties.Items[1].Caption=White\r\n"
                                "frmTest.rg1Items.0=One\r\n"
                                "frmTest.rg1.Caption=Radio group\r\n"
                                "frmTest.LabeledEdit1.EditLabel.Caption=Edit label\r\n"
                                "frmTest.chklst1Items.1=Second\r\n"
                                "frmTest.ComboBox1Items.0=Alpha\r\n"
                                "frmTest.ComboBox1Items.2=\r\n"
                                "frmTest.Tools.Caption=Extras\r\n"
                                "frmTest.actExit1.Caption=Quit\r\n"
                                "frmTest.actExit.Caption=never\r\n"
                                "frmTest.lbl1inner.Caption=never\r\n"
                                "frmInner.lbl1inner.Caption=Frame label\r\n"
                                "frmInner.Caption=Frame title\r\n"
                                "frmTest.lblOther.Caption=never\r\n"
                                "[Message]\r\n"
                                "Sending=Sending...\r\n"
                                "AnswerError=No answer\r\n"
                                "DeleteALL=\r\n"
                                "StartPreview=PREVIEW\r\n"
                                "AskTimeClose=from Message\r\n"
                                "MasterBusy=Busy\r\n"
                                "PortOpenError=No cross\r\n"
                                "AskSavetext=Save first?\r\n"
                                "[NewMessage]\r\n"
                                "AskTimeClose=from NewMessage\r\n";

// Runs one file with a key for nearly every kind of widget through the window loader. The value
// "never" marks keys that must have no effect, so a text reading "never" means the loader reached
// too far.
TEST_F(LanguageLoaderTest, WindowLoaderTranslatesEveryKindAndLeavesTheRestAlone) {
    folder.write(QStringLiteral("language/ENGLISH/ENGLISH.ini"), kEnglishFile);
    Tree t;
    Language::TranslateWindow(QStringLiteral("English"), &t.owner); // found without regard to case

    // The line in the file is "FRMTEST.caption=  Window title  " under [vcl]. The blanks on both
    // sides of the value go, and section and key match in any letter case.
    EXPECT_EQ(t.owner.windowTitle(), "Window title");
    // The loader itself sets the background to white; no key in the file asks for it. The
    // missing-file test expects the same.
    EXPECT_EQ(t.owner.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(t.panel->caption(), "Panel text");
    EXPECT_EQ(t.label->text(), ""); // empty value empties
    EXPECT_FALSE(t.picture->pixmap().isNull());
    EXPECT_EQ(t.button->text(), "Button");
    EXPECT_EQ(t.button->toolTip(), "Button hint");
    EXPECT_EQ(t.bitBtn->text(), "Help");
    EXPECT_EQ(t.bitBtn->toolTip(), "Help hint"); // a bitmap button is a button too
    EXPECT_EQ(t.tool->toolTip(), "Tool hint");
    EXPECT_EQ(t.check->text(), "Check");
    EXPECT_EQ(t.radio->text(), "OPTION1"); // absent key: trailing blanks go
    EXPECT_EQ(t.group->title(), "Group");
    // The file does hold a caption for Area_A, but this kind of group box is not translated by the
    // window loader.
    EXPECT_EQ(t.cxGroup->title(), "cx group");
    EXPECT_EQ(t.cxRadio->itemText(0), "Green");
    EXPECT_EQ(t.cxRadio->itemText(1), "White");
    EXPECT_EQ(t.radioGroup->itemText(0), "One");
    // Only rg1Items.0 is in the file, so the second entry keeps its design text. Entries are
    // looked up one by one, not as a complete list.
    EXPECT_EQ(t.radioGroup->itemText(1), "two");
    EXPECT_EQ(t.radioGroup->title(), "Radio group");
    EXPECT_EQ(t.radioGroup->itemIndex(), 1);
    EXPECT_EQ(t.labeled->EditLabel()->text(), "Edit label");
    EXPECT_EQ(t.menu->title(), "Extras");
    EXPECT_EQ(t.menuItem->text(), "Quit");
    // This line and the two below cover things with a matching key that must still be skipped: an
    // action outside the menus, a label inside a frame and a label inside another window.
    EXPECT_EQ(t.action->text(), "action");
    EXPECT_EQ(t.frameLabel->text(), "frame label");
    EXPECT_EQ(t.dialogLabel->text(), "other window");

    // List entries: text replaced in place, check marks, data and selection kept.
    ASSERT_EQ(t.list->count(), 3);
    EXPECT_EQ(t.list->item(0)->text(), "1 first");
    EXPECT_EQ(t.list->item(1)->text(), "Second");
    EXPECT_EQ(t.list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(t.list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(t.list->item(1)->data(Qt::UserRole).toString(), "2");
    EXPECT_EQ(t.list->currentRow(), 2);
    EXPECT_EQ(t.combo->itemText(0), "Alpha");
    // A key with an empty value empties the entry. That differs from an absent key, which keeps
    // the text; entry 1 has no key and stays "beta".
    EXPECT_EQ(t.combo->itemText(2), "");
    EXPECT_EQ(t.combo->currentIndex(), 1);
    EXPECT_EQ(t.combo->itemData(1).toInt(), 42);

    EXPECT_EQ(Sending, "Sending...");
    EXPECT_EQ(DeleteALL, "");
    // AskTimeClose stands in both [Message] and [NewMessage] with different values. The window
    // loader takes the one from [Message].
    EXPECT_EQ(AskTimeClose, "from Message");
    EXPECT_EQ(MasterBusy, "Busy");
    EXPECT_EQ(AskSavetext, "Save first?");
    EXPECT_EQ(SendingOk, "old SendingOk"); // absent: kept
}

// Runs the frame loader twice: on the inner frame under its own name, then on the whole tree as if
// that were a frame. The second pass uses the same file as the window test, so differences in the
// result come from the loader and not from the keys.
TEST_F(LanguageLoaderTest, FrameLoaderKnowsFewerKindsAndReadsItsOwnMessages) {
    folder.write(QStringLiteral("language/ENGLISH/ENGLISH.ini"), kEnglishFile);
    Tree t;
    t.frame->SetFrameLanguage(QStringLiteral("ENGLISH"));
    EXPECT_EQ(t.frameLabel->text(), "Frame label");
    EXPECT_EQ(t.frame->windowTitle(), "Frame title");
    EXPECT_EQ(t.label->text(), "label"); // the owner's components are not the frame's

    // On the whole tree as a frame: kinds 2, 3, 4 and 12 are left alone.
    t.owner.setObjectName(QStringLiteral("frmTest"));
    // The owner's name now serves as the frame name, so the frmTest keys apply. The English file
    // has keys for the tool button, the cx radio group and the labeled edit too, yet those must
    // keep their design texts.
    Language::TranslateFrame(QStringLiteral("ENGLISH"), &t.owner);
    EXPECT_EQ(t.button->text(), "Button");
    EXPECT_EQ(t.bitBtn->text(), "Help"); // through the button kind
    EXPECT_EQ(t.tool->toolTip(), "tool hint");
    EXPECT_EQ(t.cxRadio->itemText(0), "green");
    EXPECT_EQ(t.labeled->EditLabel()->text(), "edit label");
    EXPECT_EQ(t.list->item(1)->text(), "Second");

    // Here the value comes from [NewMessage], where the window loader takes [Message]. Sending is
    // absent from [NewMessage] and still gets its text from [Message], so the frame loader uses
    // both sections.
    EXPECT_EQ(AskTimeClose, "from NewMessage");
    EXPECT_EQ(Sending, "Sending...");
    EXPECT_EQ(StartPreview, "PREVIEW");
    // MasterBusy, PortOpenError and AskSavetext do have values in [Message], but the frame loader
    // does not fill them. They keep what SetUp gave them.
    EXPECT_EQ(MasterBusy, "old MasterBusy");
    EXPECT_EQ(PortOpenError, "old PortOpenError");
    EXPECT_EQ(AskSavetext, "old AskSavetext");
}

// No file is written, so the lookup finds nothing. The loader must still whiten the window and cut
// trailing blanks, and leave titles, hints, list entries and messages as they were.
TEST_F(LanguageLoaderTest, MissingFileKeepsTextsLessTrailingBlanks) {
    Tree t;
    Language::TranslateWindow(QStringLiteral("KLINGON"), &t.owner);
    EXPECT_EQ(t.owner.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(t.owner.windowTitle(), "design caption");
    EXPECT_EQ(t.panel->caption(), "PANEL");
    EXPECT_EQ(t.radio->text(), "OPTION1");
    EXPECT_EQ(t.button->toolTip(), "button hint");
    EXPECT_EQ(t.list->item(1)->text(), "2 second");
    EXPECT_EQ(Sending, "old Sending");

    // An empty language name finds no file either.
    Language::TranslateWindow(QString(), &t.owner);
    EXPECT_EQ(t.button->text(), "button");
}

TEST_F(LanguageLoaderTest, UnicodeFilesAreRead) {
    // UTF-16LE with its byte-order mark, as Windows writes language files.
    const QString text = QStringLiteral("[VCL]\r\nfrmTest.btn1.Caption=Créer un programme\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    // Writes each UTF-16 unit low byte first: "é" is U+00E9 and becomes E9 00, "C" becomes 43 00.
    // The line breaks are part of the text and are widened in the same way.
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    folder.write(QStringLiteral("language/FRANCAIS/FRANCAIS.ini"), bytes);
    Tree t;
    Language::TranslateWindow(QStringLiteral("FRANCAIS"), &t.owner);
    EXPECT_EQ(t.button->text(), QStringLiteral("Créer un programme"));
}

// The thirteen windows and every frame shown read one file: it is parsed once, and read again
// only when another language is asked for or the file changed on disk.
TEST_F(LanguageLoaderTest, LanguageFileIsParsedOnceUntilItChanges) {
    const QString english = QStringLiteral("language/ENGLISH/ENGLISH.ini");
    folder.write(english, "[VCL]\r\nfrmTest.btn1.Caption=First\r\n");
    folder.write(QStringLiteral("language/FRANCAIS/FRANCAIS.ini"),
                 "[VCL]\r\nfrmTest.btn1.Caption=Premier\r\n");
    Tree a;
    Tree b;
    // The counter runs on for the whole process and earlier tests have moved it, so only the
    // difference from here has a meaning.
    const int before = Language::LanguageFileParses();
    Language::TranslateWindow(QStringLiteral("English"), &a.owner);
    Language::TranslateWindow(QStringLiteral("ENGLISH"), &b.owner);
    // The frame has no keys in this file, but translating it still needs the file. Three calls
    // with two spellings of the name must together cost one parse.
    Language::TranslateFrame(QStringLiteral("English"), b.frame);
    EXPECT_EQ(b.button->text(), "First");
    EXPECT_EQ(Language::LanguageFileParses() - before, 1);

    // Rewrites the file and sets its time two seconds past the previous one. Two writes in quick
    // succession could otherwise share a time stamp on a coarse file system, and the change could
    // not be detected.
    const auto later = [&](const QByteArray& bytes) {
        const QDateTime modified = QFileInfo(folder.file(english)).lastModified();
        folder.write(english, bytes);
        QFile file(folder.file(english));
        // Setting the time needs an open file, and ReadWrite opens it without cutting off the
        // contents just written.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified.addSecs(2), QFileDevice::FileModificationTime));
    };
    // The cases depend on their order, as each starts with the file and the parsed language its
    // predecessor left. "Second one" and "Second two" have equal length, so in that case the size
    // gives no hint and only the time shows the change.
    const struct {
        const char* name;
        std::function<void()> change;
        const char* language;
        const char* text;
    } cases[] = {
        {"another language", [] {}, "FRANCAIS", "Premier"},
        {"back to the first", [] {}, "English", "First"},
        {"the file rewritten", [&] { later("[VCL]\r\nfrmTest.btn1.Caption=Second one\r\n"); }, "English",
         "Second one"},
        {"rewritten at the same size", [&] { later("[VCL]\r\nfrmTest.btn1.Caption=Second two\r\n"); },
         "English", "Second two"},
        {"the file removed: the texts stay", [&] { QFile::remove(folder.file(english)); }, "English",
         "Second two"},
        {"the file back", [&] { folder.write(english, "[VCL]\r\nfrmTest.btn1.Caption=Third\r\n"); },
         "English", "Third"},
    };
    for (const auto& c : cases) {
        c.change();
        Tree t;
        // Each case gets a new tree with a preset text. When the file is gone this text must stay;
        // in the other cases the loader writes the button from the file.
        t.button->setText(QStringLiteral("Second two"));
        Language::TranslateWindow(QLatin1String(c.language), &t.owner);
        EXPECT_EQ(t.button->text(), QLatin1String(c.text)) << c.name;
    }
}

} // namespace
