// The upgrade dialog end to end: its real frames go through the main window's link to the simulated
// cross on a fake clock; packages are real ZIP archives; the PC side (previews, animation lists) is
// checked in a temporary program folder.
#include "AnimaIni.h"
#include "BoundedList.h"
#include "CrossHidLink.h"
#include "FileLayer.h"
#include "FrameProtocol.h"
#include "FrmAnima.h"
#include "FrmTips.h"
#include "HidController.h"
#include "IniCrossConfigStaticClass.h"
#include "IniUpdataAnimation.h"
#include "LanguageFiles.h"
#include "MainForm.h"
#include "Payloads.h"
#include "SaveFailures.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "Startup.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "UpGrade.h"
#include "UpgradePackage.h"
#include "UpgradeTestSupport.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using Reply = SimulatedCross::Reply;

namespace {

// A FlashInfo.ini with a good line for every language, for tests about other things.
// The file layer replaced for one case of a table.
std::unique_ptr<FileLayer::ScopedOperations> layer;

// Each language gets a full line for position 2, so a load with this file replaces the second line
// of all four lists and adds no note about a missing text.
const QByteArray kGoodFlashInfo =
    "[Config]\r\nLine=2\r\n[Country]\r\nENGLISH=Star,9,1,30,1\r\nFRANCAIS=Etoile,9,1,30,1\r\n"
    "ITALIANO=Stella,9,1,30,1\r\nNEDERLANDS=Ster,9,1,30,1\r\n";

// The note that installed animations show no picture.
QString noPicture(const QStringList& numbers) {
    // The expected text comes from the function the program itself offers, so tests using this
    // helper check when the note appears and for which numbers. Its wording is pinned by literal
    // strings in other tests.
    return UpgradePackage::NoPictureNote(numbers);
}

// Where the sentences of a message run on: a word, then a capitalised word with no stop between
// ("too long Nothing"), a stop followed by a small letter (". it holds"), or no stop at the end.
QStringList runOns(const QString& message) {
    // Collects each suspicious spot instead of stopping at the first, so a failed comparison with
    // an empty list prints them all. Words wholly in capitals do not match the first pattern,
    // which wants small letters after the capital.
    QStringList found;
    static const QRegularExpression noStop(QStringLiteral("\\w+ [A-Z][a-z]+"));
    static const QRegularExpression smallStart(QStringLiteral("[.!?][\"')]? +[a-z]\\w*"));
    for (const QRegularExpression* pattern : {&noStop, &smallStart})
        for (auto it = pattern->globalMatch(message); it.hasNext();) {
            // A match such as "long Nothing" starts with a small letter and is reported. One such
            // as "The Cross" starts with a capital, is taken for the opening of a sentence, and is
            // passed over. The match cannot be empty, so front() has a character to look at.
            const QString seen = it.next().captured();
            // A capitalised word inside a sentence: only the first word of the sentence.
            if (pattern == &noStop && !seen.front().isLower()) continue;
            found << seen;
        }
    // Trailing blanks or line breaks do not hide a missing stop. An empty message is not reported.
    const QString trimmed = message.trimmed();
    if (!trimmed.isEmpty() && !QStringLiteral(".!?").contains(trimmed.back()))
        found << "(no stop at the end)";
    return found;
}

// These literals are compared with the command bytes the simulated cross records. If the protocol
// code changed a command, the expected sequences here would fail instead of following the change.
constexpr std::uint8_t kOver = 0xD7;
constexpr std::uint8_t kVersion = 0xD3;
constexpr std::uint8_t kFirmwareBlock = 0xD4;
constexpr std::uint8_t kUpgrade = 0xD5;
constexpr std::uint8_t kAnimationBlock = 0xE7;

// One recorded frame reduced to whom it addressed and what it asked. Whole transfers can then be
// compared as a vector; tests that care about the payload read it from the simulated cross
// directly.
struct Sent {
    QByteArray address;
    std::uint8_t command;
    bool operator==(const Sent&) const = default;
};
// Lets a failed comparison print the frames. The command is widened to int because an 8-bit value
// would be printed as a character, and the stream is put back to decimal for whatever follows.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.address.toStdString() << ":" << std::hex << int(s.command) << std::dec;
}

// Runs the program's real forms against the simulated cross. Message boxes, the package chooser
// and program termination are replaced by hooks that record into the members below, so a test can
// click through a whole load without blocking. The temporary folder is the first member: it is in
// place before SetUp starts the units and goes only after the clock and the cross.
class UpgradeDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The options are a global that outlives the test, so a copy is kept here and put back in
        // TearDown.
        saved_ = IniCrossConfigOptions;
        IniCrossConfigOptions.setMasterCrossValue("QX207-0001");
        Startup::InitialiseUnits();
        Startup::CreateForms(&sim);
        // Polling makes the controller find the simulated cross. Without a device no frame could
        // go out, so the assertion ends SetUp and GoogleTest skips the test body.
        MainFrm->HidCtl->poll();
        ASSERT_NE(MainFrm->CrossHidDevice(), nullptr);
        // Made only after the forms exist, because its counter reads the main window's link. Its
        // constructor installs it as the event clock, so from here on the waits of the code under
        // test pass on fake time.
        clock =
            std::make_unique<SimulatedCrossClock>(sim, [] { return MainFrm->HidLink->ReportsReceived(); });
        dlg = frmUpgrade;
        ASSERT_NE(dlg, nullptr);
        // A real message box or file dialog would wait for a user. The chooser returns whatever
        // `chosen` holds at the moment of the call, so a test can switch packages between clicks.
        dlg->ShowMessage = [this](const QString& text) { messages.append(text); };
        dlg->ChoosePackage = [this] { return chosen; };
        dlg->Terminate = [this] { ++terminated; };
        // The progress bar signals only a changed value, so the record holds the distinct steps
        // and not repeated settings of one value.
        QObject::connect(dlg->pb1, &QProgressBar::valueChanged, [this](int v) { bar.push_back(v); });
    }
    void TearDown() override {
        // The clock goes first: its counter reaches into the main window, and its destructor takes
        // it out of the global event clock before the forms disappear. If SetUp stopped early the
        // pointer is empty and the reset does nothing.
        clock.reset();
        Startup::FinaliseUnits();
        Startup::DestroyForms();
        IniCrossConfigOptions = saved_;
        // These globals would otherwise carry a transfer in progress, a version or a file size
        // into the next test.
        SendInProgress = false;
        HardVersion = 0;
        TransferFileSize = 0;
        QLocale::setDefault(QLocale::c());
    }

    // The registered slave crosses, as the registration window writes them.
    void registerSlaves(const QStringList& serials) {
        // Column 1 holds the serial and the first column counts from 1. The file is written whole,
        // so a second call in one test replaces the earlier list.
        QList<QStringList> rows;
        for (int i = 0; i < serials.size(); ++i)
            rows.append({QString::number(i + 1), serials[i], "0", "1", "0", "1"});
        folder.write("Register/RegisterSlave.txt", TextGridFormat::Encode(rows));
    }
    // Shows the dialog's rows as a fresh opening does.
    void open() {
        // Calls the handler directly, without showing a window. Frames recorded up to this point
        // are dropped, so what a test later compares starts with its own actions.
        dlg->FormShow();
        sim.clearRecords();
    }
    // Lists the frames in the order they reached the simulated cross. Each try is a record of its
    // own: a frame that goes unanswered five times appears five times.
    std::vector<Sent> sent() const {
        std::vector<Sent> s;
        for (const auto& c : sim.commands())
            s.push_back({c.address, c.command});
        return s;
    }
    // The columns as the tests use them: 0 the tick, 1 the serial, 2 the version read from the
    // cross, 3 the version the package offers.
    QString cell(int col, int row) const { return dlg->NextGrid1->CellAsString(col, row); }
    // Chooses and unpacks a package built from the entries.
    void unpack(const std::vector<ZipEntry>& entries, const QString& name = "Pack.cross") {
        // The package unpacks below UpGrade in a folder named after the file without its
        // extension, so the default name gives UpGrade/Pack. The click handler is called directly
        // and therefore works even while the button is disabled. A failed assertion here leaves
        // only this helper, not the test that called it.
        chosen = folder.file(name);
        ASSERT_TRUE(MakeZip(chosen, entries));
        dlg->btn2Click();
    }
    // The lists of the four languages, each with four lines.
    void writeLists() {
        // The first line carries the name of the language, so an expectation can tell which list
        // it looks at. The second line, "B", is the one that a FlashInfo.ini with Line=2 replaces.
        for (const char* lang : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"})
            folder.write(QStringLiteral("language/%1/Animation.txt").arg(lang),
                         QByteArray("\xEF\xBB\xBF") + QByteArray(lang) +
                             ",1,1,8,1\r\nB,2,1,8,1\r\nC,3,1,8,1\r\nSpare,25,1,48,0\r\n");
    }

    // Declared first so that the program folder already points here when the other members and
    // SetUp come to life.
    TempProgramFolder folder;
    SimulatedCross sim;
    std::unique_ptr<SimulatedCrossClock> clock;
    TfrmUpgrade* dlg = nullptr;
    QStringList messages;
    QString chosen;
    // Counts requests to end the program. A successful load makes one, a failed load none.
    int terminated = 0;
    std::vector<int> bar;

  private:
    TIniCrossConfigOptions saved_;
};

} // namespace

TEST_F(UpgradeDialogTest, OpeningListsTheSlavesCheckedAndKeepsThemWhenTheFileIsGone) {
    registerSlaves({"AB123-4567", "CD234-5678"});
    // Leftovers of an earlier use: a path in the field and an enabled upgrade button. Opening the
    // dialog must clear the one and disable the other.
    dlg->Edit1->setText("x");
    dlg->btn2->setEnabled(true);
    dlg->FormShow();
    ASSERT_EQ(dlg->NextGrid1->RowCount(), 2);
    EXPECT_TRUE(dlg->NextGrid1->CellAsBoolean(0, 0));
    EXPECT_TRUE(dlg->NextGrid1->CellAsBoolean(0, 1));
    EXPECT_EQ(cell(1, 1), "CD234-5678");
    EXPECT_TRUE(cell(2, 0).isEmpty());
    EXPECT_TRUE(dlg->Edit1->text().isEmpty());
    EXPECT_FALSE(dlg->btn2->isEnabled());
    EXPECT_FALSE(dlg->btn3->isEnabled());
    EXPECT_EQ(dlg->windowTitle(), "UpGrade");
    EXPECT_EQ(dlg->btn2->text(), "UPGRADE MY VERSION ");

    // With the file gone, the rows of the previous opening are the source. Their serials survive,
    // but the version typed in below must not, since it was read in an earlier session of the
    // dialog.
    QFile::remove(folder.file("Register/RegisterSlave.txt"));
    dlg->NextGrid1->SetCellAsString(2, 0, "1.5");
    dlg->FormShow();
    ASSERT_EQ(dlg->NextGrid1->RowCount(), 2);
    EXPECT_TRUE(cell(2, 0).isEmpty()); // rebuilt, versions gone
    // Any text in the path field enables LOAD; no package has been unpacked at this point.
    dlg->Edit1->setText("C:\\p.cross");
    EXPECT_TRUE(dlg->btn3->isEnabled());
}

