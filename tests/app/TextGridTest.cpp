// The list grid and its text file format: known bytes written, every reading rule, and the
// grid operations the registration, selection and upgrade windows rely on.
#include "TextGrid.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using Kind = TNextGrid::ColumnKind;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Little-endian UTF-16 bytes of an ASCII text, without a byte-order mark.
QByteArray utf16le(const QByteArray& ascii) {
    QByteArray b;
    for (const char c : ascii)
        b.append(c).append('\0');
    return b;
}

} // namespace

TEST(TextGridFormat, KnownBytesOfAFile) {
    // One registration line by hand: FF FE, "1,QX207-0001,0,1,0,1", CR LF.
    EXPECT_EQ(
        TextGridFormat::Encode({{"1", "QX207-0001", "0", "1", "0", "1"}}),
        hex("FFFE 3100 2C00 5100 5800 3200 3000 3700 2D00 3000 3000 3000 3100 2C00 3000 2C00 3100 2C00 3000 "
            "2C00 3100 0D00 0A00"));
    // No rows: the byte-order mark alone.
    EXPECT_EQ(TextGridFormat::Encode({}), hex("FFFE"));
    // Quoting, the line-break substitute, a dropped line feed, a character beyond Latin-1.
    EXPECT_EQ(TextGridFormat::Encode({{"a,b", "say \"hi\"", "x\r\ny", "\u20AC"}, {""}}),
              hex("FFFE") + utf16le("\"a,b\",\"say \"\"hi\"\"\",x|y,") + hex("AC20") + utf16le("\r\n\r\n"));
}

TEST(TextGridFormat, ReadingRules) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QStringList> rows;
        int skip = 0;
    };
    const QByteArray le = hex("FFFE");
    const Case cases[] = {
        {"two lines", le + utf16le("1,A\r\n2,B\r\n"), {{"1", "A"}, {"2", "B"}}},
        {"last field without line feed", le + utf16le("1,A\r\n2,B"), {{"1", "A"}, {"2", "B"}}},
        {"bare line feeds, carriage returns ignored", le + utf16le("a\rb,c\nd"), {{"ab", "c"}, {"d"}}},
        {"big endian", hex("FEFF 0031 002C 0041 000D 000A"), {{"1", "A"}}},
        {"8-bit text", QByteArray("x,\xE9t\xE9\r\n"), {{"x", QString::fromUtf8("\xC3\xA9t\xC3\xA9")}}},
        {"quotes",
         le + utf16le("\"a,b\",\"say \"\"hi\"\"\",c\"d,e\"f\r\n"),
         {{"a,b", "say \"hi\"", "cd,ef"}}},
        {"substitute becomes CR LF", le + utf16le("x|y,|\r\n"), {{"x\r\ny", "\r\n"}}},
        {"empty fields kept", le + utf16le(",,\r\n"), {{"", "", ""}}},
        {"mark alone", le, {}},
        {"lines skipped", le + utf16le("h\r\n1\r\n2\r\n"), {{"2"}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextGridFormat::Decode(c.bytes, u',', u'|', c.skip), c.rows) << c.name;
}

// What the grid writes reads back as it was: cells with the separator, double quotes and line
// breaks together, the substitute inside quoting included.
TEST(TextGridFormat, WrittenRowsReadBackUnchanged) {
    const QList<QStringList> rows = {
        {"1", "a,b\r\nc", "say \"hi\"\r\n", ""},
        {"2", "\r\n", "\"", ",", "\u20AC \u00E9"},
        {""},
    };
    EXPECT_EQ(TextGridFormat::Decode(TextGridFormat::Encode(rows)), rows);
}

class TextGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.AddColumn(Kind::Increment, "#", 20);
        grid.AddColumn(Kind::Text, "SN", 100);
        grid.AddColumn(Kind::Progress, QString(), 40, false);
        grid.AddColumn(Kind::Image);
        grid.AddColumn(Kind::CheckBox);
    }
    int addRow(const QString& sn, int state, bool checked) {
        const int row = grid.AddRow();
        grid.SetCellAsString(1, row, sn);
        grid.SetCellAsInteger(3, row, state);
        grid.SetCellAsBoolean(4, row, checked);
        return row;
    }

    TempProgramFolder folder;
    TNextGrid grid;
};

