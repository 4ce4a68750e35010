// The INI layer beyond the reference cases: numbers and Booleans, failed saves, encodings.
#include "IniFile.h"
#include "FileSizeLimit.h"
#include "SaveFailures.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsIntegersAsDecimalOrHexElseTheDefault) {
    TempProgramFolder folder;
    folder.write(
        "n.ini",
        "[N]\r\ndec=42\r\nneg=-5\r\nhex=0x10\r\nHEX=0XfF\r\nword=True\r\n"
        "half=12ab\r\nbare0x=0x\r\nspace=- 5\r\nbig=99999999999\r\nempty=\r\nq=\"7\"\r\n"
        "low=-2147483648\r\nbelow=-2147483649\r\nhigh=2147483647\r\nabove=2147483648\r\n"
        "h7f=0x7FFFFFFF\r\nh80=0x80000000\r\nhff=0xFFFFFFFF\r\nzeros=0x00000000000000ff\r\n"
        "h33=0x100000000\r\nh33ff=0x1FFFFFFFF\r\nh64=0xFFFFFFFFFFFFFFFF\r\nh65=0x10000000000000001\r\n");
    IniFile ini(folder.file("n.ini"));
    struct Row {
        const char* key;
        int expected;
    };
    const Row rows[] = {{"dec", 42},
                        {"neg", -5},
                        {"hex", 16},
                        {"HEX", 16},
                        {"word", 99},
                        {"half", 99},
                        {"bare0x", 99},
                        {"space", 99},
                        {"big", 99},
                        {"empty", 99},
                        {"q", 7},
                        {"absent", 99},
                        // Decimal text holds a signed 32-bit number; beyond it is no number.
                        {"low", INT32_MIN},
                        {"below", 99},
                        {"high", INT32_MAX},
                        {"above", 99},
                        // Hexadecimal text holds 32 bits, the top bit being the sign; leading
                        // zeros do not count. A 33rd bit, however it is reached, is no number:
                        // it must not wrap into 32 bits.
                        {"h7f", INT32_MAX},
                        {"h80", INT32_MIN},
                        {"hff", -1},
                        {"zeros", 255},
                        {"h33", 99},
                        {"h33ff", 99},
                        {"h64", 99},
                        {"h65", 99}};
    for (const Row& r : rows)
        EXPECT_EQ(ini.readInteger("N", r.key, 99), r.expected) << r.key;
}

TEST(IniFile, ReadsBooleansAsIntegers) {
    TempProgramFolder folder;
    folder.write("b.ini", "[B]\r\nzero=0\r\ntwo=2\r\nword=True\r\n");
    IniFile ini(folder.file("b.ini"));
    EXPECT_FALSE(ini.readBool("B", "zero", true));
    EXPECT_TRUE(ini.readBool("B", "two", false));
    EXPECT_TRUE(ini.readBool("B", "word", true));
    EXPECT_FALSE(ini.readBool("B", "word", false));
    EXPECT_FALSE(ini.readBool("B", "absent", false));
}

TEST(IniFile, WritesNumbersAndBooleansAsDecimalText) {
    TempProgramFolder folder;
    IniFile ini(folder.file("w.ini"));
    ini.writeInteger("S", "Neg", -10);
    ini.writeBool("S", "On", true);
    ini.writeBool("S", "Off", false);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(folder.read("w.ini"), QByteArray("[S]\r\nNeg=-10\r\nOn=1\r\nOff=0\r\n"));
    EXPECT_EQ(IniFile(folder.file("w.ini")).readInteger("s", "neg", 0), -10);
}

TEST(IniFile, NewLinesFollowTheFileLineEndsAndEndAnUnfinishedLastLine) {
    TempProgramFolder folder;
    folder.write("lf.ini", "[A]\nx=1");
    IniFile ini(folder.file("lf.ini"));
    ini.writeString("A", "y", "2");
    ini.writeString("B", "z", "3");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(folder.read("lf.ini"), QByteArray("[A]\nx=1\ny=2\n[B]\nz=3\n"));
}

TEST(IniFile, UnchangedFileIsNotRewritten) {
    TempProgramFolder folder;
    folder.write("u.ini", "[A]\r\nx=1\r\n");
    const QString path = folder.file("u.ini");
    const QDateTime before = QFileInfo(path).lastModified();
    QFile::setPermissions(path, QFile::ReadOwner); // a rewrite would replace the file and its mode
    const QFile::Permissions mode = QFile::permissions(path);
    IniFile ini(path);
    ini.writeString("a", "X", "1");
    ini.deleteKey("A", "nosuch");
    ini.eraseSection("nosuch");
    EXPECT_FALSE(ini.isModified());
    EXPECT_TRUE(ini.updateFile());
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(QFile::permissions(path), mode);
}