// The dialog reads the registration file as the registration window does, and leaves out a
// serial that cannot address a cross.
TEST_F(UpgradeDialogTest, RegistrationFileIsReadAsTheRegistrationWindowReadsIt) {
    struct Case {
        const char* about;
        QByteArray bytes;
        QStringList serials;
        bool told;
    };
    // Encodes text as little-endian UTF-16 with its byte order mark: the low byte of each
    // character comes first, so "1" becomes 31 00.
    const auto utf16 = [](const QString& text) {
        QByteArray b("\xFF\xFE", 2);
        for (const QChar c : text)
            b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return b;
    };
    // The cases run in this order on one dialog, and the order matters: the last one expects the
    // cross that the case before it left in the grid. "AB,23-4567" has ten characters only if the
    // quoted field is kept together, while "AB123-456" has nine and is left out with a message.
    const Case cases[] = {
        {"carriage returns only: no row", utf16("\r\r\r\r"), {}, false},
        {"quoted field with a comma",
         utf16("1,\"AB,23-4567\",0,1,0,1\r\n2,CD234-5678,0,1,0,1\r\n"),
         {"AB,23-4567", "CD234-5678"},
         false},
        {"a nine-character serial beside a ten-character one",
         utf16("1,AB123-456,0,1,0,1\r\n2,CD234-5678,0,1,0,1\r\n"),
         {"CD234-5678"},
         true},
        // Refused: the crosses of the previous opening stay, as when the file is gone.
        {"beyond any real list", QByteArray(100 * 1024, '\n'), {"CD234-5678"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        folder.write("Register/RegisterSlave.txt", c.bytes);
        messages.clear();
        dlg->FormShow();
        QStringList serials;
        for (int row = 0; row < dlg->NextGrid1->RowCount(); ++row)
            serials << cell(1, row);
        EXPECT_EQ(serials, c.serials);
        // Exactly one message is expected even where a serial is skipped and the rest of the list
        // is used, and none where the file is merely empty of rows.
        EXPECT_EQ(messages.size(), c.told ? 1 : 0) << messages.join('\n').toStdString();
    }
}

TEST_F(UpgradeDialogTest, RestoringTheMinimisedDialogIsNoNewOpening) {
    registerSlaves({"AB123-4567"});
    // The show event caused by the program itself fills the grid, so FormShow need not be called
    // here.
    dlg->show();
    ASSERT_EQ(dlg->NextGrid1->RowCount(), 1);
    dlg->NextGrid1->SetCellAsString(2, 0, "1.5");
    dlg->Edit1->setText("C:\\p.cross");
    dlg->btn2->setEnabled(true);

    // The window system shows the window again (restored from its minimised state): the
    // versions read, the chosen package and the buttons stay.
    QShowEvent restored;
    // Qt marks events from the window system as spontaneous. That flag is what separates a
    // restored window from a fresh opening, so it is set by hand on this event.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    qApp->notify(dlg, &restored); // as the window system delivers it (sendEvent would clear the flag)
    EXPECT_EQ(cell(2, 0), "1.5");
    EXPECT_EQ(dlg->Edit1->text(), "C:\\p.cross");
    EXPECT_TRUE(dlg->btn2->isEnabled());
    EXPECT_TRUE(dlg->btn3->isEnabled());

    // Opening it again does start afresh.
    dlg->hide();
    // This show event comes from the program and is not spontaneous, so the version and the path
    // are cleared although the same window object is used.
    dlg->show();
    EXPECT_TRUE(cell(2, 0).isEmpty());
    EXPECT_TRUE(dlg->Edit1->text().isEmpty());
    dlg->hide();
}

TEST_F(UpgradeDialogTest, CheckStopsAtTheFirstCrossThatDoesNotAnswer) {
    registerSlaves({"AB123-4567", "CD234-5678", "EF345-6789"});
    open();
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    // The first three acknowledgements cover opening frame, query and closing frame of the first
    // cross, the fourth the opening frame of the second. Its query then goes unanswered through
    // all five tries, and the check ends without a closing frame and without asking the third
    // cross.
    sim.queueReplies({Reply::Ack, Reply::Ack, Reply::Ack, Reply::Ack, Reply::None, Reply::None, Reply::None,
                      Reply::None, Reply::None});
    dlg->btn1Click();
    const std::vector<Sent> expected = {
        {"AB123-4567", kOver},    {"AB123-4567", kVersion}, {"AB123-4567", kOver},
        {"CD234-5678", kOver},    {"CD234-5678", kVersion}, {"CD234-5678", kVersion},
        {"CD234-5678", kVersion}, {"CD234-5678", kVersion}, {"CD234-5678", kVersion}};
    EXPECT_EQ(sent(), expected);
    // The version bytes end in 01 0C, that is 1 and 12, which are joined as "1.12".
    EXPECT_EQ(cell(2, 0), "1.12");
    EXPECT_TRUE(cell(2, 1).isEmpty());
    EXPECT_TRUE(cell(2, 2).isEmpty());
    // One cross that answered is enough to offer the upgrade, even though the check broke off at
    // the next.
    EXPECT_TRUE(dlg->btn2->isEnabled());
    EXPECT_FALSE(SendInProgress); // the progress window was told the sequence ended
    // Record 1 is the version query; it carries a single zero byte.
    EXPECT_EQ(sim.commands()[1].payload, QByteArray(1, '\0'));
}

TEST_F(UpgradeDialogTest, CheckWithNoAnswerLeavesUpgradeDisabledAndSkipsUncheckedRows) {
    registerSlaves({"AB123-4567", "CD234-5678"});
    open();
    dlg->NextGrid1->SetCellAsBoolean(0, 0, false);
    // The opening frame and the query, five tries each, all unanswered.
    for (int i = 0; i < 10; ++i)
        sim.queueReplies({Reply::None});
    dlg->btn1Click();
    ASSERT_FALSE(sim.commands().empty());
    // An unanswered opening frame does not keep the query from being sent, but no closing frame
    // follows: five tries of each make ten, not fifteen. All go to the second cross because the
    // first row is unticked.
    EXPECT_EQ(sim.commands().size(), 10u);
    for (const Sent& s : sent())
        EXPECT_EQ(s.address, "CD234-5678");
    EXPECT_FALSE(dlg->btn2->isEnabled());
    EXPECT_FALSE(SendInProgress);
}

// The dialog runs modally; after CHECK MY CURRENT VERSION found no cross answering, the progress
// window's OK, clicked as the window system delivers it, closes it.
TEST_F(UpgradeDialogTest, ProgressWindowAfterACheckOverTheModalDialogCanBeClosed) {
    registerSlaves({"AB123-4567"});
    bool ran = false;
    // exec() blocks in its own event loop, so the steps are queued beforehand and run inside it.
    // The reject() at their end lets exec() return, and `ran` proves that they were reached.
    QTimer::singleShot(0, dlg, [this, &ran] {
        ran = true;
        for (int i = 0; i < 10; ++i)
            sim.queueReplies({Reply::None});
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
        ASSERT_NE(frmTipsWnd, nullptr);
        EXPECT_TRUE(frmTipsWnd->isVisible());
        // The progress window must be the topmost modal window. The click then goes to its window
        // handle and not straight to the button, so Qt applies its modality rules: had the dialog
        // stayed the modal window, the click would be blocked and the window would stay open.
        EXPECT_EQ(QGuiApplication::modalWindow(), frmTipsWnd->windowHandle());
        QTest::mouseClick(frmTipsWnd->windowHandle(), Qt::LeftButton, {},
                          frmTipsWnd->Button1->geometry().center());
        EXPECT_FALSE(frmTipsWnd->isVisible());
        dlg->reject();
    });
    dlg->exec();
    EXPECT_TRUE(ran);
}

TEST_F(UpgradeDialogTest, UnpackingShowsThePackageVersionPerModelAlsoForUncheckedRows) {
    registerSlaves({"AB123-4567", "CD234-5678", "EF345-6789", "GH456-7890"});
    open();
    // An unticked row is left out of a load, yet its package version is still shown.
    dlg->NextGrid1->SetCellAsBoolean(0, 1, false);
    dlg->NextGrid1->SetCellAsString(3, 3, "9.000"); // an earlier package's version
    // Both are set here to see that choosing a package clears them. A test that wants software
    // only must therefore set OnlyUpSoft after unpacking.
    dlg->OnlyUpSoft = true;
    dlg->SendAnimaList = "x";
    // The model is the first three characters of the serial and may stand anywhere in the image
    // name, as in "fw-CD2-v3.bin". Two images match AB1; AB1_first.bin is taken although it comes
    // second in the archive, so the version shown is 1.120 and not 2.000.
    unpack({{"bin/zz_AB1.bin", FirmwareImage(300, 0, 0, 2, 0)},
            {"bin/AB1_first.bin", FirmwareImage(300, 0, 0, 1, 12)},
            {"bin/fw-CD2-v3.bin", FirmwareImage(300, 0, 0, 3, 5), true},
            {"bin/EF3.bin", FirmwareImage(300, 0, 0x0A, 0, 1)}});
    EXPECT_EQ(dlg->Edit1->text(), chosen);
    EXPECT_TRUE(dlg->btn3->isEnabled());
    EXPECT_EQ(cell(3, 0), "1.120");
    // The minor part is appended as digits and not scaled: 3 and 5 give 3.5, while 1 and 12 give
    // 1.12, each shown with three decimals.
    EXPECT_EQ(cell(3, 1), "3.500");
    EXPECT_TRUE(cell(3, 2).isEmpty()); // version bytes are no number
    EXPECT_EQ(cell(3, 3), "9.000");    // no image for GH4: kept
    EXPECT_FALSE(dlg->OnlyUpSoft);
    EXPECT_TRUE(dlg->SendAnimaList.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder.file("UpGrade/Pack/bin/AB1_first.bin")));
    EXPECT_TRUE(messages.isEmpty());
    // Unpacking is work on the PC alone; no frame goes out before LOAD.
    EXPECT_TRUE(sim.commands().empty());
}

TEST_F(UpgradeDialogTest, UnsafePackageIsRefusedWithAMessageAndNothingUnpacked) {
    registerSlaves({"AB123-4567"});
    open();
    // The first entry is sound, yet it must not be unpacked either: one entry that leads outside
    // refuses the whole package.
    unpack({{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}, {"../../escaped.bin", "x"}});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("../../escaped.bin"));
    EXPECT_TRUE(cell(3, 0).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file("UpGrade/Pack")));
    // From UpGrade/Pack the two steps up would end in the program folder; from UpGrade itself they
    // would end one level above it. Both places are checked.
    EXPECT_FALSE(QFileInfo::exists(folder.file("../escaped.bin")));
    EXPECT_FALSE(QFileInfo::exists(folder.file("escaped.bin")));

    EXPECT_TRUE(dlg->Edit1->text().isEmpty()); // LOAD is not pointed at the refused package
    EXPECT_FALSE(dlg->btn3->isEnabled());
}