TEST_F(TextGridTest, SavedFileHoldsEveryColumnInItsTextForm) {
    const int row = grid.AddRow();
    // A fresh row: its number, empty text, 0 in the hidden progress column, picture 0, unchecked.
    EXPECT_EQ(grid.Rows(), (QList<QStringList>{{"1", "", "0", "0", "False"}}));
    grid.SetCellAsString(1, row, "QX207-0001");
    addRow("AB123-4567", 1, true);
    const QString file = folder.file("grid.txt");
    ASSERT_TRUE(grid.SaveToTextFile(file));
    EXPECT_EQ(folder.read("grid.txt"),
              hex("FFFE") + utf16le("1,QX207-0001,0,0,False\r\n2,AB123-4567,0,1,True\r\n"));

    grid.ClearRows();
    ASSERT_TRUE(grid.SaveToTextFile(file));
    EXPECT_EQ(folder.read("grid.txt"), hex("FFFE"));
}

TEST_F(TextGridTest, LoadingReplacesRowsAndReadsEachColumnKind) {
    addRow("OLD00-0000", 0, false);
    // Row numbers in the file are not kept: the increment column counts the rows itself.
    folder.write("in.txt",
                 hex("FFFE") + utf16le("7,A,0,1,1\r\n9,B,0,x,TRUE\r\n3,C,0,0,yes,extra,fields\r\n4,D"));
    ASSERT_TRUE(grid.LoadFromTextFile(folder.file("in.txt")));
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Rows(), (QList<QStringList>{{"1", "A", "0", "1", "True"},
                                               {"2", "B", "0", "0", "True"},
                                               {"3", "C", "0", "0", "False"},
                                               {"4", "D", "0", "0", "False"}}));
    EXPECT_TRUE(grid.CellAsBoolean(4, 0));
    EXPECT_EQ(grid.CellAsInteger(3, 0), 1);

    // A file that cannot be read leaves the rows alone.
    EXPECT_FALSE(grid.LoadFromTextFile(folder.file("missing.txt")));
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST_F(TextGridTest, DeletingRenumbersAndSearchFindsByColumn) {
    addRow("QX207-0001", 1, false);
    addRow("QX207-0002", 0, false);
    addRow("ab123-4567", 1, false);
    grid.DeleteRow(0);
    EXPECT_EQ(grid.CellAsString(0, 0), "1");
    EXPECT_EQ(grid.CellAsString(0, 1), "2");
    EXPECT_EQ(grid.CellAsString(1, 0), "QX207-0002");

    EXPECT_EQ(grid.FindText(1, "QX207-0002"), 0);
    EXPECT_EQ(grid.FindText(1, "AB123-4567"), -1);
    EXPECT_EQ(grid.FindText(1, "AB123-4567", Qt::CaseInsensitive), 1);
    EXPECT_EQ(grid.FindText(1, "QX207", Qt::CaseSensitive), -1);
    EXPECT_EQ(grid.FindText(1, "QX207", Qt::CaseSensitive, true), 0);
    EXPECT_EQ(grid.FindText(1, "QX207", Qt::CaseSensitive, true, 1), -1);

    grid.SetSelectedRow(1);
    EXPECT_EQ(grid.SelectedRow(), 1);
    grid.DeleteRow(5); // no such row: nothing happens
    EXPECT_EQ(grid.RowCount(), 2);
}

// The numbers the user sees in the increment column follow every deletion, not only the numbers
// the cells give as text.
TEST_F(TextGridTest, ShownRowNumbersFollowDeletion) {
    for (int i = 0; i < 4; ++i)
        addRow(QStringLiteral("QX207-000%1").arg(i), 0, false);
    grid.DeleteRow(1);
    grid.DeleteRow(0);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    EXPECT_EQ(grid.item(1, 0)->text(), "2");
    EXPECT_EQ(grid.item(1, 1)->text(), "QX207-0003");
}

