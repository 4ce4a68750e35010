// Reads and writes Paradox tables with pxlib, an independent implementation of the format, so
// that tests can check our table files against it in both directions.
#pragma once

#include "ParadoxTable.h"

#include <QString>
#include <QStringList>

namespace Pxlib {

struct Result {
    bool ok = false;
    QStringList errors;
    Paradox::Table table;
    int fileVersion = 0; // as pxlib reports it, e.g. 70 for Paradox 7
    int recordSize = 0;
    int headerSize = 0;
    int codePage = 0;
};

// Reads every record with pxlib's own decoding of each field type. A table whose block chain does
// not end within the file is refused before pxlib sees it (pxlib would follow a circle for ever).
Result Read(const QString& path);

// Creates a non-keyed table with pxlib and inserts the rows in order.
Result Write(const QString& path, const Paradox::Table& table);

} // namespace Pxlib