// A package named ".cross" (or "..cross", "...cross") has no folder of its own below the upgrade
// folder: unpacking it there would replace the packages unpacked before. It is refused, and the
// package unpacked before stays whole and stays the one LOAD uses.
TEST_F(UpgradeDialogTest, APackageNameThatGivesNoFolderOfItsOwnIsRefusedAndEarlierPackagesStayWhole) {
    registerSlaves({"AB123-4567"});
    dlg->show();
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    // The clicks go through the real buttons, and a disabled button ignores them. CHECK has to
    // succeed first because it enables the button that chooses a package.
    QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    ASSERT_TRUE(dlg->btn2->isEnabled());
    chosen = folder.file("Pack.cross");
    ASSERT_TRUE(MakeZip(chosen, {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)},
                                 {"AnimData/7/AB1/7.txtbin", "animation"}}));
    QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    ASSERT_EQ(cell(3, 0), "1.120");
    const QString earlier = chosen;
    const QByteArray earlierImage = folder.read("UpGrade/Pack/bin/AB1.bin");

    for (const char* name : {".cross", "..cross", "...cross"}) {
        SCOPED_TRACE(name);
        // Without the extension these names leave nothing, "." and "..". Joined to the upgrade
        // folder they mean that folder itself or, for "..", the program folder, where "bin" would
        // then appear; that is why its absence is checked below.
        chosen = folder.file(QLatin1String(name));
        ASSERT_TRUE(MakeZip(chosen, {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 2, 0)}}));
        messages.clear();
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);

        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0],
                  QStringLiteral("THE PACKAGE NAME \"%1\" GIVES NO FOLDER OF ITS OWN IN THE UPGRADE "
                                 "FOLDER, SO NOTHING OF IT WAS UNPACKED. PLEASE RENAME THE PACKAGE "
                                 "AND TRY AGAIN.")
                      .arg(QLatin1String(name)));
        // Hidden entries are included because the working folders of an unpacking start with a
        // dot. Anything left over from the refused attempt would show up beside Pack.
        EXPECT_EQ(
            QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Pack"});
        EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), earlierImage);
        EXPECT_EQ(folder.read("UpGrade/Pack/AnimData/7/AB1/7.txtbin"), "animation");
        EXPECT_FALSE(QFileInfo::exists(folder.file("bin")));
        EXPECT_EQ(cell(3, 0), "1.120");
        EXPECT_EQ(dlg->Edit1->text(), earlier); // LOAD still takes the package unpacked before
    }
    dlg->hide();
}

// Messages that join the system's own reason to a sentence of the dialog: each sentence ends
// before the next begins, and the message ends with a stop.
TEST_F(UpgradeDialogTest, EachSentenceOfAMessageEndsBeforeTheNextBegins) {
    // `act` provokes the message, and `told` is a part of it that must be present, so that a case
    // cannot pass on some other well-formed message.
    const struct {
        const char* about;
        std::function<void()> act;
        const char* told;
    } cases[] = {
        {"a package that cannot be put in place",
         [this] {
             // The first unpacking succeeds and creates the folder. Only the second one has a
             // folder to replace, and it runs while renames involving ".unpacking-" fail. The
             // failure ends with the scope of `failing`.
             unpack({{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}});
             messages.clear();
             const FailingRename failing(QStringLiteral(".unpacking-"));
             unpack({{"bin/AB1.bin", FirmwareImage(300, 0, 0, 2, 0)}});
         },
         "Cannot replace the folder"},
        {"an animation list too large to be read",
         [this] {
             unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
                     {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'a')},
                     {"AnimData/7/flash/FlashInfo.ini", kGoodFlashInfo}});
             // One byte over 1 MiB. The list is replaced after unpacking, so the refusal arises
             // during LOAD, when the new line is to be entered.
             folder.write("language/ENGLISH/Animation.txt", QByteArray(1024 * 1024 + 1, 'x'));
             messages.clear();
             dlg->NextGrid1->SetCellAsString(2, 0, "1");
             dlg->btn3Click();
         },
         "Animation.txt\". It holds"},
        {"a list of crosses that cannot be read",
         [this] {
             // A folder under the file's name exists but cannot be read as a file, which is a
             // different case from a missing file: that one keeps the old rows without a message.
             QFile::remove(folder.file("Register/RegisterSlave.txt"));
             ASSERT_TRUE(QDir().mkpath(folder.file("Register/RegisterSlave.txt")));
             messages.clear();
             open();
         },
         "RegisterSlave.txt"},
        {"an error that stops the operation",
         [this] {
             // The reason thrown has no stop of its own, and the expected text has one, so the
             // dialog must add it. The normal chooser is put back at once for the cases that
             // follow.
             dlg->ChoosePackage = []() -> QString { throw std::runtime_error("the disk went away"); };
             dlg->btn2Click();
             dlg->ChoosePackage = [this] { return chosen; };
         },
         "the disk went away."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        registerSlaves({"AB123-4567"});
        writeLists();
        open();
        messages.clear();
        c.act();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.join('\n').contains(QLatin1String(c.told))) << messages.join('|').toStdString();
        for (const QString& message : messages)
            EXPECT_EQ(runOns(message), QStringList()) << message.toStdString();
        // One case leaves a folder where the registration file belongs; it has to go before
        // registerSlaves can write there again. Removing UpGrade gives each case a start without
        // packages.
        QDir(folder.file("Register")).removeRecursively();
        QDir(folder.file("UpGrade")).removeRecursively();
    }
}

// In an installed copy the program's folder holds no package and is only read: the package dialog
// opens in the folder a package was last chosen from, else in the home folder.
TEST_F(UpgradeDialogTest, ThePackageDialogOpensInTheFolderLastUsedElseInTheHomeFolder) {
    registerSlaves({"AB123-4567"});
    dlg->show();
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    ASSERT_TRUE(dlg->btn2->isEnabled());
    // Puts the real file dialog back in place of the hook, since its starting folder is what is
    // tested here.
    dlg->ChoosePackage = [this] { return dlg->ChoosePackageInDialog(); };
    const QString packages = folder.file("My packages");
    ASSERT_TRUE(QDir().mkpath(packages));
    ASSERT_TRUE(MakeZip(packages + "/Pack.cross", {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}}));
    // A click on UPGRADE MY VERSION: the folder the file dialog opened in, then the user picks the
    // file or (with none) cancels.
    const auto upgradeClicked = [this](const QString& pick) {
        // The file dialog runs its own event loop inside the click, so the lambda is queued first
        // and runs once the dialog is up. It notes the folder before it does anything that could
        // change it. An empty `pick` means cancelling with Escape.
        QString openedIn;
        QTimer::singleShot(0, dlg, [&] {
            openedIn = dlg->dlgOpen1->directory().absolutePath();
            // This is the object name Qt gives the name field of its own, non-native file dialog.
            // If the field is not found the dialog is cancelled, so the test fails on its
            // expectations and does not hang.
            auto* name = dlg->dlgOpen1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (pick.isEmpty() || !name) {
                QTest::keyClick(dlg->dlgOpen1, Qt::Key_Escape);
            } else {
                name->setText(pick);
                QTest::keyClick(name, Qt::Key_Return);
            }
            if (dlg->dlgOpen1->isVisible()) { // never left open behind a failed test
                ADD_FAILURE() << "the file dialog did not close on " << pick.toStdString();
                static_cast<QDialog*>(dlg->dlgOpen1)->reject();
            }
        });
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
        return openedIn;
    };

    // Nothing has been chosen yet, so the dialog starts in the home folder.
    EXPECT_EQ(upgradeClicked(packages + "/Pack.cross"), QDir::homePath());
    EXPECT_EQ(dlg->Edit1->text(), QDir::toNativeSeparators(packages + "/Pack.cross"));
    EXPECT_EQ(cell(3, 0), "1.120");
    // Opens where the last package came from. The cancel leaves that memory alone, but once the
    // folder is deleted the next opening falls back to the home folder.
    EXPECT_EQ(upgradeClicked(QString()), QDir(packages).absolutePath());
    QDir(packages).removeRecursively();
    EXPECT_EQ(upgradeClicked(QString()), QDir::homePath());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    dlg->hide();
}

TEST_F(UpgradeDialogTest, LoadSendsFirmwareAndAnimationsInstallsThemAndAsksForARestart) {
    registerSlaves({"CD234-5678", "AB123-4567"});
    writeLists();
    // This list has no byte order mark and bare line feeds, unlike the other three. After the load
    // it must still be without a mark, but with CR LF on every line and the accented letter as the
    // single byte C9.
    folder.write("language/FRANCAIS/Animation.txt", "Coeur,1,1,8,1\nEtoile,2,1,8,1\n"); // ANSI, LF
    open();
    // 502 bytes are exactly two firmware blocks of 251, and the 476 animation bytes below exactly
    // two blocks of 238, so each transfer has two frames and no short last one.
    const QByteArray image = FirmwareImage(502, 0, 0, 1, 12);
    QByteArray anim(476, '\0');
    // A running pattern instead of a constant: the two blocks differ, and a block sent twice or in
    // the wrong place would be noticed in the payload comparison.
    for (int i = 0; i < anim.size(); ++i)
        anim[i] = char(i * 3);
    // Animation 7 has data for AB1, the model of the ticked row. Animation 8 has data for CD2
    // only, whose row is unticked below, so neither its data nor its preview may be used.
    unpack({{"bin/AB1.bin", image},
            {"bin/CD2.bin", FirmwareImage(251, 0, 0, 1, 0)},
            {"AnimData/7/AB1/7.txtbin", anim},
            {"AnimData/7/AB1/Config.ini", "[setting]\r\nStaticFrame=5\r\nMirrorID=2\r\n"},
            {"AnimData/7/flash/FlashInfo.ini",
             "[Config]\r\nLine=2\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\nFRANCAIS=\xC9toile,7,1,30,1\r\n"},
            {"AnimData/7/flash/7_Green.swf", "SWF-green"},
            {"AnimData/7/flash/7_White.swf", "SWF-white"},
            {"AnimData/8/CD2/8.txtbin", "other model only"},
            {"AnimData/8/flash/8_Green.swf", "never installed"}});
    folder.write("videos/Animation/Green/7.gif", "GIF-green");
    dlg->NextGrid1->SetCellAsBoolean(0, 0, false); // row 0 unchecked
    dlg->NextGrid1->SetCellAsString(2, 1, "1.12"); // the same version: upgraded again
    bar.clear();
    dlg->btn3Click();

    const QByteArray sn = "AB123-4567";
    // Firmware blocks, the upgrade command and a closing frame come first, then the animation
    // blocks with a closing frame of their own. The unticked cross gets nothing.
    const std::vector<Sent> expected = {{sn, kFirmwareBlock}, {sn, kFirmwareBlock},  {sn, kUpgrade},
                                        {sn, kOver},          {sn, kAnimationBlock}, {sn, kAnimationBlock},
                                        {sn, kOver}};
    ASSERT_EQ(sent(), expected);
    const auto commands = sim.commands();
    // FileFrames is the global the payload builder works from, so it is filled again here to build
    // the expected payloads after the load is over.
    FileFrames = UpgradePackage::SplitIntoFrames(image, 251);
    EXPECT_EQ(commands[0].payload, Protocol::FirmwareBlockPayload(FileFrames, 502, 0, 0).Payload);
    EXPECT_EQ(commands[1].payload, Protocol::FirmwareBlockPayload(FileFrames, 502, 1, 0).Payload);
    // After a leading zero byte come four bytes of offset, high byte first: the second block
    // starts at 251, which is FB.
    EXPECT_EQ(commands[1].payload.mid(0, 5), QByteArray::fromHex("00000000FB"));
    EXPECT_EQ(commands[2].payload, QByteArray(1, '\0'));
    const auto animFrames = UpgradePackage::SplitIntoFrames(anim, 238);
    EXPECT_EQ(commands[4].payload, Protocol::AnimationBlockPayload(animFrames, 476, 0, 7, 5, 2).Payload);
    EXPECT_EQ(commands[5].payload, Protocol::AnimationBlockPayload(animFrames, 476, 1, 7, 5, 2).Payload);
    // The payload opens with the animation number 7 in two bytes. Bytes 6 to 9 carry StaticFrame 5
    // and MirrorID 2 from the package's Config.ini, again with the high byte first.
    EXPECT_EQ(commands[5].payload.left(2), QByteArray::fromHex("0007"));
    EXPECT_EQ(commands[5].payload.mid(6, 4), QByteArray::fromHex("00050002"));

    // The two pauses passed on the fake clock, and the bar: row 0 unchecked 50, blocks 62 and 75, end 100.
    EXPECT_GE(clock->elapsed(), 13000u);
    // Each of the two rows owns half of the bar. The unticked one is passed over at 50; the two
    // blocks of the other add 12.5 each, so 62.5 is cut to 62 and the next step is 75.
    EXPECT_EQ(bar, (std::vector<int>{50, 62, 75, 100}));

    // The PC side: the previews under their number as ".swf", the GIF pictures of the number
    // emptied (the player shows none), line 2 of each list.
    EXPECT_EQ(folder.read("videos/Animation/Green/7.swf"), "SWF-green");
    EXPECT_EQ(folder.read("videos/Animation/White/7.swf"), "SWF-white");
    // Only the green picture existed before. The white one is expected as well, as an empty file,
    // so both colours end in the same state.
    for (const char* picture : {"videos/Animation/Green/7.gif", "videos/Animation/White/7.gif"}) {
        EXPECT_TRUE(QFileInfo(folder.file(picture)).isFile()) << picture;
        EXPECT_EQ(folder.read(picture), QByteArray()) << picture;
    }
    EXPECT_FALSE(QFileInfo::exists(folder.file("videos/Animation/Green/8.swf")));
    EXPECT_FALSE(QFileInfo::exists(folder.file("videos/Animation/Green/8.gif")));
    EXPECT_EQ(folder.read("language/ENGLISH/Animation.txt"),
              "\xEF\xBB\xBF"
              "ENGLISH,1,1,8,1\r\nStar,7,1,30,1\r\nC,3,1,8,1\r\nSpare,25,1,48,0\r\n");
    EXPECT_EQ(folder.read("language/FRANCAIS/Animation.txt"), "Coeur,1,1,8,1\r\n\xC9toile,7,1,30,1\r\n");
    // No text for these two languages: the default line is no line the list reader accepts, so
    // their lists stay as they were, and the user is told.
    EXPECT_EQ(folder.read("language/ITALIANO/Animation.txt"),
              "\xEF\xBB\xBF"
              "ITALIANO,1,1,8,1\r\nB,2,1,8,1\r\nC,3,1,8,1\r\nSpare,25,1,48,0\r\n");
    EXPECT_EQ(folder.read("language/NEDERLANDS/Animation.txt"),
              "\xEF\xBB\xBF"
              "NEDERLANDS,1,1,8,1\r\nB,2,1,8,1\r\nC,3,1,8,1\r\nSpare,25,1,48,0\r\n");
    // Whatever the load wrote or left alone, each list must still be accepted by the reader the
    // program uses at its next start.
    for (const char* lang : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"}) {
        Language::AnimationList list;
        QString error;
        EXPECT_TRUE(Language::ReadAnimationList(lang, &list, &error)) << lang << ": " << error.toStdString();
    }

    // The first message gathers the notes of the whole load, one per line. The completion text and
    // the request to switch off follow as boxes of their own.
    ASSERT_EQ(messages.size(), 3);
    const QStringList notes = messages[0].split('\n');
    ASSERT_EQ(notes.size(), 2) << messages[0].toStdString();
    EXPECT_EQ(notes[0], "The new animation 7 has no picture this program can show: its preview stays empty.");
    // Only the two languages without a text are named, and the unusable default line is not quoted
    // to the user.
    EXPECT_TRUE(notes[1].contains("ITALIANO") && notes[1].contains("NEDERLANDS") &&
                notes[1].contains("gives no line") && !notes[1].contains("ANIMATIE") &&
                !notes[1].contains("ENGLISH"))
        << notes[1].toStdString();
    EXPECT_EQ(messages.mid(1), (QStringList{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText}));
    EXPECT_TRUE(MainFrm->RestartProgram);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(SendInProgress);
}