TEST_F(TextGridTest, ChangeIsRaisedByTheUsersToggleOnly) {
    std::vector<std::pair<int, int>> change;
    QObject::connect(&grid, &TNextGrid::Change, [&](int col, int row) { change.emplace_back(col, row); });
    const int row = addRow("QX207-0001", 0, true);
    grid.SetCellAsString(1, row, "other");
    EXPECT_TRUE(change.empty());
    // What a click on the check box does.
    grid.item(row, 4)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(change, (std::vector<std::pair<int, int>>{{4, row}}));
    EXPECT_FALSE(grid.CellAsBoolean(4, row));
}

// The one reader of the list files stops at bounds no real list reaches: a damaged file of line
// breaks would otherwise become a grid of many thousands of empty rows.
TEST(TextGridFormat, ReadingRefusesFilesBeyondAnyRealListWithAMessage) {
    struct Case {
        const char* about;
        QByteArray bytes;
        int rows; // -1: refused
    };
    QByteArray fullList = hex("FFFE");
    for (int i = 1; i <= TextGridFormat::MaxRows; ++i)
        fullList += utf16le(QByteArray::number(i) + ",QX207-0001,0,1,0,1\r\n");
    const Case cases[] = {
        {"100 KB of line feeds", QByteArray(100 * 1024, '\n'), -1},
        {"one row more than the bound", QByteArray(TextGridFormat::MaxRows + 1, '\n'), -1},
        {"larger than the byte bound", QByteArray(TextGridFormat::MaxFileBytes + 1, 'x'), -1},
        {"rows up to the bound", QByteArray(TextGridFormat::MaxRows, '\n'), TextGridFormat::MaxRows},
        {"a real list of the largest size", fullList, TextGridFormat::MaxRows},
        {"carriage returns only: no row", hex("FFFE 0D00 0D00 0D00 0D00"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        TempProgramFolder folder;
        folder.write("list.txt", c.bytes);
        QList<QStringList> rows{{"before"}};
        QString error;
        const bool read = TextGridFormat::ReadFile(folder.file("list.txt"), &rows, &error);
        EXPECT_EQ(read, c.rows >= 0) << error.toStdString();
        if (c.rows >= 0) {
            EXPECT_EQ(rows.size(), c.rows);
        } else {
            EXPECT_EQ(rows, (QList<QStringList>{{"before"}}));
            EXPECT_TRUE(error.contains(folder.file("list.txt"))) << error.toStdString();
            EXPECT_TRUE(error.contains("not read")) << error.toStdString();
        }
    }
}

TEST_F(TextGridTest, FailedSaveNamesTheFileAndItsReasonAndKeepsTheOldFile) {
    addRow("QX207-0001", 1, true);
    QDir().mkpath(folder.file("grid.txt"));
    QString error;
    EXPECT_FALSE(grid.SaveToTextFile(folder.file("grid.txt"), &error));
    EXPECT_TRUE(error.contains(folder.file("grid.txt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folder.file("grid.txt")).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A save at the reader's bounds: what is written is read back; what the reader would refuse is
// not written at all, so the crosses already in the file stay readable.
TEST_F(TextGridTest, SaveBeyondWhatTheReaderTakesIsRefusedAndKeepsTheOldFile) {
    struct Case {
        const char* about;
        int rows;
        int snLength;
        const char* reason; // empty: the save goes through
    };
    const Case cases[] = {
        {"as many rows as a list may hold", TextGridFormat::MaxRows, 10, ""},
        {"one row more", TextGridFormat::MaxRows + 1, 10, "10001 rows, more than the 10000 rows"},
        {"fewer rows, but more bytes", 2000, 300, "bytes, more than the 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        const QString file = folder.file("grid.txt");
        grid.ClearRows();
        addRow("QX207-0001", 1, true);
        ASSERT_TRUE(grid.SaveToTextFile(file));
        const QByteArray before = folder.read("grid.txt");

        QList<QStringList> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append({QString::number(i + 1), QString(c.snLength, u'A'), "0", "0", "True"});
        grid.SetRows(rows);
        QString error;
        const bool saved = grid.SaveToTextFile(file, &error);
        if (*c.reason == '\0') {
            ASSERT_TRUE(saved) << error.toStdString();
            QList<QStringList> read;
            ASSERT_TRUE(TextGridFormat::ReadFile(file, &read, &error)) << error.toStdString();
            EXPECT_EQ(read.size(), c.rows);
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_EQ(folder.read("grid.txt"), before);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"grid.txt"});
    }
}
