/*
 * Turns a list of fields and rows into the bytes of a Paradox table and back. Write checks the
 * field list, picks a block size, builds the header and fills the blocks through encodeValue. Read
 * goes the other way: it checks the header, offers the field list to the caller's layout check,
 * then follows the chain of blocks through decodeValue. Header numbers are little-endian, while
 * integers inside records are big-endian with the sign bit flipped, so that zero bytes can mean
 * null. Nothing is kept between calls, and a failure gives an empty result and, if wanted, a
 * message.
 */
#include "ParadoxTable.h"

#include <QtEndian>

#include <array>
#include <limits>
#include <set>

namespace Paradox {

namespace {

// --- header layout (offsets into the first bytes of the file) ---
constexpr int kRecordSize = 0x00;   // u16
constexpr int kHeaderSize = 0x02;   // u16, a multiple of 0x800
constexpr int kFileType = 0x04;     // u8: 0 keyed table, 2 non-keyed table
constexpr int kMaxTableSize = 0x05; // u8: block size in KiB
constexpr int kNumRecords = 0x06;   // u32
constexpr int kUsedBlocks = 0x0A;   // u16
constexpr int kFileBlocks = 0x0C;   // u16
constexpr int kFirstBlock = 0x0E;   // u16, 0 when there is none
constexpr int kLastBlock = 0x10;    // u16
constexpr int kNumFields = 0x21;    // u16
constexpr int kKeyFields = 0x23;    // u16
constexpr int kEncryption1 = 0x25;  // u32
constexpr int kSortOrder = 0x29;    // u8
constexpr int kFileVersion = 0x39;  // u8: 3, 4 (3.x), 5-9 (4.x), 10-11 (5.x), 12 (7.x)
constexpr int kMaxBlocks = 0x3A;    // u16
// Tables of version 4.x and later carry a second part before the field list.
constexpr int kFileVersion3 = 0x58; // u16
constexpr int kFileVersion4 = 0x5A; // u16
constexpr int kEncryption2 = 0x5C;  // u32
constexpr int kHighFieldId = 0x64;  // u16
constexpr int kCodePage = 0x6A;     // u16
constexpr int kFieldsOld = 0x58;    // field list of 3.x tables
constexpr int kFieldsNew = 0x78;    // field list of 4.x and later tables

// Write pads the header to a multiple of this, so a header that needs 2049 bytes takes 4096. The
// first block starts right behind the padding.
constexpr int kHeaderUnit = 0x800;
constexpr int kBlockHeader = 6; // next block u16, previous block u16, offset of the last record i16
constexpr std::uint8_t kVersion7 = 0x0C;
// Bytes reserved for the table name, terminator and padding included. The field names follow
// directly, so Read has to skip the size that belongs to the file's version or it would start
// reading names in the wrong place.
constexpr int kTableNameSize7 = 261;
constexpr int kTableNameSizeOld = 79;
// Counted in encoded bytes, without the terminating NUL.
constexpr int kMaxFieldName = 25;
constexpr int kMaxFields = 255;
constexpr std::uint16_t kWindows1252 = 1252;
// The 4.x-and-later encryption word of a table whose real key sits in the second part.
constexpr std::uint32_t kEncryptionInSecondPart = 0xFF00FF00u;
// The Paradox "ANSI INTL" sort order, the one that goes with code page 1252.
constexpr std::uint8_t kSortOrderAnsiIntl = 0x62;
constexpr char kSortOrderName[] = "ANSIINTL";

// Windows-1252 characters 0x80..0x9F; 0 where the code page has none (the byte stands for
// the control character of the same number).
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The message is optional: a null error means that the caller only wants to know whether the call
// succeeded.
void fail(QString* error, const QString& message) {
    if (error) *error = message;
}

// Writes at a byte offset without a bounds check, as put32 does; Write allocates the whole output
// before it uses either.
void put16(QByteArray& b, int at, std::uint16_t v) {
    qToLittleEndian<std::uint16_t>(v, b.data() + at);
}
void put32(QByteArray& b, int at, std::uint32_t v) {
    qToLittleEndian<std::uint32_t>(v, b.data() + at);
}
// No bounds check here or in get32. Read compares the offset with the length of the file or header
// before each use.
std::uint16_t get16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}
std::uint32_t get32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}

