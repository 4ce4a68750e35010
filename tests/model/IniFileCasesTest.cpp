// Every reference case of the INI layer: the answers and the written bytes of the Windows
// private-profile functions on byte-level fixtures (see tests/testdata/ini/README.md).
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Replays recorded cases against IniFile and compares its answers and the bytes it writes. Each
// line of cases.jsonl becomes an IniCase and then a test of its own: the fixture is copied into a
// temporary folder, the operations run on the copy in order, and the final file is checked. The
// cases are loaded while tests are being registered, where a failure cannot be reported, so the
// loader just returns what it has; AreAllPresent loads them again and checks that the list is
// complete.
const QString kCaseFolder = QStringLiteral(ORVELLE_TESTDATA "/ini/");

struct IniCase {
    QJsonObject json;
    std::string id;
};

std::vector<IniCase> loadCases() {
    std::vector<IniCase> cases;
    QFile f(kCaseFolder + QStringLiteral("cases.jsonl"));
    if (!f.open(QIODevice::ReadOnly)) return cases;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        // A line that is not valid JSON gives an empty object and still enters the list with an
        // empty id, which AreAllPresent then reports.
        const QJsonObject obj = QJsonDocument::fromJson(line).object();
        cases.push_back({obj, obj.value(QStringLiteral("id")).toString().toStdString()});
    }
    return cases;
}

// A file that cannot be read gives nullopt; an empty file is an empty array.
std::optional<QByteArray> readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// The JSON null of the cases is a NULL pointer; a QString() stands for it here.
QString arg(const QJsonObject& op, const char* name) {
    const QJsonValue v = op.value(QLatin1String(name));
    return v.isNull() ? QString() : v.toString();
}

// GoogleTest finds this by its name and argument type, and prints the id in place of the raw bytes
// of the struct.
void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.id;
}

class IniReferenceCase : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniReferenceCase, MatchesWindows) {
    const QJsonObject c = GetParam().json;
    SCOPED_TRACE(c.value(QStringLiteral("about")).toString().toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("case.ini"));
    // A null fixture means that no file exists at the start, which is a different case from an
    // empty file.
    if (!c.value(QStringLiteral("fixture")).isNull()) {
        const auto fixture = readBytes(kCaseFolder + QStringLiteral("fixtures/") +
                                       c.value(QStringLiteral("fixture")).toString());
        ASSERT_TRUE(fixture.has_value());
        // Local to this block, so the file is flushed and closed before the first operation reads
        // it.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*fixture);
    }
    int index = 0;
    for (const QJsonValue& v : c.value(QStringLiteral("ops")).toArray()) {
        const QJsonObject op = v.toObject();
        SCOPED_TRACE("operation " + std::to_string(index++));
        const bool sectionNull = op.value(QStringLiteral("section")).isNull();
        const bool keyNull = op.value(QStringLiteral("key")).isNull();
        // A fresh object per operation: every call reads the file as it is on disk.
        IniFile ini(path);
        if (op.value(QStringLiteral("op")).toString() == QStringLiteral("get")) {
            const int size = op.value(QStringLiteral("size")).toInt();
            const int ret = op.value(QStringLiteral("ret")).toInt();
            if (keyNull) {
                // Without a key the call lists names: the sections if the section is null too,
                // otherwise the keys of that section.
                const QStringList names =
                    sectionNull ? ini.readSections() : ini.readSection(arg(op, "section"));
                QStringList expected;
                for (const QJsonValue& n : op.value(QStringLiteral("result")).toArray())
                    expected << n.toString();
                EXPECT_EQ(names, expected);
                // The recorded count includes one terminator for each name: "A" and "Bc" would
                // give 2 + 3 = 5.
                int count = 0;
                for (const QString& n : names)
                    count += int(n.size()) + 1;
                EXPECT_EQ(count, ret);
            } else {
                const QString got =
                    ini.readString(arg(op, "section"), arg(op, "key"), arg(op, "default"), size);
                EXPECT_EQ(got, op.value(QStringLiteral("result")).toString());
                // For a single value the count leaves the terminator out, so it equals the length
                // after any cut to size.
                EXPECT_EQ(got.size(), ret);
            }
        } else {
            // The key is tested before the value, since a null key removes the whole section
            // whatever the value is.
            if (keyNull)
                ini.eraseSection(arg(op, "section"));
            else if (op.value(QStringLiteral("value")).isNull())
                ini.deleteKey(arg(op, "section"), arg(op, "key"));
            else
                ini.writeString(arg(op, "section"), arg(op, "key"), arg(op, "value"));
            QString error;
            // Called after every change, so that the fresh object of the next operation finds the
            // result on disk.
            EXPECT_EQ(ini.updateFile(&error), op.value(QStringLiteral("ret")).toBool())
                << error.toStdString();
        }
    }
    // Three outcomes: without this entry the final file is not checked, null means that it must
    // not exist, and a name gives the file it must equal byte for byte.
    if (c.contains(QStringLiteral("file"))) {
        if (c.value(QStringLiteral("file")).isNull()) {
            EXPECT_FALSE(QFile::exists(path));
        } else {
            const auto expected = readBytes(kCaseFolder + c.value(QStringLiteral("file")).toString());
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(readBytes(path).value_or("(missing)").toHex(' ').toStdString(),
                      expected->toHex(' ').toStdString());
        }
    }
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique, so ids
// may not differ in punctuation alone: "a-b" and "a.b" would both become "a_b". The cast is needed
// because isalnum is undefined for negative char values.
std::string caseName(const ::testing::TestParamInfo<IniCase>& info) {
    std::string name = info.param.id;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Reference, IniReferenceCase, ::testing::ValuesIn(loadCases()), caseName);

TEST(IniReferenceCases, AreAllPresent) {
    // Every case of the reference file is run: a missing folder, a line the loader drops or a
    // line it cannot parse would otherwise shrink the suite without a word.
    ASSERT_TRUE(QFile::exists(kCaseFolder + QStringLiteral("cases.jsonl")))
        << "missing: " << kCaseFolder.toStdString();
    const std::vector<IniCase> cases = loadCases();
    // Has to be raised or lowered together with the reference file when cases are added or
    // removed.
    EXPECT_EQ(cases.size(), 89u);
    std::set<std::string> ids;
    for (const IniCase& c : cases) {
        EXPECT_FALSE(c.id.empty());
        EXPECT_FALSE(c.json.value(QStringLiteral("ops")).toArray().isEmpty()) << c.id;
        // The set drops duplicates, so a repeated id makes it smaller than the list.
        ids.insert(c.id);
    }
    EXPECT_EQ(ids.size(), cases.size());
}

} // namespace