// The player shows the GIF picture of an animation's number; an upgrade brings its previews as
// ".swf" files, which are no GIF. After an upgrade that puts a new animation at number 7, the
// chooser shows no picture for it, not the picture of the animation it replaced: neither the
// user's copy nor, in an installed copy, the installed program's, from which the user folder is
// filled again when the program restarts.
TEST_F(UpgradeDialogTest, AfterAnUpgradeTheChooserShowsNoPictureOfTheAnimationTheNewOneReplaced) {
    // A real GIF from the source tree is used, since the chooser plays the file through QMovie and
    // has to show it before the upgrade.
    QFile gifFile(QStringLiteral(ORVELLE_SOURCE_DIR "/data/videos/Animation/White/1.gif"));
    ASSERT_TRUE(gifFile.open(QIODevice::ReadOnly));
    const QByteArray oldPicture = gifFile.readAll();
    IniCrossConfigOptions.setLanguageValue(QStringLiteral("ENGLISH"));
    TfrmAnimationWnd* chooser = frmAnimationWnd;
    ASSERT_NE(chooser, nullptr);
    QStringList chooserErrors;
    // Errors from the chooser are collected, not shown, so that an empty replacement picture can
    // be checked to cause no complaint.
    chooser->ShowMessage = [&](const QString& text) { chooserErrors.append(text); };
    chooser->ReportError = [&](const QString& text) { chooserErrors.append(text); };
    // What the program does when it starts: the user folder filled from the installed copy, the
    // language's animation list read.
    const auto start = [&] {
        EXPECT_TRUE(AppPaths::prepareUserFolder().isEmpty());
        QStringList lines;
        QString error;
        EXPECT_TRUE(Language::LoadAnimationTables(QStringLiteral("ENGLISH"), &lines, &error))
            << error.toStdString();
    };
    // The chooser opened, offered row 1 clicked, in white and then in green: what it plays.
    const auto shown = [&](const char* expectedName) {
        // Opens the chooser afresh, so it works from the tables last loaded. Row 1 is the second
        // line of the list, the one the package replaces. Index 1 selects white and 0 green, and
        // the last two parts of the movie's path tell the colour folder and file apart; no movie
        // gives "none".
        chooser->FormShow();
        EXPECT_EQ(chooser->lv1->item(1)->text(), QLatin1String(expectedName));
        chooser->lv1->setCurrentRow(1);
        chooser->lv1Click();
        QStringList playing;
        for (int colour : {1, 0}) {
            chooser->cxrdgrp1->setItemIndex(colour);
            const QMovie* movie = chooser->imgGif->Movie();
            playing << (movie ? movie->fileName().section('/', -2) : QStringLiteral("none"));
        }
        return playing;
    };

    const struct {
        const char* about;
        bool userFolderOfItsOwn;
    } cases[] = {{"a program folder the user writes", false}, {"an installed copy", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        QTemporaryDir userFolder;
        ASSERT_TRUE(userFolder.isValid());
        // In the first case program and user folder are the same. In the second the user folder is
        // separate, so the upgrade must write there and leave the program folder as it is.
        if (c.userFolderOfItsOwn) AppPaths::setUserFolder(userFolder.path());
        // Written where the program is installed; the user folder takes its copies at the start.
        for (const char* lang : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"})
            folder.write(QStringLiteral("language/%1/Animation.txt").arg(lang),
                         "Heart,1,1,8,1\r\nOld seven,7,1,8,1\r\nRain,3,1,8,1\r\n");
        folder.write("videos/Animation/White/7.gif", oldPicture);
        folder.write("videos/Animation/Green/7.gif", oldPicture);
        registerSlaves({"AB123-4567"});
        start();
        // Confirms that the old pictures really play before the upgrade; without this, "none" at
        // the end would prove nothing.
        ASSERT_EQ(shown("Old seven"), (QStringList{"White/7.gif", "Green/7.gif"}));

        open();
        unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
                {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'a')},
                {"AnimData/7/flash/FlashInfo.ini",
                 "[Config]\r\nLine=2\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\nFRANCAIS=Etoile,7,1,30,1\r\n"
                 "ITALIANO=Stella,7,1,30,1\r\nNEDERLANDS=Ster,7,1,30,1\r\n"},
                {"AnimData/7/flash/7_Green.swf", "FWS green"},
                {"AnimData/7/flash/7_White.swf", "FWS white"}});
        messages.clear();
        dlg->NextGrid1->SetCellAsString(2, 0, "1");
        dlg->btn3Click();
        EXPECT_EQ(messages,
                  (QStringList{"The new animation 7 has no picture this program can show: its preview "
                               "stays empty.",
                               TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText}));

        start(); // the restart the upgrade asks for
        // The restart copies files from the installed program again. The emptied pictures must
        // survive that, or the old animation's picture would come back under the new name.
        EXPECT_EQ(shown("Star"), (QStringList{"none", "none"}));
        EXPECT_TRUE(chooserErrors.isEmpty()) << chooserErrors.join('|').toStdString();
        if (c.userFolderOfItsOwn) {
            // The installed copy is only read.
            EXPECT_EQ(folder.read("videos/Animation/White/7.gif"), oldPicture);
            EXPECT_EQ(folder.read("videos/Animation/Green/7.gif"), oldPicture);
            EXPECT_FALSE(QFileInfo::exists(folder.file("videos/Animation/White/7.swf")));
        }
        // The setting is global and the temporary user folder is deleted at the end of this pass,
        // so the path is cleared first. The videos and unpacked packages go too, so the next case
        // begins with the old pictures only.
        AppPaths::setUserFolder(QString());
        QDir(folder.file("videos")).removeRecursively();
        QDir(folder.file("UpGrade")).removeRecursively();
    }
}

TEST_F(UpgradeDialogTest, FirmwareBlockFailingThreeTimesEndsTheLoad) {
    // Two crosses of the same model, both ticked. The image would fit the second one as well, so
    // the absence of frames to it shows that the failure ends the whole load.
    registerSlaves({"AB123-4567", "AB999-0000"});
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(502, 0, 0, 1, 12)}});
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    dlg->NextGrid1->SetCellAsString(2, 1, "1");
    // After the acknowledged block 0 come fifteen missing answers: five tries in each of three
    // rounds for block 1. With fewer, a later try would find an answer and the transfer would go
    // on.
    sim.queueReplies({Reply::Ack, // block 0
                      Reply::None, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None,
                      Reply::None, Reply::None, Reply::None, Reply::None, Reply::None, Reply::None,
                      Reply::None, Reply::None, Reply::None});
    dlg->btn3Click();
    const auto s = sent();
    ASSERT_EQ(s.size(), 16u); // block 0 once, block 1 three times five
    for (const Sent& one : s)
        EXPECT_EQ(one, (Sent{"AB123-4567", kFirmwareBlock}));
    EXPECT_EQ(messages, QStringList{TfrmUpgrade::UpgradeFailedText});
    EXPECT_FALSE(MainFrm->RestartProgram);
    EXPECT_EQ(terminated, 0);
    EXPECT_FALSE(SendInProgress);
    ASSERT_NE(frmTipsWnd, nullptr);
    EXPECT_EQ(frmTipsWnd->Label1->text(), AnswerError);
}

