// Serial numbers: the one rule for their length and characters, and the joined address list.
#include "Serials.h"

namespace Serials {

bool IsValid(const QByteArray& serial) {
    if (serial.size() != Length) return false;
    for (const char c : serial) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned copy matters where char is signed: a byte such as 0xE9 would otherwise be
        // negative and fail the test against 0x20.
        if (u < 0x20 || u == 0x7F || c == '|') return false;
    }
    return true;
}

bool IsValid(const QString& serial) {
    if (serial.size() != Length) return false;
    for (const QChar c : serial)
        if (c.unicode() > 0xFF) return false;
    // The loop has to run first, because toLatin1 replaces characters outside the set, and the
    // replacement could pass the byte check.
    return IsValid(serial.toLatin1());
}

QByteArray Join(const QStringList& serials, QStringList* skipped) {
    QByteArray list;
    for (const QString& serial : serials) {
        if (IsValid(serial))
            list += serial.toLatin1();
        else if (skipped)
            skipped->append(serial);
    }
    return list;
}

QList<QByteArray> Cut(const QByteArray& list) {
    QList<QByteArray> serials;
    // With 25 bytes, pieces start at 0 and 10; at 20 the test 30 <= 25 ends the loop.
    for (qsizetype at = 0; at + Length <= list.size(); at += Length)
        serials.append(list.mid(at, Length));
    return serials;
}

} // namespace Serials
