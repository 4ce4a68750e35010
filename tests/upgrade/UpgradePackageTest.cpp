// Upgrade package files: unpacking (and refusing names that leave the folder), transfer blocks,
// firmware versions, image choice, and the in-place rewrite of one animation list line.
#include "UpgradePackage.h"
#include "AppPaths.h"
#include "FileLayer.h"
#include "SaveFailures.h"
#include "TempFolder.h"
#include "UpgradeTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace UpgradePackage;

namespace {

class PackageTest : public ::testing::Test {
  protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Every file below the temporary folder, relative, sorted.
    QStringList allFiles() const {
        QStringList files;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder.path()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
    TempProgramFolder folder;
};

FileFrameRecord firstBlock(std::initializer_list<int> bytes) {
    FileFrameRecord r;
    int i = 0;
    for (int b : bytes)
        r.FFArray[i++] = static_cast<std::uint8_t>(b);
    return r;
}

} // namespace

TEST_F(PackageTest, EntryNamesThatLeaveTheFolderAreUnsafe) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"bin/AB1.bin", true},
        {"AnimData\\7\\AB1\\7.txtbin", true},
        {"AnimData/", true},
        {"a..b/c..txt", true},
        {"./bin/x.bin", true},
        {"../evil.txt", false},
        {"..\\evil.txt", false},
        {"a/../../evil.txt", false},
        {"AnimData\\..\\..\\x", false},
        {"bin/..", false},
        {"/etc/passwd", false},
        {"\\Windows\\x.dll", false},
        {"C:/x.txt", false},
        {"c:x.txt", false},
        {"bin/a.bin:stream", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST_F(PackageTest, PackageReplacesItsEarlierFolderAndMatchesNamesWithoutCase) {
    const QString archive = folder.file("pkg.v2.cross");
    const QByteArray image = FirmwareImage(600, 0, 0, 1, 12);
    ASSERT_TRUE(MakeZip(archive, {{"bin/", {}, false, true},
                                  {"bin/AB1_main.bin", image},
                                  {"AnimData\\7\\flash\\FlashInfo.ini", "[Config]\r\nLine=2\r\n", true},
                                  {"animdata/7/AB1/7.txtbin", QByteArray(300, 'x')},
                                  {"BIN/AB2_main.bin", image.left(300)}})); // into the folder "bin/"
    const QString target = PackageFolderFor(archive);
    EXPECT_EQ(target, AppPaths::resolve("UpGrade\\pkg.v2"));
    // An earlier unpacking left other files: the new package replaces them all, so no file of
    // the earlier one is ever mixed with the new one.
    folder.write("UpGrade/pkg.v2/BIN/AB1_main.bin", "old");
    folder.write("UpGrade/pkg.v2/AnimData/9/AB1/9.txtbin", "old animation");

    QString error;
    bool unsafe = true;
    ASSERT_TRUE(ExtractZipFile(archive, target, &error, &unsafe)) << error.toStdString();
    EXPECT_FALSE(unsafe);
    EXPECT_EQ(allFiles(),
              (QStringList{"UpGrade/pkg.v2/AnimData/7/AB1/7.txtbin",
                           "UpGrade/pkg.v2/AnimData/7/flash/FlashInfo.ini", "UpGrade/pkg.v2/bin/AB1_main.bin",
                           "UpGrade/pkg.v2/bin/AB2_main.bin", "pkg.v2.cross"}));
    EXPECT_EQ(folder.read("UpGrade/pkg.v2/bin/AB1_main.bin"), image);
    EXPECT_EQ(folder.read("UpGrade/pkg.v2/bin/AB2_main.bin"), image.left(300));
    EXPECT_EQ(folder.read("UpGrade/pkg.v2/AnimData/7/flash/FlashInfo.ini"), "[Config]\r\nLine=2\r\n");
    EXPECT_EQ(folder.read("UpGrade/pkg.v2/AnimData/7/AB1/7.txtbin"), QByteArray(300, 'x'));
    // Nothing of the staging is left beside it.
    EXPECT_EQ(QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pkg.v2"});
}

TEST_F(PackageTest, DamagedOrOversizedPackageLeavesTheEarlierOneWhole) {
    const QByteArray image = FirmwareImage(600, 0, 0, 1, 12);
    const std::vector<ZipEntry> good = {{"bin/AB1.bin", image, true},
                                        {"AnimData/7/AB1/7.txtbin", QByteArray(500, 'n')}};
    QByteArray goodZip;
    {
        ASSERT_TRUE(MakeZip(folder.file("good.zip"), good));
        goodZip = folder.read("good.zip");
        QFile::remove(folder.file("good.zip"));
    }
    QByteArray crcError = goodZip;
    const qsizetype imageAt = crcError.indexOf(image.mid(100, 32)); // stored, so its bytes are in the file
    ASSERT_GT(imageAt, 0);
    crcError[imageAt + 5] = char(crcError[imageAt + 5] ^ 0x55);
    std::vector<ZipEntry> many;
    for (int i = 0; i < 11; ++i)
        many.push_back({QStringLiteral("AnimData/%1/x.txt").arg(i), "x"});
    QString deep;
    for (int i = 0; i < 17; ++i)
        deep += QStringLiteral("d%1/").arg(i);
    // The same name twice: libzip writes no such archive, so the second name is made so afterwards.
    QByteArray twice;
    {
        ASSERT_TRUE(MakeZip(folder.file("twice.zip"),
                            {{"bin/AB1.bin", image, true}, {"bin/AB9.bin", "other", true}}));
        twice = folder.read("twice.zip").replace("bin/AB9.bin", "bin/AB1.bin");
        QFile::remove(folder.file("twice.zip"));
    }
    // Names of no real package: a folder name of 4000 characters; 16 folders of 255 bytes and a file.
    const QString huge = QStringLiteral("AnimData/") + QString(4000, u'a') + u'/';
    QString longName;
    for (int i = 0; i < 16; ++i)
        longName += QString(255, QChar(u'a' + i)) + u'/';

    UnpackLimits small;
    small.maxEntries = 10;
    small.maxEntrySize = 1000;
    small.maxTotalSize = 1500;
    small.maxFirmwareSize = 700;
    small.maxIniSize = 100;

    struct Case {
        const char* label;
        QByteArray bytes;              // the archive as it is on disk, or
        std::vector<ZipEntry> entries; // the entries to build it from
        UnpackLimits limits;
        const char* said; // a part of the message
    };
    const Case cases[] = {
        {"not a zip", "this is no archive at all", {}, {}, "Not a zip archive"},
        {"empty file", QByteArray(), {}, {}, "Not a zip archive"},
        {"archive without entries",
         QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'),
         {},
         {},
         "holds no file"},
        {"truncated", goodZip.left(goodZip.size() * 2 / 3), {}, {}, "Cannot open the package"},
        {"checksum error", crcError, {}, {}, "CRC error"},
        {"a file where a folder must be",
         {},
         {{"bin", "a file"}, {"bin/AB1.bin", image}},
         {},
         "needs it as a folder"},
        {"a folder and a file of one name",
         {},
         {{"bin/", {}, false, true}, {"BIN", "a file"}},
         {},
         "is a folder in the package and also a file"},
        {"too deep", {}, {{deep + "x.txt", "x"}}, {}, "deeper than 16 folders"},
        {"two names that differ in letter case",
         {},
         {{"bin/ab1_main.bin", image}, {"bin/AB1_main.bin", image.left(300)}},
         {},
         "\"bin/ab1_main.bin\" and \"bin/AB1_main.bin\" are one file to the upgrade folder"},
        {"one name given twice", twice, {}, {}, "\"bin/AB1.bin\" is in it twice"},
        {"a folder name beyond 255 bytes", {}, {{huge + "x.txt", "x"}}, {}, "longer than 255 bytes"},
        {"a name beyond 4096 bytes", {}, {{longName + "x.txt", "x"}}, {}, "is a name longer than 4096 bytes"},
        {"too many entries", {}, many, small, "holds 11 files, more than the 10"},
        {"oversized entry",
         {},
         {{"AnimData/7/AB1/7.txtbin", QByteArray(1001, 'a')}},
         small,
         "of 1001 bytes, more than the 1000"},
        {"oversized image",
         {},
         {{"bin/AB1.bin", QByteArray(701, 'a')}},
         small,
         "of 701 bytes, more than the 700"},
        {"oversized INI file",
         {},
         {{"AnimData/7/AB1/Config.INI", QByteArray(101, ';')}},
         small,
         "of 101 bytes, more than the 100"},
        {"too much in all",
         {},
         {{"a.txt", QByteArray(800, 'a')}, {"b.txt", QByteArray(800, 'b')}},
         small,
         "more than the 1500 bytes"},
        {"an image far beyond the default limit",
         {},
         {{"bin/AB1.bin", QByteArray(UnpackLimits{}.maxFirmwareSize + 1, '\0')}},
         {},
         "more than the 2097152 bytes"},
    };
    for (const Case& c : cases) {
        // The package unpacked before, and the new one of the same name.
        folder.write("UpGrade/Pack/bin/AB1.bin", "the earlier image");
        folder.write("UpGrade/Pack/AnimData/3/AB1/3.txtbin", "the earlier animation");
        const QString archive = folder.file("Pack.cross");
        if (c.entries.empty())
            folder.write("Pack.cross", c.bytes);
        else
            ASSERT_TRUE(MakeZip(archive, c.entries)) << c.label;
        const QString before = allFiles().join('|');

        QString error;
        bool unsafe = true;
        EXPECT_FALSE(ExtractZipFile(archive, PackageFolderFor(archive), &error, &unsafe, c.limits))
            << c.label;
        EXPECT_FALSE(unsafe) << c.label;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << c.label << ": " << error.toStdString();
        EXPECT_TRUE(error.contains("Pack.cross")) << c.label << ": " << error.toStdString();
        EXPECT_LT(error.size(), 400) << c.label; // a name is shown by its first characters
        EXPECT_EQ(allFiles().join('|'), before) << c.label;
        EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), "the earlier image") << c.label;
        EXPECT_EQ(
            QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Pack"})
            << c.label;
        QFile::remove(archive);
    }
}

TEST_F(PackageTest, UnpackingCallsBackBetweenEntries) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 50; ++i)
        entries.push_back({QStringLiteral("AnimData/%1/AB1/%1.txtbin").arg(i), QByteArray(10, 'a')});
    const QString archive = folder.file("Many.cross");
    ASSERT_TRUE(MakeZip(archive, entries));
    int calls = 0;
    bool unpackedMeanwhile = false;
    QString error;
    ASSERT_TRUE(ExtractZipFile(archive, PackageFolderFor(archive), &error, nullptr, {}, [&] {
        ++calls;
        unpackedMeanwhile = unpackedMeanwhile || QFileInfo::exists(folder.file("UpGrade/Many"));
    })) << error.toStdString();
    EXPECT_GE(calls, 50);
    EXPECT_FALSE(unpackedMeanwhile); // the package folder appears whole, at the end
    EXPECT_EQ(folder.read("UpGrade/Many/AnimData/49/AB1/49.txtbin"), QByteArray(10, 'a'));
}

