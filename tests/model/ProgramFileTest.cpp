// Program files: the exact bytes of a small saved program, the 36 fields as another Paradox
// reader sees them, files written by that reader's library, and files that must be refused.
#include "ProgramFile.h"
#include "IniCrossConfigStaticClass.h"
#include "PxlibTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

#include <functional>

namespace {

using Paradox::FieldType;
using Paradox::Value;
using ProgramFile::ProgramSettings;

// A field without a value is held as std::monostate, which differs from an empty string or a zero,
// so the tests below can store and expect an empty field explicitly.
const Value Null = std::monostate{};

// The layout every program file has: name, type and size of the 36 fields, in order.
struct ExpectedField {
    // Compared letter for letter with the names pxlib reads from a saved file, so a spelling
    // changed here makes that test fail. The byte offsets and column numbers used below are also
    // looked up by this name.
    const char* name;
    FieldType type;
    // Width in bytes inside the record, also for text: an Alpha field takes its whole width
    // however short its value is. offsetOf depends on this.
    int size;
};
// The order matters as much as the names, since both the byte offsets and the column numbers
// follow from it. The sizes add up to 2207 bytes, the record size that the known-bytes test
// expects, so a field added or resized here has to match that number too.
const ExpectedField kLayout[36] = {
    {"index", FieldType::Alpha, 2},
    {"MiniCrossColor", FieldType::Alpha, 50},
    {"MiniCrossVisible", FieldType::Logical, 1},
    {"TextColor", FieldType::Alpha, 50},
    {"ProgramStyle", FieldType::Long, 4},
    {"ProgramName", FieldType::Alpha, 50},
    {"ProgramCrossFontName", FieldType::Alpha, 50},
    {"ProgramCrossFontsize", FieldType::Long, 4},
    {"ProgramCrossFontbold", FieldType::Logical, 1},
    {"ProgramCrossFontitalic", FieldType::Logical, 1},
    {"ProgramCrossFontunderline", FieldType::Logical, 1},
    {"ProgramFontSize", FieldType::Long, 4},
    {"ProgramReversed", FieldType::Logical, 1},
    {"ProramShowStyle", FieldType::Long, 4},
    {"ProgramSpeed", FieldType::Long, 4},
    {"ProgramDelay", FieldType::Long, 4},
    {"ProgramContent1", FieldType::Alpha, 210},
    {"ProgramContent2", FieldType::Alpha, 210},
    {"ProgramContent3", FieldType::Alpha, 210},
    {"ProgramContent4", FieldType::Alpha, 210},
    {"ProgramContent5", FieldType::Alpha, 210},
    {"ProgramContent6", FieldType::Alpha, 210},
    {"ProgramContent7", FieldType::Alpha, 210},
    {"ProgramChecked", FieldType::Logical, 1},
    {"Nor_BrightnessValue", FieldType::Long, 4},
    {"Nor_WorkingHour_SunValue", FieldType::Alpha, 50},
    {"Nor_WorkingHour_MonValue", FieldType::Alpha, 50},
    {"Nor_WorkingHour_TueValue", FieldType::Alpha, 50},
    {"Nor_WorkingHour_WedValue", FieldType::Alpha, 50},
    {"Nor_WorkingHour_ThuValue", FieldType::Alpha, 50},
    {"Nor_WorkingHour_FriValue", FieldType::Alpha, 50},
    {"Nor_WorkingHour_SatValue", FieldType::Alpha, 50},
    {"NonStopCheckedValue", FieldType::Alpha, 50},
    {"PowerCheckedValue", FieldType::Logical, 1},
    {"PowerOnTimeValue", FieldType::Alpha, 50},
    {"PowerOFFTimeValue", FieldType::Alpha, 50},
};

// Finds where a field starts inside a record by adding the sizes of the fields before it, as
// records have no padding. For "TextColor" that is 2 + 50 + 1 = 53.
int offsetOf(const char* name) {
    int at = 0;
    for (const ExpectedField& f : kLayout) {
        if (qstrcmp(f.name, name) == 0) return at;
        at += f.size;
    }
    // An unknown name is a failure that does not stop the test. The 0 returned after it points at
    // the index field, so the byte comparisons that follow may fail as well; the first message is
    // the one to read.
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// Builds a text item whose number goes into the name only; its place in the file comes from its
// position in the vector. The font size and kind chosen here are stored as 0 and 4, which the
// expected row of the pxlib test relies on.
TCrossProgramData textItem(const QString& content, int number = 0) {
    TCrossProgramData d;
    d.ProgramStyle = TProgram::TText1;
    d.ProgramName = QStringLiteral("Text.%1").arg(number);
    d.ProgramContent = content;
    d.ProgramSpeed = 3;
    d.ProgramDelay = 2;
    d.TextColor = clLime;
    d.MiniCrossColor = clWhite;
    d.MiniCrossVisible = true;
    d.ProgramFontSize = TProgramFontSizeAAA::mbsmall;
    d.ProramShowStyle = 3;
    d.ProgramReversed = false;
    d.ProgramChecked = true;
    return d;
}

// Each field set here differs from the one in textItem, flags included, so that a value taken from
// the wrong row shows up in a comparison. Its text colour has no name and is therefore stored in
// the hexadecimal form.
TCrossProgramData animationItem() {
    TCrossProgramData d;
    d.ProgramStyle = TProgram::TAnimation;
    d.ProgramName = QStringLiteral("12");
    d.ProgramContent = QStringLiteral("Heart");
    d.ProgramSpeed = 5;
    d.ProgramDelay = 1;
    d.TextColor = 0x0080FF;
    d.MiniCrossColor = clLime;
    d.MiniCrossVisible = false;
    d.ProgramFontSize = TProgramFontSizeAAA::mbbig;
    d.ProramShowStyle = 0;
    d.ProgramReversed = true;
    d.ProgramChecked = false;
    return d;
}

// A set of settings that passes every rule, so a test can break one of them and expect just that
// one to be named. The times differ from day to day, which makes two exchanged day columns
// visible.
ProgramSettings someSettings() {
    ProgramSettings s;
    s.Nor_BrightnessValue = 4;
    s.Nor_WorkingHourSunValue = QStringLiteral("09:00,12:00,14:00,18:00");
    s.Nor_WorkingHourMonValue = QStringLiteral("08:00,12:00,13:00,17:00");
    s.Nor_WorkingHourTueValue = QStringLiteral("08:10,12:00,13:00,17:00");
    s.Nor_WorkingHourWedValue = QStringLiteral("08:20,12:00,13:00,17:00");
    s.Nor_WorkingHourThuValue = QStringLiteral("08:30,12:00,13:00,17:00");
    s.Nor_WorkingHourFriValue = QStringLiteral("08:40,12:00,13:00,17:00");
    s.Nor_WorkingHourSatValue = QStringLiteral("10:00,12:00,12:00,16:00");
    // The flags run from Monday to Sunday, while the day columns of the file start with Sunday. A
    // 1 marks a day open without a break, so here only Monday and Sunday are held to the rule of
    // four opening times; the other days may hold any times.
    s.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0,1,1,1,1,1,0");
    s.Nor_WorkingHourPowerCheckedValue = true;
    s.Nor_WorkingHourPowerOnTimeValue = QStringLiteral("07:30");
    s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("22:15");
    return s;
}

// The non-zero 16-byte lines of a file, as offset, hex and printable text.
QString dump(const QByteArray& bytes) {
    QString out;
    for (qsizetype at = 0; at < bytes.size(); at += 16) {
        const QByteArray line = bytes.mid(at, 16);
        // Lines of zeros are left out, which keeps the dump short although blocks are mostly
        // padding. Nothing is lost, because each printed line carries its own offset.
        if (line.count('\0') == line.size()) continue;
        QString text;
        // Only 0x20 to 0x7E are shown as characters. A byte from 0x80 up becomes a dot whether
        // char is signed or not: as a negative number it fails the first comparison, as a positive
        // one the second.
        for (const char c : line)
            text += (c >= 0x20 && c < 0x7F) ? QLatin1Char(c) : QLatin1Char('.');
        // Sixteen bytes in hexadecimal with blanks between them take 16 * 2 + 15 = 47 characters,
        // hence the column width; the minus sign aligns them to the left. The text is filled in
        // last because it may itself contain a percent sign and a digit, which a later arg call
        // would replace.
        out += QStringLiteral("%1: %2 %3\n")
                   .arg(at, 6, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(line.toHex(' ')), -47)
                   .arg(text);
    }
    return out;
}

// A file that cannot be opened gives an empty array, the same as an empty file. The callers
// compare the result with content that is not empty, so a missing file still fails their test.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing empties an existing file, and the QFile destructor closes it, so the bytes
// can be read back as soon as this returns. The function is void because ASSERT_TRUE returns
// without a value; a failure leaves only this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProgramFile, SmallProgramKnownBytes) {
    // Two items are the fewest that show the order of the rows: the animation, item 1, has to come
    // out before the text, item 0.
    const std::vector<TCrossProgramData> items = {textItem(QStringLiteral("Hello, cross")), animationItem()};
    QString error;
    const std::optional<QByteArray> bytes =
        ProgramFile::Encode(items, someSettings(), QStringLiteral("small.db"), &error);
    ASSERT_TRUE(bytes) << error.toStdString();

    // Records of 2207 bytes need 4 KiB blocks, one record each: header and two blocks.
    ASSERT_EQ(bytes->size(), 0x800 + 2 * 4096);
    // The header numbers are little-endian: the record size at 0x00, the block size in KiB at
    // 0x05, the row count at 0x06 and the field count at 0x21.
    const char* b = bytes->constData();
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(b), 2207);
    EXPECT_EQ(b[0x05], 4);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(b + 0x06), 2u);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(b + 0x21), 36);

    // The first row is the last item (index 1), the second row item 0.
    const char* row0 = b + 0x800 + 6;
    // A block starts with three 16-bit words, the next block, the previous block and the offset of
    // its last record, so its first record begins 6 bytes in. The second block lies 4096 bytes
    // after the first, even though a single record of 2207 bytes leaves much of each block empty.
    const char* row1 = b + 0x800 + 4096 + 6;
    EXPECT_EQ(QByteArray(row0, 2), QByteArray("1\0", 2));
    EXPECT_EQ(QByteArray(row1, 2), QByteArray("0\0", 2));
    // The terminating zero is part of the comparison, here and in the other text checks, so that a
    // longer value with the same beginning does not pass.
    EXPECT_EQ(QByteArray(row0 + offsetOf("MiniCrossColor"), 7), QByteArray("clLime\0", 7));
    // A colour without a name is written as a dollar sign and eight hexadecimal digits, so
    // 0x0080FF becomes $000080FF.
    EXPECT_EQ(QByteArray(row0 + offsetOf("TextColor"), 10), QByteArray("$000080FF\0", 10));
    EXPECT_EQ(QByteArray(row1 + offsetOf("MiniCrossColor"), 8), QByteArray("clWhite\0", 8));
    EXPECT_EQ(QByteArray(row1 + offsetOf("TextColor"), 7), QByteArray("clLime\0", 7));
    // Logical: 0x81 true, 0x80 false; long: big-endian with the sign bit flipped.
    EXPECT_EQ(QByteArray(row0 + offsetOf("MiniCrossVisible"), 1).toHex(), "80");
    EXPECT_EQ(QByteArray(row1 + offsetOf("MiniCrossVisible"), 1).toHex(), "81");
    EXPECT_EQ(QByteArray(row0 + offsetOf("ProgramStyle"), 4).toHex(), "80000000");
    EXPECT_EQ(QByteArray(row1 + offsetOf("ProgramStyle"), 4).toHex(), "80000004");
    EXPECT_EQ(QByteArray(row1 + offsetOf("ProgramCrossFontName"), 6), QByteArray("Arial\0", 6));
    // Seven bytes cover four fields that lie side by side: the font size 8 as a long, then bold,
    // italic and underline, each false. These have no counterpart among the values textItem sets.
    EXPECT_EQ(QByteArray(row1 + offsetOf("ProgramCrossFontsize"), 7).toHex(), "80000008808080");
    // Reads across six neighbouring fields at once, 4 + 1 + 4 + 4 + 4 + 6 = 23 bytes: font size 2,
    // reversed, show style 0, speed 5, delay 1 and the start of the first content field. A field
    // moved or resized among them breaks the string.
    EXPECT_EQ(QByteArray(row0 + offsetOf("ProgramFontSize"), 23).toHex(),
              "80000002"
              "81"
              "80000000"
              "80000005"
              "80000001"
              "486561727400"); // ... "Heart"
    // Three longs in a row, show style 3, speed 3 and delay 2. Show style and speed are equal
    // here, so it is the other item, with 0 and 5, that tells the two apart.
    EXPECT_EQ(QByteArray(row1 + offsetOf("ProramShowStyle"), 12).toHex(), "800000038000000380000002");
    EXPECT_EQ(QByteArray(row1 + offsetOf("ProgramContent1"), 13), QByteArray("Hello, cross\0", 13));
    // The check flag and the brightness behind it: false, then 4. Both rows hold the same
    // brightness, because the settings of the whole program are repeated in each record.
    EXPECT_EQ(QByteArray(row0 + offsetOf("ProgramChecked"), 5).toHex(), "8080000004");
    EXPECT_EQ(QByteArray(row1 + offsetOf("ProgramChecked"), 5).toHex(), "8180000004");
    EXPECT_EQ(QByteArray(row1 + offsetOf("NonStopCheckedValue"), 14), QByteArray("0,1,1,1,1,1,0\0", 14));
    // The literal is split after \x81 on purpose. A hexadecimal escape takes in all the
    // hexadecimal digits that follow it, so without the split the "07" of the time would become
    // part of the escape.
    EXPECT_EQ(QByteArray(row1 + offsetOf("PowerCheckedValue"), 7), QByteArray("\x81"
                                                                              "07:30\0",
                                                                              7));
    EXPECT_EQ(QByteArray(row1 + offsetOf("PowerOFFTimeValue"), 6), QByteArray("22:15\0", 6));

    // The whole file, line by line.
    const QString golden = QString::fromLatin1(
        readFile(QStringLiteral(ORVELLE_SOURCE_DIR "/tests/model/data/small-program.dump")));
    const QString actual = dump(*bytes);
    // With this variable set to a path, the new dump is written there, which is how the expected
    // file is renewed after an intended change of format. The expected text was read before this
    // point, so the comparison below still uses the old one in this run.
    if (qEnvironmentVariableIsSet("ORVELLE_WRITE_GOLDEN"))
        writeFile(qEnvironmentVariable("ORVELLE_WRITE_GOLDEN"), actual.toLatin1());
    EXPECT_EQ(actual.toStdString(), golden.toStdString());
}

