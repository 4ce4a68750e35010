/*
 * Maps an item's 1-based position in AnimNumbers to a preview path, without checking that the file
 * exists.
 */
#include "AnimationPreview.h"

#include "AppPaths.h"
#include "LanguageFiles.h"
#include "dataTypelib.h"

QString AnimationPreviewFile(const QString& ProgramName, bool ProgramReversed) {
    std::int32_t n = 0;
    // Zero must be refused too: n - 1 would wrap to a huge index below.
    if (!Language::ReadInteger(ProgramName, &n) || n < 1 || static_cast<std::size_t>(n) > AnimNumbers.size())
        return QString();
    const QString folder = ProgramReversed ? QStringLiteral("Green\\") : QStringLiteral("White\\");
    return AppPaths::resolveUser(QStringLiteral("videos\\Animation\\") + folder +
                                 QString::number(AnimNumbers[static_cast<std::size_t>(n - 1)]) +
                                 QStringLiteral(".swf"));
}