TEST_F(PackageTest, OnlyLinesTheListReaderAcceptsAreValid) {
    struct Case {
        QString line;
        bool valid;
    };
    const Case cases[] = {
        {"Star,7,1,30,1", true},
        {"Spare,25,1,48,0", true},      // not offered: the other fields are not read
        {"ANIMATIE 25,25,1,48", false}, // four fields
        {"Star,x,1,30,1", false},
        {"Star,7,1\r30,1", false}, // a line break would make two lines of it
        {"Star,7,1,30,1\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(IsValidAnimationListLine(c.line, &why), c.valid) << c.line.toStdString();
        EXPECT_EQ(why.isEmpty(), c.valid) << c.line.toStdString();
    }
}

TEST_F(PackageTest, UnsafeEntryRefusesTheWholePackageAndWritesNothing) {
    const QString outside = folder.file("outside/abs.txt");
    for (const QString& bad : {QStringLiteral("../evil.txt"), QStringLiteral("bin/../../evil.txt"),
                               QStringLiteral("..\\evil.txt"), outside, QStringLiteral("C:/evil.txt")}) {
        const QString archive = folder.file("bad.cross");
        ASSERT_TRUE(MakeZip(archive, {{"bin/AB1.bin", "image"}, {bad, "payload"}})) << bad.toStdString();
        QString error;
        bool unsafe = false;
        EXPECT_FALSE(ExtractZipFile(archive, PackageFolderFor(archive), &error, &unsafe))
            << bad.toStdString();
        EXPECT_TRUE(unsafe) << bad.toStdString();
        EXPECT_TRUE(error.contains(bad)) << error.toStdString();
        // Not even the safe entry before it, and nothing outside.
        EXPECT_EQ(allFiles(), QStringList{"bad.cross"}) << bad.toStdString();
        QFile::remove(archive);
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder.path() + "/../evil.txt").absoluteFilePath()));

    // A name that gives no folder of its own below the upgrade folder is refused too.
    EXPECT_TRUE(PackageFolderFor(folder.file("...cross")).isEmpty());
    EXPECT_TRUE(PackageFolderFor(folder.file("..cross")).isEmpty());
    EXPECT_TRUE(PackageFolderFor(folder.file(".cross")).isEmpty());
    EXPECT_EQ(PackageFolderFor(folder.file("....cross")), AppPaths::resolve("UpGrade/..."));
}