// Used in messages only. A type without a name here is shown by its number, so Date appears as
// "type 0x02".
QString typeName(FieldType type) {
    switch (type) {
    case FieldType::Alpha:
        return QStringLiteral("alpha");
    case FieldType::Short:
        return QStringLiteral("short");
    case FieldType::Long:
        return QStringLiteral("long integer");
    case FieldType::Logical:
        return QStringLiteral("logical");
    default:
        return QStringLiteral("type 0x%1").arg(static_cast<int>(type), 2, 16, QLatin1Char('0'));
    }
}

// Stores one value into its field's bytes (already zero, which is null for every type).
bool encodeValue(const Field& field, const Value& value, char* out, QString* error) {
    // Null needs no work, because Write hands out zero-filled memory and leaves it as it is.
    if (std::holds_alternative<std::monostate>(value)) return true;
    auto mismatch = [&] {
        fail(error, QStringLiteral("The value for field \"%1\" does not fit its %2 type.")
                        .arg(field.Name, typeName(field.Type)));
        return false;
    };
    switch (field.Type) {
    case FieldType::Alpha: {
        QByteArray text;
        if (const auto* s = std::get_if<QString>(&value))
            text = EncodeText(*s);
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            text = QByteArray::number(*i);
        else
            return mismatch();
        // A stored text ends at its first NUL, so what follows one could never be read back and is
        // dropped here.
        const qsizetype end = text.indexOf('\0');
        if (end >= 0) text.truncate(end);
        // A shorter text keeps the zero bytes behind it as its end. One that fills the field has
        // no terminator, which is why DecodeText also stops at the field's size.
        std::copy_n(text.constData(), std::min<qsizetype>(text.size(), field.Size), out);
        return true;
    }
    case FieldType::Long: {
        const auto* i = std::get_if<std::int32_t>(&value);
        // The smallest integer would be stored as all zero bytes, which means null.
        if (!i || *i == std::numeric_limits<std::int32_t>::min()) return mismatch();
        // Flipping the sign bit keeps zero bytes free for null and makes the bytes sort like the
        // numbers: -1 is stored as 7F FF FF FF, 0 as 80 00 00 00 and 5 as 80 00 00 05.
        qToBigEndian<std::uint32_t>(static_cast<std::uint32_t>(*i) ^ 0x80000000u, out);
        return true;
    }
    case FieldType::Short: {
        const auto* i = std::get_if<std::int32_t>(&value);
        // The range is -32767 to 32767. As with the long type, the smallest value, -32768, would
        // become zero bytes and read back as null.
        if (!i || *i <= std::numeric_limits<std::int16_t>::min() ||
            *i > std::numeric_limits<std::int16_t>::max())
            return mismatch();
        qToBigEndian<std::uint16_t>(static_cast<std::uint16_t>(*i) ^ 0x8000u, out);
        return true;
    }
    // The high bit marks the value as present: true is 0x81 and false 0x80, so false stays
    // distinct from the zero byte of a null.
    case FieldType::Logical: {
        const auto* b = std::get_if<bool>(&value);
        if (!b) return mismatch();
        *out = static_cast<char>(*b ? 0x81 : 0x80);
        return true;
    }
    default:
        return mismatch();
    }
}

