/*
 * Translates a list of program items and their settings into the Paradox table that stores them,
 * and back. Save runs Encode and then replaces the file; Load reads the file under a size limit
 * and runs Decode. Rows hold the items in reverse order, and each row repeats the settings. Decode
 * fails on a bad item but hands settings over as it finds them, to be judged by SettingProblems,
 * CheckSettings or TakeSettings, which share one table of setting fields. Encode fills columns by
 * position in Fields(), while Decode finds them by name, so a change to the columns touches both.
 */
#include "ProgramFile.h"
#include "FileTexts.h"

#include "FileLayer.h"

#include "IniCrossConfigStaticClass.h"
#include "SettingRules.h"

#include <QFileInfo>
#include <QHash>

#include <array>
#include <limits>

namespace ProgramFile {

namespace {

using Paradox::Field;
using Paradox::FieldType;
using Paradox::Value;

// A program file has at most 100 rows of at most 32 KiB each, so anything much larger is not one.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

struct NamedColor {
    const char* name;
    // Red is the lowest byte and blue the third, so clRed is 0x0000FF and clBlue 0xFF0000.
    TColor value;
};
constexpr std::array<NamedColor, 20> kColorNames = {{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

Field text(const char* name, int size) {
    return {QLatin1String(name), FieldType::Alpha, size};
}
// The size has to equal what Paradox::FixedSize gives for the type, or Paradox::Write refuses the
// table. The same goes for boolean below.
Field integer(const char* name) {
    return {QLatin1String(name), FieldType::Long, 4};
}
Field boolean(const char* name) {
    return {QLatin1String(name), FieldType::Logical, 1};
}

// In the order in which the pieces of a text are cut by Encode and joined again by Decode.
const char* const kContentNames[ContentPieces] = {"ProgramContent1", "ProgramContent2", "ProgramContent3",
                                                  "ProgramContent4", "ProgramContent5", "ProgramContent6",
                                                  "ProgramContent7"};

// Reads the rows of a decoded table by field name, as the table layer's readers do (names
// compared without regard to letter case), and says which row and field a bad value sits in.
class RowReader {
  public:
    // Only a reference to the table is kept, so the table must outlive the reader. When two field
    // names differ only in letter case, the first column wins.
    explicit RowReader(const Paradox::Table& table) : table_(table) {
        for (int i = 0; i < static_cast<int>(table.Fields.size()); ++i) {
            const QString key = table.Fields[i].Name.toLower();
            if (!columns_.contains(key)) columns_.insert(key, i);
        }
    }

    // Checks that the table has the field with a type the value can be read as.
    bool require(const char* name, FieldType wanted, QString* error) const {
        const int column = columns_.value(QLatin1String(name).toString().toLower(), -1);
        if (column < 0) {
            *error = QStringLiteral("The file is not a program file: it has no field \"%1\".")
                         .arg(QLatin1String(name));
            return false;
        }
        const FieldType type = table_.Fields[column].Type;
        // Short is accepted where a long integer is wanted, because both decode to the same 32-bit
        // value.
        const bool ok = wanted == FieldType::Long ? (type == FieldType::Long || type == FieldType::Short)
                                                  : type == wanted;
        if (!ok) {
            *error = QStringLiteral("The file is not a program file: its field \"%1\" has the wrong type.")
                         .arg(QLatin1String(name));
            return false;
        }
        return true;
    }

    // The row number is not checked, so it must lie within the table's rows before any value is
    // read. Changing rows does not clear an earlier error.
    void setRow(int row) { row_ = row; }
    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // A null reads as an empty text and is no error, since the table format cannot tell the two
    // apart.
    QString textAt(const char* name) const {
        const Value& v = value(name);
        if (const auto* s = std::get_if<QString>(&v)) return *s;
        return QString();
    }
    // On a missing or out-of-range value it records the problem and returns 0. That lets Decode
    // read a whole row without a test after each field and ask failed() once at the end.
    std::int32_t integerAt(const char* name, std::int32_t low, std::int32_t high) {
        const Value& v = value(name);
        const auto* i = std::get_if<std::int32_t>(&v);
        if (!i) {
            report(name, QStringLiteral("is empty"));
            return 0;
        }
        if (*i < low || *i > high) {
            report(name, QStringLiteral("holds %1, outside %2 to %3").arg(*i).arg(low).arg(high));
            return 0;
        }
        return *i;
    }
    // The returned false is only a filler when the value is missing; failed() tells it from a
    // stored false.
    bool booleanAt(const char* name) {
        const Value& v = value(name);
        const auto* b = std::get_if<bool>(&v);
        if (!b) {
            report(name, QStringLiteral("is empty"));
            return false;
        }
        return *b;
    }
    // A value that may be missing: nothing, without failing the row.
    std::optional<std::int32_t> optionalIntegerAt(const char* name) const {
        const auto* i = std::get_if<std::int32_t>(&value(name));
        return i ? std::optional<std::int32_t>(*i) : std::nullopt;
    }
    std::optional<bool> optionalBooleanAt(const char* name) const {
        const auto* b = std::get_if<bool>(&value(name));
        return b ? std::optional<bool>(*b) : std::nullopt;
    }
    // An empty text is reported as well, because TextToColor finds no number in it.
    TColor colorAt(const char* name) {
        const QString t = textAt(name);
        const std::optional<TColor> c = TextToColor(t);
        if (!c) {
            report(name, QStringLiteral("holds \"%1\", which is no colour").arg(t));
            return 0;
        }
        return *c;
    }

  private:
    // Relies on require having accepted the name and on setRow having chosen an existing row;
    // neither is tested again here.
    const Value& value(const char* name) const {
        return table_.Rows[row_][columns_.value(QLatin1String(name).toString().toLower())];
    }
    // Keeps only the first problem, with rows counted from 1 for the reader. Name and reason go in
    // through a single arg call, so a percent sign in text quoted from the file is not taken for a
    // placeholder.
    void report(const char* name, const QString& what) {
        if (error_.isEmpty())
            error_ = QStringLiteral("Row %1 of the file: the field \"%2\" %3.")
                         .arg(row_ + 1)
                         .arg(QLatin1String(name), what);
    }

    const Paradox::Table& table_;
    QHash<QString, int> columns_;
    int row_ = 0;
    // Empty as long as nothing has gone wrong, which is what failed() tests.
    QString error_;
};

} // namespace

// Takes a copy of the options, so later changes to either side do not reach the other until
// ApplyTo is called.
ProgramSettings ProgramSettings::From(const TIniCrossConfigOptions& o) {
    ProgramSettings s;
    s.Nor_BrightnessValue = o.Nor_BrightnessValue();
    s.Nor_WorkingHourSunValue = o.Nor_WorkingHourSunValue();
    s.Nor_WorkingHourMonValue = o.Nor_WorkingHourMonValue();
    s.Nor_WorkingHourTueValue = o.Nor_WorkingHourTueValue();
    s.Nor_WorkingHourWedValue = o.Nor_WorkingHourWedValue();
    s.Nor_WorkingHourThuValue = o.Nor_WorkingHourThuValue();
    s.Nor_WorkingHourFriValue = o.Nor_WorkingHourFriValue();
    s.Nor_WorkingHourSatValue = o.Nor_WorkingHourSatValue();
    s.Nor_WorkingHourNonStopCheckedValue = o.Nor_WorkingHourNonStopCheckedValue();
    s.Nor_WorkingHourPowerCheckedValue = o.Nor_WorkingHourPowerCheckedValue();
    s.Nor_WorkingHourPowerOnTimeValue = o.Nor_WorkingHourPowerOnTimeValue();
    s.Nor_WorkingHourPowerOFFTimeValue = o.Nor_WorkingHourPowerOFFTimeValue();
    return s;
}

// Mirror of From. A setting added to one belongs in the other too, and also in kSettingFields,
// Fields(), Encode and Decode, or it gets lost on one of the ways.
void ProgramSettings::ApplyTo(TIniCrossConfigOptions& o) const {
    o.setNor_BrightnessValue(Nor_BrightnessValue);
    o.setNor_WorkingHourSunValue(Nor_WorkingHourSunValue);
    o.setNor_WorkingHourMonValue(Nor_WorkingHourMonValue);
    o.setNor_WorkingHourTueValue(Nor_WorkingHourTueValue);
    o.setNor_WorkingHourWedValue(Nor_WorkingHourWedValue);
    o.setNor_WorkingHourThuValue(Nor_WorkingHourThuValue);
    o.setNor_WorkingHourFriValue(Nor_WorkingHourFriValue);
    o.setNor_WorkingHourSatValue(Nor_WorkingHourSatValue);
    o.setNor_WorkingHourNonStopCheckedValue(Nor_WorkingHourNonStopCheckedValue);
    o.setNor_WorkingHourPowerCheckedValue(Nor_WorkingHourPowerCheckedValue);
    o.setNor_WorkingHourPowerOnTimeValue(Nor_WorkingHourPowerOnTimeValue);
    o.setNor_WorkingHourPowerOFFTimeValue(Nor_WorkingHourPowerOFFTimeValue);
}

// Built on the first call and shared afterwards. The order is a contract: Encode lists its row
// values in the same order, and StorageProblems picks the program name by its position. The
// spelling of the names belongs to the file format, as Decode forgives only differences in letter
// case.
const std::vector<Paradox::Field>& Fields() {
    static const std::vector<Field> fields = [] {
        // The index column is two characters wide, enough for the numbers 0 to 99.
        std::vector<Field> f = {
            text("index", 2),
            text("MiniCrossColor", 50),
            boolean("MiniCrossVisible"),
            text("TextColor", 50),
            integer("ProgramStyle"),
            text("ProgramName", 50),
            text("ProgramCrossFontName", 50),
            integer("ProgramCrossFontsize"),
            boolean("ProgramCrossFontbold"),
            boolean("ProgramCrossFontitalic"),
            boolean("ProgramCrossFontunderline"),
            integer("ProgramFontSize"),
            boolean("ProgramReversed"),
            integer("ProramShowStyle"),
            integer("ProgramSpeed"),
            integer("ProgramDelay"),
        };
        for (const char* name : kContentNames)
            f.push_back(text(name, 210));
        for (const Field& more : {
                 boolean("ProgramChecked"),
                 integer("Nor_BrightnessValue"),
                 text("Nor_WorkingHour_SunValue", 50),
                 text("Nor_WorkingHour_MonValue", 50),
                 text("Nor_WorkingHour_TueValue", 50),
                 text("Nor_WorkingHour_WedValue", 50),
                 text("Nor_WorkingHour_ThuValue", 50),
                 text("Nor_WorkingHour_FriValue", 50),
                 text("Nor_WorkingHour_SatValue", 50),
                 text("NonStopCheckedValue", 50),
                 boolean("PowerCheckedValue"),
                 text("PowerOnTimeValue", 50),
                 text("PowerOFFTimeValue", 50),
             })
            f.push_back(more);
        return f;
    }();
    return fields;
}

// A colour in the table is written by name, any other as a dollar sign and eight hexadecimal
// digits: 0x123456 becomes "$00123456". TextToColor reads both forms.
QString ColorToText(TColor color) {
    for (const NamedColor& c : kColorNames)
        if (c.value == color) return QLatin1String(c.name);
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> TextToColor(const QString& text) {
    // Surrounding spaces and letter case do not matter. After the names come hexadecimal numbers,
    // marked by "$" or "0x", and then plain decimal ones.
    const QString t = text.trimmed();
    for (const NamedColor& c : kColorNames)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    bool ok = false;
    // Held in 64 bits so that the full unsigned 32-bit range can be checked before the value is
    // narrowed.
    qlonglong value = 0;
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else {
        value = t.toLongLong(&ok, 10);
        // For example, -1 becomes 0xFFFFFFFF.
        if (ok && value < 0) value += 0x100000000LL; // a negative Integer names the same 32 bits
    }
    // Also refuses a minus sign behind a hexadecimal prefix, which is not wrapped as a decimal one
    // is, and a decimal number too far below zero to come back into range.
    if (!ok || value < 0 || value > 0xFFFFFFFFLL) return std::nullopt;
    return static_cast<TColor>(value);
}

namespace {

// Selects the rule in problemOf and the member that copyField moves. Day times are judged under
// the day flags and switch times under the power flag, which is why TakeSettings handles those two
// kinds last.
enum class SettingKind { Brightness, DayTimes, Flags, PowerChecked, SwitchTime };
// Ties a file column to the member of ProgramSettings that holds it. The pointer is null for
// brightness and the power flag, which are not texts, so code must sort out those two kinds before
// it follows the pointer.
struct SettingField {
    const char* name;
    SettingKind kind;
    QString ProgramSettings::*text; // the text settings
};
// In the order of the file's fields.
const SettingField kSettingFields[] = {
    {"Nor_BrightnessValue", SettingKind::Brightness, nullptr},
    {"Nor_WorkingHour_SunValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourSunValue},
    {"Nor_WorkingHour_MonValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourMonValue},
    {"Nor_WorkingHour_TueValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourTueValue},
    {"Nor_WorkingHour_WedValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourWedValue},
    {"Nor_WorkingHour_ThuValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourThuValue},
    {"Nor_WorkingHour_FriValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourFriValue},
    {"Nor_WorkingHour_SatValue", SettingKind::DayTimes, &ProgramSettings::Nor_WorkingHourSatValue},
    {"NonStopCheckedValue", SettingKind::Flags, &ProgramSettings::Nor_WorkingHourNonStopCheckedValue},
    {"PowerCheckedValue", SettingKind::PowerChecked, nullptr},
    {"PowerOnTimeValue", SettingKind::SwitchTime, &ProgramSettings::Nor_WorkingHourPowerOnTimeValue},
    {"PowerOFFTimeValue", SettingKind::SwitchTime, &ProgramSettings::Nor_WorkingHourPowerOFFTimeValue},
};

// The day (0 Monday .. 6 Sunday) of a day-times field; the file names Sunday first.
int dayOf(const SettingField& f) {
    // Works on the address, so f must be an element of kSettingFields and not a copy, and the
    // seven days must stay right behind the brightness entry. Sunday at position 1 gives 6, Monday
    // at 2 gives 0 and Saturday at 7 gives 5.
    const int position = static_cast<int>(&f - kSettingFields); // 1 Sunday .. 7 Saturday
    return position == 1 ? 6 : position - 2;
}

// Why field f of s breaks its rule, judged under the day flags and power flag of s; empty when
// it keeps it.
QString problemOf(const SettingField& f, const ProgramSettings& s) {
    if (f.kind == SettingKind::Brightness) return SettingRules::ByteProblem(s.Nor_BrightnessValue);
    // A Boolean has no wrong value. Returning here also keeps the null text pointer from being
    // followed on the next line.
    if (f.kind == SettingKind::PowerChecked) return QString();
    const QString& text = s.*(f.text);
    // Applies to every text setting, even one whose day or switch is off and whose own rule is
    // therefore not asked.
    if (const QString line = SettingRules::LineProblem(text); !line.isEmpty()) return line;
    switch (f.kind) {
    case SettingKind::Flags:
        return SettingRules::DayFlagsProblem(text);
    case SettingKind::DayTimes: {
        // Only a day with opening hours is sent; with flags that cannot be read no day is.
        if (!SettingRules::DayFlagsProblem(s.Nor_WorkingHourNonStopCheckedValue).isEmpty()) return QString();
        // Split only after the flags have passed their check, because the list is indexed by day
        // on the next line.
        const QStringList flags = SettingRules::SplitDayFlags(s.Nor_WorkingHourNonStopCheckedValue);
        if (!SettingRules::HasOpeningHours(flags[dayOf(f)])) return QString();
        return SettingRules::DayTimesProblem(text);
    }
    case SettingKind::SwitchTime:
        // With the power switch off the time is not judged, so any text that passes the line rule
        // is kept.
        return s.Nor_WorkingHourPowerCheckedValue ? SettingRules::TimeProblem(text) : QString();
    default:
        return QString();
    }
}

// Builds the message around the value found in s, so s must still hold the value that broke the
// rule.
SettingProblem namedProblem(const SettingField& f, const ProgramSettings& s, const QString& why) {
    const QString field = QLatin1String(f.name);
    if (f.kind == SettingKind::Brightness)
        return {field,
                FileTexts::Text(FileTexts::FieldNotOneByte).arg(field).arg(s.Nor_BrightnessValue).arg(why)};
    // Filled in by one arg call, so that percent signs in the setting's own text stay as they are.
    return {field, FileTexts::Text(FileTexts::FieldBreaksRule).arg(field, s.*(f.text), why)};
}

// Puts field f of from into to.
void copyField(const SettingField& f, const ProgramSettings& from, ProgramSettings& to) {
    // The kinds without a text pointer are handled first; the last branch follows the pointer for
    // all the others.
    if (f.kind == SettingKind::Brightness)
        to.Nor_BrightnessValue = from.Nor_BrightnessValue;
    else if (f.kind == SettingKind::PowerChecked)
        to.Nor_WorkingHourPowerCheckedValue = from.Nor_WorkingHourPowerCheckedValue;
    else
        to.*(f.text) = from.*(f.text);
}

} // namespace

// Judges each setting under the flags of the same s and lists the problems in the order of the
// file's fields. An empty list means that every rule is kept.
std::vector<SettingProblem> SettingProblems(const ProgramSettings& s) {
    std::vector<SettingProblem> out;
    for (const SettingField& f : kSettingFields)
        if (const QString why = problemOf(f, s); !why.isEmpty()) out.push_back(namedProblem(f, s, why));
    return out;
}

// Reports only the first problem; SettingProblems gives them all.
bool CheckSettings(const ProgramSettings& s, QString* error) {
    const std::vector<SettingProblem> problems = SettingProblems(s);
    if (problems.empty()) return true;
    if (error) *error = problems.front().Message;
    return false;
}

ProgramSettings TakeSettings(const ProgramSettings& file, const ProgramSettings& current,
                             const QStringList& unread, std::vector<SettingProblem>* refused) {
    // Starts as the file's settings; each refused one is then replaced by the current value. The
    // result is therefore a mix of both, and refused, which may be null, names what was not taken.
    ProgramSettings taken = file;
    auto refuse = [&](const SettingField& f, const SettingProblem& problem) {
        copyField(f, current, taken);
        if (refused) refused->push_back(problem);
    };
    // First the settings the others are judged under (and any field without a value), then the
    // rest under the flags taken.
    for (const bool judgedUnderOthers : {false, true}) {
        // An example: if the file's day flags break their rule, the first pass puts the current
        // flags into taken, and the second pass judges the file's day times under those. In a
        // single pass the times, which come earlier in the table, would be judged under flags that
        // are then thrown away.
        for (const SettingField& f : kSettingFields) {
            const bool dependent = f.kind == SettingKind::DayTimes || f.kind == SettingKind::SwitchTime;
            // A field without a value is refused once, in the first pass, and skipped in both, so
            // the filler that Decode left in it is never judged.
            if (unread.contains(QLatin1String(f.name))) {
                if (!judgedUnderOthers)
                    refuse(f, {QLatin1String(f.name),
                               FileTexts::Text(FileTexts::FieldEmpty).arg(QLatin1String(f.name))});
                continue;
            }
            if (dependent != judgedUnderOthers) continue;
            // Judged on taken, which by now holds the flags that will really apply. The message
            // quotes the file, since that is where the refused value came from.
            if (const QString why = problemOf(f, taken); !why.isEmpty())
                refuse(f, namedProblem(f, file, why));
        }
    }
    return taken;
}

// Only reports. Encode does not ask it: a character outside the code page is stored as a question
// mark, and text beyond the capacity is cut. A caller that wants to warn about this has to call it
// before saving.
std::vector<StorageProblem> StorageProblems(const std::vector<TCrossProgramData>& items) {
    std::vector<StorageProblem> out;
    // Entry 5 of Fields() is ProgramName; a column inserted before it moves this number.
    const int nameCapacity = Fields()[5].Size;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TCrossProgramData& d = items[i];
        StorageProblem p;
        p.Index = static_cast<int>(i);
        // Name and content are joined so that a character found in both is named once.
        p.Characters = Paradox::UnstorableCharacters(d.ProgramName + d.ProgramContent);
        // Comparing text length with field size works because the encoding gives one byte for each
        // 16-bit unit.
        p.NameTooLong = d.ProgramName.size() > nameCapacity;
        p.ContentTooLong = d.ProgramContent.size() > ContentPieces * ContentPieceLength;
        if (!p.Characters.isEmpty() || p.NameTooLong || p.ContentTooLong) out.push_back(std::move(p));
    }
    return out;
}

// Writes the settings as they are given, without judging them; CheckSettings is there for that.
// With no items there are no rows, and so no place for the settings either.
std::optional<QByteArray> Encode(const std::vector<TCrossProgramData>& items, const ProgramSettings& s,
                                 const QString& tableName, QString* error) {
    if (items.size() > static_cast<std::size_t>(MaxItems)) {
        if (error)
            *error = QStringLiteral("A program file holds at most %1 items; this program has %2.")
                         .arg(MaxItems)
                         .arg(items.size());
        return std::nullopt;
    }
    Paradox::Table table;
    table.Name = tableName;
    table.Fields = Fields();
    // The file holds the items last first (see the header of this unit).
    for (std::size_t k = items.size(); k-- > 0;) {
        // Three items give rows with the indexes 2, 1 and 0. Decode uses the index of the first
        // row to check that none are missing.
        const TCrossProgramData& d = items[k];
        // The values must follow the order and types of Fields(), since Paradox::Write matches
        // them by position. The font name, size and styles are fixed values that Decode never
        // reads.
        Paradox::Row row = {
            QString::number(k),
            ColorToText(d.MiniCrossColor),
            d.MiniCrossVisible,
            ColorToText(d.TextColor),
            static_cast<std::int32_t>(d.ProgramStyle),
            d.ProgramName,
            QStringLiteral("Arial"),
            std::int32_t{8},
            false,
            false,
            false,
            static_cast<std::int32_t>(d.ProgramFontSize),
            d.ProgramReversed,
            d.ProramShowStyle,
            static_cast<std::int32_t>(d.ProgramSpeed),
            static_cast<std::int32_t>(d.ProgramDelay),
        };
        // Every piece gets a column. Beyond the end of the text mid gives an empty string, which
        // is stored as null and adds nothing when the pieces are joined again.
        for (int p = 0; p < ContentPieces; ++p)
            row.push_back(d.ProgramContent.mid(p * ContentPieceLength, ContentPieceLength));
        // These complete the row with the columns behind the content pieces, again in the order of
        // Fields().
        for (const Value& v : std::initializer_list<Value>{
                 d.ProgramChecked,
                 s.Nor_BrightnessValue,
                 s.Nor_WorkingHourSunValue,
                 s.Nor_WorkingHourMonValue,
                 s.Nor_WorkingHourTueValue,
                 s.Nor_WorkingHourWedValue,
                 s.Nor_WorkingHourThuValue,
                 s.Nor_WorkingHourFriValue,
                 s.Nor_WorkingHourSatValue,
                 s.Nor_WorkingHourNonStopCheckedValue,
                 s.Nor_WorkingHourPowerCheckedValue,
                 s.Nor_WorkingHourPowerOnTimeValue,
                 s.Nor_WorkingHourPowerOFFTimeValue,
             })
            row.push_back(v);
        table.Rows.push_back(std::move(row));
    }
    return Paradox::Write(table, error);
}

std::optional<ProgramFileContent> Decode(const QByteArray& bytes, QString* error) {
    // Collects the messages of the layout check and of Paradox::Read. RowReader::require writes to
    // its error pointer without testing it, so it needs a real string even when the caller passed
    // null.
    QString message;
    auto bad = [&](const QString& m) -> std::optional<ProgramFileContent> {
        if (error) *error = m;
        return std::nullopt;
    };
    // The layout is checked before any row is read, so that a table that cannot be a program
    // costs no more than its header.
    const auto checkLayout = [](const Paradox::Table& layout, std::uint32_t recordCount, QString* why) {
        // The table has no rows at this point, so only require may be used on this reader.
        const RowReader fields(layout);
        // Every field that opening reads (the font fields are written but never read).
        for (const Field& f : Fields()) {
            if (f.Name.startsWith(QLatin1String("ProgramCrossFont"))) continue;
            if (!fields.require(f.Name.toLatin1().constData(), f.Type, why)) return false;
        }
        if (recordCount > static_cast<std::uint32_t>(MaxItems)) {
            *why =
                QStringLiteral(
                    "The file is not a program file: it holds %1 rows, and a program has at most %2 items.")
                    .arg(recordCount)
                    .arg(MaxItems);
            return false;
        }
        return true;
    };
    const std::optional<Paradox::Table> table = Paradox::Read(bytes, &message, checkLayout);
    if (!table) return bad(message);

    RowReader reader(*table);
    ProgramFileContent content;
    const int rows = static_cast<int>(table->Rows.size());
    // An empty program is valid; its settings stay at their defaults because no row carries any.
    if (rows == 0) return content;

    reader.setRow(0);
    bool ok = false;
    const QString first = reader.textAt("index");
    // The first row holds the highest index, so a table of three rows must start with 2. Any other
    // number means that rows were lost or added.
    const int last = first.trimmed().toInt(&ok);
    if (!ok)
        return bad(QStringLiteral("Row 1 of the file: the field \"index\" holds \"%1\", which is no number.")
                       .arg(first));
    if (last + 1 != rows)
        return bad(
            QStringLiteral("The file is damaged: its first row numbers %1 items, but it holds %2 rows.")
                .arg(last + 1)
                .arg(rows));

    // The last row is the first item.
    for (int r = rows - 1; r >= 0; --r) {
        // Reading the rows backwards restores the original order of the items, so they can simply
        // be appended.
        reader.setRow(r);
        TCrossProgramData d;
        d.MiniCrossColor = reader.colorAt("MiniCrossColor");
        d.MiniCrossVisible = reader.booleanAt("MiniCrossVisible");
        d.TextColor = reader.colorAt("TextColor");
        // The range check comes before the cast, so a number beyond the last enumerator is
        // reported and does not become a style.
        d.ProgramStyle =
            static_cast<TProgram>(reader.integerAt("ProgramStyle", 0, static_cast<int>(TProgram::TNone)));
        d.ProgramName = reader.textAt("ProgramName");
        d.ProgramFontSize = static_cast<TProgramFontSizeAAA>(
            reader.integerAt("ProgramFontSize", 0, static_cast<int>(TProgramFontSizeAAA::mbbig)));
        d.ProgramReversed = reader.booleanAt("ProgramReversed");
        // With the full 32-bit range allowed, only a missing value can fail here.
        d.ProramShowStyle = reader.integerAt("ProramShowStyle", std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max());
        d.ProgramSpeed = static_cast<std::uint8_t>(reader.integerAt("ProgramSpeed", 0, 255));
        d.ProgramDelay = static_cast<std::uint8_t>(reader.integerAt("ProgramDelay", 0, 255));
        for (const char* name : kContentNames)
            d.ProgramContent += reader.textAt(name);
        d.ProgramChecked = reader.booleanAt("ProgramChecked");
        // Asked once for each row. Fillers returned for bad fields never get out, because the item
        // is dropped together with the whole result.
        if (reader.failed()) return bad(reader.error());
        content.Items.push_back(std::move(d));
    }

    // Each row carries the settings; those of the file's first row (read last) are the ones that
    // stay. A setting that breaks its rule is the caller's to name and refuse (TakeSettings): the
    // items are read all the same.
    reader.setRow(0);
    ProgramSettings s;
    // Read through the optional getters, so that a missing setting does not make the file
    // unreadable as a missing item value does.
    const std::optional<std::int32_t> brightness = reader.optionalIntegerAt("Nor_BrightnessValue");
    const std::optional<bool> power = reader.optionalBooleanAt("PowerCheckedValue");
    // These names must match the ones in kSettingFields, because TakeSettings looks them up by
    // text. The filler values set below are meaningless for a field listed here.
    if (!brightness) content.UnreadSettings << QStringLiteral("Nor_BrightnessValue");
    if (!power) content.UnreadSettings << QStringLiteral("PowerCheckedValue");
    s.Nor_BrightnessValue = brightness.value_or(0);
    s.Nor_WorkingHourPowerCheckedValue = power.value_or(false);
    // A missing text setting arrives as an empty string and is not listed as unread; the rules
    // decide later whether empty is acceptable.
    s.Nor_WorkingHourSunValue = reader.textAt("Nor_WorkingHour_SunValue");
    s.Nor_WorkingHourMonValue = reader.textAt("Nor_WorkingHour_MonValue");
    s.Nor_WorkingHourTueValue = reader.textAt("Nor_WorkingHour_TueValue");
    s.Nor_WorkingHourWedValue = reader.textAt("Nor_WorkingHour_WedValue");
    s.Nor_WorkingHourThuValue = reader.textAt("Nor_WorkingHour_ThuValue");
    s.Nor_WorkingHourFriValue = reader.textAt("Nor_WorkingHour_FriValue");
    s.Nor_WorkingHourSatValue = reader.textAt("Nor_WorkingHour_SatValue");
    s.Nor_WorkingHourNonStopCheckedValue = reader.textAt("NonStopCheckedValue");
    s.Nor_WorkingHourPowerOnTimeValue = reader.textAt("PowerOnTimeValue");
    s.Nor_WorkingHourPowerOFFTimeValue = reader.textAt("PowerOFFTimeValue");
    content.Settings = std::move(s);
    return content;
}

// Everything is encoded before the disk is touched, so a program that cannot be encoded leaves the
// existing file as it was. The file name without its folder becomes the table name in the header.
bool Save(const QString& path, const std::vector<TCrossProgramData>& items, const ProgramSettings& settings,
          QString* error) {
    const std::optional<QByteArray> bytes = Encode(items, settings, QFileInfo(path).fileName(), error);
    if (!bytes) return false;
    // Through a temporary file that reaches the disk before it replaces the old one: a full disk
    // or a quota that only the synchronisation or the close reports is a failed save.
    return FileLayer::WriteAtomically(path, *bytes, error);
}

std::optional<ProgramFileContent> Load(const QString& path, QString* error) {
    // Read in a buffer of the file's own size; anything far larger than a program file can be is
    // refused before it is read.
    QByteArray bytes;
    // Kept apart from error because it is only the detail that is put into the final message.
    QString reason;
    switch (FileLayer::ReadWhole(path, &bytes, &reason, kMaxFileSize)) {
    case FileLayer::ReadResult::Read:
        return Decode(bytes, error);
    // A missing file gets its own message; the other read failures share the one at the end, with
    // the reason filled in.
    case FileLayer::ReadResult::Missing:
        if (error) *error = FileTexts::Text(FileTexts::ProgramFileMissing);
        return std::nullopt;
    case FileLayer::ReadResult::Failed:
        break;
    }
    if (error) *error = FileTexts::Text(FileTexts::ProgramFileUnread).arg(reason);
    return std::nullopt;
}

} // namespace ProgramFile
