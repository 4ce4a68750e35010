// The Paradox table codec: known bytes of a tiny table, both directions against pxlib, and
// damaged files that must be refused with a message (never read past the data).
#include "ParadoxTable.h"
#include "PxlibTable.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using Paradox::Field;
using Paradox::FieldType;
using Paradox::Row;
using Paradox::Table;
using Paradox::Value;

const Value Null = std::monostate{};

Table tinyTable() {
    Table t;
    t.Name = QStringLiteral("t.db");
    t.Fields = {{QStringLiteral("Name"), FieldType::Alpha, 3},
                {QStringLiteral("N"), FieldType::Long, 4},
                {QStringLiteral("B"), FieldType::Logical, 1}};
    t.Rows = {{QStringLiteral("ab"), std::int32_t{8}, true}, {Null, std::int32_t{-1}, false}};
    return t;
}

// A table whose rows span several blocks, with every kind of value the program files use.
Table mixedTable(int rows) {
    Table t;
    t.Name = QStringLiteral("mixed.db");
    t.Fields = {{QStringLiteral("Text"), FieldType::Alpha, 200},
                {QStringLiteral("Count"), FieldType::Long, 4},
                {QStringLiteral("Flag"), FieldType::Logical, 1},
                {QStringLiteral("Small"), FieldType::Short, 2},
                {QStringLiteral("Tail"), FieldType::Alpha, 1}};
    for (int i = 0; i < rows; ++i) {
        const Value text = i % 5 == 4 ? Null : Value(QStringLiteral("Row %1 é€ß").arg(i));
        const Value count = i % 7 == 6 ? Null : Value(std::int32_t{i % 2 ? -i * 100003 : i * 7919});
        const Value flag = i % 3 == 2 ? Null : Value(i % 2 == 0);
        const Value small = std::int32_t{static_cast<std::int16_t>(i - 20)};
        const Value tail = i % 2 ? Value(QStringLiteral("Z")) : Null;
        t.Rows.push_back({text, count, flag, small, tail});
    }
    // The extremes that still differ from null.
    t.Rows.push_back({QString(200, QLatin1Char('x')), std::numeric_limits<std::int32_t>::max(), false,
                      std::int32_t{32767}, QStringLiteral("A")});
    t.Rows.push_back({QStringLiteral("0"), std::numeric_limits<std::int32_t>::min() + 1, true,
                      std::int32_t{-32767}, Null});
    return t;
}

void expectSameTable(const Table& actual, const Table& expected) {
    ASSERT_EQ(actual.Fields, expected.Fields);
    ASSERT_EQ(actual.Rows.size(), expected.Rows.size());
    for (std::size_t r = 0; r < expected.Rows.size(); ++r)
        EXPECT_EQ(actual.Rows[r], expected.Rows[r]) << "row " << r;
}

void put(QByteArray& b, int at, const QByteArray& bytes) {
    b.replace(at, bytes.size(), bytes);
}