// A block whose five tries went unanswered is tried again; when that try is answered the transfer
// goes on, and the progress window, like the dialog, ends on the success, not on the earlier failure.
TEST_F(UpgradeDialogTest, ABlockAnsweredOnItsSecondTryEndsTheProgressWindowOnSuccess) {
    registerSlaves({"AB123-4567"});
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(502, 0, 0, 1, 12)}});
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    sim.queueReplies({Reply::Ack,                                                      // block 0
                      Reply::None, Reply::None, Reply::None, Reply::None, Reply::None, // block 1, first try
                      Reply::Ack});                                                    // block 1 again
    // Three texts that cannot be taken for one another.
    const QString sendingText = std::exchange(Sending, QStringLiteral("Sending...")),
                  sentText = std::exchange(SendingOk, QStringLiteral("Sent.")),
                  failedText = std::exchange(AnswerError, QStringLiteral("No answer."));
    // Restores the texts on each way out, including an assertion that returns from the test early.
    const auto restore = qScopeGuard([&] {
        Sending = sendingText;
        SendingOk = sentText;
        AnswerError = failedText;
    });
    dlg->btn3Click();
    const auto s = sent();
    std::vector<std::uint8_t> commands;
    for (const Sent& one : s)
        commands.push_back(one.command);
    // Block 0, block 1 five times unanswered and once more answered, the upgrade command, the
    // closing frames of the firmware and of the animations.
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{kFirmwareBlock, kFirmwareBlock, kFirmwareBlock,
                                                   kFirmwareBlock, kFirmwareBlock, kFirmwareBlock,
                                                   kFirmwareBlock, kUpgrade, kOver, kOver}));
    EXPECT_EQ(messages, (QStringList{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText}));
    ASSERT_NE(frmTipsWnd, nullptr);
    // The failed first round had already set the error text; the later answer must overwrite text
    // and colour and leave the button usable.
    EXPECT_EQ(frmTipsWnd->Label1->text(), "Sent.");
    EXPECT_EQ(TfrmTipsWnd::TextColor(frmTipsWnd->Label1), TfrmTipsWnd::SendingColor);
    EXPECT_FALSE(frmTipsWnd->Panel1->isVisible());
    EXPECT_TRUE(frmTipsWnd->Button1->isEnabled());
}

// A sign unplugged during its firmware transfer and plugged back may have restarted: going on from
// the block in flight would leave it an image without its first blocks. The transfer fails, and the
// next LOAD sends the whole image from block 0.
TEST_F(UpgradeDialogTest, SignLostDuringTheTransferFailsItAndLoadAgainStartsFromBlockZero) {
    registerSlaves({"AB123-4567"});
    open();
    // Four full blocks of 251 bytes, so the loss at block 2 leaves one block that was not sent
    // yet.
    unpack({{"bin/AB1.bin", FirmwareImage(4 * 251, 0, 0, 1, 12)}});
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    sim.setReplyDelay(10);
    // Blocks go out at 0, 10, 20...; block 2 is in flight when the sign goes, and back a second later.
    clock->at(clock->elapsed() + 25, [this] {
        sim.unplug(sim.crossPath());
        MainFrm->HidCtl->poll();
    });
    clock->at(clock->elapsed() + 1000, [this] {
        sim.plug(sim.crossPath());
        MainFrm->HidCtl->poll();
    });
    const auto blocksSent = [this] {
        // Picks the four offset bytes out of each firmware payload. 251, 502 and 753 read as fb,
        // 1f6 and 2f1, so the result shows which blocks went out and which were repeated.
        std::vector<QByteArray> offsets;
        for (const auto& c : sim.commands())
            if (c.command == kFirmwareBlock) offsets.push_back(c.payload.mid(1, 4).toHex());
        return offsets;
    };
    dlg->btn3Click();
    EXPECT_EQ(messages, QStringList{TfrmUpgrade::UpgradeFailedText});
    // Block 2 went out again on the new handle, but nothing after it, and no upgrade command.
    EXPECT_EQ(blocksSent(), (std::vector<QByteArray>{"00000000", "000000fb", "000001f6", "000001f6"}));
    for (const Sent& one : sent())
        EXPECT_NE(one.command, kUpgrade);
    EXPECT_FALSE(MainFrm->RestartProgram);

    messages.clear();
    sim.clearRecords();
    dlg->btn3Click();
    // A new load begins at offset 0 and sends each of the four blocks once, with no memory of how
    // far the failed one came.
    EXPECT_EQ(blocksSent(), (std::vector<QByteArray>{"00000000", "000000fb", "000001f6", "000002f1"}));
    EXPECT_EQ(messages, (QStringList{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText}));
}

TEST_F(UpgradeDialogTest, AnimationBlockFailingThreeTimesEndsTheLoadWithTheBarFull) {
    registerSlaves({"AB123-4567"});
    writeLists();
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
            {"AnimData/3/AB1/3.txtbin", QByteArray(10, 'a')},
            {"AnimData/3/flash/FlashInfo.ini", kGoodFlashInfo}});
    dlg->NextGrid1->SetCellAsString(2, 0, "1.12");
    std::vector<Reply> replies(3, Reply::Ack); // block, upgrade command, closing frame
    // Fifteen missing answers use up three rounds of five tries for the single animation block.
    replies.insert(replies.end(), 15, Reply::None);
    for (Reply r : replies)
        sim.queueReplies({r});
    dlg->btn3Click();
    // The note about the picture comes before the failure text: the files on the PC are installed
    // before the animation data is sent, and what was noted on the way is still told.
    EXPECT_EQ(messages, (QStringList{noPicture({"3"}), TfrmUpgrade::AnimationFailedText}));
    EXPECT_EQ(dlg->pb1->value(), 100);
    EXPECT_EQ(sent().back(), (Sent{"AB123-4567", kAnimationBlock})); // no closing frame for it
    EXPECT_FALSE(MainFrm->RestartProgram);
    // What was done before the failure stays: the list lines are written.
    EXPECT_EQ(folder.read("language/NEDERLANDS/Animation.txt"),
              "\xEF\xBB\xBF"
              "NEDERLANDS,1,1,8,1\r\nSter,9,1,30,1\r\nC,3,1,8,1\r\nSpare,25,1,48,0\r\n");
}

TEST_F(UpgradeDialogTest, NewerCrossIsLeftAloneAndTheLatestVersionIsReported) {
    registerSlaves({"AB123-4567"});
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)}});
    // Versions are compared as decimal numbers, so 1.2 is newer than the package's 1.12, although
    // 12 is greater than 2.
    dlg->NextGrid1->SetCellAsString(2, 0, "1.2");
    dlg->btn3Click();
    EXPECT_TRUE(sim.commands().empty());
    // The pause passes even with nothing to send; on the fake clock it costs the test no real
    // time.
    EXPECT_GE(clock->elapsed(), 5000u);
    EXPECT_EQ(messages, QStringList{TfrmUpgrade::LatestVersionText});
    EXPECT_EQ(dlg->pb1->value(), 100);
    EXPECT_FALSE(MainFrm->RestartProgram);
}

TEST_F(UpgradeDialogTest, PackageWithoutAnimationsClosesTwiceAndSoftwareOnlySkipsThePause) {
    registerSlaves({"AB123-4567"});
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)}});
    dlg->NextGrid1->SetCellAsString(2, 0, "0");
    // Set after unpacking, because choosing a package clears it.
    dlg->OnlyUpSoft = true;
    dlg->btn3Click();
    const QByteArray sn = "AB123-4567";
    // The second closing frame belongs to the animation part, which is closed even though it has
    // no block to send.
    EXPECT_EQ(sent(), (std::vector<Sent>{{sn, kFirmwareBlock}, {sn, kUpgrade}, {sn, kOver}, {sn, kOver}}));
    EXPECT_LT(clock->elapsed(), 8000u); // only the closing pause
    EXPECT_TRUE(MainFrm->RestartProgram);
}

TEST_F(UpgradeDialogTest, SoftwareOnlyInstallsTheAnimationsOnThePcButSendsNoAnimationData) {
    registerSlaves({"AB123-4567"});
    writeLists();
    open();
    unpack(
        {{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
         {"AnimData/7/AB1/7.txtbin", QByteArray(476, 'a')},
         {"AnimData/7/flash/FlashInfo.ini", "[Config]\r\nLine=2\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n"},
         {"AnimData/7/flash/7_Green.swf", "SWF-green"}});
    // The version 1 is older than the package's 1.12, so the firmware part runs as usual; only the
    // animation blocks are expected to be missing.
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    dlg->OnlyUpSoft = true;
    dlg->btn3Click();
    const QByteArray sn = "AB123-4567";
    EXPECT_EQ(sent(), (std::vector<Sent>{{sn, kFirmwareBlock}, {sn, kUpgrade}, {sn, kOver}, {sn, kOver}}));
    // Previews and list lines are still installed on the PC, so the program offers the new
    // animation although its data was not sent to the cross.
    EXPECT_EQ(folder.read("videos/Animation/Green/7.swf"), "SWF-green");
    EXPECT_EQ(folder.read("language/ENGLISH/Animation.txt"),
              "\xEF\xBB\xBF"
              "ENGLISH,1,1,8,1\r\nStar,7,1,30,1\r\nC,3,1,8,1\r\nSpare,25,1,48,0\r\n");
    EXPECT_TRUE(MainFrm->RestartProgram);
}

TEST_F(UpgradeDialogTest, ChangedPathWithoutTheModelsImageSendsNoOtherModelsFirmware) {
    registerSlaves({"AB123-4567", "CD234-5678"});
    open();
    unpack(
        {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}, {"bin/CD2.bin", FirmwareImage(300, 0, 0, 1, 12)}});
    // FileFrames now holds the last row's image (CD2); the user points LOAD at another package.
    folder.write("UpGrade/Other/bin/XY9.bin", FirmwareImage(300, 0, 0, 1, 12));
    // LOAD derives the folder from the name in the field, here UpGrade/Other, where only an image
    // for XY9 lies. The frames still held in the global from the earlier package must not be sent
    // in place of the missing AB1 image.
    dlg->Edit1->setText(folder.file("Other.cross"));
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    dlg->NextGrid1->SetCellAsBoolean(0, 1, false);
    dlg->btn3Click();
    EXPECT_TRUE(sim.commands().empty());
    EXPECT_EQ(messages, QStringList{TfrmUpgrade::UpgradeFailedText});
    EXPECT_FALSE(SendInProgress);
}

TEST_F(UpgradeDialogTest, MissingAnimationListEndsTheLoadWithItsName) {
    // All lists but the Italian one are present, so the message must name the language and not
    // just the file name, which is the same for all four.
    registerSlaves({"AB123-4567"});
    writeLists();
    QFile::remove(folder.file("language/ITALIANO/Animation.txt"));
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
            {"AnimData/3/AB1/3.txtbin", QByteArray(10, 'a')},
            {"AnimData/3/flash/FlashInfo.ini", kGoodFlashInfo}});
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    dlg->btn3Click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], noPicture({"3"}));
    EXPECT_TRUE(messages[1].contains("Animation.txt")) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains("ITALIANO")) << messages[1].toStdString();
    // The firmware may have gone out already, but the load ends before any animation data is sent.
    for (const Sent& s : sent())
        EXPECT_NE(s.command, kAnimationBlock);
    EXPECT_FALSE(MainFrm->RestartProgram);
    EXPECT_FALSE(SendInProgress);
}

namespace {

// The lists of the four languages with 30 offered lines each, as bytes.
QByteArray longList(const char* lang) {
    // Line n of a list reads like "ENGLISH-3,3,1,8,1". Language and number are both in the text,
    // so a line written to the wrong place or the wrong list is visible.
    QByteArray bytes;
    for (int i = 1; i <= 30; ++i)
        bytes += QByteArray(lang) + "-" + QByteArray::number(i) + "," + QByteArray::number(i) + ",1,8,1\r\n";
    return bytes;
}

const char* const kLangs[] = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

} // namespace

