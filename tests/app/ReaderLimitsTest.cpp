// Readers of outside files within their means, worked through the windows: a program file is
// read in a buffer of its own size, files far larger than any the program writes are refused
// with their size named, before they are read, and what is no regular file (a pipe, a device, a
// folder) is refused at once, never waited on or read without end.
#include "ProgramListFixture.h"

#include "FileLayer.h"
#include "FileTexts.h"
#include "FrmAnima.h"
#include "IniFile.h"
#include "ListFiles.h"
#include "ProgramFile.h"
#include "TextGridFormat.h"
#include "UpGrade.h"
#include "UpgradePackage.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands in a file's place: a pipe nobody writes to, a link to /dev/zero (no end), a folder.
enum class NoFile { Pipe, EndlessDevice, Folder };

const char* about(NoFile kind) {
    switch (kind) {
    case NoFile::Pipe:
        return "a pipe";
    case NoFile::EndlessDevice:
        return "a link to /dev/zero";
    case NoFile::Folder:
        return "a folder";
    }
    return "";
}

void putInPlace(NoFile kind, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NoFile::Pipe:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0) << std::strerror(errno);
        break;
    case NoFile::EndlessDevice:
        ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0) << std::strerror(errno);
        break;
    case NoFile::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    }
}

// Runs a read of path. A reader that waits on a pipe is freed after a generous time by a writer
// that opens and closes the pipe (it then reads an empty file), so that a fault fails the test
// instead of hanging it; waited() tells whether that was needed.
class PromptRead {
  public:
    PromptRead(const QString& path, const std::function<void()>& read) : path_(QFile::encodeName(path)) {
        std::thread watch([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (cv_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) return;
            waited_ = true;
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        });
        read();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        watch.join();
    }
    bool waited() const { return waited_; }

  private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    bool waited_ = false;
};

class ReaderLimitsTest : public ProgramListFixture {
  protected:
    // The window with the selection answering OK and the file dialog choosing `chosen`.
    TMainFrm* open() {
        TMainFrm* w = create();
        w->ShowCrossSnListWnd = [] { return 1; };
        w->RunFileDialog = [this](QFileDialog*) { return chosen; };
        return w;
    }
    // A file of that size that takes no room on the disk.
    void sparseFile(const QString& relative, qint64 size) {
        QFile f(folder.file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
};

TEST_F(ReaderLimitsTest, OpeningAProgramReadsInABufferOfTheFilesSize) {
    TMainFrm* w = open();
    std::vector<TCrossProgramData> items;
    for (int i = 0; i < 3; ++i) {
        TCrossProgramData d =
            item(TProgram::TText1, QStringLiteral("Text.%1").arg(i), QStringLiteral("hi")).toRecord();
        d.MiniCrossColor = d.TextColor = clLime;
        d.ProgramChecked = true;
        items.push_back(d);
    }
    chosen = folder.file(QStringLiteral("three.db"));
    ASSERT_TRUE(ProgramFile::Save(chosen, items, ProgramFile::ProgramSettings::From(IniCrossConfigOptions)));
    const qint64 size = QFileInfo(chosen).size();

    // Every read the program asks of the system, with the room it offers for it.
    std::size_t largestRead = 0;
    int reads = 0;
    FileLayer::Operations spy;
    spy.read = [&](int fd, char* data, std::size_t room, std::size_t* done) {
        ++reads;
        largestRead = std::max(largestRead, room);
        return FileLayer::SystemOperations().read(fd, data, room, done);
    };
    const FileLayer::ScopedOperations scoped(spy);
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    ASSERT_EQ(labels(), (QStringList{"1:Text.0", "2:Text.1", "3:Text.2"}));
    EXPECT_GT(reads, 0);
    EXPECT_LE(largestRead, static_cast<std::size_t>(size) + 1);

    // One far larger than a program file is refused before it is read; the list stays.
    chosen = folder.file(QStringLiteral("huge.db"));
    sparseFile(QStringLiteral("huge.db"), 65 * 1024 * 1024);
    reads = 0;
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("68157440 bytes"))) << errors[0].toStdString();
    EXPECT_EQ(labels(), (QStringList{"1:Text.0", "2:Text.1", "3:Text.2"}));
}