TEST_F(PackageTest, MissingOrJunkArchiveFailsWithoutCallingItUnsafe) {
    folder.write("junk.cross", "PK\x03\x04 this is no archive");
    QString error;
    bool unsafe = true;
    EXPECT_FALSE(ExtractZipFile(folder.file("junk.cross"), folder.file("UpGrade/junk"), &error, &unsafe));
    EXPECT_FALSE(unsafe);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(
        ExtractZipFile(folder.file("missing.cross"), folder.file("UpGrade/missing"), &error, &unsafe));
}

TEST_F(PackageTest, UpgradeFolderThatCannotBeMadeIsToldWithItsReason) {
    const QString archive = folder.file("pkg.cross");
    ASSERT_TRUE(MakeZip(archive, {{"bin/AB1_main.bin", FirmwareImage(600, 0, 0, 1, 12)}}));
    folder.write("UpGrade", "a file where the folder should be");
    QString error;
    bool unsafe = true;
    EXPECT_FALSE(ExtractZipFile(archive, PackageFolderFor(archive), &error, &unsafe));
    EXPECT_FALSE(unsafe);
    const QString start =
        "Cannot create the folder " + QDir::toNativeSeparators(folder.file("UpGrade")) + ": ";
    EXPECT_TRUE(error.startsWith(start) && error.size() > start.size()) << error.toStdString();
    EXPECT_EQ(folder.read("UpGrade"), "a file where the folder should be");
}

