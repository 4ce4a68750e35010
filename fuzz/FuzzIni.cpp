// The INI layer on any bytes: every read answers, and a written value reads back after a save
// while every other value stays as it was.
#include "FuzzSupport.h"
#include "IniFile.h"

#include <QHash>

namespace {

using Values = QHash<QString, QString>; // "section\nkey" -> value

Values allValues(const IniFile& ini) {
    Values out;
    for (const QString& section : ini.readSections())
        for (const QString& key : ini.readSection(section))
            out.insert(section.toLower() + QLatin1Char('\n') + key.toLower(),
                       ini.readString(section, key, QStringLiteral("<none>")));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return -1;
    // The whole input is the file (so real files are seeds); its last byte picks the choices.
    const std::uint8_t choice = size ? data[size - 1] : 0;
    const QString path = Fuzz::WriteScratchFile(
        QStringLiteral("CrossConfig.ini"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    IniFile ini(path);
    const Values before = allValues(ini);
    for (const QString& section : ini.readSections()) {
        for (const QString& key : ini.readSection(section)) {
            ini.readInteger(section, key, 7);
            ini.readBool(section, key, true);
            ini.readString(section, key, QString(), 1 + (choice % 40));
            if (!ini.valueExists(section, key)) {
                // A key listed without "=" has no value: nothing else to check.
            }
        }
        if (!ini.sectionExists(section)) Fuzz::Fail("a listed section does not exist", section);
    }

    // Write one plain value into an existing section (or a new one) and save.
    const QStringList sections = ini.readSections();
    const QString section = sections.isEmpty() || (choice & 0x80) ? QStringLiteral("FuzzSection")
                                                                  : sections[choice % sections.size()];
    if (section.contains(QLatin1Char(']')) || section.trimmed() != section || section.isEmpty()) return 0;
    const QString key = QStringLiteral("FuzzKey");
    const QString value = QStringLiteral("Value%1").arg(choice);
    ini.writeString(section, key, value);
    QString error;
    if (!ini.updateFile(&error)) Fuzz::Fail("saving to the scratch folder failed", error);

    IniFile again(path);
    if (again.readString(section, key, QString()) != value)
        Fuzz::Fail("a written value did not read back", section);
    Values after = allValues(again);
    after.remove(section.toLower() + QLatin1Char('\n') + key.toLower());
    Values expected = before;
    expected.remove(section.toLower() + QLatin1Char('\n') + key.toLower());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (after.value(it.key(), QStringLiteral("<gone>")) != it.value())
            Fuzz::Fail("writing one key changed another", it.key());
    return 0;
}
