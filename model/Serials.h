// A cross's serial number: the 10-character address of every frame, stored in the registration
// and selection lists and in CrossConfig.ini, and the list of chosen crosses (SelectedSNList)
// that holds them back to back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Serials {

// Every serial is exactly this long; the address lists are cut into pieces of this length.
inline constexpr int Length = 10;

// A serial that can address a cross and be kept in a list file: Length characters of the 8-bit
// set, none of them a control character or the "|" that the list files write for a line break
// (it would come back as one). A serial of another length would shift every later address of
// a joined list.
bool IsValid(const QString& serial);
bool IsValid(const QByteArray& serial);

// The serials joined without separator, in order; those that are not valid are left out and
// named in *skipped.
QByteArray Join(const QStringList& serials, QStringList* skipped = nullptr);

// The serials of a joined list: its whole pieces of Length characters, in order; a shorter rest
// is no serial and is ignored.
QList<QByteArray> Cut(const QByteArray& list);

// The address every cross listens to.
inline const QByteArray Broadcast = QByteArrayLiteral("FFFFFFFFFF");

// A joined list names at least one cross.
inline bool HasAny(const QByteArray& list) {
    return list.size() >= Length;
}

} // namespace Serials