TEST_F(UpgradeDialogTest, ListLinesTheListReaderWouldRefuseAreNotWrittenAndTheUserIsTold) {
    struct Case {
        const char* label;
        const char* flashInfo; // nullptr: the package has none
        bool oversized;        // FlashInfo.ini replaced by a large one after unpacking
        QStringList written;   // the languages whose list takes its new line
        const char* told;      // in the note; nullptr: no note
    };
    // Each case pairs a FlashInfo.ini with the languages whose list may change and a fragment of
    // the note expected for the rest. Line numbers count from 1 and the lists hold 30 lines, so 0,
    // -3 and 31 are refused, while a number too long to read is quoted as text.
    const Case cases[] = {
        {"no FlashInfo.ini", nullptr, false, {}, "no FlashInfo.ini"},
        {"a garbage line",
         "[Config]\r\nLine=2\r\n\x01\x02 garbage\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n",
         false,
         {"ENGLISH"},
         "of FRANCAIS, ITALIANO, NEDERLANDS, which are unchanged: its FlashInfo.ini gives no line"},
        {"a lone CR inside a value",
         "[Config]\r\nLine=2\r\n[Country]\r\nENGLISH=Star,7\r1,30,1\r\nFRANCAIS=Etoile,7,1,30,1\r\n",
         false,
         {"FRANCAIS"},
         "ENGLISH"},
        {"a Line that is no number",
         "[Config]\r\nLine=two\r\n",
         false,
         {},
         "gives the line \"two\", which is no line number"},
        {"a Line with a comment behind it",
         "[Config]\r\nLine=2 ; the second\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n",
         false,
         {},
         "\"2 ; the second\""},
        {"Line 0",
         "[Config]\r\nLine=0\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n",
         false,
         {},
         "asks for its line 0"},
        {"Line -3",
         "[Config]\r\nLine=-3\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n",
         false,
         {},
         "asks for its line -3"},
        {"a Line past the list",
         "[Config]\r\nLine=31\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n",
         false,
         {},
         "asks for its line 31, and the lists hold 30 lines"},
        {"an over-long Line",
         "[Config]\r\nLine=99999999999999999999\r\n[Country]\r\nNEDERLANDS=ANIMATIE 25,25,1,48\r\n",
         false,
         {},
         "gives the line \"99999999999999999999\""},
        {"an oversized FlashInfo.ini", "[Config]\r\nLine=2\r\n", true, {}, "65536"},
        {"four good lines",
         "[Config]\r\nLine=3\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\nFRANCAIS=Etoile,7,1,30,1\r\n"
         "ITALIANO=Stella,7,1,30,1\r\nNEDERLANDS=Ster,7,1,30,1\r\n",
         false,
         {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"},
         nullptr},
    };
    registerSlaves({"AB123-4567"});
    for (const Case& c : cases) {
        // Earlier cases may have replaced a line, so all four lists are written anew for each
        // case.
        for (const char* lang : kLangs)
            folder.write(QStringLiteral("language/%1/Animation.txt").arg(lang), longList(lang));
        open();
        messages.clear();
        std::vector<ZipEntry> entries = {{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
                                         {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'a')}};
        if (c.flashInfo) entries.push_back({"AnimData/7/flash/FlashInfo.ini", c.flashInfo});
        unpack(entries);
        // A poor FlashInfo.ini does not stop the unpacking; the user hears of it at LOAD.
        ASSERT_TRUE(messages.isEmpty()) << c.label << ": " << messages.join('|').toStdString();
        // 70000 bytes exceed the limit of 65536 for these files. The content is only padding,
        // since the file has to be refused by its size.
        if (c.oversized) folder.write("UpGrade/Pack/AnimData/7/flash/FlashInfo.ini", QByteArray(70000, ';'));
        dlg->NextGrid1->SetCellAsString(2, 0, "1");
        dlg->btn3Click();

        // The line the case replaces: 3 where its text asks for that, else 2. The 0 for cases that
        // write nothing is not used, because the replacement below runs only for a language in
        // `written`.
        const int line = c.written.isEmpty() ? 0 : (QByteArray(c.flashInfo).contains("Line=3") ? 3 : 2);
        for (const char* lang : kLangs) {
            QByteArray expected = longList(lang);
            if (c.written.contains(lang)) {
                // The expected text is cut from the case itself: what follows "ENGLISH=" up to the
                // next carriage return.
                const QString text = QString::fromLatin1(c.flashInfo)
                                         .section(QStringLiteral("%1=").arg(lang), 1)
                                         .section('\r', 0, 0);
                // Splitting at the line feed leaves the carriage return at the end of each piece,
                // so the new line needs one too before the pieces are joined again. `line` counts
                // from 1, the list from 0.
                QList<QByteArray> lines = expected.split('\n');
                lines[line - 1] = text.toLatin1() + "\r";
                expected = lines.join('\n');
            }
            EXPECT_EQ(folder.read(QStringLiteral("language/%1/Animation.txt").arg(lang)), expected)
                << c.label << " " << lang;
            Language::AnimationList list;
            QString error;
            EXPECT_TRUE(Language::ReadAnimationList(lang, &list, &error))
                << c.label << " " << lang << ": " << error.toStdString();
        }
        const QStringList done{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText};
        ASSERT_EQ(messages.size(), 3) << c.label << ": " << messages.join('|').toStdString();
        // The note about the picture comes first in each case. What remains must be the one note
        // with the case's reason, or nothing when all four lines were good.
        QStringList notes = messages[0].split('\n');
        EXPECT_EQ(notes.takeFirst(), noPicture({"7"})) << c.label;
        if (c.told) {
            // One note for the one cause, also where it concerns all four lists.
            const QStringList told = notes.filter(QString::fromUtf8(c.told));
            ASSERT_EQ(told.size(), 1) << c.label << ": " << messages[0].toStdString();
            EXPECT_TRUE(told[0].contains("animation 7")) << c.label << ": " << told[0].toStdString();
        } else {
            EXPECT_TRUE(notes.isEmpty()) << c.label << ": " << messages[0].toStdString();
        }
        EXPECT_EQ(messages.mid(1), done) << c.label;
        // The animation itself still went to the cross.
        EXPECT_EQ(sent().back(), (Sent{"AB123-4567", kOver})) << c.label;
        EXPECT_NE(std::find(sent().begin(), sent().end(), Sent{"AB123-4567", kAnimationBlock}), sent().end())
            << c.label;
    }
}

TEST_F(UpgradeDialogTest, DamagedPackageIsReportedAndTheEarlierOneStaysWhole) {
    registerSlaves({"AB123-4567"});
    dlg->show();
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    // CHECK has to find a version first; it enables the button for choosing a package. Its frames
    // are not cleared, which is why three are counted at the end.
    QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    ASSERT_TRUE(dlg->btn2->isEnabled());
    chosen = folder.file("Pack.cross");
    ASSERT_TRUE(MakeZip(
        chosen, {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}, {"AnimData/7/AB1/7.txtbin", "old"}}));
    QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    ASSERT_EQ(cell(3, 0), "1.120");
    const QByteArray earlierImage = folder.read("UpGrade/Pack/bin/AB1.bin");

    // The same package again, broken off part-way: its first entries are sound, a later one is cut.
    std::vector<ZipEntry> entries = {{"bin/AB1.bin", FirmwareImage(600, 0, 0, 2, 0), true}};
    // Entry i is filled with the letter i places after 'a' and lies in folder i + 10. The letter
    // 't' searched for below is i = 19, so the message must name animation 29, the last of the
    // entries.
    for (int i = 0; i < 20; ++i)
        entries.push_back(
            {QStringLiteral("AnimData/%1/AB1/%1.txtbin").arg(i + 10), QByteArray(2000, char('a' + i)), true});
    ASSERT_TRUE(MakeZip(chosen, entries));
    QByteArray bytes = folder.read("Pack.cross");
    // The run of letters is found only because the entries are stored uncompressed. The assertion
    // guards the write below: without a match the changed byte would land in some other place.
    const qsizetype late = bytes.indexOf(QByteArray(2000, 't'));
    ASSERT_GT(late, 0);
    bytes[late + 1000] = 'X'; // a stored entry whose checksum no longer fits
    folder.write("Pack.cross", bytes);
    messages.clear();
    QTest::mouseClick(dlg->btn2, Qt::LeftButton);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Pack.cross") && messages[0].contains("is damaged") &&
                messages[0].contains("AnimData/29/AB1/29.txtbin") &&
                messages[0].endsWith(TfrmUpgrade::NothingUnpackedText))
        << messages[0].toStdString();
    EXPECT_EQ(cell(3, 0), "1.120");
    // The damaged package has an AB1 image of its own that is sound and comes first. It must not
    // have replaced the earlier one by the time the damage is found.
    EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), earlierImage);
    EXPECT_EQ(folder.read("UpGrade/Pack/AnimData/7/AB1/7.txtbin"), "old");
    EXPECT_FALSE(QFileInfo::exists(folder.file("UpGrade/Pack/AnimData/10")));
    EXPECT_EQ(QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Pack"});
    EXPECT_TRUE(sim.commands().size() == 3u); // CHECK's three frames only
    dlg->hide();
}

namespace {

// Something a user might do during a load, with a label for the failure output.
struct Gesture {
    const char* label;
    std::function<void(TfrmUpgrade*)> act;
};

} // namespace