TEST(ProgramFile, PxlibSeesTheFieldsAndValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.db"));
    // The first text has 252 characters and needs two content fields, the animation has a name
    // from another kind of item, and the last text has a character outside ASCII to bring the code
    // page into play.
    const std::vector<TCrossProgramData> items = {
        textItem(QString(250, QLatin1Char('a')) + QStringLiteral("bc")), animationItem(),
        textItem(QStringLiteral("Café"), 2)};
    ASSERT_TRUE(ProgramFile::Save(path, items, someSettings()));

    const Pxlib::Result px = Pxlib::Read(path);
    ASSERT_TRUE(px.ok) << px.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(px.table.Name, "three.db");
    ASSERT_EQ(px.table.Fields.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        // The name comparison respects letter case, although the reader of this program accepts
        // any case: what is written must keep the exact spelling.
        EXPECT_EQ(px.table.Fields[i].Name, QLatin1String(kLayout[i].name)) << i;
        EXPECT_EQ(px.table.Fields[i].Type, kLayout[i].type) << kLayout[i].name;
        EXPECT_EQ(px.table.Fields[i].Size, kLayout[i].size) << kLayout[i].name;
    }
    ASSERT_EQ(px.table.Rows.size(), 3u);
    // Rows in file order hold the items last first.
    EXPECT_EQ(px.table.Rows[0][0], Value(QStringLiteral("2")));
    EXPECT_EQ(px.table.Rows[1][0], Value(QStringLiteral("1")));
    EXPECT_EQ(px.table.Rows[2][0], Value(QStringLiteral("0")));
    const Paradox::Row& first = px.table.Rows[2]; // item 0
    const Paradox::Row expected = {QStringLiteral("0"),
                                   QStringLiteral("clWhite"),
                                   true,
                                   QStringLiteral("clLime"),
                                   std::int32_t{4},
                                   QStringLiteral("Text.0"),
                                   QStringLiteral("Arial"),
                                   std::int32_t{8},
                                   false,
                                   false,
                                   false,
                                   std::int32_t{0},
                                   false,
                                   std::int32_t{3},
                                   std::int32_t{3},
                                   std::int32_t{2},
                                   QString(200, QLatin1Char('a')),
                                   QString(50, QLatin1Char('a')) + QStringLiteral("bc"),
                                   Null,
                                   Null,
                                   Null,
                                   Null,
                                   Null,
                                   true,
                                   std::int32_t{4},
                                   QStringLiteral("09:00,12:00,14:00,18:00"),
                                   QStringLiteral("08:00,12:00,13:00,17:00"),
                                   QStringLiteral("08:10,12:00,13:00,17:00"),
                                   QStringLiteral("08:20,12:00,13:00,17:00"),
                                   QStringLiteral("08:30,12:00,13:00,17:00"),
                                   QStringLiteral("08:40,12:00,13:00,17:00"),
                                   QStringLiteral("10:00,12:00,12:00,16:00"),
                                   QStringLiteral("0,1,1,1,1,1,0"),
                                   true,
                                   QStringLiteral("07:30"),
                                   QStringLiteral("22:15")};
    // One comparison covers all 36 values in field order. The 252 characters are split after 200,
    // not after the 210 that a content field can hold, and the five fields left over are null, not
    // empty strings.
    EXPECT_EQ(first, expected);
    // Column 16 is ProgramContent1. Row 0 holds item 2, since the rows run backwards.
    EXPECT_EQ(px.table.Rows[0][16], Value(QStringLiteral("Café")));
    EXPECT_EQ(px.table.Rows[1][3], Value(QStringLiteral("$000080FF")));
}

