/*
 * Refuses a table file whose block chain does not end, lets pxlib decode or create the table, and
 * converts between pxlib's values and Paradox::Table. Read and Write work alike: a Doc owns the
 * pxlib document and its handler appends messages to the Result's error list, so failures inside
 * pxlib end up beside those found here. An early return leaves ok false, and the Doc's destructor
 * then closes and frees the document. ok becomes true only at the end, and only if no message was
 * collected.
 */
#include "PxlibTable.h"

#include <QFile>

extern "C" {
#include <paradox.h>
}

#include <QtEndian>

#include <cstdlib>
#include <limits>
#include <memory>
#include <set>

namespace Pxlib {

namespace {

// Called by pxlib through a plain C function pointer; data must be the QStringList that the Doc
// was built with, since the cast is unchecked.
void collectError(pxdoc_t*, int, const char* message, void* data) {
    static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(message));
}

// Copying is ruled out because two owners would delete the same pxlib document.
struct Doc {
    // The list is kept by address, so it has to outlive the document.
    explicit Doc(QStringList* errors) : doc(PX_new()) {
        doc->errorhandler = collectError;
        doc->errorhandler_user_data = errors;
    }
    ~Doc() {
        if (open) PX_close(doc);
        PX_delete(doc);
    }
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    pxdoc_t* doc;
    // Set by Read and Write once the open or create call has succeeded, so that a document without
    // a file is deleted but not closed.
    bool open = false;
};

// pxlib follows a table's chain of data blocks from block to block without remembering where it
// has been: a chain that runs in a circle (a damaged file, or a writer fault) keeps it reading for
// ever. The chain is walked here first, from the header's first block along each block's "next"
// word, and a table whose chain does not end within the file's blocks is not handed to pxlib.
bool chainEnds(const QByteArray& bytes, QString* why) {
    // The last header word read below starts at 0x0E and ends just before 0x10, so this check
    // keeps all the header reads inside the data.
    if (bytes.size() < 0x10) {
        *why = QStringLiteral("the file is too short for a table header");
        return false;
    }
    const auto word = [&](qsizetype at) { return qFromLittleEndian<std::uint16_t>(bytes.constData() + at); };
    const qsizetype headerSize = word(0x02);
    // The byte counts units of 1024: a 2 gives 2048-byte blocks. Without the unsigned cast, values
    // from 128 up would turn negative where char is signed.
    const qsizetype blockSize = qsizetype(static_cast<unsigned char>(bytes[0x05])) * 1024;
    if (blockSize == 0 || headerSize > bytes.size()) {
        *why = QStringLiteral("the header's block size or header size does not fit the file");
        return false;
    }
    // Division drops an incomplete last block. A 7000-byte file with a 2048-byte header and
    // 2048-byte blocks has 4952 / 2048 = 2 blocks, so the word read in any accepted block lies
    // within the file.
    const qsizetype blocks = (bytes.size() - headerSize) / blockSize;
    std::set<int> seen;
    // Blocks are numbered from 1 and 0 ends the chain, so a table whose first block is 0 passes
    // without a step.
    for (int block = word(0x0E); block != 0;) {
        if (block > blocks) {
            *why = QStringLiteral("the block chain leads to block %1 of %2").arg(block).arg(blocks);
            return false;
        }
        if (!seen.insert(block).second) {
            *why = QStringLiteral("the block chain runs in a circle through block %1").arg(block);
            return false;
        }
        // Block 1 follows the header directly: with 2048 for both sizes, block 3 begins at 2048 +
        // 2 * 2048 = 6144.
        block = word(headerSize + (block - 1) * blockSize);
    }
    return true;
}

} // namespace