TEST_F(PackageTest, FilesAreCutIntoZeroFilledBlocks) {
    struct Case {
        int size;
        int block;
        std::size_t rows;
        int lastBytes;
    };
    for (const Case c : {Case{502, 251, 2, 251}, Case{503, 251, 3, 1}, Case{476, 238, 2, 238},
                         Case{0, 251, 0, 0}, Case{1, 238, 1, 1}}) {
        QByteArray data(c.size, '\0');
        for (int i = 0; i < c.size; ++i)
            data[i] = char(i % 250 + 1); // never zero
        const auto frames = SplitIntoFrames(data, c.block);
        ASSERT_EQ(frames.size(), c.rows) << c.size;
        if (frames.empty()) continue;
        const auto& last = frames.back().FFArray;
        for (int i = 0; i < 1025; ++i)
            EXPECT_EQ(last[i] != 0, i < c.lastBytes) << c.size << " byte " << i;
        EXPECT_EQ(frames[0].FFArray[0], 1);
        EXPECT_EQ(last[0], std::uint8_t(data[int(c.rows - 1) * c.block]));
    }
}

TEST_F(PackageTest, FirmwareVersionFromBytesFourToSeven) {
    EXPECT_EQ(FirmwareVersionText(firstBlock({9, 9, 9, 9, 0x00, 0x00, 0x01, 0x0C})), "000001.12");
    EXPECT_DOUBLE_EQ(FirmwareVersion(firstBlock({9, 9, 9, 9, 0x00, 0x00, 0x01, 0x0C})), 1.12);
    EXPECT_DOUBLE_EQ(FirmwareVersion(firstBlock({0, 0, 0, 0, 0x00, 0x01, 0x02, 0x05})), 102.5);
    EXPECT_EQ(FirmwareVersion(firstBlock({0, 0, 0, 0, 0x00, 0x0A, 0x02, 0x05})), 0.0); // hex digit: no number
    EXPECT_EQ(FirmwareVersionText(firstBlock({0, 0, 0, 0, 0xAB, 0, 0, 200}), QLatin1Char(',')), "AB0000,200");

    EXPECT_EQ(PackageVersionText(1.12), "1.120");
    EXPECT_EQ(CrossVersionText(1.5), "1.5");
    EXPECT_EQ(CrossVersionText(2), "2");
    EXPECT_EQ(CrossVersionText(0), "0");
    EXPECT_EQ(CrossVersionText(10203.4), "10203.4");
    EXPECT_EQ(CrossVersionText(100000), "100000");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(PackageVersionText(1.12), "1,120");
    EXPECT_EQ(CrossVersionText(10203.4), "10203,4");
    double v = 0;
    ASSERT_TRUE(ReadVersionText("1,120", &v));
    EXPECT_DOUBLE_EQ(v, 1.12);
    ASSERT_TRUE(ReadVersionText("1.5", &v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(ReadVersionText("abc", &v));
}

TEST_F(PackageTest, ImageIsTheFirstBinFileNamingTheModelWithCaseSignificant) {
    folder.write("pkg/bin/zz_AB1.bin", "z");
    folder.write("pkg/bin/fw-AB1-main.BIN", "m"); // model in the middle, extension in capitals
    folder.write("pkg/bin/ab1_lower.bin", "l");   // the model's letters in the wrong case
    folder.write("pkg/bin/AB1_notes.txt", "t");
    QDir().mkpath(folder.file("pkg/bin/AB1_dir.bin")); // a folder is no image
    const QString pkg = folder.file("pkg");
    EXPECT_EQ(QFileInfo(FindFirmwareImage("AB1", pkg)).fileName(), "fw-AB1-main.BIN");
    EXPECT_EQ(QFileInfo(FindFirmwareImage("ab1", pkg)).fileName(), "ab1_lower.bin");
    EXPECT_TRUE(FindFirmwareImage("CD2", pkg).isEmpty());
    EXPECT_TRUE(FindFirmwareImage("AB1", folder.file("nothing")).isEmpty());
    EXPECT_TRUE(FindFirmwareImage("AB1", QString()).isEmpty());
}

TEST_F(PackageTest, AnimationFoldersAndNumbers) {
    QDir().mkpath(folder.file("pkg/AnimData/9"));
    QDir().mkpath(folder.file("pkg/AnimData/10"));
    QDir().mkpath(folder.file("pkg/AnimData/.hidden"));
    folder.write("pkg/AnimData/11", "a file, not a folder");
    EXPECT_EQ(AnimationFolders(folder.file("pkg")), (QStringList{"10", "9"}));
    EXPECT_TRUE(AnimationFolders(folder.file("other")).isEmpty());
    EXPECT_EQ(AnimationNumber("7"), 7);
    EXPECT_EQ(AnimationNumber("065535"), -1); // six characters
    EXPECT_EQ(AnimationNumber("65535"), 65535);
    EXPECT_EQ(AnimationNumber("65536"), -1);
    EXPECT_EQ(AnimationNumber("7a"), -1);
    EXPECT_EQ(AnimationNumber(" 7"), -1);
    EXPECT_EQ(AnimationNumber(""), -1);
}

TEST_F(PackageTest, ListLineRewriteKeepsEncodingAndOtherLines) {
    struct Case {
        const char* label;
        QByteArray before;
        int line;
        QString text;
        QByteArray after;
    };
    const QString star = QStringLiteral("Étoile,25,1,48,1");
    const Case cases[] = {
        {"utf8 bom", "\xEF\xBB\xBFHeart,1,1,8,1\r\nSpare,25,1,48,0\r\n", 2, star,
         "\xEF\xBB\xBFHeart,1,1,8,1\r\n\xC3\x89toile,25,1,48,1\r\n"},
        {"utf16le bom", QByteArray("\xFF\xFE", 2) + QByteArray("a\0\r\0\n\0b\0", 8), 1,
         QStringLiteral("\u00C9"), QByteArray("\xFF\xFE", 2) + QByteArray("\xC9\0\r\0\n\0b\0", 8)},
        {"utf16be bom", QByteArray("\xFE\xFF\0a\0\n\0b", 8), 2, QStringLiteral("c"),
         QByteArray("\xFE\xFF\0a\0\r\0\n\0c", 10)},
        {"ansi, LF and CR breaks, last line without break", "caf\xE9\nx\rlast", 2, star,
         "caf\xE9\r\n\xC9toile,25,1,48,1\r\nlast"},
        {"fewer lines: unchanged but for CR LF", "one\ntwo\n", 3, star, "one\r\ntwo\r\n"},
        {"line 0 replaces nothing", "one\r\n\r\nthree\r\n", 0, star, "one\r\n\r\nthree\r\n"},
        {"empty line in between is a line", "one\r\n\r\nthree", 2, QStringLiteral("two"),
         "one\r\ntwo\r\nthree"},
        // A U+FEFF after the mark is text: a rewrite keeps it, however often the file is rewritten.
        {"utf8 bom and U+FEFF",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\nb\r\n",
         2, QStringLiteral("c"),
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\nc\r\n"},
        {"utf16le bom and U+FEFF",
         QByteArray("\xFF\xFE\xFF\xFE"
                    "a\0\n\0b\0",
                    10),
         2, QStringLiteral("c"),
         QByteArray("\xFF\xFE\xFF\xFE"
                    "a\0\r\0\n\0c\0",
                    12)},
        {"utf16be bom and U+FEFF", QByteArray("\xFE\xFF\xFE\xFF\0a\0\n\0b", 10), 2, QStringLiteral("c"),
         QByteArray("\xFE\xFF\xFE\xFF\0a\0\r\0\n\0c", 12)},
    };
    for (const Case& c : cases) {
        folder.write("Animation.txt", c.before);
        QString error;
        ASSERT_TRUE(ReplaceListLine(folder.file("Animation.txt"), c.line, c.text, &error)) << c.label;
        EXPECT_EQ(folder.read("Animation.txt").toHex(' '), c.after.toHex(' ')) << c.label;
    }
    QString error;
    EXPECT_FALSE(ReplaceListLine(folder.file("missing.txt"), 1, star, &error));
    EXPECT_TRUE(error.contains("missing.txt"));
}

// A file as deep as the limit's words allow is unpacked; one folder more is refused, and the
// message says where the line is.
TEST_F(PackageTest, FilesUpToSixteenFoldersDeepAreUnpacked) {
    const struct {
        int folders;
        bool unpacked;
    } cases[] = {{15, true}, {16, true}, {17, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folders);
        folder.write("UpGrade/Deep/bin/AB1.bin", "the earlier image");
        QString name;
        for (int i = 0; i < c.folders; ++i)
            name += QStringLiteral("d%1/").arg(i);
        name += QStringLiteral("x.txt");
        const QString archive = folder.file("Deep.cross");
        ASSERT_TRUE(MakeZip(archive, {{name, "deep"}}));

        QString error;
        EXPECT_EQ(ExtractZipFile(archive, PackageFolderFor(archive), &error), c.unpacked)
            << error.toStdString();
        if (c.unpacked) {
            EXPECT_EQ(folder.read("UpGrade/Deep/" + name), "deep");
        } else {
            EXPECT_TRUE(error.contains("nested deeper than 16 folders")) << error.toStdString();
            EXPECT_EQ(folder.read("UpGrade/Deep/bin/AB1.bin"), "the earlier image");
        }
        QFile::remove(archive);
        QDir(folder.file("UpGrade")).removeRecursively();
    }
}

// The firmware limit holds for an image whatever the letter case of its extension: with the
// general limit of 16 MiB a "BIN" image would otherwise pass at eight times the size.
TEST_F(PackageTest, AnImageOfTwoMiBIsTheLargestWhateverTheCaseOfItsName) {
    const qint64 limit = 2 * 1024 * 1024;
    ASSERT_EQ(UnpackLimits{}.maxFirmwareSize, limit);
    const struct {
        const char* name;
        qint64 size;
        bool unpacked;
    } cases[] = {
        {"bin/AB1.BIN", limit, true}, {"bin/AB1.BIN", limit + 1, false}, {"bin/AB1.Bin", limit + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size));
        const QString archive = folder.file("Big.cross");
        ASSERT_TRUE(MakeZip(archive, {{c.name, QByteArray(c.size, '\x5A')}}));
        QString error;
        EXPECT_EQ(ExtractZipFile(archive, PackageFolderFor(archive), &error), c.unpacked)
            << error.toStdString();
        if (c.unpacked) {
            EXPECT_EQ(QFileInfo(folder.file(QStringLiteral("UpGrade/Big/") + c.name)).size(), c.size);
        } else {
            EXPECT_TRUE(error.contains(
                QStringLiteral("\"%1\" of 2097153 bytes, more than the 2097152 bytes").arg(c.name)))
                << error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folder.file("UpGrade/Big")));
        }
        QFile::remove(archive);
        QDir(folder.file("UpGrade")).removeRecursively();
    }
}