// Inverse of encodeValue. It trusts the field's size, so Read must already have matched that size
// to the type and made sure that the record lies inside the file. Types that are not interpreted
// come back as null.
Value decodeValue(const Field& field, const char* in) {
    const auto* u = reinterpret_cast<const unsigned char*>(in);
    switch (field.Type) {
    case FieldType::Alpha: {
        const QString text = DecodeText(in, field.Size);
        // An empty text and a null are the same zero bytes in the file, so the difference is lost
        // in a round trip.
        if (text.isEmpty()) return std::monostate{};
        return text;
    }
    case FieldType::Long: {
        const std::uint32_t raw = qFromBigEndian<std::uint32_t>(in);
        if (raw == 0) return std::monostate{};
        return static_cast<std::int32_t>(raw ^ 0x80000000u);
    }
    case FieldType::Short: {
        const std::uint16_t raw = qFromBigEndian<std::uint16_t>(in);
        if (raw == 0) return std::monostate{};
        // The step through the 16-bit type restores the sign: the stored 0x7FFF becomes 0xFFFF,
        // which is -1 as a 16-bit integer but would be 65535 if it were widened directly.
        return static_cast<std::int32_t>(static_cast<std::int16_t>(raw ^ 0x8000u));
    }
    case FieldType::Logical:
        if (u[0] == 0) return std::monostate{};
        // Drops the marker bit and looks at the rest: 0x81 leaves 1, true, and 0x80 leaves 0,
        // false.
        return (u[0] & 0x7F) != 0;
    default:
        return std::monostate{};
    }
}

// The code is the block size in KiB. Write produces only 2, 4, 8, 16 and 32; 1 and 3 are accepted
// when reading.
bool isBlockSizeCode(int code) {
    return code == 1 || code == 2 || code == 3 || code == 4 || code == 8 || code == 16 || code == 32;
}

} // namespace

// The 0 covers alpha as well as unknown type bytes, so Read accepts any size above zero for both.
// Date, Currency and Number have a size here because Read must step over them, although Write
// refuses them.
int FixedSize(FieldType type) {
    switch (type) {
    case FieldType::Long:
        return 4;
    case FieldType::Short:
        return 2;
    case FieldType::Logical:
        return 1;
    case FieldType::Date:
        return 4;
    case FieldType::Currency:
    case FieldType::Number:
        return 8;
    default:
        return 0;
    }
}

namespace {

// The code page's byte for a character, or nothing when the code page lacks it.
std::optional<char> encodeChar(char16_t u) {
    // ASCII and 0xA0 to 0xFF have the same number in Unicode and in the code page. Between them
    // the table decides: U+20AC is entry 0 and becomes byte 0x80, while U+0081 matches the empty
    // entry 1 and becomes byte 0x81. U+0080 has no byte, since its place is taken.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < static_cast<int>(kHighTable.size()); ++i)
        if (kHighTable[i] == u || (kHighTable[i] == 0 && u == 0x80 + i)) return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

// Gives exactly one byte for each 16-bit unit of the text, so lengths can be compared before
// encoding. A character made of two surrogates therefore turns into two question marks.
QByteArray EncodeText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(encodeChar(c.unicode()).value_or('?'));
    return out;
}

QString UnstorableCharacters(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the 16-bit range is named whole, not as its two halves.
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        // Steps onto the second half of a pair; the loop's own increment then leaves it, so the
        // half is not looked at again by itself.
        i += length - 1;
        // NUL has a byte, yet it counts as not storable because it would end the text.
        const bool storable = length == 1 && c.unicode() != 0 && encodeChar(c.unicode());
        if (!storable && !out.contains(character)) out += character;
    }
    return out;
}