TEST(ParadoxTable, TinyTableKnownBytes) {
    QByteArray expected(0x1000, '\0');
    // Header: record size 8, header size 0x800, non-keyed table, 2 KiB blocks, 2 records,
    // one block (used, in the file, first, last), 3 fields, no key, encryption word of a
    // 4.x+ table, ANSI INTL sort order, version 7, block count.
    put(expected, 0x00,
        QByteArray::fromHex("0800"
                            "0008"
                            "02"
                            "02"
                            "02000000"
                            "0100"
                            "0100"
                            "0100"
                            "0100"));
    put(expected, 0x21,
        QByteArray::fromHex("0300"
                            "0000"
                            "00ff00ff"
                            "62"));
    put(expected, 0x39,
        QByteArray::fromHex("0c"
                            "0100"));
    // Second part: version words, no encryption, highest field id 4, code page 1252.
    put(expected, 0x58,
        QByteArray::fromHex("0c010c01"
                            "00000000"));
    put(expected, 0x64, QByteArray::fromHex("0400"));
    put(expected, 0x6A, QByteArray::fromHex("e404"));
    // Field types and sizes; then 4 + 3 * 4 bytes of pointer slots; the 261-byte table name.
    put(expected, 0x78,
        QByteArray::fromHex("0103"
                            "0404"
                            "0901"));
    put(expected, 0x8E, "t.db");
    put(expected, 0x8E + 261,
        QByteArray("Name\0N\0B\0", 9) + QByteArray::fromHex("010002000300") + QByteArray("ANSIINTL\0", 9));
    // Block 1: no next, no previous, last record at 8; the records.
    put(expected, 0x800,
        QByteArray::fromHex("0000"
                            "0000"
                            "0800"));
    put(expected, 0x806,
        QByteArray::fromHex("616200"
                            "80000008"
                            "81"
                            "000000"
                            "7fffffff"
                            "80"));

    QString error;
    const std::optional<QByteArray> bytes = Paradox::Write(tinyTable(), &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    EXPECT_EQ(bytes->toHex().toStdString(), expected.toHex().toStdString());

    const std::optional<Table> back = Paradox::Read(*bytes, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->Name, "t.db");
    expectSameTable(*back, tinyTable());
}

TEST(ParadoxTable, PxlibReadsWhatWeWrite) {
    QTemporaryDir dir;
    for (int rows : {0, 1, 9, 10, 11, 40}) {
        const Table table = mixedTable(rows);
        const std::optional<QByteArray> bytes = Paradox::Write(table);
        ASSERT_TRUE(bytes);
        const QString path = dir.filePath(QStringLiteral("ours%1.db").arg(rows));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*bytes);
        f.close();

        const Pxlib::Result px = Pxlib::Read(path);
        ASSERT_TRUE(px.ok) << px.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(px.fileVersion, 70);
        EXPECT_EQ(px.codePage, 1252);
        EXPECT_EQ(px.table.Name, "mixed.db");
        expectSameTable(px.table, table);
    }
}