// When the new package folder cannot take the place of the earlier one, the earlier package stays,
// or is put back, whole, and nothing of the new one or of the move is left beside it.
TEST_F(PackageTest, APackageThatCannotBePutInPlaceLeavesTheEarlierOneWhole) {
    const struct {
        const char* about;
        const char* failingRename; // a part of the path that the failing rename moves away
    } cases[] = {
        {"the earlier package cannot be moved aside", "UpGrade/Pack"},
        {"the new package cannot be moved in", ".unpacking-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        QDir(folder.file("UpGrade")).removeRecursively();
        folder.write("UpGrade/Pack/bin/AB1.bin", "the earlier image");
        folder.write("UpGrade/Pack/AnimData/3/AB1/3.txtbin", "the earlier animation");
        folder.write("UpGrade/Pack/AnimData/3/flash/FlashInfo.ini", "[Config]\r\nLine=3\r\n");
        const QString archive = folder.file("Pack.cross");
        ASSERT_TRUE(MakeZip(archive, {{"bin/AB1.bin", FirmwareImage(600, 0, 0, 1, 12)},
                                      {"AnimData/7/AB1/7.txtbin", QByteArray(300, 'n')}}));
        const QStringList before = allFiles();

        QString error;
        {
            FailingRename failing(QString::fromUtf8(c.failingRename));
            EXPECT_FALSE(ExtractZipFile(archive, PackageFolderFor(archive), &error));
            EXPECT_TRUE(error.contains("Cannot replace the folder")) << error.toStdString();
            EXPECT_TRUE(error.contains(failing.reason())) << error.toStdString();
        }
        EXPECT_EQ(allFiles(), before);
        EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), "the earlier image");
        EXPECT_EQ(folder.read("UpGrade/Pack/AnimData/3/AB1/3.txtbin"), "the earlier animation");
        EXPECT_EQ(folder.read("UpGrade/Pack/AnimData/3/flash/FlashInfo.ini"), "[Config]\r\nLine=3\r\n");
        EXPECT_EQ(
            QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Pack"});
    }
}