TEST_F(UpgradeDialogTest, WhileLoadRunsNothingStartsAnotherTransferAndTheDialogStaysOpen) {
    registerSlaves({"AB123-4567"});
    writeLists();
    const QByteArray imageA = FirmwareImage(753, 0, 0, 1, 12); // three blocks
    // The first eight bytes stay the same and every later one is inverted, so both images have the
    // same length and blocks, and a block taken from the wrong package shows in the payload
    // comparison.
    QByteArray imageB = imageA;
    for (int i = 8; i < imageB.size(); ++i)
        imageB[i] = char(~imageB[i]);
    const QString packageA = folder.file("A.cross");
    const QString packageB = folder.file("B.cross");
    ASSERT_TRUE(MakeZip(packageA, {{"bin/AB1.bin", imageA}}));
    ASSERT_TRUE(
        MakeZip(packageB, {{"bin/AB1.bin", imageB}, {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'b')}}));
    const auto framesA = UpgradePackage::SplitIntoFrames(imageA, 251);

    const Gesture gestures[] = {
        {"another package",
         [&](TfrmUpgrade* d) {
             chosen = packageB;
             QTest::mouseClick(d->btn2, Qt::LeftButton);
         }},
        {"LOAD again", [](TfrmUpgrade* d) { QTest::mouseClick(d->btn3, Qt::LeftButton); }},
        {"Return on LOAD", [](TfrmUpgrade* d) { QTest::keyClick(d->btn3, Qt::Key_Return); }},
        {"CHECK", [](TfrmUpgrade* d) { QTest::mouseClick(d->btn1, Qt::LeftButton); }},
        {"Escape", [](TfrmUpgrade* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"the close box", [](TfrmUpgrade* d) { d->close(); }},
        {"a typed path",
         [&](TfrmUpgrade* d) {
             d->Edit1->selectAll();
             QTest::keyClicks(d->Edit1, packageB);
         }},
    };
    for (const Gesture& g : gestures) {
        // Shown again for each gesture, because the Escape at the end of every pass closes the
        // dialog.
        dlg->show();
        // The delay of the previous pass is taken off so that CHECK and the unpacking are over
        // before the slow transfer begins.
        sim.setReplyDelay(0);
        sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
        chosen = packageA;
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
        ASSERT_EQ(cell(3, 0), "1.120") << g.label;
        sim.clearRecords();
        messages.clear();
        MainFrm->RestartProgram = false;

        // The gesture comes while block 1 waits for its answer.
        sim.setReplyDelay(100);
        bool ranWhileBusy = false;
        // With 100 ms per answer, block 0 is done at 100 and block 1 waits until 200, so 150 falls
        // in between. Busy() is read before the gesture, which proves that the load was really
        // running when it came.
        clock->at(clock->elapsed() + 150, [&] {
            ranWhileBusy = dlg->Busy();
            g.act(dlg);
        });
        dlg->btn3->setFocus();
        QTest::mouseClick(dlg->btn3, Qt::LeftButton);

        EXPECT_TRUE(ranWhileBusy) << g.label;
        const QByteArray sn = "AB123-4567";
        // Exactly one load: three blocks, the upgrade command and the two closing frames. A second
        // transfer started by the gesture would add frames, and package B would bring an animation
        // block.
        const std::vector<Sent> expected = {{sn, kFirmwareBlock}, {sn, kFirmwareBlock}, {sn, kFirmwareBlock},
                                            {sn, kUpgrade},       {sn, kOver},          {sn, kOver}};
        EXPECT_EQ(sent(), expected) << g.label;
        const auto commands = sim.commands();
        // The size is checked as well, so a transfer that broke off early is reported by the
        // comparison above and does not read past the records.
        for (std::size_t i = 0; i < 3 && i < commands.size(); ++i)
            EXPECT_EQ(commands[i].payload, Protocol::FirmwareBlockPayload(framesA, 753, int(i), 0).Payload)
                << g.label << i;
        EXPECT_TRUE(dlg->isVisible()) << g.label;
        // Typing must not change the path either: the rest of the load would otherwise belong to
        // another package than its start.
        EXPECT_EQ(dlg->Edit1->text(), packageA) << g.label;
        EXPECT_EQ(messages, (QStringList{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText})) << g.label;
        EXPECT_FALSE(QFileInfo::exists(folder.file("UpGrade/B"))) << g.label;
        EXPECT_FALSE(SendInProgress) << g.label;
        // Usable again once the run ended; Escape now closes it.
        EXPECT_TRUE(dlg->btn1->isEnabled() && dlg->btn2->isEnabled() && dlg->btn3->isEnabled()) << g.label;
        // The same key that was ignored during the load must work now, so the refusal ends with
        // the run.
        QTest::keyClick(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible()) << g.label;
    }
}

TEST_F(UpgradeDialogTest, WhileCheckRunsNothingElseStartsAndTheDialogStaysOpen) {
    registerSlaves({"AB123-4567", "CD234-5678"});
    dlg->show();
    chosen = folder.file("Pack.cross");
    ASSERT_TRUE(MakeZip(chosen, {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}}));
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    QTest::mouseClick(dlg->btn1, Qt::LeftButton); // btn2 is offered
    QTest::mouseClick(dlg->btn2, Qt::LeftButton); // and LOAD
    ASSERT_TRUE(dlg->btn3->isEnabled());
    sim.clearRecords();
    // Counts calls of the chooser. This catches a click that got through to the package choice
    // even if nothing visible came of it.
    int chosenTimes = 0;
    dlg->ChoosePackage = [&] {
        ++chosenTimes;
        return chosen;
    };

    sim.setReplyDelay(100);
    // At 150 ms the second frame of the first cross is waiting for its answer, so all five actions
    // arrive in the middle of the check.
    clock->at(clock->elapsed() + 150, [&] {
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
        QTest::mouseClick(dlg->btn3, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
        QTest::keyClick(dlg, Qt::Key_Escape);
        dlg->close();
    });
    QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    EXPECT_EQ(chosenTimes, 0);
    // A second check started by the click on the same button would raise this count.
    EXPECT_EQ(sim.commands().size(), 6u); // one CHECK of two crosses: three frames each
    for (const Sent& s : sent())
        EXPECT_TRUE(s.command == kOver || s.command == kVersion);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(UpgradeDialogTest, AnExceptionIsReportedAndLeavesTheDialogUsable) {
    registerSlaves({"AB123-4567"});
    dlg->show();
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    chosen = folder.file("Pack.cross");
    ASSERT_TRUE(MakeZip(chosen, {{"bin/AB1.bin", FirmwareImage(753, 0, 0, 1, 12)}}));

    // Out of memory while choosing the package.
    dlg->ChoosePackage = []() -> QString { throw std::bad_alloc(); };
    QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("not enough memory")) << messages[0].toStdString();
    // The busy state has to be released on the way out of the exception, or the next click on the
    // same button would be ignored.
    EXPECT_FALSE(dlg->Busy());
    dlg->ChoosePackage = [this] { return chosen; };
    QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    ASSERT_EQ(cell(3, 0), "1.120");

    // Out of memory in the middle of the transfer.
    int blocks = 0;
    // The replaced writer asks for the frame of the first try just to see its command, and throws
    // at the second firmware block. Everything else goes to the real link, so block 0 reaches the
    // cross. The second function still ends the sequence properly, which is how the progress
    // window learns of the end after an exception.
    dlg->Writer = CrossWriter(
        [&blocks](const CrossWriter::FrameSource& frameForTry) -> bool {
            if (Protocol::IdentityOf(frameForTry(1)).Command == kFirmwareBlock && ++blocks == 2)
                throw std::bad_alloc();
            return MainFrm->HidLink->WriteToLed(frameForTry);
        },
        [] { MainFrm->HidLink->FinishSequence(); });
    messages.clear();
    sim.clearRecords();
    QTest::mouseClick(dlg->btn3, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("not enough memory")) << messages[0].toStdString();
    // Only block 0 went out. After the exception neither an upgrade command nor a closing frame
    // may follow.
    EXPECT_EQ(sent(), (std::vector<Sent>{{"AB123-4567", kFirmwareBlock}}));
    EXPECT_FALSE(SendInProgress); // the progress window was told the sequence ended
    EXPECT_FALSE(MainFrm->RestartProgram);
    EXPECT_TRUE(dlg->btn1->isEnabled() && dlg->btn2->isEnabled() && dlg->btn3->isEnabled());
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(UpgradeDialogTest, TheWindowStaysResponsiveWhileAPackageUnpacks) {
    registerSlaves({"AB123-4567"});
    dlg->show();
    sim.setVersionBytes({0x00, 0x00, 0x01, 0x0C});
    QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    std::vector<ZipEntry> entries = {{"bin/AB1.bin", FirmwareImage(300, 0, 0, 1, 12)}};
    // Several hundred small entries, so the unpacking has many points at which waiting events can
    // be handled.
    for (int i = 0; i < 300; ++i)
        entries.push_back({QStringLiteral("AnimData/%1/AB1/%1.txtbin").arg(i), QByteArray(20, 'a')});
    chosen = folder.file("Many.cross");
    ASSERT_TRUE(MakeZip(chosen, entries));
    int chosenTimes = 0;
    dlg->ChoosePackage = [&] {
        ++chosenTimes;
        return chosen;
    };

    // Events queued before the click are handled while the package unpacks, and start nothing.
    bool handled = false;
    bool unpackedAlready = true;
    // The timer is queued before the click and can run only if the click handler lets events
    // through. Finding the dialog busy and the folder not yet in place shows that it ran during
    // the unpacking and not after it.
    QTimer::singleShot(0, dlg, [&] {
        handled = dlg->Busy();
        unpackedAlready = QFileInfo::exists(folder.file("UpGrade/Many"));
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(unpackedAlready);
    // The click made from inside the unpacking did not open the chooser again, and the Escape did
    // not close the dialog.
    EXPECT_EQ(chosenTimes, 1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(cell(3, 0), "1.120");
    EXPECT_EQ(folder.read("UpGrade/Many/AnimData/299/AB1/299.txtbin"), QByteArray(20, 'a'));
    dlg->hide();
}

TEST_F(UpgradeDialogTest, AnImageBeyondItsLimitIsNotRead) {
    folder.write("big.bin", QByteArray(2000, 'x'));
    // Frames from an earlier file are put in place first, so the empty list after the refusal
    // shows that the old ones were dropped and cannot be sent by mistake.
    FileFrames = UpgradePackage::SplitIntoFrames(QByteArray(10, 'y'), 251);
    EXPECT_FALSE(TfrmUpgrade::ReadFileFrames(folder.file("big.bin"), 251, 1999));
    EXPECT_TRUE(FileFrames.empty());
    // A file exactly at the limit is accepted. 2000 bytes make seven blocks of 251 and a last one
    // of 243, eight in all.
    EXPECT_TRUE(TfrmUpgrade::ReadFileFrames(folder.file("big.bin"), 251, 2000));
    EXPECT_EQ(FileFrames.size(), 8u);
    // The image a package offers is bounded the same way: one beyond the firmware limit has no version.
    folder.write("UpGrade/P/bin/AB1.bin",
                 FirmwareImage(int(UpgradePackage::UnpackLimits{}.maxFirmwareSize) + 1, 0, 0, 1, 12));
    // 0.0 is the answer for "no version found". The image is one byte too large, although its
    // version bytes are good.
    EXPECT_EQ(TfrmUpgrade::FindFirmwareVersion("AB1", folder.file("UpGrade/P")), 0.0);
}

TEST_F(UpgradeDialogTest, AnOversizedConfigIniEndsTheLoadBeforeItsAnimationIsSent) {
    registerSlaves({"AB123-4567"});
    writeLists();
    open();
    unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
            {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'a')},
            {"AnimData/7/AB1/Config.ini", "[setting]\r\nStaticFrame=5\r\n"},
            {"AnimData/7/flash/FlashInfo.ini", kGoodFlashInfo}});
    // The package itself is sound, so the message expected later can only come from the file
    // swapped in afterwards.
    ASSERT_TRUE(messages.isEmpty());
    // Put there after unpacking (the unpacking itself refuses it).
    folder.write("UpGrade/Pack/AnimData/7/AB1/Config.ini", QByteArray(AnimationIni::MaxFileSize + 1, ';'));
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    dlg->btn3Click();
    ASSERT_EQ(messages.size(), 2);
    // The PC side is done before the animation's settings are read, so its note is told even
    // though the load then fails.
    EXPECT_EQ(messages[0], noPicture({"7"}));
    EXPECT_TRUE(messages[1].contains("Config.ini")) << messages[1].toStdString();
    for (const Sent& s : sent())
        EXPECT_NE(s.command, kAnimationBlock);
    EXPECT_FALSE(MainFrm->RestartProgram);
    EXPECT_FALSE(SendInProgress);
    EXPECT_FALSE(dlg->Busy());
}

// A preview that cannot be installed is told with the other notes, and the preview there before
// stays as it was: the new one is written beside it and renamed over it only when whole.
TEST_F(UpgradeDialogTest, APreviewThatCannotBeInstalledIsToldAndTheOldOneStays) {
    struct Case {
        const char* about;
        // Prepares the failure for one case. It returns an object that holds the failure for as
        // long as it lives, or an empty pointer when the case replaces the file layer instead and
        // names the reason itself.
        std::function<std::unique_ptr<ArmedSaveFailure>(const QString& folder, const QString& file)> arm;
        QString reason; // empty: the armed failure's own
    };
    std::vector<Case> cases;
    for (const SaveFailureCase& f : AllSaveFailures)
        cases.push_back({f.about,
                         [f](const QString& d, const QString& file) {
                             return std::make_unique<ArmedSaveFailure>(f.failure, d, file);
                         },
                         QString()});
    // A disk that fills up while the preview is written.
    cases.push_back({"no space left",
                     [](const QString&, const QString&) {
                         // Only the write operation is replaced, and it reports its error as the
                         // return value. The replacement sits in `layer` and works until that is
                         // reset, so it also hits any other file written in between.
                         FileLayer::Operations ops;
                         ops.write = [](int, const char*, std::size_t, std::size_t*) { return ENOSPC; };
                         layer = std::make_unique<FileLayer::ScopedOperations>(ops);
                         return std::unique_ptr<ArmedSaveFailure>();
                     },
                     "No space left on device"});
    registerSlaves({"AB123-4567"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        writeLists();
        folder.write("videos/Animation/Green/7.swf", "OLD-green");
        open();
        unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
                {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'a')},
                {"AnimData/7/flash/FlashInfo.ini", kGoodFlashInfo},
                {"AnimData/7/flash/7_Green.swf", "NEW-green"}});
        messages.clear();
        dlg->NextGrid1->SetCellAsString(2, 0, "1");
        const QString target = folder.file("videos/Animation/Green/7.swf");
        // Armed only after the old preview is written and the package unpacked, so that the
        // failure meets the installation and not the preparation.
        std::unique_ptr<ArmedSaveFailure> armed = c.arm(folder.file("videos/Animation/Green"), target);
        const QString reason = armed ? armed->reason() : c.reason;
        dlg->btn3Click();
        // Both kinds of failure are lifted before the results are read, and before the next case
        // writes its files.
        armed.reset();
        layer.reset();

        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(target)) && messages[0].contains(reason) &&
                    messages[0].contains("was not installed"))
            << messages[0].toStdString() << " / " << reason.toStdString();
        EXPECT_NE(messages.last(), TfrmUpgrade::CompleteText); // never complete without a word
        // Not every failure leaves a regular file under this name, so the content is compared only
        // where there is one. The removal at the end of the pass clears a folder that stands in
        // its place.
        if (QFileInfo(target).isFile()) {
            EXPECT_EQ(folder.read("videos/Animation/Green/7.swf"), "OLD-green");
        }
        // The new preview is first written beside the old one under another name; a failed attempt
        // must take that file away again.
        EXPECT_TRUE(LeftoverFiles(folder.file("videos/Animation/Green")).isEmpty());
        QDir(target).removeRecursively();
    }
}