TEST(IniFile, FailedSaveLeavesTheOldFileAndReportsIt) {
    TempProgramFolder folder;
    const QByteArray old = "[A]\r\nx=1\r\n";
    folder.write("f.ini", old);
    IniFile ini(folder.file("f.ini"));
    ini.writeString("A", "long", QString(4000, QLatin1Char('v')));
    QString error;
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(ini.updateFile(&error));
    }
    EXPECT_TRUE(error.contains("f.ini")) << error.toStdString();
    EXPECT_EQ(folder.read("f.ini"), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"f.ini"}); // no temporary left
    // The change is still in memory and lands with the next save that can write.
    EXPECT_TRUE(ini.isModified());
    EXPECT_TRUE(ini.updateFile());
    EXPECT_EQ(IniFile(folder.file("f.ini")).readString("A", "long", "").size(), 2047);
}

// Every way a save can fail: the caller hears why, the old file stays byte for byte, nothing is
// left beside it, and the changes stay in memory for the next save that can write.
TEST(IniFile, EveryFailedSaveIsReportedAndLeavesTheOldFile) {
    for (const SaveFailureCase& c : AllSaveFailures) {
        SCOPED_TRACE(c.about);
        TempProgramFolder folder;
        const QByteArray old = "[A]\r\nx=1\r\n";
        folder.write("f.ini", old);
        IniFile ini(folder.file("f.ini"));
        ini.writeString("A", "x", "2");
        QString error;
        QString reason;
        {
            ArmedSaveFailure armed(c.failure, folder.path(), folder.file("f.ini"));
            reason = armed.reason();
            EXPECT_FALSE(ini.updateFile(&error));
        }
        EXPECT_TRUE(error.contains(folder.file("f.ini"))) << error.toStdString();
        EXPECT_TRUE(error.contains(reason)) << error.toStdString() << " / " << reason.toStdString();
        if (c.failure == SaveFailure::FolderInPlace) {
            EXPECT_TRUE(QFileInfo(folder.file("f.ini")).isDir());
            continue;
        }
        EXPECT_EQ(folder.read("f.ini"), old);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.ini"});
        EXPECT_TRUE(ini.isModified());
        EXPECT_TRUE(ini.updateFile(&error)) << error.toStdString();
        EXPECT_EQ(folder.read("f.ini"), QByteArray("[A]\r\nx=2\r\n"));
    }
}