// A user who moved a package elsewhere and linked it back: unpacking the package again replaces
// the link by the new folder, and the folder the link led to keeps every file.
TEST_F(PackageTest, APackageFolderThatIsALinkIsReplacedAsTheLinkAndItsTargetIsUntouched) {
    const struct {
        const char* about;
        bool targetThere;
    } cases[] = {{"a link to the moved package", true}, {"a link that leads nowhere", false}};
    const QString archive = folder.file("Pack.cross");
    const QByteArray image = FirmwareImage(600, 0, 0, 1, 12);
    ASSERT_TRUE(MakeZip(archive, {{"bin/AB1.bin", image}, {"AnimData/7/AB1/7.txtbin", "new animation"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        QDir(folder.file("UpGrade")).removeRecursively();
        QDir(folder.file("Moved")).removeRecursively();
        if (c.targetThere) {
            folder.write("Moved/Pack/bin/AB1.bin", "the user's image");
            folder.write("Moved/Pack/AnimData/3/AB1/3.txtbin", "the user's animation");
        }
        ASSERT_TRUE(QDir().mkpath(folder.file("UpGrade")));
        ASSERT_TRUE(QFile::link(folder.file("Moved/Pack"), folder.file("UpGrade/Pack")));
        const QStringList moved = allFiles().filter(QRegularExpression("^Moved/"));

        QString error;
        ASSERT_TRUE(ExtractZipFile(archive, PackageFolderFor(archive), &error)) << error.toStdString();

        EXPECT_EQ(allFiles().filter(QRegularExpression("^Moved/")), moved);
        if (c.targetThere) {
            EXPECT_EQ(folder.read("Moved/Pack/bin/AB1.bin"), "the user's image");
            EXPECT_EQ(folder.read("Moved/Pack/AnimData/3/AB1/3.txtbin"), "the user's animation");
        }
        const QFileInfo unpacked(folder.file("UpGrade/Pack"));
        EXPECT_TRUE(unpacked.isDir() && !unpacked.isSymLink());
        EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), image);
        EXPECT_EQ(folder.read("UpGrade/Pack/AnimData/7/AB1/7.txtbin"), "new animation");
        EXPECT_EQ(
            QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Pack"});
    }
}

// When the earlier package cannot be put back either, the message says where it waits, and the
// next opening puts it in its place.
TEST_F(PackageTest, AnEarlierPackageThatCannotBePutBackIsToldAndRecovered) {
    folder.write("UpGrade/Pack/bin/AB1.bin", "the earlier image");
    const QString archive = folder.file("Pack.cross");
    ASSERT_TRUE(MakeZip(archive, {{"bin/AB1.bin", FirmwareImage(600, 0, 0, 1, 12)}}));

    QString error;
    {
        // Both the staging folder and the set-aside package are hidden names starting ".Pack."
        FailingRename failing(QStringLiteral("/.Pack."));
        EXPECT_FALSE(ExtractZipFile(archive, PackageFolderFor(archive), &error));
    }
    const QString waiting = QDir::toNativeSeparators(folder.file("UpGrade/.Pack.previous-0"));
    EXPECT_TRUE(error.contains("Cannot replace the folder")) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("could not be put back either"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("\"%1\"").arg(waiting))) << error.toStdString();
    EXPECT_EQ(folder.read("UpGrade/.Pack.previous-0/bin/AB1.bin"), "the earlier image");

    RecoverInterruptedUnpacking(UpgradeFolder());
    EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), "the earlier image");
    EXPECT_EQ(QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Pack"});
}