// The picture of the animation a new one replaces that cannot be emptied is told, with its reason,
// and stays as it was; the new animation is then not said to show no picture.
TEST_F(UpgradeDialogTest, APictureThatCannotBeEmptiedIsToldAndStaysAsItWas) {
    registerSlaves({"AB123-4567"});
    for (const SaveFailureCase& f : AllSaveFailures) {
        if (f.failure == SaveFailure::FullDisk) continue; // an empty file takes no space
        SCOPED_TRACE(f.about);
        writeLists();
        folder.write("videos/Animation/Green/7.gif", "OLD-picture");
        open();
        unpack({{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)},
                {"AnimData/7/AB1/7.txtbin", QByteArray(10, 'a')},
                {"AnimData/7/flash/FlashInfo.ini", kGoodFlashInfo}});
        messages.clear();
        dlg->NextGrid1->SetCellAsString(2, 0, "1");
        const QString picture = folder.file("videos/Animation/Green/7.gif");
        QString reason;
        {
            // The failure lasts for this block only. Its reason is copied out because the checks
            // below run after it has been lifted.
            const ArmedSaveFailure armed(f.failure, folder.file("videos/Animation/Green"), picture);
            reason = armed.reason();
            dlg->btn3Click();
        }

        ASSERT_FALSE(messages.isEmpty());
        const QStringList notes = messages[0].split('\n');
        // Filtering twice asks for one single note that holds both the complaint and the path, not
        // two notes with a part each.
        EXPECT_EQ(notes.filter("could not be removed").filter(QDir::toNativeSeparators(picture)).size(), 1)
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(reason + ". It is still shown for the new animation."))
            << messages[0].toStdString() << " / " << reason.toStdString();
        // The old picture is still there, so the usual note that the new animation shows none
        // would be untrue.
        EXPECT_FALSE(notes.contains(noPicture({"7"}))) << messages[0].toStdString();
        if (QFileInfo(picture).isFile()) {
            EXPECT_EQ(folder.read("videos/Animation/Green/7.gif"), "OLD-picture");
        }
        EXPECT_TRUE(LeftoverFiles(folder.file("videos/Animation/Green")).isEmpty());
        QDir(folder.file("videos")).removeRecursively();
    }
}

// Two crosses of one model and a package that cannot say where its animations go: every note is
// told once, in one box of a few lines.
TEST_F(UpgradeDialogTest, NotesAreToldOnceInABoxOfAFewLines) {
    // Both serials begin with AB1, so the same image and the same thirty animations apply to each,
    // and every note arises twice.
    registerSlaves({"AB123-4567", "AB123-9999"});
    writeLists();
    open();
    std::vector<ZipEntry> entries = {{"bin/AB1.bin", FirmwareImage(100, 0, 0, 1, 12)}};
    // Animations 10 to 39, each without a FlashInfo.ini: thirty notes for the lists and one for
    // the pictures.
    for (int n = 10; n < 40; ++n)
        entries.push_back({QStringLiteral("AnimData/%1/AB1/%1.txtbin").arg(n), "a"});
    unpack(entries);
    dlg->NextGrid1->SetCellAsString(2, 0, "1");
    dlg->NextGrid1->SetCellAsString(2, 1, "1");
    dlg->btn3Click();
    ASSERT_EQ(messages.size(), 3) << messages.join('|').toStdString();
    const QStringList lines = messages[0].split('\n');
    ASSERT_EQ(lines.size(), BoundedList::ShownLines + 1) << messages[0].toStdString();
    // 31 different notes with ten shown leave 21. Counting the repeats from the second cross would
    // give a larger number.
    EXPECT_EQ(lines.last(), "and 21 more");
    // The animations without a picture in one line, the first ten of them named.
    EXPECT_EQ(lines[0],
              "The new animations 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 and 20 more have no picture "
              "this program can show: their previews stay empty.");
    EXPECT_TRUE(lines[1].contains("animation 10") && lines[1].contains("no FlashInfo.ini"))
        << lines[1].toStdString();
    // The file it misses, named as this system writes names.
    EXPECT_TRUE(lines[1].contains(QDir::toNativeSeparators("(AnimData/10/flash/FlashInfo.ini)")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("animation 11")) << lines[2].toStdString();
    EXPECT_EQ(messages.mid(1), (QStringList{TfrmUpgrade::CompleteText, TfrmUpgrade::TurnOffText}));
}

TEST_F(UpgradeDialogTest, OpeningCleansUpAfterAnUnpackingThatWasCutShort) {
    // Three kinds of leftovers. A half-unpacked folder is deleted. A set-aside package whose own
    // folder is missing is put back. One whose folder exists has been replaced already, so it is
    // deleted and the new folder stays.
    folder.write("UpGrade/.Pack.unpacking-Ab12Cd/bin/AB1.bin", "half");
    folder.write("UpGrade/.Pack.previous-0/bin/AB1.bin", "the earlier image");
    folder.write("UpGrade/.Other.previous-3/bin/CD2.bin", "replaced");
    folder.write("UpGrade/Other/bin/CD2.bin", "the new image");
    dlg->FormShow();
    // Hidden entries are listed too, so this also proves that none of the dotted working folders
    // remain.
    EXPECT_EQ(QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Other", "Pack"}));
    EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), "the earlier image");
    EXPECT_EQ(folder.read("UpGrade/Other/bin/CD2.bin"), "the new image");
}

// A package that cannot be put back is told, with where it stays, and is tried again next time.
TEST_F(UpgradeDialogTest, OpeningTellsAPackageThatCannotBePutBack) {
    folder.write("UpGrade/.Pack.previous-0/bin/AB1.bin", "the earlier image");
    {
        // Only renames that involve this name fail. The block ends the failure, so the second
        // opening below can succeed with the very same folder.
        FailingRename failing(QStringLiteral(".Pack.previous-"));
        dlg->FormShow();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(
            QStringLiteral("\"%1\" that an unpacking cut short had set aside could not be put back (%2)")
                .arg(QDir::toNativeSeparators(folder.file("UpGrade/Pack")), failing.reason())))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(folder.file("UpGrade/.Pack.previous-0"))))
            << messages[0].toStdString();
        // The set-aside copy is the only one left of this package, so a failed attempt must leave
        // it untouched.
        EXPECT_EQ(folder.read("UpGrade/.Pack.previous-0/bin/AB1.bin"), "the earlier image");
    }
    messages.clear();
    dlg->FormShow();
    EXPECT_EQ(messages, QStringList{});
    EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), "the earlier image");
}

TEST(BoundedListText, EachLineOnceAndTheRestCounted) {
    struct Case {
        const char* about;
        QStringList lines;
        QString text;
    };
    // The bound is three. A fourth line is shown as it is, since "and 1 more" would take the same
    // room. With five different lines, three are shown and two counted; the repeated "2" is not
    // counted again.
    const Case cases[] = {
        {"none", {}, ""},
        {"repeats told once, in first order", {"b", "a", "b", "a", "c"}, "b\na\nc"},
        {"one beyond the bound is shown, not counted", {"1", "2", "3", "4"}, "1\n2\n3\n4"},
        {"more beyond it are counted", {"1", "2", "3", "4", "5", "2"}, "1\n2\n3\nand 2 more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundedList::Text(c.lines, 3), c.text) << c.about;
    // The text is cut at 80 characters and marked with dots. In the second example the line break
    // is shown as visible characters, so an excerpt stays on one line.
    EXPECT_EQ(BoundedList::Excerpt(QString(90, 'x') + "\r\n", 80), QString(80, 'x') + "...");
    EXPECT_EQ(BoundedList::Excerpt("a\r\nb"), "a\\r\\nb");
}

TEST_F(UpgradeDialogTest, EightHundredSkippedSerialsAreToldInABoxThatFitsTheScreen) {
    QStringList serials{"AB123-4567"};
    // Serials such as "AB000-12" have eight characters and cannot address a cross. The number is
    // padded to three digits, so all 800 differ and none is dropped as a repeat.
    for (int i = 0; i < 800; ++i)
        serials << QStringLiteral("AB%1-12").arg(i, 3, 10, QLatin1Char('0'));
    registerSlaves(serials);
    messages.clear();
    dlg->FormShow();
    EXPECT_EQ(dlg->NextGrid1->RowCount(), 1);
    ASSERT_EQ(messages.size(), 1);
    const QStringList lines = messages[0].split('\n');
    // One introducing line, ten serials and the closing count; 800 less the ten shown leaves 790.
    ASSERT_EQ(lines.size(), BoundedList::ShownLines + 2) << messages[0].toStdString();
    EXPECT_EQ(lines[1], "\"AB000-12\"");
    EXPECT_EQ(lines.last(), "and 790 more");
    // The box is only built and measured, not shown, so the test does not wait for a click.
    QMessageBox box(QMessageBox::Information, dlg->windowTitle(), messages[0], QMessageBox::Ok);
    EXPECT_LT(box.sizeHint().height(), 600);
}