TEST(ProgramFile, ReadsAProgramPxlibWrote) {
    // A two-item program as another tool would store it: rows last item first.
    Paradox::Table table;
    table.Fields = ProgramFile::Fields();
    // Builds one record by hand, without the program's own encoder, so that a mistake shared by
    // Encode and Decode cannot hide. The values have to be pushed in the order of the field list:
    // 16 + 7 + 2 + 7 + 1 + 1 + 2 = 36.
    auto row = [](const char* index, const char* mini, bool visible, const char* color, int kind,
                  const char* name, int size, bool reversed, int style, int speed, int delay,
                  const QString& content, bool checked, int brightness, bool power) {
        Paradox::Row r = {QLatin1String(index),
                          QLatin1String(mini),
                          visible,
                          QLatin1String(color),
                          std::int32_t{kind},
                          QLatin1String(name),
                          QStringLiteral("Arial"),
                          std::int32_t{8},
                          false,
                          false,
                          false,
                          std::int32_t{size},
                          reversed,
                          std::int32_t{style},
                          std::int32_t{speed},
                          std::int32_t{delay}};
        // Cuts the content into pieces of 200 characters. With 900 characters, pieces 0 to 3 are
        // full, piece 4 has 100, and pieces 5 and 6 are null. Past the end of the text, mid gives
        // an empty string, which is what selects null.
        for (int p = 0; p < 7; ++p)
            r.push_back(content.mid(p * 200, 200).isEmpty() ? Null : Value(content.mid(p * 200, 200)));
        r.push_back(checked);
        r.push_back(std::int32_t{brightness});
        // Seven texts that are no times. They pass as settings content because Decode hands the
        // settings over as they stand; the rules for them are applied separately.
        for (const char* day : {"1", "2", "3", "4", "5", "6", "7"})
            r.push_back(QStringLiteral("day %1").arg(QLatin1String(day)));
        r.push_back(QStringLiteral("1,1,1,1,1,1,1"));
        r.push_back(power);
        r.push_back(QStringLiteral("06:00"));
        r.push_back(QStringLiteral("23:00"));
        return r;
    };
    // Replaces three characters by three others, so the length stays 900. Positions 450 to 452
    // fall in the third piece, away from the cuts at 400 and 600.
    const QString long900 = QString(900, QLatin1Char('x')).replace(450, 3, QStringLiteral("ÄÖÜ"));
    // The two rows carry different settings, brightness 2 with the power flag off here and 5 with
    // it on in the next row. That makes it visible which row the settings are taken from.
    table.Rows.push_back(row("1", "$00FF8000", false, "clWhite", 1, "Time", 1, true, 2, 4, 5,
                             QStringLiteral("Time"), false, 2, false));
    table.Rows.push_back(
        row("0", "clLime", true, "clLime", 4, "Text.0", 0, false, 3, 1, 3, long900, true, 5, true));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.db"));
    const Pxlib::Result px = Pxlib::Write(path, table);
    ASSERT_TRUE(px.ok) << px.errors.join(QLatin1Char('\n')).toStdString();

    QString error;
    const std::optional<ProgramFile::ProgramFileContent> content = ProgramFile::Load(path, &error);
    ASSERT_TRUE(content) << error.toStdString();
    ASSERT_EQ(content->Items.size(), 2u);
    // Item 0 comes from the second row of the file: the items are put back into program order, the
    // reverse of the order of the rows.
    const TCrossProgramData& text = content->Items[0];
    EXPECT_EQ(text.ProgramStyle, TProgram::TText1);
    EXPECT_EQ(text.ProgramContent, long900);
    EXPECT_EQ(text.ProgramChecked, true);
    EXPECT_EQ(text.ProgramSpeed, 1);
    const TCrossProgramData& time = content->Items[1];
    EXPECT_EQ(time.ProgramStyle, TProgram::TTime);
    EXPECT_EQ(time.MiniCrossColor, 0x00FF8000u);
    EXPECT_EQ(time.TextColor, clWhite);
    EXPECT_FALSE(time.MiniCrossVisible);
    EXPECT_TRUE(time.ProgramReversed);
    EXPECT_EQ(time.ProgramFontSize, TProgramFontSizeAAA::mbmid);
    EXPECT_EQ(time.ProramShowStyle, 2);
    EXPECT_EQ(time.ProgramDelay, 5);
    EXPECT_FALSE(time.ProgramChecked);
    // The settings are those of the file's first row.
    ASSERT_TRUE(content->Settings);
    EXPECT_EQ(content->Settings->Nor_BrightnessValue, 2);
    EXPECT_FALSE(content->Settings->Nor_WorkingHourPowerCheckedValue);
    EXPECT_EQ(content->Settings->Nor_WorkingHourSatValue, "day 7");
    EXPECT_EQ(content->Settings->Nor_WorkingHourPowerOFFTimeValue, "23:00");
}

