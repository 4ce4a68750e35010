// Registration files on any bytes: the list reader reads them within its bounds or refuses them
// with a message, what it reads is written and read back to the same rows, and the address list
// made of their serial cells holds only whole ten-character addresses.
#include "FuzzSupport.h"
#include "Serials.h"
#include "TextGridFormat.h"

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

    // The file as the registration and selection windows read it.
    const QString path = Fuzz::WriteScratchFile(QStringLiteral("Register/RegisterSlave.txt"), bytes);
    QList<QStringList> read;
    QString error;
    if (!TextGridFormat::ReadFile(path, &read, &error)) {
        if (error.isEmpty()) Fuzz::Fail("a refused list without a message");
        return 0;
    }
    if (read.size() > TextGridFormat::MaxRows) Fuzz::Fail("a list read past its bound of rows");
    QStringList serials;
    for (const QStringList& row : read)
        serials.append(row.value(1));
    QStringList skipped;
    const QByteArray addresses = Serials::Join(serials, &skipped);
    if (addresses.size() % Serials::Length != 0)
        Fuzz::Fail("an address list that is no whole number of addresses");
    for (qsizetype at = 0; at < addresses.size(); at += Serials::Length)
        if (!serials.contains(QString::fromLatin1(addresses.mid(at, Serials::Length))))
            Fuzz::Fail("an address that is no registered serial",
                       QString::fromLatin1(addresses.mid(at, Serials::Length)));
    return 0;
}
