// A small codec for Paradox table files (.db): writes a non-keyed Paradox 7 table from field
// definitions and rows, and reads the data of any Paradox 3 to 7 table back. Only what program
// files need is interpreted: alpha (text), long integer and logical fields; other field types
// are carried through as null values so that a layout check can name them.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace Paradox {

// The type byte of a field in the table header.
enum class FieldType : std::uint8_t {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
};

struct Field {
    QString Name;
    FieldType Type = FieldType::Alpha;
    // Bytes in the record: the capacity in characters for alpha fields, 4 for long, 1 for logical.
    int Size = 0;

    friend bool operator==(const Field&, const Field&) = default;
};

// A field's value: null, text (alpha), a 32-bit integer (long, short) or a Boolean (logical).
// An empty alpha field reads as null.
using Value = std::variant<std::monostate, QString, std::int32_t, bool>;
using Row = std::vector<Value>;

struct Table {
    // The name stored in the header (usually the file name).
    QString Name;
    std::vector<Field> Fields;
    std::vector<Row> Rows;
};

// The size of a field of the given type, for the types that have a fixed one (0 otherwise).
int FixedSize(FieldType type);

// Builds the bytes of a Paradox 7 table holding the rows in the given order. Text is stored in
// Windows-1252 (characters it lacks become '?') and cut to the field's capacity; an integer
// given to an alpha field is stored as its decimal text. Fails with a message for a field
// definition Paradox cannot hold or a value that does not fit its field's type.
std::optional<QByteArray> Write(const Table& table, QString* error = nullptr);

// Looks at a table before its rows are read: the table holds its name and fields (no rows yet),
// recordCount is the number of rows its header declares. False, with a message, refuses it.
using LayoutCheck = std::function<bool(const Table& table, std::uint32_t recordCount, QString* error)>;

// Reads a table's fields and rows, in file order. Fails with a readable message for anything
// that is not a consistent Paradox table (wrong header, a field size that does not match its
// type, truncated file, broken block chain, record count that does not match the blocks or
// the file's size, encrypted table), and for what checkLayout refuses.
std::optional<Table> Read(const QByteArray& bytes, QString* error = nullptr,
                          const LayoutCheck& checkLayout = {});

// The Windows-1252 text codec the tables use.
QByteArray EncodeText(const QString& text);
// The characters of text that the code page cannot hold (and NUL, which ends a stored text),
// each named once in order of appearance; empty when the text is stored as it is.
QString UnstorableCharacters(const QString& text);
QString DecodeText(const char* data, int size);

} // namespace Paradox
