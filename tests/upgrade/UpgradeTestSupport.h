// Building real upgrade packages (ZIP archives) for the upgrade tests, with libzip.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <vector>

struct ZipEntry {
    QString name;
    QByteArray data;
    bool stored = false; // stored instead of deflated
    bool folder = false;
};

// Writes the entries, in order, to a new archive at path. False when libzip refused it.
inline bool MakeZip(const QString& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return false;
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        if (e.folder) {
            if (zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                zip_discard(za);
                return false;
            }
            continue;
        }
        // The buffers stay alive until zip_close: entries outlives this call.
        zip_source_t* src =
            zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t index =
            src ? zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index),
                                 e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(za) == 0;
}

// A firmware image of size bytes whose bytes 4 to 7 carry the version bytes; the others count up.
inline QByteArray FirmwareImage(int size, unsigned char v4, unsigned char v5, unsigned char v6,
                                unsigned char v7) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    if (size >= 8) {
        b[4] = char(v4);
        b[5] = char(v5);
        b[6] = char(v6);
        b[7] = char(v7);
    }
    return b;
}
