// An installed copy run by a user who cannot write its folder: what the program writes goes to the
// user's own data folder, filled from the installed copy, and the installed files stay as they
// were. Run as an ordinary user (ctest drops root's rights for it, since root may write anywhere).
#include "AnimationPreview.h"
#include "AppPaths.h"
#include "BoundedList.h"
#include "FrmCrossSnList.h"
#include "FrmRegister.h"
#include "IniCrossConfigStaticClass.h"
#include "LanguageFiles.h"
#include "MainForm.h"
#include "SaveFailures.h"
#include "SimulatedCross.h"
#include "Startup.h"
#include "TextGrid.h"
#include "UpgradePackage.h"
#include "dataTypelib.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray utf16le(const QByteArray& ascii) {
    QByteArray b("\xFF\xFE", 2);
    for (const char c : ascii)
        b.append(c).append('\0');
    return b;
}

QByteArray utf16(const QString& text) {
    QByteArray b("\xFF\xFE", 2);
    b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return b;
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Every file below a folder with its bytes, to see that nothing in it changed.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path),
                     QFileInfo(path).isDir() ? QByteArray("<dir>") : read(path));
    }
    return files;
}

void setWritable(const QString& folder, bool writable) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        QFile::Permissions p = QFile::permissions(path);
        if (writable)
            p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        else
            p &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther);
        QFile::setPermissions(path, p);
    }
}

class UserFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        savedHome_ = qgetenv("HOME");
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        savedName_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("orvelle"));
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());

        // An installed copy as cmake --install lays it out, with settings and a registration list
        // that an administrator left in it.
        write(installed("CrossConfig.ini"), "[Language]\r\nValue=English\r\n[Nor_Brightness]\r\nValue=2\r\n");
        write(installed("language/ENGLISH/ENGLISH.ini"), "[VCL]\r\nMainFrm.Caption=ORVELLE\r\n");
        write(installed("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\nStar,14,x,5,1\r\n");
        write(installed("language/ENGLISH/Time.txt"), "STILL\r\n");
        write(installed("videos/Animation/Green/12.gif"), "GIF89a green");
        write(installed("videos/Animation/White/12.gif"), "GIF89a white");
        write(installed("Register/RegisterSlave.txt"), utf16le("1,AA111-0001,0,1,0,1\r\n"));
        QDir().mkpath(installed("Data"));
        AppPaths::setProgramFolder(program.path());
    }
    void TearDown() override {
        Startup::DestroyForms();
        AppPaths::setProgramFolder(QString());
        AppPaths::setUserFolder(QString());
        setWritable(program.path(), true);
        setWritable(home.path(), true);
        IniCrossConfigOptions = saved_;
        qputenv("HOME", savedHome_);
        if (savedDataHome_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome_);
        QCoreApplication::setApplicationName(savedName_);
    }

    QString installed(const QString& relative) const { return program.filePath(relative); }
    QString own(const QString& relative) const {
        return home.filePath(QStringLiteral(".local/share/orvelle/") + relative);
    }

    // The whole start, as the program runs it; during the run, what the user does.
    QStringList start(const std::function<void()>& meanwhile = {}) {
        QStringList boxes;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        watch.start();
        SimulatedCross cross;
        Startup::Seams seams;
        seams.delay = [](std::uint32_t) {};
        seams.launch = [](const QString&, const QStringList&) { return true; };
        seams.transport = &cross;
        seams.exec = [&] {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            if (meanwhile) meanwhile();
            MainFrm->close();
            return 0;
        };
        Startup::Run(seams);
        Startup::DestroyForms();
        return boxes;
    }

    QTemporaryDir program;
    QTemporaryDir home;

  private:
    TIniCrossConfigOptions saved_;
    QByteArray savedHome_;
    QByteArray savedDataHome_;
    QString savedName_;
};

} // namespace