TEST_F(ReaderLimitsTest, AnAnimationListFarTooLargeIsRefusedWithItsSize) {
    TMainFrm* w = open();
    auto* chooser = new TfrmAnimationWnd(w);
    chooser->Program = w->Program;
    chooser->ReportError = [this](const QString& text) { errors.append(text); };
    w->ShowAnimationWnd = [chooser] { chooser->show(); };
    w->btnfunc1->setEnabled(true);
    sparseFile(QStringLiteral("language/ENGLISH/Animation.txt"), 2 * 1024 * 1024);

    QTest::mouseClick(w->btnfunc1, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2097152 bytes")) &&
                errors[0].contains(QStringLiteral("1048576")))
        << errors[0].toStdString();
    EXPECT_EQ(chooser->lv1->count(), 0);
}

// LOAD reads one animation file after the other into the shared blocks; each read replaces the
// blocks of the file before whole: every block of the new file, the last one's remainder followed by
// zeros, and no block of the file before left over, also when the new file is shorter or empty.
TEST(ReadingUpgradeFiles, EachAnimationFileReplacesTheBlocksOfTheOneBefore) {
    TempProgramFolder folder;
    const auto bytesOf = [](int size, char seed) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(seed + i % 97);
        return bytes;
    };
    struct Step {
        const char* about;
        QByteArray bytes;
    };
    const Step steps[] = {
        {"three blocks, the last one short", bytesOf(2 * 238 + 5, 'a')},
        {"a shorter file after a longer one", bytesOf(238 + 1, 'K')},
        {"whole blocks only", bytesOf(2 * 238, 'z')},
        {"an empty file", QByteArray()},
        {"one block after an empty file", bytesOf(7, '0')},
    };
    for (int i = 0; i < int(std::size(steps)); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.about);
        const QString path = folder.file(QStringLiteral("UpGrade/P/AnimData/%1/AB1/%1.txtbin").arg(30 + i));
        folder.write(QStringLiteral("UpGrade/P/AnimData/%1/AB1/%1.txtbin").arg(30 + i), step.bytes);
        TfrmUpgrade::ReadAnimationFile(path);
        EXPECT_EQ(TransferFileSize, step.bytes.size());
        const std::size_t rows = std::size_t((step.bytes.size() + 237) / 238);
        ASSERT_EQ(FileFrames.size(), rows);
        for (std::size_t r = 0; r < rows; ++r) {
            const QByteArray part = step.bytes.mid(qsizetype(r) * 238, 238);
            const QByteArray record(reinterpret_cast<const char*>(FileFrames[r].FFArray.data()),
                                    qsizetype(FileFrames[r].FFArray.size()));
            EXPECT_EQ(record.left(part.size()), part) << "row " << r;
            EXPECT_EQ(record.mid(part.size()), QByteArray(record.size() - part.size(), '\0')) << "row " << r;
        }
    }
    // A file that cannot be read leaves no blocks of the one before.
    TfrmUpgrade::ReadAnimationFile(folder.file(QStringLiteral("UpGrade/P/AnimData/30/AB1/30.txtbin")));
    ASSERT_FALSE(FileFrames.empty());
    QDir().mkpath(folder.file(QStringLiteral("UpGrade/P/AnimData/40/AB1/40.txtbin")));
    TfrmUpgrade::ReadAnimationFile(folder.file(QStringLiteral("UpGrade/P/AnimData/40/AB1/40.txtbin")));
    EXPECT_TRUE(FileFrames.empty());
    FileFrames.clear();
    TransferFileSize = 0;
}