// A file that exists but could not be read reads as empty; replacing it would lose what it holds.
TEST(IniFile, FileThatCouldNotBeReadIsNeverReplaced) {
    TempProgramFolder folder;
    const QByteArray old = "[Mine]\r\nkeep=1\r\n";
    folder.write("f.ini", old);
    {
        FileLayer::Operations ops; // unreadable for root too
        ops.openRead = [](const QByteArray&, int*) { return EACCES; };
        FileLayer::ScopedOperations unreadable(ops);
        IniFile ini(folder.file("f.ini"));
        EXPECT_EQ(ini.readString("Mine", "keep", "default"), "default");
        EXPECT_FALSE(ini.readError().isEmpty());
        ini.writeString("A", "x", "1");
        QString error;
        EXPECT_FALSE(ini.updateFile(&error));
        EXPECT_TRUE(error.contains(folder.file("f.ini"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << error.toStdString();
        EXPECT_TRUE(error.contains("not replaced")) << error.toStdString();
    }
    EXPECT_EQ(folder.read("f.ini"), old);
    // A missing file is no such case: it is created.
    IniFile fresh(folder.file("new.ini"));
    EXPECT_TRUE(fresh.readError().isEmpty());
    fresh.writeString("A", "x", "1");
    EXPECT_TRUE(fresh.updateFile());
}

// A read that fails after the first bytes (an I/O error) is no shorter file: what came before the
// error must not be saved as the whole file.
TEST(IniFile, FileWhoseReadFailsMidwayIsNeverReplaced) {
    TempProgramFolder folder;
    const QByteArray old = "[A]\r\nx=1\r\n[Mine]\r\nkeep=1\r\n";
    folder.write("f.ini", old);
    {
        FileLayer::Operations ops;
        int calls = 0;
        ops.read = [&calls](int, char* data, std::size_t size, std::size_t* done) {
            if (calls++ > 0) return EIO;
            *done = std::min<std::size_t>(size, 10); // "[A]\r\nx=1\r\n"
            std::memcpy(data, "[A]\r\nx=1\r\n", *done);
            return 0;
        };
        FileLayer::ScopedOperations failing(ops);
        IniFile ini(folder.file("f.ini"));
        EXPECT_FALSE(ini.readError().isEmpty());
        ini.writeString("A", "x", "2");
        QString error;
        EXPECT_FALSE(ini.updateFile(&error));
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << error.toStdString();
        EXPECT_TRUE(error.contains("not replaced")) << error.toStdString();
    }
    EXPECT_EQ(folder.read("f.ini"), old);
}

// A line break inside a value would end its line: the rest would become a key or a section of
// its own. Such a write is refused, and the save that follows fails with the reason.
// One object taking many writes, as a settings save does: every value written is read back at
// once, also after lines were added before it, and the file holds each line where it belongs.
TEST(IniFile, WritesInOneObjectAreReadBackAndLandInPlace) {
    TempProgramFolder folder;
    folder.write("w.ini", "top=0\r\n[A]\r\nx=1\r\n; note\r\n[B]\r\ny=2\r\n[a]\r\nz=3");
    IniFile ini(folder.file("w.ini"));
    struct Write {
        const char* section;
        const char* key;
        const char* value;
    };
    const Write writes[] = {
        {"A", "new1", "n1"}, {"B", "y", "20"},  {"A", "new2", "n2"}, {"", "top2", "t"}, {"C", "c", "3"},
        {"A", "x", "10"},    {"B", "[k]", "v"}, {"a", "NEW1", "N1"}, {"B", "w", "4"},   {"C", "c2", "32"},
    };
    for (const Write& w : writes) {
        ASSERT_TRUE(ini.writeString(w.section, w.key, w.value)) << w.key;
        for (const Write& r : writes) {
            if (&r > &w) break;
            // A later write of the same key (any case) wins.
            const Write* last = &r;
            for (const Write* q = &r; q <= &w; ++q)
                if (QString::fromLatin1(q->section).compare(QLatin1String(r.section), Qt::CaseInsensitive) ==
                        0 &&
                    QString::fromLatin1(q->key).compare(QLatin1String(r.key), Qt::CaseInsensitive) == 0)
                    last = q;
            // A key written as "[k]=v" reads back as a section header, not as a key; B's next key goes
            // before it.
            if (QLatin1String(r.key) == QLatin1String("[k]")) continue;
            EXPECT_EQ(ini.readString(r.section, r.key, "?"), QLatin1String(last->value))
                << w.key << " then " << r.key;
        }
    }
    EXPECT_EQ(ini.readString("B", "y", "?"), "20");
    EXPECT_EQ(ini.readString("a", "z", "?"), "?"); // [a] is a later copy of [A]: never searched
    EXPECT_EQ(ini.readSections(), (QStringList{"A", "B", "k", "a", "C"}));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(folder.read("w.ini").toStdString(),
              QByteArray("top=0\r\ntop2=t\r\n[A]\r\nx=10\r\nnew1=N1\r\nnew2=n2\r\n; note\r\n"
                         "[B]\r\ny=20\r\nw=4\r\n[k]=v\r\n[a]\r\nz=3\r\n[C]\r\nc=3\r\nc2=32\r\n")
                  .toStdString());
}

// A file far larger than any of the program's INI files is not read at all: its values read as
// their defaults, and a save is refused with the size named, leaving the file as it was. One at the
// limit is read.
TEST(IniFile, AFileOverTheSizeLimitIsNeitherReadNorReplaced) {
    TempProgramFolder folder;
    const QByteArray head = "[Nor_Brightness]\r\nValue=4\r\n";
    const struct {
        qint64 size;
        bool read;
    } cases[] = {
        {IniFile::MaxFileSize, true}, {IniFile::MaxFileSize + 1, false}, {16 * IniFile::MaxFileSize, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The rest of the file is one long comment.
        const QByteArray bytes = head + ";" + QByteArray(c.size - head.size() - 1, 'x');
        folder.write("big.ini", bytes);
        IniFile ini(folder.file("big.ini"));
        EXPECT_EQ(ini.readInteger("Nor_Brightness", "Value", 3), c.read ? 4 : 3);
        EXPECT_EQ(ini.readError().isEmpty(), c.read) << ini.readError().toStdString();
        if (c.read) continue;
        EXPECT_TRUE(ini.readError().contains(QStringLiteral("1048576 bytes")))
            << ini.readError().toStdString();
        ini.writeInteger("Nor_Brightness", "Value", 5);
        QString error;
        EXPECT_FALSE(ini.updateFile(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("more than the 1048576 bytes"))) << error.toStdString();
        EXPECT_EQ(folder.read("big.ini"), bytes);
    }
}

// What a save writes, the reader takes: a save that would make the file larger than the reader's
// limit is refused with the sizes named, the old file stays, and the file can still be read and
// saved within the limit. A save that reaches the limit exactly goes through.
TEST(IniFile, ASaveThatWouldPassTheSizeLimitIsRefusedAndTheOldFileStays) {
    const QByteArray head = "[Nor_Brightness]\r\nValue=4\r\n";
    const QByteArray added = "[Language]\r\nValue=English\r\n"; // what writing one new key adds
    struct Case {
        const char* about;
        qint64 room; // bytes left under the limit before the save
        bool saved;
    };
    const Case cases[] = {
        {"the save ends one byte past the limit", added.size() - 1, false},
        {"the save ends at the limit", added.size(), true},
        {"a file at the limit gets a key more", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        TempProgramFolder folder;
        // The rest of the file is one long comment.
        const QByteArray bytes =
            head + ";" + QByteArray(IniFile::MaxFileSize - c.room - head.size() - 3, 'x') + "\r\n";
        ASSERT_EQ(bytes.size(), IniFile::MaxFileSize - c.room);
        folder.write("big.ini", bytes);
        IniFile ini(folder.file("big.ini"));
        ASSERT_TRUE(ini.readError().isEmpty()) << ini.readError().toStdString();
        ASSERT_TRUE(ini.writeString("Language", "Value", "English"));
        QString error;
        EXPECT_EQ(ini.updateFile(&error), c.saved) << error.toStdString();
        if (c.saved) {
            EXPECT_EQ(folder.read("big.ini").size(), IniFile::MaxFileSize);
            const IniFile again(folder.file("big.ini"));
            EXPECT_TRUE(again.readError().isEmpty()) << again.readError().toStdString();
            EXPECT_EQ(again.readString("Language", "Value", "none"), "English");
            continue;
        }
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder.file("big.ini")))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("%1 bytes").arg(bytes.size() + added.size())))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("more than the 1048576 bytes"))) << error.toStdString();
        EXPECT_EQ(folder.read("big.ini"), bytes);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.ini"});
        // The file is still the reader's, and a change that keeps it within the limit is saved.
        EXPECT_EQ(ini.readString("Language", "Value", "none"), "English");
        IniFile reread(folder.file("big.ini"));
        EXPECT_TRUE(reread.readError().isEmpty()) << reread.readError().toStdString();
        ASSERT_TRUE(reread.writeInteger("Nor_Brightness", "Value", 5));
        EXPECT_TRUE(reread.updateFile(&error)) << error.toStdString();
        EXPECT_EQ(IniFile(folder.file("big.ini")).readInteger("Nor_Brightness", "Value", 3), 5);
    }
}

