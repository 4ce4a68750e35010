// List and language files on any bytes: the list reader, the animation list parser and the
// integer reader answer; rewriting one line of a list keeps every other line as it reads.
#include "FuzzSupport.h"
#include "IniFile.h"
#include "ListFiles.h"
#include "UpgradePackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return -1;
    // The whole input is the file (so real files are seeds); its last byte picks the line.
    const std::uint8_t lineChoice = size ? data[size - 1] : 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = Fuzz::WriteScratchFile(QStringLiteral("language/FUZZ/Animation.txt"), bytes);

    QStringList lines;
    QString error;
    if (!Language::LoadListFile(path, &lines, &error)) {
        if (error.isEmpty()) Fuzz::Fail("an unread list without a message");
        return 0;
    }
    Language::AnimationList list;
    int badLine = 0;
    QString why;
    if (Language::ParseAnimationList(lines, &list, &badLine, &why)) {
        if (list.names.size() != qsizetype(list.numbers.size()) || list.numbers.size() != list.params.size())
            Fuzz::Fail("an animation list whose tables differ in length");
    } else if (badLine < 1 || badLine > lines.size() || why.isEmpty()) {
        Fuzz::Fail("a bad animation line without its number or reason", why);
    }
    for (const QString& line : lines)
        for (const QString& field : line.split(QLatin1Char(','))) {
            std::int32_t value = 0;
            Language::ReadInteger(field, &value);
        }

    // The same bytes as a language file: every section and key reads.
    IniFile ini(path);
    for (const QString& section : ini.readSections())
        for (const QString& key : ini.readSection(section))
            ini.readString(section, key, QString());

    // Rewrite one line: the others read as before.
    if (lines.isEmpty()) return 0;
    const int line = 1 + lineChoice % lines.size();
    const QString text = QStringLiteral("NEW,25,25,1,48");
    if (!UpgradePackage::ReplaceListLine(path, line, text, &error))
        Fuzz::Fail("rewriting a list line failed", error);
    QStringList after;
    if (!Language::LoadListFile(path, &after, &error)) Fuzz::Fail("a rewritten list does not read", error);
    QStringList expected = lines;
    expected[line - 1] = text;
    if (after != expected) Fuzz::Fail("rewriting one line changed others");
    return 0;
}
