// The shipped run-time data: language files complete in every language, list files that the
// readers accept, a preview of both colours for every offered animation, and a manifest that
// names exactly the files the build copies.
#include "AppPaths.h"
#include "IniFile.h"
#include "dataTypelib.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString dataDir = QStringLiteral(ORVELLE_DATA_DIR);
const QStringList languages = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

const QStringList messageKeys = {
    "Sending",     "AnswerError",  "SendingOk",        "DeleteALL",     "SystemMSG",    "selectAfun",
    "Savehint",    "Sendhint",     "RegisterEndRstar", "Registerfirst", "Registerinfo", "StartPreview",
    "StopPreview", "AskTimeClose", "MasterBusy",       "PortOpenError", "AskSavetext"};

// The windows and frames whose texts the language files hold (the key prefixes).
const QStringList owners = {
    "MainFrm",           "frmPlayProgram",    "frmRegisterWnd", "frmBrightnessWnd",     "frmWorkingHourWnd",
    "FrmCrossSnListWnd", "frmDataMonitorWnd", "frmTipsWnd",     "frmCorrectionTempWnd", "frmAboutWnd",
    "frmAnimationWnd",   "frmLanguageWnd",    "frmContour",     "frmAnimation",         "frmData",
    "frmTemp",           "frmText1",          "frmTime"};

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Text as the platform readers take it: a byte-order mark selects UTF-16LE or UTF-8, anything
// else is Windows-1252.
QString decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringDecoder(QStringDecoder::Utf8)(bytes.mid(3));
    return QStringDecoder("windows-1252")(bytes);
}

// Lines as a string list loads them: CR LF, LF or CR end a line; a break after the last line
// adds no entry.
QStringList textLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The language file as the program reads it: section -> key (lower case) -> value.
using Section = std::map<QString, QString>;
struct Ini {
    IniFile::Encoding encoding = IniFile::Encoding::Windows1252;
    std::map<QString, Section> sections;
    QStringList duplicateKeys;
};

Ini loadLanguage(const QString& lang) {
    const IniFile file(dataDir + "/language/" + lang + "/" + lang + ".ini");
    Ini ini;
    ini.encoding = file.encoding();
    for (const QString& name : file.readSections()) {
        Section& section = ini.sections[name.toLower()];
        for (const QString& key : file.readSection(name)) {
            if (section.count(key.toLower())) ini.duplicateKeys << key;
            section[key.toLower()] = file.readString(name, key, QString());
        }
    }
    return ini;
}

QStringList loadList(const QString& lang, const QString& name) {
    return textLines(decode(readAll(dataDir + "/language/" + lang + "/" + name)));
}

bool isDecimal(const QString& s, int* value) {
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    if (!digits.match(s).hasMatch()) return false;
    bool ok = false;
    *value = s.toInt(&ok);
    return ok;
}

struct Animation {
    QString name;
    int number = 0;
    int param = 0;
    bool offered = false;
};

// Reads Animation.txt the way the program's readers do; a failure names the line.
std::vector<Animation> parseAnimations(const QStringList& lines, QString* error) {
    std::vector<Animation> result;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(i + 1).arg(line);
        Animation a;
        a.name = GetField(line, 0);
        int flag = 0;
        if (!isDecimal(GetField(line, 4), &flag)) {
            *error = where + "no field 4, or it is not an integer";
            return {};
        }
        a.offered = flag == 1;
        if (a.offered &&
            (!isDecimal(GetField(line, 1), &a.number) || !isDecimal(GetField(line, 3), &a.param))) {
            *error = where + "field 1 or 3 is not an integer";
            return {};
        }
        result.push_back(a);
    }
    return result;
}

int countFrames(const QString& path, QSize* size) {
    QImageReader reader(path);
    if (reader.format() != "gif") return -1;
    int frames = 0;
    QImage image;
    while (reader.read(&image)) {
        if (frames == 0) *size = image.size();
        ++frames;
    }
    return frames;
}

} // namespace

TEST(ShippedLanguages, AreTheFourFoldersTheProgramAddresses) {
    QStringList found = QDir(dataDir + "/language").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(found, languages);
    // The settings default "English" must find its folder and file on a case-sensitive system.
    EXPECT_TRUE(QFile::exists(AppPaths::resolveIn(dataDir, "language\\English\\English.ini")));
}