// The lookups hold for files far larger than the program's own: many keys in many sections,
// the same names in each, repeated keys and repeated sections, and keys written into them.
TEST(IniFile, LookupsHoldAcrossManySectionsAndKeys) {
    TempProgramFolder folder;
    constexpr int sections = 40;
    constexpr int keys = 300;
    QByteArray bytes = "before=0\r\n";
    for (int s = 0; s < sections; ++s) {
        bytes += "[S" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < keys; ++k)
            bytes += "k" + QByteArray::number(k) + "=" + QByteArray::number(s * 1000 + k) + "\r\n";
        // A repeated key and a line without "=" after its key: the first line of a name wins.
        bytes += "K0=repeated\r\nk1\r\n";
    }
    // A repeated section is never searched.
    bytes += "[s3]\r\nk0=second\r\nonly=second\r\n";
    // A line without "=" before the key of its name hides it.
    bytes += "[Bare]\r\nx\r\nx=1\r\n";
    folder.write("many.ini", bytes);
    IniFile ini(folder.file("many.ini"));
    ASSERT_TRUE(ini.readError().isEmpty());
    EXPECT_EQ(ini.readString("", "before", "none"), "0");
    for (int s = 0; s < sections; ++s)
        for (const int k : {0, 1, 2, keys / 2, keys - 1}) {
            const QString section = QStringLiteral("s%1").arg(s); // letter case ignored
            ASSERT_EQ(ini.readInteger(section, QStringLiteral("K%1").arg(k), -1), s * 1000 + k)
                << section.toStdString() << " k" << k;
        }
    EXPECT_EQ(ini.readString("S3", "only", "none"), "none");
    EXPECT_EQ(ini.readString("S3", "k0", "none"), "3000");
    EXPECT_EQ(ini.readString("S3", "missing", "none"), "none");
    EXPECT_EQ(ini.readString("Bare", "x", "none"), "none");
    EXPECT_FALSE(ini.valueExists("Bare", "x"));
    EXPECT_EQ(ini.readSection("S7").size(), keys + 1); // the line without "=" holds no value

    // Keys added to sections early and late, read back at once and from the saved file.
    for (int s = 0; s < sections; s += 13)
        for (int k = 0; k < 100; ++k)
            ASSERT_TRUE(ini.writeInteger(QStringLiteral("S%1").arg(s), QStringLiteral("new%1").arg(k), -k));
    ASSERT_TRUE(ini.writeString("S39", "k5", "changed"));
    ASSERT_TRUE(ini.writeString("Added", "k5", "added"));
    ASSERT_TRUE(ini.updateFile());
    const IniFile saved(folder.file("many.ini"));
    for (const IniFile* file : {static_cast<const IniFile*>(&ini), &saved}) {
        for (int s = 0; s < sections; ++s) {
            const QString section = QStringLiteral("S%1").arg(s);
            EXPECT_EQ(file->readInteger(section, "k0", -1), s * 1000) << section.toStdString();
            EXPECT_EQ(file->readInteger(section, "k299", -1), s * 1000 + 299) << section.toStdString();
            EXPECT_EQ(file->readInteger(section, "new99", 1), s % 13 == 0 ? -99 : 1) << section.toStdString();
        }
        EXPECT_EQ(file->readString("S39", "k5", "none"), "changed");
        EXPECT_EQ(file->readString("S38", "k5", "none"), "38005");
        EXPECT_EQ(file->readString("Added", "k5", "none"), "added");
    }
}