TEST_F(PackageTest, NamesAtTheirLimitsUnpack) {
    QString deep; // sixteen folders above the file
    for (int i = 0; i < 16; ++i)
        deep += QStringLiteral("d%1/").arg(i);
    const QString wide = QString(127, QChar(0xE9)) + u'a'; // 255 bytes in two-byte characters
    const QString archive = folder.file("Edge.cross");
    ASSERT_TRUE(MakeZip(archive, {{deep + "x.txt", "deep"}, {"AnimData/" + wide + "/y.txt", "wide"}}));
    QString error;
    ASSERT_TRUE(ExtractZipFile(archive, PackageFolderFor(archive), &error)) << error.toStdString();
    EXPECT_EQ(folder.read("UpGrade/Edge/" + deep + "x.txt"), "deep");
    EXPECT_EQ(folder.read("UpGrade/Edge/AnimData/" + wide + "/y.txt"), "wide");

    // A name of 4096 bytes passes the check (the file system may still refuse it below a folder).
    QString full; // sixteen folders of 255 bytes
    for (int i = 0; i < 16; ++i)
        full += QString(255, QChar(u'a' + i)) + u'/';
    ASSERT_EQ(full.toUtf8().size(), 4096);
    EXPECT_TRUE(CheckEntryName(full, true, {}, &error)) << error.toStdString();
    EXPECT_FALSE(CheckEntryName(full + u'x', false, {}, &error));
    EXPECT_FALSE(CheckEntryName(wide + u'a', false, {}, &error));
}