TEST(ShippedLanguages, HaveEveryMessageInEveryLanguage) {
    for (const QString& lang : languages) {
        SCOPED_TRACE(lang.toStdString());
        const QByteArray bytes = readAll(dataDir + "/language/" + lang + "/" + lang + ".ini");
        ASSERT_FALSE(bytes.isEmpty());
        const Ini ini = loadLanguage(lang);
        // Only with its byte-order mark is the file read as UTF-16, which holds every accent.
        EXPECT_EQ(ini.encoding, IniFile::Encoding::Utf16Le);
        EXPECT_TRUE(ini.duplicateKeys.isEmpty()) << ini.duplicateKeys.join(", ").toStdString();
        ASSERT_TRUE(ini.sections.count("message"));
        const Section& messages = ini.sections.at("message");
        for (const QString& key : messageKeys) {
            auto it = messages.find(key.toLower());
            ASSERT_TRUE(it != messages.end()) << "missing " << key.toStdString();
            EXPECT_FALSE(it->second.isEmpty()) << key.toStdString();
        }
        ASSERT_TRUE(ini.sections.count("newmessage"));
        EXPECT_FALSE(ini.sections.at("newmessage").at("asktimeclose").isEmpty());
    }
}

TEST(ShippedLanguages, TranslateEveryKeyOfTheEnglishFile) {
    const Ini english = loadLanguage("ENGLISH");
    ASSERT_TRUE(english.sections.count("vcl"));
    const Section& base = english.sections.at("vcl");
    ASSERT_GT(base.size(), 300u);
    QSet<QString> ownerNames;
    for (const QString& o : owners)
        ownerNames.insert(o.toLower());
    for (const auto& [key, value] : base)
        EXPECT_TRUE(ownerNames.contains(key.section(QLatin1Char('.'), 0, 0)))
            << "unknown owner in " << key.toStdString();

    for (const QString& lang : languages) {
        SCOPED_TRACE(lang.toStdString());
        const Ini ini = loadLanguage(lang);
        const Section& vcl = ini.sections.at("vcl");
        for (const auto& [key, value] : base) {
            auto it = vcl.find(key);
            ASSERT_TRUE(it != vcl.end()) << "missing " << key.toStdString();
            if (!value.isEmpty()) {
                EXPECT_FALSE(it->second.isEmpty()) << key.toStdString();
            }
        }
        for (const auto& [key, value] : vcl)
            EXPECT_TRUE(base.count(key)) << "not in the English file: " << key.toStdString();
        // Accented letters decoded as they were written: no replacement characters, no UTF-8
        // read as Windows-1252, and nothing longer than the reader's 2047-character buffer.
        for (const auto& [name, section] : ini.sections)
            for (const auto& [key, value] : section) {
                EXPECT_FALSE(value.contains(QChar::ReplacementCharacter)) << key.toStdString();
                EXPECT_FALSE(value.contains(QStringLiteral("\u00C3"))) << key.toStdString();
                EXPECT_LT(value.size(), 2048) << key.toStdString();
            }
    }
    // The working hours window reads its time menus' captions back as numbers.
    for (const QString& lang : languages) {
        const Ini ini = loadLanguage(lang);
        const Section& vcl = ini.sections.at("vcl");
        EXPECT_EQ(vcl.at("frmworkinghourwnd.n7.caption"), "07");
        EXPECT_EQ(vcl.at("frmworkinghourwnd.s11.caption"), "55");
        EXPECT_EQ(vcl.at("frmworkinghourwnd.menuitem24.caption"), "23");
        EXPECT_EQ(vcl.at("frmworkinghourwnd.menuitem36.caption"), "55");
        EXPECT_EQ(vcl.at("frmworkinghourwnd.menuitem37.caption"), "0");
        EXPECT_EQ(vcl.at("frmworkinghourwnd.menuitem72.caption"), "55");
    }
}