TEST(IniFile, ValuesWithLineBreaksAreRefusedAndTheSaveFails) {
    struct Case {
        const char* about;
        QString section, key, value;
    };
    const Case cases[] = {
        {"LF in a value", "A", "x", "1\n[MasterCross]"}, {"CR in a value", "A", "x", "1\rValue=evil"},
        {"CR LF in a value", "A", "x", "1\r\n"},         {"LF in a key", "A", "x\ny", "1"},
        {"CR in a section", "A\rB", "x", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        TempProgramFolder folder;
        const QByteArray old = "[A]\r\nx=0\r\n";
        folder.write("f.ini", old);
        IniFile ini(folder.file("f.ini"));
        EXPECT_TRUE(ini.writeString("A", "other", "fine"));
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value));
        EXPECT_EQ(ini.readString("A", "x", "?"), "0");
        QString error;
        EXPECT_FALSE(ini.updateFile(&error));
        EXPECT_TRUE(error.contains(folder.file("f.ini"))) << error.toStdString();
        EXPECT_TRUE(error.contains("line break")) << error.toStdString();
        EXPECT_EQ(folder.read("f.ini"), old);
    }
}

// A save interrupted by a crash leaves its temporary file; the next save of that file removes
// it. Files of other names, also close ones, are left alone.
TEST(IniFile, TemporaryFilesOfAnInterruptedSaveAreRemoved) {
    TempProgramFolder folder;
    folder.write("f.ini", "[A]\r\nx=1\r\n");
    const QStringList others = {"f.ini.backup", "f.ini.saving-toolong1", "f.ini.saving-ab",
                                "g.ini.saving-Ab12Cd", "f.ini.saving-Ab1.Cd"};
    for (const QString& name : others)
        folder.write(name, "mine");
    folder.write("f.ini.saving-Ab12Cd", "[A]\r\nx=half");
    folder.write("f.ini.saving-zzzzzz", "");
    IniFile ini(folder.file("f.ini"));
    ini.writeString("A", "x", "2");
    ASSERT_TRUE(ini.updateFile());
    QStringList expected = others;
    expected << "f.ini";
    expected.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(folder.read("f.ini"), QByteArray("[A]\r\nx=2\r\n"));
}