// The program may end in the middle of an unpacking (killed, or the power gone): the next
// unpacking removes what was left and puts back the package folder that was set aside.
TEST_F(PackageTest, AnUnpackingCutShortIsCleanedUpByTheNextOne) {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folder
    const QByteArray oldImage = FirmwareImage(300, 0, 0, 1, 12);
    const QByteArray newImage = FirmwareImage(600, 0, 0, 2, 0);
    const QString archive = folder.file("Pack.cross");
    const QString target = PackageFolderFor(archive);
    std::vector<ZipEntry> newPackage = {{"bin/AB1.bin", newImage}};
    for (int i = 0; i < 20; ++i)
        newPackage.push_back({QStringLiteral("AnimData/%1/AB1/%1.txtbin").arg(i + 10), QByteArray(100, 'n')});

    // Where the end comes: the renames go through the file layer, the unpacking calls back.
    enum class End { WhileUnpacking, BeforeTheNewFolderIsInPlace, BeforeTheOldFolderIsRemoved };
    struct Case {
        const char* label;
        End end;
        QStringList leftBehind; // what the end left in UpGrade\ (hidden names by their start)
        QByteArray image;       // the package's image once cleaned up
    };
    const Case cases[] = {
        {"killed while unpacking", End::WhileUnpacking, {".Pack.unpacking-", "Pack"}, oldImage},
        {"killed between the two renames",
         End::BeforeTheNewFolderIsInPlace,
         {".Pack.previous-0", ".Pack.unpacking-"},
         oldImage},
        {"killed before the old folder was removed",
         End::BeforeTheOldFolderIsRemoved,
         {".Pack.previous-0", "Pack"},
         newImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder.file("UpGrade")).removeRecursively();
        ASSERT_TRUE(MakeZip(archive, {{"bin/AB1.bin", oldImage}}));
        QString error;
        ASSERT_TRUE(ExtractZipFile(archive, target, &error)) << error.toStdString();
        ASSERT_TRUE(MakeZip(archive, newPackage));

        EXPECT_EXIT(
            {
                int calls = 0;
                FileLayer::Operations ops;
                ops.rename = [&](const QByteArray& from, const QByteArray& to) {
                    if (++calls == 2 && c.end == End::BeforeTheNewFolderIsInPlace) std::_Exit(3);
                    const int result = ::rename(from.constData(), to.constData()) < 0 ? errno : 0;
                    if (calls == 2) std::_Exit(3);
                    return result;
                };
                FileLayer::ScopedOperations layer(ops);
                int pieces = 0;
                ExtractZipFile(archive, target, nullptr, nullptr, {}, [&] {
                    if (c.end == End::WhileUnpacking && ++pieces == 10) std::_Exit(3);
                });
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(3), "");

        QStringList left =
            QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (QString& name : left)
            if (name.startsWith(".Pack.unpacking-")) name = ".Pack.unpacking-";
        left.sort();
        ASSERT_EQ(left, c.leftBehind);

        // The next unpacking, of another package, cleans up.
        const QString other = folder.file("Other.cross");
        ASSERT_TRUE(MakeZip(other, {{"bin/CD2.bin", "other"}}));
        ASSERT_TRUE(ExtractZipFile(other, PackageFolderFor(other), &error)) << error.toStdString();
        EXPECT_EQ(
            QDir(folder.file("UpGrade")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{"Other", "Pack"}));
        EXPECT_EQ(folder.read("UpGrade/Pack/bin/AB1.bin"), c.image);
    }
}

// A list the upgrade cannot write back is told with the system's reason, and stays as it was.
TEST_F(PackageTest, ListThatCannotBeWrittenStaysAsItWas) {
    const QByteArray before = "\xEF\xBB\xBFHeart,1,1,8,1\r\nSpare,25,1,48,0\r\n";
    for (const SaveFailureCase& c : AllSaveFailures) {
        if (c.failure == SaveFailure::FolderInPlace) continue; // then there is no list to read
        SCOPED_TRACE(c.about);
        folder.write("language/ENGLISH/Animation.txt", before);
        const QString list = folder.file("language/ENGLISH/Animation.txt");
        QString error;
        {
            ArmedSaveFailure armed(c.failure, folder.file("language/ENGLISH"), list);
            EXPECT_FALSE(ReplaceListLine(list, 2, "Star,7,1,30,1", &error));
            EXPECT_TRUE(error.contains("Animation.txt") && error.contains(armed.reason()))
                << error.toStdString();
        }
        EXPECT_EQ(folder.read("language/ENGLISH/Animation.txt"), before);
        EXPECT_TRUE(LeftoverFiles(folder.file("language/ENGLISH")).isEmpty());
    }
}