// Every reader of outside input opens only regular files: the registration and selection lists,
// the language lists, the INI files (settings, language, animation descriptions), program files
// the upgrade's packages and images. Each refuses a pipe, an endless device and a folder at once, naming
// why; none blocks or reads without end.
TEST(ReadersOfOutsideFiles, WhatIsNoRegularFileIsRefusedAtOnce) {
    struct Reader {
        const char* name;
        const char* file;
        // Reads the file; false with the reason in *why when it is refused.
        std::function<bool(const QString& path, QString* why)> read;
    };
    const Reader readers[] = {
        {"registration list", "Register/RegisterSlave.txt",
         [](const QString& path, QString* why) {
             QList<QStringList> rows{{"before"}};
             const bool read = TextGridFormat::ReadFile(path, &rows, why);
             EXPECT_EQ(rows, (QList<QStringList>{{"before"}}));
             return read;
         }},
        {"language list", "language/ENGLISH/Animation.txt",
         [](const QString& path, QString* why) {
             Language::ListFile file;
             return Language::ReadListFile(path, &file, why);
         }},
        {"settings file", "CrossConfig.ini",
         [](const QString& path, QString* why) {
             const IniFile ini(path);
             *why = ini.readError();
             return why->isEmpty();
         }},
        {"program file", "Data/program.db",
         [](const QString& path, QString* why) { return ProgramFile::Load(path, why).has_value(); }},
        {"upgrade package", "Packages/P.cross",
         [](const QString& path, QString* why) {
             const QString folder = QFileInfo(path).absolutePath() + QStringLiteral("/../UpGrade/P");
             const bool read = UpgradePackage::ExtractZipFile(path, folder, why);
             EXPECT_FALSE(QFileInfo::exists(folder));
             return read;
         }},
        {"firmware image", "UpGrade/P/bin/AB1.bin",
         [](const QString& path, QString* why) {
             FileFrames = UpgradePackage::SplitIntoFrames(QByteArray(10, 'y'), 251);
             const bool read = TfrmUpgrade::ReadFileFrames(path, 251);
             EXPECT_TRUE(FileFrames.empty());
             why->clear(); // it gives no reason of its own
             return read;
         }},
    };
    for (const Reader& reader : readers) {
        for (const NoFile kind : {NoFile::Pipe, NoFile::EndlessDevice, NoFile::Folder}) {
            SCOPED_TRACE(std::string(reader.name) + " that is " + about(kind));
            TempProgramFolder folder;
            const QString path = folder.file(QLatin1String(reader.file));
            putInPlace(kind, path);
            bool read = true;
            QString why;
            const PromptRead prompt(path, [&] { read = reader.read(path, &why); });
            EXPECT_FALSE(prompt.waited());
            EXPECT_FALSE(read);
            // A folder is named as the system names it.
            const QString reason = kind == NoFile::Folder ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                                          : FileTexts::Text(FileTexts::NotRegularFile);
            // Some messages set the reason as a sentence of its own, with a capital first letter.
            if (std::string_view(reader.name) != "firmware image") {
                EXPECT_TRUE(why.contains(reason, Qt::CaseInsensitive)) << why.toStdString();
            }
        }
    }
}

// The user opens a program whose name stands for a pipe or an endless device: the window says
// so at once, and the list stays as it was.
TEST_F(ReaderLimitsTest, OpeningWhatIsNoRegularFileIsRefusedAtOnce) {
    TMainFrm* w = open();
    for (const NoFile kind : {NoFile::Pipe, NoFile::EndlessDevice}) {
        SCOPED_TRACE(about(kind));
        chosen = folder.file(QStringLiteral("Data/%1.db").arg(int(kind)));
        putInPlace(kind, chosen);
        errors.clear();
        const PromptRead prompt(chosen, [&] { QTest::mouseClick(w->btn2, Qt::LeftButton); });
        EXPECT_FALSE(prompt.waited());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(FileTexts::Text(FileTexts::NotRegularFile)))
            << errors[0].toStdString();
        EXPECT_TRUE(labels().isEmpty());
    }
}

} // namespace