Result Read(const QString& path) {
    Result r;
    {
        // The inner scope closes this handle before pxlib opens the same path.
        QFile file(path);
        QString why;
        if (!file.open(QIODevice::ReadOnly)) {
            r.errors.append(file.errorString());
            return r;
        }
        if (!chainEnds(file.readAll(), &why)) {
            r.errors.append(QStringLiteral("Not handed to pxlib: ") + why);
            return r;
        }
    }
    Doc d(&r.errors);
    const QByteArray name = QFile::encodeName(path);
    if (PX_open_file(d.doc, name.constData()) < 0) return r;
    d.open = true;
    const pxhead_t* head = d.doc->px_head;
    r.fileVersion = head->px_fileversion;
    r.recordSize = head->px_recordsize;
    r.headerSize = head->px_headersize;
    r.codePage = head->px_doscodepage;
    r.table.Name = QString::fromLatin1(head->px_tablename);
    const int fields = PX_get_num_fields(d.doc);
    for (int i = 0; i < fields; ++i) {
        const pxfield_t* f = PX_get_field(d.doc, i);
        // The type code is cast unchanged, so Paradox::FieldType has to use the same numbers as
        // pxlib.
        r.table.Fields.push_back(
            {QString::fromLatin1(f->px_fname), static_cast<Paradox::FieldType>(f->px_ftype), f->px_flen});
    }
    const int records = PX_get_num_records(d.doc);
    for (int n = 0; n < records; ++n) {
        pxval_t** values = PX_retrieve_record(d.doc, n);
        // Rows read so far stay in the table, but ok remains false.
        if (!values) return r;
        Paradox::Row row;
        for (int i = 0; i < fields; ++i) {
            pxval_t* v = values[i];
            if (v->isnull)
                row.emplace_back(std::monostate{});
            else if (v->type == pxfAlpha)
                row.emplace_back(Paradox::DecodeText(v->value.str.val, v->value.str.len));
            else if (v->type == pxfLogical)
                row.emplace_back(v->value.lval != 0);
            // pxlib gives a blank number field (all zero bytes) as the smallest value of its type
            // rather than as null; that value cannot be stored, so it is null here.
            else if (v->type == pxfLong && v->value.lval == std::numeric_limits<std::int32_t>::min())
                row.emplace_back(std::monostate{});
            else if (v->type == pxfShort && v->value.lval == std::numeric_limits<std::int16_t>::min())
                row.emplace_back(std::monostate{});
            else if (v->type == pxfLong || v->type == pxfShort)
                row.emplace_back(static_cast<std::int32_t>(v->value.lval));
            else
                row.emplace_back(std::monostate{});
            // The text has its own allocation and its pointer sits inside v, so it is released
            // after decoding and before v.
            if (v->type == pxfAlpha && !v->isnull) d.doc->free(d.doc, v->value.str.val);
            d.doc->free(d.doc, v);
        }
        d.doc->free(d.doc, values);
        r.table.Rows.push_back(std::move(row));
    }
    r.ok = r.errors.isEmpty();
    return r;
}

// Each row needs at least as many values as the table has fields, because row is indexed by field
// number without a check.
Result Write(const QString& path, const Paradox::Table& table) {
    Result r;
    Doc d(&r.errors);
    const int count = static_cast<int>(table.Fields.size());
    auto* fields = static_cast<pxfield_t*>(d.doc->malloc(d.doc, sizeof(pxfield_t) * count, "fields"));
    for (int i = 0; i < count; ++i) {
        const Paradox::Field& f = table.Fields[i];
        // PX_strdup makes the copy that the field keeps; the Latin-1 temporary is gone at the end
        // of the statement.
        fields[i].px_fname = PX_strdup(d.doc, f.Name.toLatin1().constData());
        fields[i].px_ftype = static_cast<char>(f.Type);
        fields[i].px_flen = f.Size;
        fields[i].px_fdc = 0;
    }
    const QByteArray name = QFile::encodeName(path);
    if (PX_create_file(d.doc, fields, count, name.constData(), pxfFileTypNonIndexDB) < 0) return r;
    d.open = true;
    for (const Paradox::Row& row : table.Rows) {
        std::vector<pxval_t*> values(count);
        // Holds the encoded bytes until the record is inserted, because the pxlib values just
        // point into them.
        std::vector<QByteArray> texts(count);
        for (int i = 0; i < count; ++i) {
            MAKE_PXVAL(d.doc, values[i]);
            pxval_t* v = values[i];
            v->type = static_cast<unsigned char>(table.Fields[i].Type);
            const Paradox::Value& value = row[i];
            if (std::holds_alternative<std::monostate>(value)) {
                v->isnull = 1;
            } else if (const auto* s = std::get_if<QString>(&value)) {
                texts[i] = Paradox::EncodeText(*s);
                v->value.str.val = texts[i].data();
                v->value.str.len = static_cast<int>(texts[i].size());
            } else if (const auto* n = std::get_if<std::int32_t>(&value)) {
                v->value.lval = *n;
            } else {
                // Bool is the remaining case; std::get throws if the value holds something else.
                v->value.lval = std::get<bool>(value) ? 1 : 0;
            }
        }
        const int at = PX_insert_record(d.doc, values.data());
        // The values are released before the result is tested, so a failed insert frees them too.
        for (pxval_t* v : values)
            d.doc->free(d.doc, v);
        if (at < 0) return r;
    }
    r.ok = r.errors.isEmpty();
    return r;
}

} // namespace Pxlib