// The modes a user may have given the file, also those the process's mask would not give a new file.
TEST(IniFile, SaveKeepsAnyModeTheFileHad) {
    const QFile::Permissions modes[] = {
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther,
        QFile::ReadOwner | QFile::WriteOwner,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther,
    };
    for (const QFile::Permissions mode : modes) {
        SCOPED_TRACE(int(mode));
        TempProgramFolder folder;
        folder.write("f.ini", "[A]\r\nx=1\r\n");
        ASSERT_TRUE(QFile::setPermissions(folder.file("f.ini"), mode));
        const QFile::Permissions before = QFile::permissions(folder.file("f.ini"));
        IniFile ini(folder.file("f.ini"));
        ini.writeString("A", "x", "2");
        ASSERT_TRUE(ini.updateFile());
        EXPECT_EQ(QFile::permissions(folder.file("f.ini")), before);
        EXPECT_EQ(folder.read("f.ini"), QByteArray("[A]\r\nx=2\r\n"));
    }
}

TEST(IniFile, SaveThroughALinkReplacesTheFileItPointsTo) {
    TempProgramFolder folder;
    folder.write("real.ini", "[A]\r\nx=1\r\n");
    ASSERT_TRUE(QFile::link(folder.file("real.ini"), folder.file("link.ini")));
    IniFile ini(folder.file("link.ini"));
    ini.writeString("A", "x", "2");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_TRUE(QFileInfo(folder.file("link.ini")).isSymLink());
    EXPECT_EQ(folder.read("real.ini"), QByteArray("[A]\r\nx=2\r\n"));
}

TEST(IniFile, SaveOverAFolderFailsWithAMessage) {
    TempProgramFolder folder;
    QDir(folder.path()).mkdir("target.ini");
    IniFile ini(folder.file("target.ini"));
    ini.writeString("A", "x", "1");
    QString error;
    EXPECT_FALSE(ini.updateFile(&error));
    EXPECT_TRUE(error.contains("target.ini"));
    EXPECT_TRUE(QFileInfo(folder.file("target.ini")).isDir());
}

TEST(IniFile, Windows1252KeepsEveryByteThroughARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(IniFile::toWindows1252(IniFile::fromWindows1252(all)), all);
    EXPECT_EQ(IniFile::fromWindows1252("\x80\x9f"), QString::fromUtf16(u"\u20ac\u0178"));
    EXPECT_EQ(IniFile::toWindows1252(QString::fromUtf16(u"\u00e9\u0107\u0142\u4e2d\U0001F600")),
              QByteArray("\xe9"
                         "cl??"));
}

TEST(IniFile, Utf8WithByteOrderMarkStaysUtf8) {
    TempProgramFolder folder;
    folder.write("u8.ini", "\xEF\xBB\xBF[L]\r\nNom=Fran\xC3\xA7"
                           "ais\r\n");
    IniFile ini(folder.file("u8.ini"));
    EXPECT_EQ(ini.encoding(), IniFile::Encoding::Utf8Bom);
    EXPECT_EQ(ini.readString("L", "Nom", ""), QString::fromUtf16(u"Fran\u00e7ais"));
    ini.writeString("L", "Han", QString::fromUtf16(u"\u4e2d"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(folder.read("u8.ini"), QByteArray("\xEF\xBB\xBF[L]\r\nNom=Fran\xC3\xA7"
                                                "ais\r\nHan=\xE4\xB8\xAD\r\n"));
}

// A U+FEFF right after the byte-order mark is text, not a second mark: a rewrite keeps it.
TEST(IniFile, ByteOrderMarkFollowedByZeroWidthNoBreakSpaceKeepsBoth) {
    const QString text = QChar(0xFEFF) + QStringLiteral("\r\n[L]\r\nx=1\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const QByteArray files[] = {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), utf16};
    for (const QByteArray& bytes : files) {
        TempProgramFolder folder;
        folder.write("b.ini", bytes);
        IniFile ini(folder.file("b.ini"));
        ini.writeString("L", "x", "2");
        ini.writeString("L", "x", "1");
        ini.writeString("L", "y", "2");
        ini.deleteKey("L", "y");
        ASSERT_TRUE(ini.updateFile());
        EXPECT_EQ(folder.read("b.ini"), bytes);
    }
}

} // namespace
