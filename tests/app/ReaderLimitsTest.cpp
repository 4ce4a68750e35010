// Readers of outside files within their means, worked through the windows: a program file is
// read in a buffer of its own size, and files far larger than any the program writes are refused
// with their size named, before they are read.
#include "ProgramListFixture.h"

#include "FileLayer.h"
#include "FrmAnima.h"
#include "ProgramFile.h"

#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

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

} // namespace