TEST(ShippedLists, AnimationListsParseAndAgreeAcrossLanguages) {
    std::vector<Animation> english;
    for (const QString& lang : languages) {
        SCOPED_TRACE(lang.toStdString());
        const QStringList lines = loadList(lang, "Animation.txt");
        // The upgrade replaces line 25 and leaves shorter lists alone.
        ASSERT_GE(lines.size(), 25);
        QString error;
        const std::vector<Animation> list = parseAnimations(lines, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        std::set<int> numbers;
        for (const Animation& a : list) {
            EXPECT_FALSE(a.name.trimmed().isEmpty());
            if (!a.offered) continue;
            EXPECT_TRUE(a.number >= 1 && a.number <= 255) << a.number;
            EXPECT_TRUE(a.param >= 0 && a.param <= 255) << a.param;
            EXPECT_TRUE(numbers.insert(a.number).second) << "number offered twice: " << a.number;
        }
        EXPECT_GE(numbers.size(), 20u);
        if (lang == "ENGLISH") {
            english = list;
            continue;
        }
        // Items name their animation by its position among the offered lines, so every language
        // must offer the same animations in the same order with the same parameters.
        ASSERT_EQ(list.size(), english.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].offered, english[i].offered) << "line " << i + 1;
            EXPECT_EQ(list[i].number, english[i].number) << "line " << i + 1;
            EXPECT_EQ(list[i].param, english[i].param) << "line " << i + 1;
        }
    }
}

TEST(ShippedLists, ShowStyleListsNameEveryStyle) {
    const std::map<QString, int> counts = {{"Time.txt", 17}, {"Temp.txt", 17}, {"Text1.txt", 4}};
    for (const QString& lang : languages)
        for (const auto& [file, count] : counts) {
            SCOPED_TRACE((lang + "/" + file).toStdString());
            const QStringList lines = loadList(lang, file);
            EXPECT_EQ(lines.size(), count);
            for (const QString& line : lines)
                EXPECT_FALSE(line.trimmed().isEmpty());
        }
}

TEST(ShippedPictures, EveryOfferedAnimationHasAnAnimatedPreviewInBothColours) {
    QString error;
    const std::vector<Animation> list = parseAnimations(loadList("ENGLISH", "Animation.txt"), &error);
    ASSERT_TRUE(error.isEmpty());
    for (const Animation& a : list) {
        if (!a.offered) continue;
        for (const char* colour : {"Green", "White"}) {
            const QString path =
                QStringLiteral("%1/videos/Animation/%2/%3.gif").arg(dataDir, colour).arg(a.number);
            SCOPED_TRACE(path.toStdString());
            QSize size;
            EXPECT_GT(countFrames(path, &size), 1);
            EXPECT_EQ(size, QSize(96, 96));
            QMovie movie(path);
            EXPECT_TRUE(movie.isValid());
        }
    }
}

TEST(ShippedPictures, StartPictureIsAnimatedAndLogoReads) {
    QSize size;
    EXPECT_GT(countFrames(dataDir + "/images/Start.gif", &size), 1);
    EXPECT_EQ(size, QSize(618, 206));
    EXPECT_EQ(QImage(dataDir + "/images/Logo.png").size(), QSize(177, 48));
}

TEST(ShippedData, ManifestNamesExactlyTheShippedFiles) {
    // The build copies what files.cmake names; a file missing from it would not be rebuilt on change.
    const QString manifest = QString::fromUtf8(readAll(dataDir + "/files.cmake"));
    QSet<QString> listed;
    for (const QString& line : manifest.split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.isEmpty() || entry.startsWith('#') || entry.startsWith("set(") || entry == ")") continue;
        listed.insert(entry);
        EXPECT_TRUE(QFile::exists(dataDir + "/" + entry)) << entry.toStdString();
        if (entry.endsWith(".png") || entry.endsWith(".gif")) {
            QImageReader reader(dataDir + "/" + entry);
            EXPECT_FALSE(reader.read().isNull())
                << entry.toStdString() << ": " << reader.errorString().toStdString();
        }
    }
    QDirIterator it(dataDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(dataDir).relativeFilePath(it.next());
        if (rel == "CMakeLists.txt" || rel == "files.cmake" || rel == "README.md") continue;
        EXPECT_TRUE(listed.contains(rel)) << "not in files.cmake: " << rel.toStdString();
    }
}