TEST_F(UserFolderTest, InstalledCopyThatTheUserCannotWriteKeepsTheUsersFilesInTheirOwnFolder) {
    setWritable(program.path(), false);
    ASSERT_FALSE(QFileInfo(program.path()).isWritable())
        << "the program folder must be read-only for this test: run it as an ordinary user";
    const QMap<QString, QByteArray> before = snapshot(program.path());

    EXPECT_TRUE(AppPaths::separateUserFolder());
    EXPECT_EQ(AppPaths::userFolder(), own(QString()));
    // Read-only files are still read where they were installed; the written ones in the user's folder.
    EXPECT_EQ(Language::LanguageFilePath(QStringLiteral("English")),
              installed("language/ENGLISH/ENGLISH.ini"));
    EXPECT_EQ(Language::LanguageListPath(QStringLiteral("English"), QStringLiteral("Time.txt")),
              installed("language/ENGLISH/Time.txt"));
    EXPECT_EQ(CrossConfigFileName(), own("CrossConfig.ini"));

    // First start: the user's folder is filled from the installed copy, the Register folder is
    // made there, and choosing a cross for a new program (OK in the selection window) is saved.
    QByteArray chosen;
    const QStringList boxes = start([&] {
        FrmCrossSnListWnd->show();
        QTest::mouseClick(FrmCrossSnListWnd->Button1, Qt::LeftButton);
        chosen = SelectedSNList;
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2) << "the installed settings were taken";
    EXPECT_EQ(Language::LanguageListPath(QStringLiteral("English"), QStringLiteral("Animation.txt")),
              own("language/ENGLISH/Animation.txt"));
    for (const char* file : {"language/ENGLISH/Animation.txt", "videos/Animation/Green/12.gif",
                             "videos/Animation/White/12.gif", "Register/RegisterSlave.txt"})
        EXPECT_EQ(read(own(QLatin1String(file))), read(installed(QLatin1String(file)))) << file;
    EXPECT_TRUE(QFileInfo(own("Data")).isDir());
    EXPECT_FALSE(QFileInfo::exists(own("language/ENGLISH/ENGLISH.ini")))
        << "only what the program writes is copied";
    EXPECT_FALSE(QFileInfo::exists(own("language/ENGLISH/Time.txt")));
    EXPECT_EQ(chosen, QByteArray("AA111-0001"));
    EXPECT_TRUE(read(own("Register/RegisterSelectSlave.txt")).contains(utf16le("True,AA111-0001")));
    EXPECT_TRUE(read(own("CrossConfig.ini")).contains("[MasterCross]")) << "the choice's settings were saved";

    // What the user and the upgrades changed survives the next start; what went missing comes back.
    write(own("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\nComet,25,x,9,1\r\n");
    IniCrossConfigOptions.setNor_BrightnessValue(1);
    ASSERT_TRUE(IniCrossConfigOptions.SaveToFile(CrossConfigFileName()));
    QFile::remove(own("videos/Animation/White/12.gif"));
    std::vector<std::uint8_t> offered;
    EXPECT_TRUE(start([&] { offered = AnimNumbers; }).isEmpty());
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 1);
    EXPECT_EQ(read(own("language/ENGLISH/Animation.txt")), "Heart,12,x,3,1\r\nComet,25,x,9,1\r\n");
    EXPECT_EQ(offered, (std::vector<std::uint8_t>{12, 25}));
    EXPECT_EQ(read(own("videos/Animation/White/12.gif")), "GIF89a white");

    EXPECT_EQ(snapshot(program.path()), before) << "the installed copy is left as it was";
}

// Once the user's folder is filled, the windows use the user's copies: registrations changed there
// are the ones listed and chosen, upgrades unpack there and the animation previews come from
// there.
TEST_F(UserFolderTest, WindowsUseTheUsersCopiesNotTheInstalledOnes) {
    setWritable(program.path(), false);
    ASSERT_FALSE(QFileInfo(program.path()).isWritable()) << "run this test as an ordinary user";
    EXPECT_TRUE(start().isEmpty());
    write(own("Register/RegisterSlave.txt"), utf16le("1,AA222-0002,0,1,0,1\r\n"));

    QStringList registered;
    QByteArray chosen;
    QString preview;
    const QStringList boxes = start([&] {
        frmRegisterWnd->show();
        for (const QStringList& row : frmRegisterWnd->NextGrid2->Rows())
            registered << row;
        frmRegisterWnd->hide();
        FrmCrossSnListWnd->show();
        QTest::mouseClick(FrmCrossSnListWnd->Button1, Qt::LeftButton);
        chosen = SelectedSNList;
        preview = AnimationPreviewFile(QStringLiteral("1"), false);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_TRUE(registered.contains("AA222-0002")) << registered.join(',').toStdString();
    EXPECT_FALSE(registered.contains("AA111-0001")) << registered.join(',').toStdString();
    EXPECT_EQ(chosen, QByteArray("AA222-0002"));
    EXPECT_EQ(QDir::cleanPath(UpgradePackage::UpgradeFolder()), QDir::cleanPath(own("UpGrade")));
    EXPECT_TRUE(preview.startsWith(own("videos/Animation/White/"))) << preview.toStdString();
}

TEST_F(UserFolderTest, FoldersThatCannotBeMadeAreToldWithTheirReason) {
    setWritable(program.path(), false);
    setWritable(home.path(), false); // nowhere to make the user's folder
    ASSERT_FALSE(QFileInfo(home.path()).isWritable()) << "run this test as an ordinary user";

    const QList<AppPaths::FolderProblem> problems = AppPaths::prepareUserFolder();
    ASSERT_EQ(problems.size(), 1);
    const QString told = problems[0].text();
    EXPECT_EQ(told, "Cannot create the folder " + QDir::toNativeSeparators(QDir::cleanPath(own(QString()))) +
                        ": Permission denied");
    EXPECT_TRUE(AppPaths::userFolderUnavailable());
    EXPECT_EQ(AppPaths::userFolder(), AppPaths::programFolder()) << "the installed copy is read instead";

    // A file where a folder should be.
    setWritable(home.path(), true);
    write(home.filePath("file"), "x");
    QString reason;
    const QString line = AppPaths::makeFolder(home.filePath("file/sub"), &reason);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(line, "Cannot create the folder " + QDir::toNativeSeparators(home.filePath("file/sub")) + ": " +
                        reason);
    EXPECT_EQ(AppPaths::makeFolder(home.filePath("a/b")), QString());
    EXPECT_TRUE(QFileInfo(home.filePath("a/b")).isDir());
}

// Without a folder of their own the user is told so once, in their language, and still has what
// the installed copy holds: its settings and its animation list.
TEST_F(UserFolderTest, UserFolderThatCannotBeMadeIsToldOnceAndTheInstalledFilesAreRead) {
    write(installed("CrossConfig.ini"), "[Language]\r\nValue=FRANCAIS\r\n[Nor_Brightness]\r\nValue=2\r\n");
    write(installed("language/FRANCAIS/FRANCAIS.ini"),
          utf16(QStringLiteral("[VCL]\r\nMainFrm.Caption=ORVELLE\r\n[FileMessage]\r\n"
                               "CannotCreateFolder=Impossible de cr\u00e9er le dossier %1 : %2\r\n")));
    write(installed("language/FRANCAIS/Animation.txt"), "Coeur,12,x,3,1\r\nComete,25,x,9,1\r\n");
    // Nor can the Register folder be made in the installed copy: that is not told a second time.
    ASSERT_TRUE(QDir(installed("Register")).removeRecursively());
    setWritable(program.path(), false);
    setWritable(home.path(), false);
    ASSERT_FALSE(QFileInfo(home.path()).isWritable()) << "run this test as an ordinary user";

    std::vector<std::uint8_t> offered;
    int listed = 0;
    const QStringList boxes = start([&] {
        offered = AnimNumbers;
        listed = MainFrm->ComboBox1->count();
    });
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_EQ(boxes[0].toStdString(), (QStringLiteral("Impossible de cr\u00e9er le dossier ") +
                                       QDir::toNativeSeparators(QDir::cleanPath(own(QString()))) +
                                       QStringLiteral(" : Permission denied"))
                                          .toStdString());
    EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2);
    EXPECT_EQ(offered, (std::vector<std::uint8_t>{12, 25}));
    EXPECT_EQ(listed, 2);
    EXPECT_FALSE(QFileInfo::exists(own(QString())));
}

// A copy that did not reach the disk (a full disk or a quota that only fdatasync or close report)
// is told, all of them in one box, and leaves no file behind: the next start copies it again.
TEST_F(UserFolderTest, CopiesThatFailAreToldOnceAndMadeAgainAtTheNextStart) {
    write(installed("INSTALLED"), "This copy of ORVELLE was installed.\n");
    const char* const copied[] = {"CrossConfig.ini", "Register/RegisterSlave.txt",
                                  "videos/Animation/Green/12.gif", "videos/Animation/White/12.gif",
                                  "language/ENGLISH/Animation.txt"};
    const SaveFailureCase cases[] = {{"fdatasync fails", SaveFailure::DataSyncFails},
                                     {"close fails", SaveFailure::CloseFails}};
    for (const SaveFailureCase& c : cases) {
        SCOPED_TRACE(c.about);
        QDir(own(QString())).removeRecursively();
        QStringList boxes;
        QString reason;
        {
            const ArmedSaveFailure failure(c.failure, own(QString()), own("CrossConfig.ini"));
            reason = failure.reason();
            boxes = start();
        }
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
        const QStringList lines = boxes[0].split('\n');
        EXPECT_EQ(lines.value(0), "These problems came up when the program started:");
        for (const char* file : copied) {
            const QString line = "Cannot copy " + QDir::toNativeSeparators(installed(QLatin1String(file))) +
                                 " to " + QDir::toNativeSeparators(own(QLatin1String(file))) + ": " + reason;
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\nin\n" << boxes[0].toStdString();
            EXPECT_FALSE(QFileInfo::exists(own(QLatin1String(file)))) << file;
            EXPECT_TRUE(LeftoverFiles(QFileInfo(own(QLatin1String(file))).absolutePath()).isEmpty()) << file;
        }

        std::vector<std::uint8_t> offered;
        const QStringList again = start([&] { offered = AnimNumbers; });
        EXPECT_TRUE(again.isEmpty()) << again.join("\n---\n").toStdString();
        for (const char* file : copied)
            EXPECT_EQ(read(own(QLatin1String(file))), read(installed(QLatin1String(file)))) << file;
        EXPECT_EQ(IniCrossConfigOptions.Nor_BrightnessValue(), 2) << "the installed settings were taken";
        EXPECT_EQ(offered, (std::vector<std::uint8_t>{12, 14}));
    }
}

// On a home that is full, every copy fails: one box still, with the first few and a count of the
// rest.
TEST_F(UserFolderTest, ManyFailedCopiesAreOneBoxWithTheFirstFewAndACount) {
    write(installed("INSTALLED"), "This copy of ORVELLE was installed.\n");
    const int previews = 40;
    for (int n = 1; n <= previews; ++n)
        write(installed(QStringLiteral("videos/Animation/Green/%1.gif").arg(n + 100)), "GIF89a preview");
    QStringList boxes;
    {
        const ArmedSaveFailure full(SaveFailure::FullDisk, own(QString()), own("CrossConfig.ini"));
        boxes = start();
    }
    ASSERT_EQ(boxes.size(), 1) << boxes.size() << " boxes";
    const QStringList lines = boxes[0].split('\n');
    // The introduction, the first ten and the count: of the previews, the five files of the
    // fixture and the animation list that is then missing from the user's folder.
    ASSERT_EQ(lines.size(), 1 + BoundedList::ShownLines + 1) << boxes[0].toStdString();
    EXPECT_EQ(lines[0], "These problems came up when the program started:");
    for (int i = 1; i <= BoundedList::ShownLines; ++i)
        EXPECT_TRUE(lines[i].startsWith("Cannot copy ")) << lines[i].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("and %1 more").arg(previews + 5 + 1 - BoundedList::ShownLines));
}

TEST_F(UserFolderTest, ProgramFolderTheUserMayWriteIsTheirFolderAsInACheckout) {
    EXPECT_FALSE(AppPaths::separateUserFolder());
    EXPECT_EQ(AppPaths::userFolder(), AppPaths::programFolder());
    EXPECT_EQ(CrossConfigFileName(), installed("CrossConfig.ini"));
    EXPECT_TRUE(AppPaths::prepareUserFolder().isEmpty());
    EXPECT_TRUE(start().isEmpty());
    EXPECT_TRUE(QFileInfo(installed("Register")).isDir());
    EXPECT_FALSE(QFileInfo::exists(own(QString()))) << "nothing is copied anywhere";
}

// Installed into a folder the user owns (~/.local): still an installed copy, so installing again
// does not undo the animation list an upgrade rewrote.
TEST_F(UserFolderTest, InstalledCopyTheUserMayWriteIsLeftAsInstalled) {
    write(installed("INSTALLED"), "This copy of ORVELLE was installed.\n");
    EXPECT_TRUE(AppPaths::separateUserFolder());
    EXPECT_EQ(AppPaths::userFolder(), own(QString()));
    EXPECT_TRUE(start().isEmpty());
    EXPECT_TRUE(QFileInfo(own("Register")).isDir());
    EXPECT_FALSE(QFileInfo::exists(installed("Register/RegisterSelectSlave.txt")));

    // An upgrade rewrites the user's list; the program is installed again over the old copy.
    write(own("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\nComet,25,x,9,1\r\n");
    write(installed("language/ENGLISH/Animation.txt"), "Heart,12,x,3,1\r\nStar,14,x,5,1\r\n");
    std::vector<std::uint8_t> offered;
    EXPECT_TRUE(start([&] { offered = AnimNumbers; }).isEmpty());
    EXPECT_EQ(offered, (std::vector<std::uint8_t>{12, 25}));
}