// pxlib would follow a block chain that runs in a circle for ever; such a file (a writer fault can
// make one) ends the comparison with a failure instead.
TEST(ParadoxTable, PxlibComparisonEndsOnABlockChainThatRunsInACircle) {
    QTemporaryDir dir;
    const struct {
        const char* about;
        std::uint16_t firstNext;  // the next-block word of block 1
        std::uint16_t secondNext; // and of block 2
        const char* said;
    } cases[] = {
        {"a block that points to itself", 1, 0, "circle"},
        {"two blocks that point to each other", 2, 1, "circle"},
        {"a block beyond the file", 7, 0, "block 7 of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        QByteArray bytes = *Paradox::Write(mixedTable(12));
        ASSERT_EQ(bytes.size(), 0x800 + 2 * 2048);
        qToLittleEndian(c.firstNext, bytes.data() + 0x800);
        qToLittleEndian(c.secondNext, bytes.data() + 0x800 + 2048);
        const QString path = dir.filePath(QStringLiteral("circle.db"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();

        const Pxlib::Result px = Pxlib::Read(path);
        EXPECT_FALSE(px.ok);
        EXPECT_TRUE(px.errors.join(QLatin1Char('\n')).contains(QLatin1String(c.said)))
            << px.errors.join('\n').toStdString();
    }
}

TEST(ParadoxTable, WeReadWhatPxlibWrites) {
    QTemporaryDir dir;
    for (int rows : {0, 1, 10, 11, 40}) {
        const Table table = mixedTable(rows);
        const QString path = dir.filePath(QStringLiteral("theirs%1.db").arg(rows));
        const Pxlib::Result px = Pxlib::Write(path, table);
        ASSERT_TRUE(px.ok) << px.errors.join(QLatin1Char('\n')).toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString error;
        const std::optional<Table> back = Paradox::Read(f.readAll(), &error);
        ASSERT_TRUE(back) << rows << ": " << error.toStdString();
        expectSameTable(*back, table);
    }
}

// The same table in the header layout of an older Paradox version: 3.x tables have no second
// header part (the field list follows at 0x58, the encryption word is the first one), and every
// version before 7 keeps 79 bytes for the table name.
QByteArray asOlderVersion(const QByteArray& v7, int version) {
    const int headerSize = qFromLittleEndian<std::uint16_t>(v7.constData() + 0x02);
    const int fields = qFromLittleEndian<std::uint16_t>(v7.constData() + 0x21);
    const int nameAt = 0x78 + 2 * fields + 4 + 4 * fields;
    const bool secondPart = version >= 5;
    QByteArray header = v7.left(secondPart ? 0x78 : 0x58);
    header[0x39] = static_cast<char>(version);
    if (!secondPart) qToLittleEndian<std::uint32_t>(0, header.data() + 0x25);
    header += v7.mid(0x78, nameAt - 0x78);
    header += v7.mid(nameAt, 78) + QByteArray(1, '\0');
    header += v7.mid(nameAt + 261, headerSize - nameAt - 261);
    header.append(QByteArray(headerSize - header.size(), '\0'));
    return header + v7.mid(headerSize);
}

TEST(ParadoxTable, ReadsTheHeaderLayoutsOfOlderVersions) {
    const Table table = mixedTable(12);
    const QByteArray v7 = *Paradox::Write(table);
    for (int version : {3, 4, 5, 9, 10, 11}) {
        QString error;
        const std::optional<Table> back = Paradox::Read(asOlderVersion(v7, version), &error);
        ASSERT_TRUE(back) << version << ": " << error.toStdString();
        EXPECT_EQ(back->Name, "mixed.db") << version;
        expectSameTable(*back, table);
    }
}

TEST(ParadoxTable, TextIsWindows1252) {
    // Every byte decodes to one character that encodes back to the same byte.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Paradox::DecodeText(all.constData(), static_cast<int>(all.size()));
    EXPECT_EQ(text.size(), 255);
    EXPECT_EQ(Paradox::EncodeText(text), all);
    EXPECT_EQ(Paradox::EncodeText(QStringLiteral("€é…Ÿ")), QByteArray::fromHex("80e9859f"));
    EXPECT_EQ(Paradox::EncodeText(QStringLiteral("a✓b")), "a?b");
    // Reading stops at the first zero byte.
    EXPECT_EQ(Paradox::DecodeText("ab\0cd", 5), "ab");
}

TEST(ParadoxTable, TextIsCutToItsField) {
    Table t = tinyTable();
    t.Rows = {{QStringLiteral("abcdef"), std::int32_t{1}, true}, {std::int32_t{42}, std::int32_t{2}, false}};
    const std::optional<Table> back = Paradox::Read(*Paradox::Write(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Rows[0][0], Value(QStringLiteral("abc")));
    EXPECT_EQ(back->Rows[1][0],
              Value(QStringLiteral("42"))); // an integer into a text field is its decimal text
}

TEST(ParadoxTable, WriterRefusesWhatATableCannotHold) {
    struct Case {
        const char* what;
        std::function<void(Table&)> change;
    };
    const Case cases[] = {
        {"no fields", [](Table& t) { t.Fields.clear(), t.Rows.clear(); }},
        {"name of 26 characters", [](Table& t) { t.Fields[0].Name = QString(26, QLatin1Char('n')); }},
        {"empty name", [](Table& t) { t.Fields[0].Name.clear(); }},
        {"alpha of 256", [](Table& t) { t.Fields[0].Size = 256; }},
        {"long of 2 bytes", [](Table& t) { t.Fields[1].Size = 2; }},
        {"number type",
         [](Table& t) {
             t.Fields[1] = {QStringLiteral("N"), FieldType::Number, 8};
         }},
        {"smallest integer (reads as null)",
         [](Table& t) { t.Rows[0][1] = std::numeric_limits<std::int32_t>::min(); }},
        {"smallest short (reads as null)",
         [](Table& t) {
             t.Fields[1] = {QStringLiteral("N"), FieldType::Short, 2};
             t.Rows[0][1] = std::int32_t{std::numeric_limits<std::int16_t>::min()};
         }},
        {"short beyond 16 bits",
         [](Table& t) {
             t.Fields[1] = {QStringLiteral("N"), FieldType::Short, 2};
             t.Rows[0][1] = std::int32_t{32768};
         }},
        {"text into a long", [](Table& t) { t.Rows[0][1] = QStringLiteral("8"); }},
        {"integer into a logical", [](Table& t) { t.Rows[0][2] = std::int32_t{1}; }},
        {"short row", [](Table& t) { t.Rows[1].pop_back(); }},
        {"record larger than any block",
         [](Table& t) {
             for (int i = 0; i < 130; ++i)
                 t.Fields.push_back({QStringLiteral("F%1").arg(i), FieldType::Alpha, 255});
         }},
    };
    for (const Case& c : cases) {
        Table t = tinyTable();
        c.change(t);
        QString error;
        EXPECT_FALSE(Paradox::Write(t, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(ParadoxTable, BlockSizeFollowsTheRecord) {
    Table t;
    t.Fields = {{QStringLiteral("Big"), FieldType::Alpha, 255}};
    for (int i = 0; i < 9; ++i)
        t.Fields.push_back({QStringLiteral("F%1").arg(i), FieldType::Alpha, 255});
    // 2550-byte records: 4 KiB blocks, one record each.
    for (int i = 0; i < 3; ++i)
        t.Rows.push_back(Row(10, QString::number(i)));
    const QByteArray bytes = *Paradox::Write(t);
    EXPECT_EQ(bytes[0x05], 4);
    EXPECT_EQ(bytes.size(), 0x800 + 3 * 4096);
    // Blocks chained 1 -> 2 -> 3, each back to its predecessor, each with one record at 0.
    for (int b = 0; b < 3; ++b) {
        const char* block = bytes.constData() + 0x800 + b * 4096;
        EXPECT_EQ(qFromLittleEndian<std::uint16_t>(block), b < 2 ? b + 2 : 0);
        EXPECT_EQ(qFromLittleEndian<std::uint16_t>(block + 2), b);
        EXPECT_EQ(qFromLittleEndian<std::int16_t>(block + 4), 0);
    }
    expectSameTable(*Paradox::Read(bytes), t);
}

// A small valid file with two blocks of records to damage.
QByteArray twoBlockFile() {
    return *Paradox::Write(mixedTable(12));
}

TEST(ParadoxTable, DamagedFilesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    auto set16 = [](QByteArray& b, int at, std::uint16_t v) { qToLittleEndian(v, b.data() + at); };
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"ten bytes", [](QByteArray& b) { b.truncate(10); }},
        {"header cut", [](QByteArray& b) { b.truncate(0x300); }},
        {"first block cut", [](QByteArray& b) { b.truncate(0x800 + 100); }},
        {"last block cut", [](QByteArray& b) { b.truncate(0x800 + 2048 + 10); }},
        {"index file type", [](QByteArray& b) { b[0x04] = 1; }},
        {"unknown version", [](QByteArray& b) { b[0x39] = 0x20; }},
        {"no block size", [](QByteArray& b) { b[0x05] = 0; }},
        {"odd block size", [](QByteArray& b) { b[0x05] = 5; }},
        {"no fields", [&](QByteArray& b) { set16(b, 0x21, 0); }},
        {"fields beyond the header", [&](QByteArray& b) { set16(b, 0x21, 255); }},
        {"record size differs from fields", [&](QByteArray& b) { set16(b, 0x00, 207); }},
        {"header size beyond the file", [&](QByteArray& b) { set16(b, 0x02, 0xF800); }},
        {"encrypted", [](QByteArray& b) { b[0x5C] = 0x17; }},
        {"field names run out",
         [](QByteArray& b) { b.replace(0x800 - 0x700, 0x700, QByteArray(0x700, 'n')); }},
        {"block points to itself", [&](QByteArray& b) { set16(b, 0x800, 1); }},
        {"block beyond the file's blocks", [&](QByteArray& b) { set16(b, 0x800, 9); }},
        {"record offset not a record", [&](QByteArray& b) { set16(b, 0x804, 5); }},
        {"more records than a block holds", [&](QByteArray& b) { set16(b, 0x804, 10 * 208); }},
        {"header counts fewer rows", [](QByteArray& b) { b[0x06] = 3; }},
        // The first block, full, claims a tenth record and the header counts it too (15 rows, not
        // 14): that record would be read out of the next block's bytes.
        {"one record past a full block", [&](QByteArray& b) { set16(b, 0x804, 9 * 208), b[0x06] = 15; }},
        // An empty block that points to itself: no row ever ends the walk.
        {"empty block in a circle",
         [&](QByteArray& b) { set16(b, 0x800, 1), set16(b, 0x804, 0xFFFF - 207); }},
        {"header counts more rows", [](QByteArray& b) { b[0x06] = 30; }},
    };
    for (const Case& c : cases) {
        QByteArray bytes = twoBlockFile();
        ASSERT_EQ(bytes.size(), 0x800 + 2 * 2048); // 208-byte records, 9 per block
        c.damage(bytes);
        QString error;
        EXPECT_FALSE(Paradox::Read(bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(ParadoxTable, NoDamageReadsOutsideTheFile) {
    // Every truncation and many random byte changes of the header and the first block: each read
    // either succeeds or fails with a message; the sanitizers watch for reads past the end.
    const QByteArray good = twoBlockFile();
    for (qsizetype n = 0; n < good.size(); n += 7) {
        QString error;
        if (!Paradox::Read(good.left(n), &error)) {
            EXPECT_FALSE(error.isEmpty()) << n;
        }
    }
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> where(0, 0x800 + 64);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = good;
        for (int k = 0; k < 3; ++k)
            bytes[where(random)] = static_cast<char>(byte(random));
        QString error;
        if (!Paradox::Read(bytes, &error)) {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

// A table of one alpha field of size bytes, its only block full, so that its last record ends
// where the file ends; then the field's type byte is changed to type.
QByteArray fullBlockWithFieldType(FieldType type, int size) {
    Table t;
    t.Fields = {{QStringLiteral("V"), FieldType::Alpha, size}};
    for (int i = 0; i < (2048 - 6) / size; ++i)
        t.Rows.push_back({QStringLiteral("a")});
    QByteArray bytes = *Paradox::Write(t);
    bytes[0x78] = static_cast<char>(type); // the first field's type in the field list
    return bytes;
}

TEST(ParadoxTable, FieldSizesMustMatchTheirTypes) {
    const struct {
        FieldType type;
        int size;
    } cases[] = {
        {FieldType::Long, 1},    {FieldType::Long, 3}, {FieldType::Long, 8},   {FieldType::Short, 1},
        {FieldType::Logical, 2}, {FieldType::Date, 1}, {FieldType::Number, 4},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = fullBlockWithFieldType(c.type, c.size);
        ASSERT_EQ(bytes.size(), 0x800 + 2048);
        QString error;
        EXPECT_FALSE(Paradox::Read(bytes, &error)) << int(c.type) << "/" << c.size;
        EXPECT_TRUE(error.contains(QLatin1String("declares"))) << error.toStdString();
    }
    // The sizes that go with the types are read.
    for (const auto& [type, size] :
         {std::pair{FieldType::Long, 4}, {FieldType::Short, 2}, {FieldType::Logical, 1}}) {
        QString error;
        EXPECT_TRUE(Paradox::Read(fullBlockWithFieldType(type, size), &error)) << error.toStdString();
    }
}

TEST(ParadoxTable, TheLayoutIsCheckedBeforeAnyRow) {
    // A header that counts more rows than the file can hold is refused before the blocks are read.
    QByteArray bytes = twoBlockFile();
    qToLittleEndian<std::uint32_t>(0xFFFFFFFFu, bytes.data() + 0x06);
    QString error;
    EXPECT_FALSE(Paradox::Read(bytes, &error));
    EXPECT_TRUE(error.contains(QLatin1String("more than the file can hold"))) << error.toStdString();

    // The caller's check sees the fields and the declared count, and no row yet.
    int calls = 0;
    const auto refuse = [&](const Table& layout, std::uint32_t count, QString* why) {
        ++calls;
        EXPECT_EQ(layout.Fields, mixedTable(12).Fields);
        EXPECT_TRUE(layout.Rows.empty());
        EXPECT_EQ(count, mixedTable(12).Rows.size());
        *why = QStringLiteral("not wanted");
        return false;
    };
    EXPECT_FALSE(Paradox::Read(twoBlockFile(), &error, refuse));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, "not wanted");
    const auto accept = [](const Table&, std::uint32_t, QString*) { return true; };
    const std::optional<Table> read = Paradox::Read(twoBlockFile(), &error, accept);
    ASSERT_TRUE(read);
    expectSameTable(*read, mixedTable(12));
}

TEST(ParadoxTable, UnstorableCharactersAreNamedOnce) {
    EXPECT_EQ(Paradox::UnstorableCharacters(QStringLiteral("plain \u00E9\u20AC\u0160\u00A0")), QString());
    EXPECT_EQ(Paradox::UnstorableCharacters(QStringLiteral("\u0133 \u202F\u0133")),
              QStringLiteral("\u0133\u202F"));
    EXPECT_EQ(Paradox::UnstorableCharacters(QStringLiteral("a\U0001F600b")), QStringLiteral("\U0001F600"));
    EXPECT_EQ(Paradox::UnstorableCharacters(QString(QChar(0)) + QStringLiteral("x")), QString(QChar(0)));
}

} // namespace