TEST(ProgramFile, ItemsComeBackUnchanged) {
    // The third text has its special characters at positions 199 to 201, across the cut after 200.
    // The first of them ends one content field and the other two begin the next, which shows that
    // the cut counts characters and loses none.
    std::vector<TCrossProgramData> items = {
        textItem(QString(250, QLatin1Char('m'))), animationItem(),
        textItem(QString(900, QLatin1Char('w')).replace(199, 3, QStringLiteral("é€z")), 2)};
    // A negative number has to survive the stored form of a long as well; with its sign bit
    // flipped, -1 is stored as 7fffffff.
    items[1].ProramShowStyle = -1;
    for (int i = 3; i < 45; ++i)
        items.push_back(textItem(QStringLiteral("item %1").arg(i), i)); // past the 44 of the editor
    // Gives single items a value their neighbours do not have, so that items returned in a wrong
    // order are noticed by more than their name and text.
    items[7].ProgramChecked = false;
    items[8].TextColor = 0x123456;

    QString error;
    const std::optional<QByteArray> bytes =
        ProgramFile::Encode(items, someSettings(), QStringLiteral("x.db"), &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    const std::optional<ProgramFile::ProgramFileContent> back = ProgramFile::Decode(*bytes, &error);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_EQ(back->Items.size(), items.size());
    // Compares item by item and not the whole vectors, so that a failure names the position. The
    // sizes must have been asserted equal before, or the index could run past the end of the
    // shorter one.
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(back->Items[i], items[i]) << i;
    ASSERT_TRUE(back->Settings);
    EXPECT_EQ(*back->Settings, someSettings());
}

TEST(ProgramFile, AtMostOneHundredItems) {
    // The largest program that fits: the indexes run from 0 to 99, so the first row holds "99" and
    // fills the index field completely.
    std::vector<TCrossProgramData> items(100, textItem(QStringLiteral("t")));
    const std::optional<QByteArray> hundred =
        ProgramFile::Encode(items, someSettings(), QStringLiteral("h.db"));
    ASSERT_TRUE(hundred);
    EXPECT_EQ(ProgramFile::Decode(*hundred)->Items.size(), 100u);

    // A 101st item would need a three-digit index in a two-character field.
    items.push_back(textItem(QStringLiteral("t")));
    QString error;
    EXPECT_FALSE(ProgramFile::Encode(items, someSettings(), QStringLiteral("h.db"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("100"))) << error.toStdString();
}

TEST(ProgramFile, ColourText) {
    EXPECT_EQ(ProgramFile::ColorToText(clLime), "clLime");
    EXPECT_EQ(ProgramFile::ColorToText(clWhite), "clWhite");
    EXPECT_EQ(ProgramFile::ColorToText(0xA4A0A0), "clMedGray");
    EXPECT_EQ(ProgramFile::ColorToText(0x0080FF), "$000080FF");
    EXPECT_EQ(ProgramFile::ColorToText(0xabcdef), "$00ABCDEF");

    // Accepted are names in any letter case, hexadecimal after a dollar sign or 0x, and decimal
    // numbers, with blanks around them ignored. A negative number wraps to 32 bits, so -1 gives
    // 0xFFFFFFFF. An unknown name, a prefix without digits, more than 32 bits and trailing letters
    // give no colour, not a default one.
    const struct {
        const char* text;
        std::optional<TColor> value;
    } cases[] = {
        {"clLime", 0x00FF00},     {"CLSKYBLUE", 0xF0CAA6}, {"$000080FF", 0x0080FF},
        {"$80ff", 0x80FF},        {"0x10", 0x10},          {"255", 255},
        {"-1", 0xFFFFFFFFu},      {" clRed ", 0x0000FF},   {"", std::nullopt},
        {"clNope", std::nullopt}, {"$", std::nullopt},     {"$1FFFFFFFF", std::nullopt},
        {"12ab", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFile::TextToColor(QLatin1String(c.text)), c.value) << c.text;
}

TEST(ProgramFile, EmptyTableHoldsNoItems) {
    const std::optional<QByteArray> bytes = ProgramFile::Encode({}, someSettings(), QStringLiteral("e.db"));
    ASSERT_TRUE(bytes);
    // Without rows there is no data block, so the file is the 0x800 bytes of its header and
    // nothing else.
    EXPECT_EQ(bytes->size(), 0x800);
    const std::optional<ProgramFile::ProgramFileContent> back = ProgramFile::Decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Items.empty());
    // Settings are stored only inside rows. A program without items therefore has none to give
    // back, even though Encode was handed some, and a caller has to check for this before using
    // them.
    EXPECT_FALSE(back->Settings);
}

TEST(ProgramFile, TablesThatAreNoProgramAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Paradox::Table&)> change;
        // Checking for a word in the message makes sure that the table is refused for the intended
        // reason and not for some side effect of the change.
        const char* message; // a word the message must hold
    };
    // Gives the position in the complete layout, not in the table at hand. It holds only as long
    // as no earlier field has been dropped, so each case drops one field at most and drops it
    // last. The result is used as an index unchecked, so the name has to be one of kLayout.
    auto column = [](const char* name) {
        for (int i = 0; i < 36; ++i)
            if (qstrcmp(kLayout[i].name, name) == 0) return i;
        return -1;
    };
    // Takes the value out of each row along with the field. The table writer refuses rows whose
    // length differs from the field list, and the case would then fail at writing and never reach
    // Decode.
    auto dropField = [column](Paradox::Table& t, const char* name) {
        const int c = column(name);
        t.Fields.erase(t.Fields.begin() + c);
        for (Paradox::Row& r : t.Rows)
            r.erase(r.begin() + c);
    };
    const Case cases[] = {
        {"no ProgramSpeed field", [&](Paradox::Table& t) { dropField(t, "ProgramSpeed"); }, "ProgramSpeed"},
        {"no PowerOFFTimeValue field", [&](Paradox::Table& t) { dropField(t, "PowerOFFTimeValue"); },
         "PowerOFFTimeValue"},
        {"ProgramSpeed as text",
         [&](Paradox::Table& t) {
             // Keeps the width at 4 bytes, so the record size and the places of the other fields
             // stay as they were and the type alone is wrong.
             t.Fields[column("ProgramSpeed")] = {QStringLiteral("ProgramSpeed"), FieldType::Alpha, 4};
             for (Paradox::Row& r : t.Rows)
                 r[column("ProgramSpeed")] = QStringLiteral("3");
         },
         "ProgramSpeed"},
        {"first index not a number", [&](Paradox::Table& t) { t.Rows[0][0] = QStringLiteral("x"); }, "index"},
        {"first index counts more rows", [&](Paradox::Table& t) { t.Rows[0][0] = QStringLiteral("5"); },
         "rows"},
        {"first index counts fewer rows", [&](Paradox::Table& t) { t.Rows[0][0] = QStringLiteral("0"); },
         "rows"},
        {"empty check flag", [&](Paradox::Table& t) { t.Rows[2][column("ProgramChecked")] = Null; },
         "ProgramChecked"},
        {"colour that is no colour",
         [&](Paradox::Table& t) { t.Rows[2][column("TextColor")] = QStringLiteral("green"); }, "TextColor"},
        {"empty colour", [&](Paradox::Table& t) { t.Rows[1][column("MiniCrossColor")] = Null; },
         "MiniCrossColor"},
        {"unknown kind", [&](Paradox::Table& t) { t.Rows[1][column("ProgramStyle")] = std::int32_t{7}; },
         "ProgramStyle"},
        {"unknown font size",
         [&](Paradox::Table& t) { t.Rows[0][column("ProgramFontSize")] = std::int32_t{-1}; },
         "ProgramFontSize"},
        {"speed beyond a byte",
         [&](Paradox::Table& t) { t.Rows[0][column("ProgramSpeed")] = std::int32_t{300}; }, "ProgramSpeed"},
    };
    // Three items mean that the first row must have index 2, which is why the cases with "5" and
    // "0" claim too many and too few rows. Rows 0, 1 and 2 of the table hold items 2, 1 and 0.
    const std::vector<TCrossProgramData> items = {textItem(QStringLiteral("a")), animationItem(),
                                                  textItem(QStringLiteral("c"))};
    // Goes through the real encoder and the table reader, so the starting table is one that Decode
    // accepts, and each case differs from it by its own change only.
    const Paradox::Table good =
        *Paradox::Read(*ProgramFile::Encode(items, someSettings(), QStringLiteral("g.db")));
    for (const Case& c : cases) {
        Paradox::Table t = good;
        c.change(t);
        // The changed table is still a correct Paradox table and has to be written without
        // complaint. The refusal below thus comes from the rules for programs and not from the
        // table format.
        const std::optional<QByteArray> bytes = Paradox::Write(t);
        ASSERT_TRUE(bytes) << c.what;
        QString error;
        EXPECT_FALSE(ProgramFile::Decode(*bytes, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.what << ": " << error.toStdString();
    }
    // Field names are found whatever their letter case, and the font fields are not needed.
    Paradox::Table t = good;
    // The field is renamed before another one is dropped, while the positions from column still
    // fit the table.
    t.Fields[column("ProgramName")].Name = QStringLiteral("PROGRAMNAME");
    dropField(t, "ProgramCrossFontitalic");
    const std::optional<ProgramFile::ProgramFileContent> back = ProgramFile::Decode(*Paradox::Write(t));
    ASSERT_TRUE(back);
    // The whole program is still read, so neither the letter case nor the missing font field costs
    // any item data.
    EXPECT_EQ(back->Items, items);
}

TEST(ProgramFile, LoadAndSaveReportFileProblems) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(ProgramFile::Load(dir.filePath(QStringLiteral("missing.db")), &error));
    EXPECT_FALSE(error.isEmpty());

    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    // 22 bytes repeated 200 times make 4400, more than the 0x800 bytes of a header, so the file is
    // not turned down just for being too short.
    writeFile(garbage, QByteArray("This is not a table.\r\n").repeated(200));
    // The message of the previous failure has to go first; otherwise the check below would pass on
    // the old text even if this call left no message at all.
    error.clear();
    EXPECT_FALSE(ProgramFile::Load(garbage, &error));
    EXPECT_FALSE(error.isEmpty());

    // A failed save leaves no file behind.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/p.db"));
    error.clear();
    EXPECT_FALSE(ProgramFile::Save(nowhere, {animationItem()}, someSettings(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));

    // A refused program leaves an existing file as it was.
    const QString existing = dir.filePath(QStringLiteral("existing.db"));
    writeFile(existing, "old");
    // One item over the limit makes the encoding fail. The old content must survive that, so the
    // target may not be opened for writing before the program is known to fit.
    EXPECT_FALSE(ProgramFile::Save(existing, std::vector<TCrossProgramData>(101, animationItem()),
                                   someSettings(), &error));
    EXPECT_EQ(readFile(existing), "old");
    // The two are garbage.db and existing.db. The missing file and the save into an absent folder
    // add none.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST(ProgramFile, MoreThanOneHundredRowsAreNoProgram) {
    // 101 rows numbered in a wider index field: everything else is a program.
    Paradox::Table table = *Paradox::Read(
        *ProgramFile::Encode({textItem(QStringLiteral("t"))}, someSettings(), QStringLiteral("w.db")));
    // With three characters the index "100" can be stored, so the table itself has no fault and
    // only the limit on the number of items is left to refuse it.
    table.Fields[0].Size = 3;
    const Paradox::Row row = table.Rows[0];
    table.Rows.clear();
    // Numbers the rows downwards from 100 to 0, the order a program file has. With any other
    // order, the first index would not fit the number of rows and the table would be refused for
    // that instead.
    for (int i = 100; i >= 0; --i) {
        table.Rows.push_back(row);
        table.Rows.back()[0] = QString::number(i);
    }
    QString error;
    EXPECT_FALSE(ProgramFile::Decode(*Paradox::Write(table), &error));
    EXPECT_TRUE(error.contains(QLatin1String("at most 100"))) << error.toStdString();
    // The counter-check: without its first row the same table has 100 rows starting at index 99
    // and is accepted, wider index field included. So it was the count alone that mattered above.
    table.Rows.erase(table.Rows.begin());
    table.Rows[0][0] = QStringLiteral("99");
    EXPECT_TRUE(ProgramFile::Decode(*Paradox::Write(table), &error)) << error.toStdString();

    // A header that counts a billion rows in a small file.
    QByteArray bytes =
        *ProgramFile::Encode({textItem(QStringLiteral("t"))}, someSettings(), QStringLiteral("b.db"));
    // Overwrites the 32-bit row count in the header and leaves everything else. The file has one
    // block, so the count has to be refused for what the file can hold and not be used to reserve
    // memory for rows.
    qToLittleEndian<std::uint32_t>(1000000000u, bytes.data() + 0x06);
    EXPECT_FALSE(ProgramFile::Decode(bytes, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProgramFile, ALargeTableIsRefusedByItsLayoutBeforeItsRows) {
    // 30 MB of one-byte records in full blocks, a consistent table of 30 million rows: refused for
    // its fields before a single row is built.
    Paradox::Table tiny;
    tiny.Fields = {{QStringLiteral("x"), FieldType::Alpha, 1}};
    // A 2 KiB block less its 6-byte head leaves 2042 records of one byte.
    constexpr int perBlock = 2048 - 6;
    // Fills exactly one block through the real writer. That block then serves as the pattern for
    // all the others, which saves building 30 million rows here.
    for (int i = 0; i < perBlock; ++i)
        tiny.Rows.push_back({QStringLiteral("x")});
    const QByteArray one = *Paradox::Write(tiny);
    ASSERT_EQ(one.size(), 0x800 + 2048);
    constexpr int blocks = 15000;
    QByteArray bytes = one.left(0x800);
    // Reserves the final size of about 30 MB up front, so that appending 15000 blocks does not
    // copy the buffer again and again.
    bytes.reserve(0x800 + qsizetype{blocks} * 2048);
    const QByteArray block = one.mid(0x800);
    // Blocks are numbered from 1, because 0 in a chain word means that there is no neighbour. The
    // first block gets next 2 and previous 0, the last one next 0 and previous 14999.
    for (int b = 1; b <= blocks; ++b) {
        bytes += block;
        // The pointer is worked out anew after each append, since appending may move the buffer
        // and changing a shared one detaches it.
        char* at = bytes.data() + bytes.size() - 2048;
        qToLittleEndian<std::uint16_t>(b < blocks ? b + 1 : 0, at);
        qToLittleEndian<std::uint16_t>(b - 1, at + 2);
    }
    // Multiplies as unsigned 32-bit: 15000 * 2042 = 30,630,000 rows. The count has to agree with
    // the blocks, or the table would be refused as damaged before its fields are looked at.
    qToLittleEndian<std::uint32_t>(std::uint32_t{blocks} * perBlock, bytes.data() + 0x06);
    for (int at : {0x0A, 0x0C, 0x10, 0x3A})
        qToLittleEndian<std::uint16_t>(blocks, bytes.data() + at);
    // Stops the reader in its layout callback, which gets the declared row count before rows are
    // built. Returning false makes Read give no table, so this check stays cheap in spite of the
    // size of the file.
    ASSERT_EQ(Paradox::Read(bytes, nullptr,
                            [](const Paradox::Table&, std::uint32_t count, QString*) {
                                EXPECT_EQ(count, std::uint32_t{blocks} * perBlock);
                                return false;
                            }),
              std::nullopt);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.db"));
    writeFile(path, bytes);
    QString error;
    EXPECT_FALSE(ProgramFile::Load(path, &error));
    // The message is about a missing program field, not about the number of rows, which shows that
    // the fields are judged first.
    EXPECT_TRUE(error.contains(QLatin1String("no field"))) << error.toStdString();
}

// Settings that break a rule (what sending refuses, and line breaks that would become lines of
// their own in the settings file): named at save, and at open named and refused while the items
// and the other settings are read.
TEST(ProgramFile, SettingsThatBreakARuleAreNamedAndTheCurrentOnesKept) {
    struct Case {
        const char* what;
        std::function<void(ProgramSettings&)> change;
        const char* field; // named and kept as it was; nullptr: the file's setting is taken
    };
    // Each case starts from someSettings and changes one thing, so at most one setting may be
    // named. Monday and Sunday are the days used for broken times, as only these two have opening
    // hours under its flags; Tuesday is open without a break and shows that its text is then left
    // alone.
    const Case cases[] = {
        {"Sunday plants a section",
         [](ProgramSettings& s) {
             // Written into a settings file as it stands, the line breaks would begin a new
             // section with a value of its own. The check has to stop this text before it gets
             // that far.
             s.Nor_WorkingHourSunValue = QStringLiteral("\r\n[MasterCross]\r\nValue=31415-2653");
         },
         "Nor_WorkingHour_SunValue"},
        {"flags plant a section",
         [](ProgramSettings& s) {
             s.Nor_WorkingHourNonStopCheckedValue =
                 QStringLiteral("1,1,1,1,1\n[MasterCross]\nValue=31415-2653");
         },
         "NonStopCheckedValue"},
        {"a tab in the switch-off time",
         [](ProgramSettings& s) { s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("21:00\t"); },
         "PowerOFFTimeValue"},
        {"six day flags",
         [](ProgramSettings& s) { s.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0,1,1,1,1,0"); },
         "NonStopCheckedValue"},
        {"three opening times",
         [](ProgramSettings& s) { s.Nor_WorkingHourSunValue = QStringLiteral("09:00,12:00,14:00"); },
         "Nor_WorkingHour_SunValue"},
        {"a time without its zero",
         [](ProgramSettings& s) { s.Nor_WorkingHourMonValue = QStringLiteral("9:00,12:00,12:00,16:00"); },
         "Nor_WorkingHour_MonValue"},
        {"half past midnight as 24:30",
         [](ProgramSettings& s) { s.Nor_WorkingHourMonValue = QStringLiteral("10:00,12:00,12:00,24:30"); },
         "Nor_WorkingHour_MonValue"},
        {"switch-on time 25:00",
         [](ProgramSettings& s) { s.Nor_WorkingHourPowerOnTimeValue = QStringLiteral("25:00"); },
         "PowerOnTimeValue"},
        {"switch-off time 25:00",
         [](ProgramSettings& s) { s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("25:00"); },
         "PowerOFFTimeValue"},
        {"a brightness past its byte", [](ProgramSettings& s) { s.Nor_BrightnessValue = 256; },
         "Nor_BrightnessValue"},
        {"a negative brightness", [](ProgramSettings& s) { s.Nor_BrightnessValue = -1; },
         "Nor_BrightnessValue"},
        {"the brightest", [](ProgramSettings& s) { s.Nor_BrightnessValue = 255; }, nullptr},
        // What sending takes is taken.
        {"a day open until midnight",
         [](ProgramSettings& s) { s.Nor_WorkingHourSunValue = QStringLiteral("09:00,12:00,14:00,24:00"); },
         nullptr},
        {"a non-stop day keeps any times",
         [](ProgramSettings& s) { s.Nor_WorkingHourTueValue = QStringLiteral("day 2"); }, nullptr},
        {"switch times not in force",
         [](ProgramSettings& s) {
             // The switch times count only while the power flag is set. Without it, even an empty
             // switch-on time is taken.
             s.Nor_WorkingHourPowerCheckedValue = false;
             s.Nor_WorkingHourPowerOnTimeValue.clear();
         },
         nullptr},
        {"blanks after the commas",
         [](ProgramSettings& s) {
             s.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0, 1, 1, 1, 1, 1, 0");
         },
         nullptr},
        // Blanks separate flags for the sign as commas do: seven flags either way.
        {"flags split by blanks",
         [](ProgramSettings& s) { s.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("1 1 1 1 1 1 1"); },
         nullptr},
        {"flags split by a blank and commas",
         [](ProgramSettings& s) { s.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0,1,1,1,1 1,0"); },
         nullptr},
    };
    // The unchanged settings must pass first; otherwise the cases could not tell their own change
    // from a fault that was there before.
    ASSERT_TRUE(ProgramFile::CheckSettings(someSettings()));
    // The settings in use while the file is opened: each differs from the file's.
    ProgramSettings current = someSettings();
    current.Nor_BrightnessValue = 1;
    current.Nor_WorkingHourSunValue = current.Nor_WorkingHourMonValue =
        QStringLiteral("07:00,11:00,12:00,19:00");
    // All zeros gives every day opening hours. When the flags of a file are refused, its days are
    // judged under these flags, and they still pass because someSettings has four proper times for
    // each of the seven. So the flags stay the only refused setting.
    current.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("0,0,0,0,0,0,0");
    current.Nor_WorkingHourPowerOnTimeValue = QStringLiteral("06:00");
    current.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("23:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSettings settings = someSettings();
        c.change(settings);
        // At save the rule names the setting.
        const std::vector<ProgramFile::SettingProblem> problems = ProgramFile::SettingProblems(settings);
        // Exactly one problem, or none: a broken setting must not bring up complaints about others
        // that depend on it.
        ASSERT_EQ(problems.size(), c.field ? 1u : 0u);
        if (c.field) {
            EXPECT_EQ(problems[0].Field, c.field);
            EXPECT_TRUE(problems[0].Message.contains(QLatin1String(c.field)))
                << problems[0].Message.toStdString();
        }

        const std::vector<TCrossProgramData> items = {textItem(QStringLiteral("a")), animationItem()};
        // Encoding does not enforce the rules. The broken value is stored, and Decode returns it
        // unchanged below; it is TakeSettings that keeps it out of the settings in use.
        const std::optional<QByteArray> bytes = ProgramFile::Encode(items, settings, QStringLiteral("s.db"));
        ASSERT_TRUE(bytes);
        QString error;
        const std::optional<ProgramFile::ProgramFileContent> read = ProgramFile::Decode(*bytes, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->Items, items);
        ASSERT_TRUE(read->Settings);
        EXPECT_EQ(*read->Settings, settings);

        std::vector<ProgramFile::SettingProblem> refused;
        // Merges setting by setting: an acceptable value of the file replaces the current one, and
        // a refused one leaves the current value in place and is added to the list. The fields
        // that Decode could not read are passed along, so they can be treated as refused too.
        const ProgramSettings taken =
            ProgramFile::TakeSettings(*read->Settings, current, read->UnreadSettings, &refused);
        ProgramSettings expected = settings;
        if (c.field) {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0].Field, c.field);
            EXPECT_TRUE(refused[0].Message.contains(QLatin1String(c.field)))
                << refused[0].Message.toStdString();
            // Only the refused setting is the current one.
            const std::map<QString, QString ProgramSettings::*> texts = {
                {"Nor_WorkingHour_SunValue", &ProgramSettings::Nor_WorkingHourSunValue},
                {"Nor_WorkingHour_MonValue", &ProgramSettings::Nor_WorkingHourMonValue},
                {"NonStopCheckedValue", &ProgramSettings::Nor_WorkingHourNonStopCheckedValue},
                {"PowerOnTimeValue", &ProgramSettings::Nor_WorkingHourPowerOnTimeValue},
                {"PowerOFFTimeValue", &ProgramSettings::Nor_WorkingHourPowerOFFTimeValue},
            };
            // The brightness is an int and cannot be in the map of pointers to QString members, so
            // it is put back on its own. A new text setting among the cases needs an entry in that
            // map, or at throws.
            if (QLatin1String(c.field) == QLatin1String("Nor_BrightnessValue"))
                expected.Nor_BrightnessValue = current.Nor_BrightnessValue;
            else
                expected.*(texts.at(QLatin1String(c.field))) = current.*(texts.at(QLatin1String(c.field)));
        } else {
            EXPECT_TRUE(refused.empty());
        }
        EXPECT_EQ(taken, expected);
    }
}

// The edges of the settings check that opening runs: the last value a field may hold is taken, the
// first past it refused with the field named, and a refused value never comes out of the file.
TEST(ProgramFile, SettingsCheckStopsRightPastTheLastValidValue) {
    struct Case {
        const char* what;
        std::function<void(ProgramSettings&)> change;
        const char* field; // named in the refusal; nullptr: taken
    };
    // Pairs the last accepted value with one that is refused: 255 with 256 for the brightness, and
    // 24:00 with 25:00 for the switch-off time.
    const Case cases[] = {
        {"brightness 255", [](ProgramSettings& s) { s.Nor_BrightnessValue = 255; }, nullptr},
        {"brightness 256", [](ProgramSettings& s) { s.Nor_BrightnessValue = 256; }, "Nor_BrightnessValue"},
        {"switch-off at midnight",
         [](ProgramSettings& s) { s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("24:00"); }, nullptr},
        {"switch-off 25:00",
         [](ProgramSettings& s) { s.Nor_WorkingHourPowerOFFTimeValue = QStringLiteral("25:00"); },
         "PowerOFFTimeValue"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSettings settings = someSettings();
        c.change(settings);
        QString error;
        // CheckSettings must agree with the case in both directions: true when no field is named,
        // false otherwise.
        EXPECT_EQ(ProgramFile::CheckSettings(settings, &error), c.field == nullptr) << error.toStdString();
        if (c.field) {
            EXPECT_TRUE(error.contains(QLatin1String(c.field))) << error.toStdString();
        }

        // Opening the file keeps the current settings in place of a refused one and names it.
        const QString path = dir.filePath(QStringLiteral("edge.db"));
        // Saving succeeds with the refused values too, so the check has to hold when the file is
        // opened, whatever was put into it.
        ASSERT_TRUE(ProgramFile::Save(path, {textItem(QStringLiteral("a"))}, settings, &error))
            << error.toStdString();
        const std::optional<ProgramFile::ProgramFileContent> opened = ProgramFile::Load(path, &error);
        ASSERT_TRUE(opened && opened->Settings) << error.toStdString();
        // The current settings equal those of the file except for the one the case changes. If
        // that one is refused, the result must therefore be the current settings as a whole.
        const ProgramSettings current = someSettings();
        std::vector<ProgramFile::SettingProblem> refused;
        const ProgramSettings taken =
            ProgramFile::TakeSettings(*opened->Settings, current, opened->UnreadSettings, &refused);
        if (c.field) {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_TRUE(refused[0].Field.contains(QLatin1String(c.field))) << refused[0].Field.toStdString();
            EXPECT_EQ(taken, current);
        } else {
            EXPECT_TRUE(refused.empty());
            EXPECT_EQ(taken, settings);
        }
    }
}

// A setting judged under the flags that are taken: a file whose flags are refused keeps the
// current flags, and a day that has opening hours under them needs four times; an empty value
// counts as refused.
TEST(ProgramFile, SettingsAreJudgedUnderTheFlagsTaken) {
    ProgramSettings current = someSettings();
    current.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("1,0,1,1,1,1,1"); // Tuesday has hours
    ProgramSettings file = someSettings();
    // Three flags are too few for a week, so the current flags stay in force and decide how the
    // days of the file are judged.
    file.Nor_WorkingHourNonStopCheckedValue = QStringLiteral("1,1,1");
    // Tuesday is the second flag, 0 in the current settings, so it needs four times and this text
    // is refused. Wednesday, the third flag, is 1, and its text is taken although it is no time
    // either.
    file.Nor_WorkingHourTueValue = QStringLiteral("closed");
    file.Nor_WorkingHourWedValue = QStringLiteral("closed too");
    std::vector<ProgramFile::SettingProblem> refused;
    const ProgramSettings taken =
        ProgramFile::TakeSettings(file, current, {QStringLiteral("PowerCheckedValue")}, &refused);
    QStringList named;
    for (const auto& p : refused)
        named << p.Field;
    // The order is part of the expectation: the flags come first, as the days depend on them, and
    // the day follows the field that had no value.
    EXPECT_EQ(named, (QStringList{"NonStopCheckedValue", "PowerCheckedValue", "Nor_WorkingHour_TueValue"}));
    EXPECT_EQ(taken.Nor_WorkingHourNonStopCheckedValue, current.Nor_WorkingHourNonStopCheckedValue);
    EXPECT_EQ(taken.Nor_WorkingHourTueValue, current.Nor_WorkingHourTueValue);
    EXPECT_EQ(taken.Nor_WorkingHourWedValue, "closed too"); // open all day under the flags taken
    EXPECT_EQ(taken.Nor_WorkingHourPowerCheckedValue, current.Nor_WorkingHourPowerCheckedValue);
}

// A settings field without a value in the file's first row is named, not a reason to refuse
// the program.
TEST(ProgramFile, EmptySettingsFieldsAreNamedAndTheItemsRead) {
    const std::vector<TCrossProgramData> items = {textItem(QStringLiteral("a")), animationItem()};
    Paradox::Table t = *Paradox::Read(*ProgramFile::Encode(items, someSettings(), QStringLiteral("e.db")));
    // Looks the field up in the table itself, so the position is right for the fields that were
    // really read.
    const auto column = [&](const char* name) {
        for (int i = 0; i < static_cast<int>(t.Fields.size()); ++i)
            if (t.Fields[i].Name == QLatin1String(name)) return i;
        return -1;
    };
    // Row 0 is the last item, and the settings are taken from this row alone. The empty field in
    // row 1 below must therefore not be reported.
    t.Rows[0][column("Nor_BrightnessValue")] = Null;
    t.Rows[1][column("PowerCheckedValue")] = Null; // a row whose settings do not stay
    QString error;
    const std::optional<ProgramFile::ProgramFileContent> read =
        ProgramFile::Decode(*Paradox::Write(t), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->Items, items);
    EXPECT_EQ(read->UnreadSettings, QStringList{"Nor_BrightnessValue"});
}

TEST(ProgramFile, ItemsAFileCannotHoldAsTheyAre) {
    // Items 0 and 4 must not be reported: the first uses only characters that Windows-1252 has,
    // and the last sits right at both limits, 50 characters of name and 7 * 200 = 1400 of content.
    // The other three each break a different rule.
    std::vector<TCrossProgramData> items = {textItem(QStringLiteral("\u00C4\u20AC\u0160 fine")),
                                            textItem(QStringLiteral("\u0133s")), animationItem(),
                                            textItem(QString(1401, QLatin1Char('t'))),
                                            textItem(QString(1400, QLatin1Char('t')))};
    items[2].ProgramName = QString(51, QLatin1Char('n'));
    items[4].ProgramName = QString(50, QLatin1Char('n'));
    const std::vector<ProgramFile::StorageProblem> problems = ProgramFile::StorageProblems(items);
    // The problems come in item order and carry the item's position, so an item without a problem
    // leaves a gap in the indexes: 1, 2, 3 out of 0 to 4.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].Index, 1);
    EXPECT_EQ(problems[0].Characters, QStringLiteral("\u0133"));
    EXPECT_FALSE(problems[0].NameTooLong || problems[0].ContentTooLong);
    EXPECT_EQ(problems[1].Index, 2);
    EXPECT_TRUE(problems[1].NameTooLong);
    EXPECT_EQ(problems[2].Index, 3);
    EXPECT_TRUE(problems[2].ContentTooLong);
    // A text that is only too long must not be reported for its characters as well, so each kind
    // of problem can be told to the user separately.
    EXPECT_TRUE(problems[2].Characters.isEmpty());

    // The name is stored in the same code page as the text, so its characters count too.
    TCrossProgramData named = textItem(QStringLiteral("fine"));
    named.ProgramName = QStringLiteral("Text.\u0142");
    const std::vector<ProgramFile::StorageProblem> nameProblems = ProgramFile::StorageProblems({named});
    ASSERT_EQ(nameProblems.size(), 1u);
    EXPECT_EQ(nameProblems[0].Characters, QStringLiteral("\u0142"));
}

} // namespace
