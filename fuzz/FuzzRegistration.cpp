// Registration files on any bytes: the grid's text codec reads them, and what it reads is
// written and read back to the same rows.
#include "FuzzSupport.h"
#include "TextGrid.h"

namespace {

// An empty row and a row of one empty field are written alike.
QList<QStringList> normalised(QList<QStringList> rows) {
    for (QStringList& row : rows)
        if (row.isEmpty()) row << QString();
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QStringList> rows = TextGridFormat::Decode(bytes);
    const QList<QStringList> again = TextGridFormat::Decode(TextGridFormat::Encode(rows));
    if (normalised(again) != normalised(rows)) Fuzz::Fail("grid rows do not survive a save");
    return 0;
}