// Stops at the first NUL or after size bytes, whichever comes first, so data needs no terminator.
// A byte whose table entry is 0 becomes the control character of the same number, which encodeChar
// turns back into that byte.
QString DecodeText(const char* data, int size) {
    QString out;
    out.reserve(size);
    for (int i = 0; i < size && data[i] != '\0'; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 && b < 0xA0 && kHighTable[b - 0x80] != 0)
            out.append(QChar(kHighTable[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

// What can be refused from the field list and the row count is refused before the output is
// allocated. Rows are checked while they are written, and a bad one discards the whole buffer, so
// a caller never gets part of a table.
std::optional<QByteArray> Write(const Table& table, QString* error) {
    const auto& fields = table.Fields;
    if (fields.empty() || fields.size() > static_cast<std::size_t>(kMaxFields)) {
        fail(error, QStringLiteral("A table holds 1 to %1 fields.").arg(kMaxFields));
        return std::nullopt;
    }
    int recordSize = 0;
    for (const Field& f : fields) {
        // The name is measured as it will be stored. A NUL inside it would end the name early and
        // shift all names after it when the list is read back.
        const QByteArray name = EncodeText(f.Name);
        if (name.isEmpty() || name.size() > kMaxFieldName || name.contains('\0')) {
            fail(error, QStringLiteral("The field name \"%1\" is not 1 to %2 characters long.")
                            .arg(f.Name)
                            .arg(kMaxFieldName));
            return std::nullopt;
        }
        const int fixed = FixedSize(f.Type);
        const bool supported = f.Type == FieldType::Alpha || f.Type == FieldType::Long ||
                               f.Type == FieldType::Short || f.Type == FieldType::Logical;
        // Only types that encodeValue can store pass. An alpha size must also fit the single byte
        // that the header has for it.
        if (!supported || (f.Type == FieldType::Alpha ? (f.Size < 1 || f.Size > 255) : f.Size != fixed)) {
            fail(error, QStringLiteral("The field \"%1\" has no valid type and size.").arg(f.Name));
            return std::nullopt;
        }
        recordSize += f.Size;
    }
    int blockSize = 0;
    // Takes the smallest block that holds at least one record behind its 6-byte header. A record
    // of 3000 bytes does not fit the 2042 free bytes of a 2048 block, so it gets 4096.
    for (int candidate : {2048, 4096, 8192, 16384, 32768}) {
        if (candidate - kBlockHeader >= recordSize) {
            blockSize = candidate;
            break;
        }
    }
    if (blockSize == 0) {
        fail(error, QStringLiteral("The records of %1 bytes are too large for a table.").arg(recordSize));
        return std::nullopt;
    }
    // Records never span two blocks, so the division rounds down, and the block count rounds up.
    // With records of 100 bytes in 2048-byte blocks, 2042 / 100 gives 20 per block, and 45 rows
    // need (45 + 19) / 20 = 3 blocks. The record size is at least 1 here, since every field has a
    // size.
    const std::size_t perBlock = static_cast<std::size_t>((blockSize - kBlockHeader) / recordSize);
    const std::size_t rowCount = table.Rows.size();
    const std::size_t blockCount = (rowCount + perBlock - 1) / perBlock;
    // Block numbers and counts are 16-bit values in the header and in the chain.
    if (blockCount > std::numeric_limits<std::uint16_t>::max()) {
        fail(error, QStringLiteral("%1 rows are too many for a table.").arg(rowCount));
        return std::nullopt;
    }

    // The descriptive part of the header: field list, pointer slots (unused on disk), table
    // name, field names, field numbers and the sort order's name.
    QByteArray tail;
    for (const Field& f : fields) {
        tail.append(static_cast<char>(f.Type));
        tail.append(static_cast<char>(f.Size));
    }
    tail.append(QByteArray(4 + 4 * static_cast<qsizetype>(fields.size()), '\0'));
    // Cutting to one byte less than the slot leaves room for the terminating NUL.
    QByteArray name = EncodeText(table.Name).left(kTableNameSize7 - 1);
    if (const qsizetype nul = name.indexOf('\0'); nul >= 0) name.truncate(nul);
    tail.append(name);
    tail.append(QByteArray(kTableNameSize7 - name.size(), '\0'));
    for (const Field& f : fields) {
        tail.append(EncodeText(f.Name));
        tail.append('\0');
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto number = static_cast<std::uint16_t>(i + 1);
        tail.append(static_cast<char>(number & 0xFF));
        tail.append(static_cast<char>(number >> 8));
    }
    // The array's size includes its terminating NUL, which is stored too.
    tail.append(kSortOrderName, sizeof kSortOrderName);
    const int used = kFieldsNew + static_cast<int>(tail.size());
    const int headerSize = (used + kHeaderUnit - 1) / kHeaderUnit * kHeaderUnit;
    if (headerSize > std::numeric_limits<std::uint16_t>::max()) {
        fail(error, QStringLiteral("The table's field list is too long."));
        return std::nullopt;
    }

    // The zero fill matters: it is the null of every field, the end of short texts, and the
    // content of header bytes and block ends that are not set below.
    QByteArray out(headerSize + static_cast<qsizetype>(blockCount) * blockSize, '\0');
    const auto blocks = static_cast<std::uint16_t>(blockCount);
    put16(out, kRecordSize, static_cast<std::uint16_t>(recordSize));
    put16(out, kHeaderSize, static_cast<std::uint16_t>(headerSize));
    out[kFileType] = 2;
    out[kMaxTableSize] = static_cast<char>(blockSize / 1024);
    put32(out, kNumRecords, static_cast<std::uint32_t>(rowCount));
    put16(out, kUsedBlocks, blocks);
    put16(out, kFileBlocks, blocks);
    // Blocks are numbered from 1 and written in order, so the last number equals the count. An
    // empty table has no blocks, and both numbers are 0.
    put16(out, kFirstBlock, blocks ? 1 : 0);
    put16(out, kLastBlock, blocks);
    put16(out, kNumFields, static_cast<std::uint16_t>(fields.size()));
    put16(out, kKeyFields, 0);
    // From version 5 on, Read takes the encryption word from the second part, where the 0 written
    // below marks the table as not encrypted.
    put32(out, kEncryption1, kEncryptionInSecondPart);
    out[kSortOrder] = static_cast<char>(kSortOrderAnsiIntl);
    out[kFileVersion] = static_cast<char>(kVersion7);
    put16(out, kMaxBlocks, blocks);
    put16(out, kFileVersion3, 0x0100 | kVersion7);
    put16(out, kFileVersion4, 0x0100 | kVersion7);
    put32(out, kEncryption2, 0);
    put16(out, kHighFieldId, static_cast<std::uint16_t>(fields.size() + 1));
    put16(out, kCodePage, kWindows1252);
    std::copy(tail.cbegin(), tail.cend(), out.begin() + kFieldsNew);

    for (std::size_t b = 0; b < blockCount; ++b) {
        char* block = out.data() + headerSize + static_cast<qsizetype>(b) * blockSize;
        const std::size_t first = b * perBlock;
        const std::size_t count = std::min(perBlock, rowCount - first);
        // The loop counts from 0 but block numbers start at 1, so the next block is b + 2 and the
        // previous one b. Three blocks get the pairs 2 and 0, 3 and 1, 0 and 2, where 0 ends the
        // chain on either side.
        qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(b + 1 < blockCount ? b + 2 : 0), block);
        qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(b), block + 2);
        // Stores where the last record starts, not how many there are: 20 records of 100 bytes
        // give 1900. The block count was rounded up from the rows, so each block has at least one
        // record and the offset is not negative.
        qToLittleEndian<std::int16_t>(static_cast<std::int16_t>((count - 1) * recordSize), block + 4);
        for (std::size_t r = 0; r < count; ++r) {
            const Row& row = table.Rows[first + r];
            // Must come before the loop below, which indexes the row by field number.
            if (row.size() != fields.size()) {
                fail(error, QStringLiteral("Row %1 has %2 values for %3 fields.")
                                .arg(first + r + 1)
                                .arg(row.size())
                                .arg(fields.size()));
                return std::nullopt;
            }
            char* at = block + kBlockHeader + r * recordSize;
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (!encodeValue(fields[f], row[f], at, error)) return std::nullopt;
                at += fields[f].Size;
            }
        }
    }
    return out;
}

// The order of the checks carries the function: each length or count is compared with the file
// before anything is read through it, so damaged bytes end in a message.
std::optional<Table> Read(const QByteArray& bytes, QString* error, const LayoutCheck& checkLayout) {
    const qsizetype size = bytes.size();
    auto bad = [&](const QString& message) -> std::optional<Table> {
        fail(error, message);
        return std::nullopt;
    };
    // This length covers every fixed header value read below before the version is known.
    if (size < kFieldsOld) return bad(QStringLiteral("The file is too short to be a Paradox table."));

    const int recordSize = get16(bytes, kRecordSize);
    const int headerSize = get16(bytes, kHeaderSize);
    const int fileType = static_cast<unsigned char>(bytes[kFileType]);
    const int blockCode = static_cast<unsigned char>(bytes[kMaxTableSize]);
    const std::uint32_t numRecords = get32(bytes, kNumRecords);
    const int fileBlocks = get16(bytes, kFileBlocks);
    const int firstBlock = get16(bytes, kFirstBlock);
    const int numFields = get16(bytes, kNumFields);
    const int version = static_cast<unsigned char>(bytes[kFileVersion]);

    if (fileType != 0 && fileType != 2) return bad(QStringLiteral("The file is not a Paradox table."));
    if (version < 3 || version > kVersion7)
        return bad(QStringLiteral("The file is not a Paradox table of a known version (%1).").arg(version));
    if (!isBlockSizeCode(blockCode)) return bad(QStringLiteral("The table has an invalid block size."));
    if (headerSize < kFieldsOld || headerSize > size)
        return bad(QStringLiteral("The table's header is cut short."));
    if (numFields < 1 || numFields > kMaxFields || recordSize < 1)
        return bad(QStringLiteral("The table's header holds no valid field list."));

    const bool secondPart = version >= 5;
    // The second encryption word lies beyond the shortest header accepted above, so the longer
    // minimum has to be checked before it is read.
    if (secondPart && headerSize < kFieldsNew) return bad(QStringLiteral("The table's header is cut short."));
    const std::uint32_t encryption = secondPart ? get32(bytes, kEncryption2) : get32(bytes, kEncryption1);
    if (encryption != 0) return bad(QStringLiteral("The table is encrypted."));

    Table table;
    qsizetype at = secondPart ? kFieldsNew : kFieldsOld;
    auto need = [&](qsizetype n) { return at + n <= headerSize; };
    if (!need(2 * numFields)) return bad(QStringLiteral("The table's field list is cut short."));
    int sum = 0;
    for (int i = 0; i < numFields; ++i) {
        Field f;
        f.Type = static_cast<FieldType>(static_cast<unsigned char>(bytes[at]));
        // Read as unsigned, since a size above 127, such as 210, would otherwise turn negative.
        f.Size = static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        if (f.Size < 1) return bad(QStringLiteral("Field %1 of the table has no size.").arg(i + 1));
        // Values are read by their type, so a size that does not match it would read past the record.
        const int fixed = FixedSize(f.Type);
        if (fixed != 0 && f.Size != fixed)
            return bad(QStringLiteral("Field %1 of the table declares %2 bytes for a %3 field of %4 bytes.")
                           .arg(i + 1)
                           .arg(f.Size)
                           .arg(typeName(f.Type))
                           .arg(fixed));
        sum += f.Size;
        table.Fields.push_back(f);
    }
    // Records are spaced by the record size, but fields are found by adding up their own sizes. If
    // the two differed, the last fields would run into the next record.
    if (sum != recordSize) return bad(QStringLiteral("The table's fields do not add up to its record size."));
    const qsizetype nameSize = version >= kVersion7 ? kTableNameSize7 : kTableNameSizeOld;
    // Skips the pointer slots, one of 4 bytes for the table and one for each field, which Write
    // fills with zeros.
    at += 4 + 4 * static_cast<qsizetype>(numFields);
    if (!need(nameSize)) return bad(QStringLiteral("The table's header is cut short."));
    table.Name = DecodeText(bytes.constData() + at, static_cast<int>(nameSize));
    at += nameSize;
    for (Field& f : table.Fields) {
        const qsizetype end = bytes.indexOf('\0', at);
        // The end of each name must lie inside the header, or a missing terminator would let the
        // name run on into the rows.
        if (end < 0 || end >= headerSize)
            return bad(QStringLiteral("The table's field names are cut short."));
        f.Name = DecodeText(bytes.constData() + at, static_cast<int>(end - at));
        at = end + 1;
    }

    const int blockSize = blockCode * 1024;
    // Also guarantees that at least one record fits a block, so perBlock below is not 0.
    if (recordSize > blockSize - kBlockHeader)
        return bad(QStringLiteral("The table's records do not fit its blocks."));
    // The rows the header counts must fit in the bytes after it; checked before any row is built,
    // so a damaged count costs nothing.
    if (static_cast<qint64>(numRecords) * recordSize > static_cast<qint64>(size - headerSize))
        return bad(QStringLiteral("The table's header counts %1 rows, more than the file can hold.")
                       .arg(numRecords));
    // The caller sees the names, types and row count while the row list is still empty, and
    // supplies its own message when it refuses.
    if (checkLayout && !checkLayout(table, numRecords, error)) return std::nullopt;
    const int perBlock = (blockSize - kBlockHeader) / recordSize;
    std::set<int> seen;
    for (int block = firstBlock; block != 0;) {
        // Each block may be visited once. The row count alone could not stop a circle of empty
        // blocks, because they add no rows.
        if (!seen.insert(block).second)
            return bad(QStringLiteral("The table's block chain runs in a circle."));
        if (fileBlocks != 0 && block > fileBlocks)
            return bad(QStringLiteral("The table's block chain is broken."));
        // Blocks are numbered from 1 and lie directly behind the header. With a header and blocks
        // of 2048 bytes, block 3 starts at 2048 + 2 * 2048 = 6144.
        const qsizetype start = headerSize + static_cast<qsizetype>(block - 1) * blockSize;
        if (start + kBlockHeader > size) return bad(QStringLiteral("The file is cut short."));
        const int next = get16(bytes, start);
        const auto lastOffset = static_cast<std::int16_t>(get16(bytes, start + 4));
        int count = 0;
        // A negative offset marks a block without records. Otherwise the offset must fall on a
        // record boundary: with 100-byte records, 1900 means 1900 / 100 + 1 = 20 rows.
        if (lastOffset >= 0) {
            if (lastOffset % recordSize != 0 || lastOffset / recordSize >= perBlock)
                return bad(QStringLiteral("Block %1 of the table is damaged.").arg(block));
            count = lastOffset / recordSize + 1;
        }
        if (table.Rows.size() + count > numRecords)
            return bad(QStringLiteral("The table holds more rows than its header counts."));
        // Only the bytes of the records have to be present, so a last block that ends right after
        // its records is accepted.
        if (start + kBlockHeader + static_cast<qsizetype>(count) * recordSize > size)
            return bad(QStringLiteral("The file is cut short."));
        for (int r = 0; r < count; ++r) {
            const char* record =
                bytes.constData() + start + kBlockHeader + static_cast<qsizetype>(r) * recordSize;
            Row row;
            row.reserve(table.Fields.size());
            for (const Field& f : table.Fields) {
                row.push_back(decodeValue(f, record));
                record += f.Size;
            }
            table.Rows.push_back(std::move(row));
        }
        block = next;
    }
    // Too many rows were refused inside the loop; this catches a chain that ends too early.
    if (table.Rows.size() != numRecords)
        return bad(QStringLiteral("The table's header counts %1 rows, its blocks hold %2.")
                       .arg(numRecords)
                       .arg(table.Rows.size()));
    return table;
}

} // namespace Paradox
