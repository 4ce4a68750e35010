// Building payloads: BCD times from the settings, the program item header, file blocks.
#include "Payloads.h"

#include "IniCrossConfigStaticClass.h"
#include "NoticeTexts.h"
#include "Serials.h"
#include "SettingRules.h"
#include "TimeText.h"
#include "dataTypelib.h"

#include <optional>

namespace Protocol {
namespace {

using Cmd = TProgramSendCmd;

// Packs two decimal digits into one byte: 59 becomes 5 * 16 + 9 = 0x59. Holds for 0 to 99 only,
// which is why callers reduce a year to its last two digits first.
std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

// High byte first: 0x1234 goes out as 12 34. Bits above the lowest 16 are dropped, which
// append32() relies on for its second half.
void append16(QByteArray& out, std::uint32_t v) {
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

// High half first, so 66560 goes out as 00 01 04 00.
void append32(QByteArray& out, std::uint32_t v) {
    append16(out, v >> 16);
    append16(out, v);
}

// Two decimal digits at position pos (from 0) as a number, if they are digits.
std::optional<int> twoDigits(const QString& text, int pos) {
    // Guards the two index accesses below; a text that ends too early is a parse failure, not an
    // out-of-range read.
    if (text.size() < pos + 2) return std::nullopt;
    const QChar a = text[pos], b = text[pos + 1];
    // Compares with the ASCII digits because QChar::isDigit() also accepts digits of other
    // scripts, for which subtracting '0' gives no value from 0 to 9.
    auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (!digit(a) || !digit(b)) return std::nullopt;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

// A time text (see TimeText) as the two BCD bytes hour, minutes; 24:00 goes out as 24 00.
std::optional<QByteArray> timeBytes(const QString& text) {
    const auto t = TimeText::Parse(text);
    if (!t) return std::nullopt;
    QByteArray out;
    out.append(char(bcd(t->Hour)));
    out.append(char(bcd(t->Minute)));
    return out;
}

// DD-MM-YYYY HH:MM as the five BCD bytes day, month, year in the century, hour, minutes.
std::optional<QByteArray> dateTimeBytes(const QString& text) {
    // The length test has to come first, since the separators are then read by fixed index.
    if (text.size() != 16 || text[2] != QLatin1Char('-') || text[5] != QLatin1Char('-') ||
        text[10] != QLatin1Char(' '))
        return std::nullopt;
    // The century must be two digits but is not sent: "05-11-2024 08:30" becomes 05 11 24 08 30.
    const auto day = twoDigits(text, 0), month = twoDigits(text, 3), century = twoDigits(text, 6),
               year = twoDigits(text, 8);
    const auto time = timeBytes(text.mid(11));
    if (!day || !month || !century || !year || !time || *day < 1 || *day > 31 || *month < 1 || *month > 12)
        return std::nullopt;
    QByteArray out;
    out.append(char(bcd(*day)));
    out.append(char(bcd(*month)));
    out.append(char(bcd(*year)));
    out.append(*time);
    return out;
}

// Monday first, in the same order as the flags and the days array of normalWorkingHours(). One
// index serves all three, so reordering one alone would put the wrong day in an error message.
constexpr NoticeTexts::Key kDayNames[SettingRules::DayCount] = {
    NoticeTexts::Monday, NoticeTexts::Tuesday,  NoticeTexts::Wednesday, NoticeTexts::Thursday,
    NoticeTexts::Friday, NoticeTexts::Saturday, NoticeTexts::Sunday};

// Appends the days from Monday to Sunday into one payload. The first invalid day fails the whole
// payload, so no partly filled week is returned.
PayloadResult normalWorkingHours(const TIniCrossConfigOptions& s) {
    if (const QString problem = SettingRules::DayFlagsProblem(s.Nor_WorkingHourNonStopCheckedValue());
        !problem.isEmpty())
        return PayloadResult::failure(NoticeTexts::Text(NoticeTexts::DayFlagsNotSent)
                                          .arg(s.Nor_WorkingHourNonStopCheckedValue(), problem));
    // The flags were checked above because the loop indexes this list up to DayCount.
    const QStringList flags = SettingRules::SplitDayFlags(s.Nor_WorkingHourNonStopCheckedValue());
    const QString days[SettingRules::DayCount] = {s.Nor_WorkingHourMonValue(), s.Nor_WorkingHourTueValue(),
                                                  s.Nor_WorkingHourWedValue(), s.Nor_WorkingHourThuValue(),
                                                  s.Nor_WorkingHourFriValue(), s.Nor_WorkingHourSatValue(),
                                                  s.Nor_WorkingHourSunValue()};
    QByteArray out;
    for (int d = 0; d < SettingRules::DayCount; ++d) {
        // A day without opening hours still fills its place with fixed bytes. Its own times are
        // not looked at, so a malformed text there does not stop the payload.
        if (!SettingRules::HasOpeningHours(flags[d])) {
            out.append(QByteArray::fromHex("0000235923590000"));
            continue;
        }
        if (const QString problem = SettingRules::DayTimesProblem(days[d]); !problem.isEmpty())
            return PayloadResult::failure(NoticeTexts::Text(NoticeTexts::DayHoursNotSent)
                                              .arg(NoticeTexts::Text(kDayNames[d]), days[d], problem));
        // The result of timeBytes() is dereferenced untested. This rests on DayTimesProblem()
        // having refused whatever TimeText::Parse() cannot read; keep the two in step when either
        // rule changes.
        for (const QString& t : SettingRules::SplitDayTimes(days[d]))
            out.append(*timeBytes(t));
    }
    return PayloadResult::success(out);
}

// Lays out one byte per day flag, then three periods of two five-byte times, 30 bytes in all. All
// three periods must be filled in, whatever the flags say.
PayloadResult specialWorkingHours(const TIniCrossConfigOptions& s) {
    if (const QString problem = SettingRules::DayFlagsProblem(s.Spe_WorkingHourNonStopCheckedValue());
        !problem.isEmpty())
        return PayloadResult::failure(NoticeTexts::Text(NoticeTexts::SpecialDayFlagsNotSent)
                                          .arg(s.Spe_WorkingHourNonStopCheckedValue(), problem));
    QByteArray out;
    for (const QString& f : SettingRules::SplitDayFlags(s.Spe_WorkingHourNonStopCheckedValue()))
        out.append(char(SettingRules::HasOpeningHours(f) ? 0x01 : 0x00));
    const QString periods[3] = {s.Spe_WorkingHourTimeValue1(), s.Spe_WorkingHourTimeValue2(),
                                s.Spe_WorkingHourTimeValue3()};
    for (int p = 0; p < 3; ++p) {
        const QStringList items = periods[p].split(QLatin1Char(','));
        // A text without a comma splits into a single item and is refused here, as is one with two
        // commas.
        if (items.size() != 2)
            return PayloadResult::failure(
                QStringLiteral("Special period %1 needs a start and an end, not \"%2\".")
                    .arg(p + 1)
                    .arg(periods[p]));
        // Items are not trimmed: a blank after the comma makes the second one 17 characters long,
        // and dateTimeBytes() refuses it.
        for (const QString& item : items) {
            const auto bytes = dateTimeBytes(item);
            if (!bytes)
                return PayloadResult::failure(
                    QStringLiteral("Special period %1: \"%2\" is no date and time DD-MM-YYYY HH:MM.")
                        .arg(p + 1)
                        .arg(item));
            out.append(*bytes);
        }
    }
    return PayloadResult::success(out);
}

PayloadResult switchTime(bool inForce, const QString& text, NoticeTexts::Key notSent) {
    // When the switch time is not in force, its text is not checked and the payload is 24 00, the
    // same two bytes that timeBytes() gives for 24:00.
    if (!inForce) return PayloadResult::success(QByteArray::fromHex("2400"));
    if (const QString problem = SettingRules::TimeProblem(text); !problem.isEmpty())
        return PayloadResult::failure(NoticeTexts::Text(notSent).arg(problem));
    return PayloadResult::success(*timeBytes(text));
}

// Kinds without a code of their own go out as 0x00 in byte 10 of the item header; they are not
// refused.
std::uint8_t kindCode(TProgram kind) {
    switch (kind) {
    case TProgram::TAnimation:
        return 0xF1;
    case TProgram::TDate:
        return 0xF2;
    case TProgram::TTime:
        return 0xF3;
    case TProgram::TTem:
        return 0xF4;
    case TProgram::TText1:
        return 0xF5;
    default:
        return 0x00;
    }
}

// Builds a 30-byte header and then the content: two bytes for an animation, one byte per character
// for a text, nothing for other kinds. Header bytes not assigned below stay zero from the initial
// fill.
PayloadResult programItem(const TCrossProgramData& item, int position) {
    // The position is sent as the single byte 0, so a larger one would wrap round and name another
    // item.
    if (position < 0 || position > 255)
        return PayloadResult::failure(
            QStringLiteral("Item %1 cannot be sent: a program holds at most 255 items.").arg(position));
    const bool animation = item.ProgramStyle == TProgram::TAnimation;
    int n = 0;
    if (animation) {
        bool ok = false;
        n = item.ProgramName.toInt(&ok, 10);
        // The shorter table sets the limit, because n - 1 indexes both: with 40 numbers and 38
        // parameters, animation 39 is refused.
        const int offered = int(std::min(AnimNumbers.size(), AnimParams.size()));
        if (!ok || n < 1 || n > offered)
            return PayloadResult::failure(
                QStringLiteral(
                    "Item %1: animation \"%2\" (number %3) is not among the %4 offered animations.")
                    .arg(position)
                    .arg(item.ProgramContent, item.ProgramName)
                    .arg(offered));
    }
    const std::uint8_t style =
        static_cast<std::uint8_t>(MapShowStyle(item.ProgramStyle, item.ProramShowStyle));
    QByteArray out(30, '\0');
    out[0] = char(position);
    // Inverted: a checked item is sent as 0 and an unchecked one as 1.
    out[1] = char(item.ProgramChecked ? 0x00 : 0x01);
    out[2] = char(style);
    out[3] = char(style);
    // Only animations and dates use this byte. A date's show style 3 goes out as 0, other values
    // as their low byte.
    if (animation)
        out[4] = char(item.ProramShowStyle & 0xFF);
    else if (item.ProgramStyle == TProgram::TDate)
        out[4] = char(item.ProramShowStyle == 3 ? 0 : item.ProramShowStyle & 0xFF);
    // Reversal sets this flag for items other than animations; for an animation it acts on byte 12
    // instead.
    out[5] = char(!animation && item.ProgramReversed ? 0x01 : 0x00);
    out[6] = char(MapSpeedDelay(0, item.ProgramSpeed));
    out[7] = char(MapSpeedDelay(1, item.ProgramDelay));
    // Shifted by one, so the font size whose enum value is 0 goes out as 1.
    out[8] = char(static_cast<int>(item.ProgramFontSize) + 1);
    // Three states: 0 when the mini cross is hidden, 2 when it is white, 1 for any other colour.
    out[9] = char(!item.MiniCrossVisible ? 0x00 : item.MiniCrossColor == clWhite ? 0x02 : 0x01);
    out[10] = char(kindCode(item.ProgramStyle));
    out[11] = char(item.TextColor == clWhite ? 0x02 : 0x01);
    // The animation test must guard the lookup: n is 0 for the other kinds, and AnimParams[n - 1]
    // would read before the table. A reversed animation sends 0 here.
    out[12] = char(animation && !item.ProgramReversed ? AnimParams[n - 1] : 0x00);
    if (animation) {
        // Bytes 28 and 29 hold the content length, high byte first; an animation's content is the
        // two bytes appended below.
        out[28] = 0;
        out[29] = 2;
        out.append(char(0x00));
        out.append(char(AnimNumbers[n - 1]));
    } else if (item.ProgramStyle == TProgram::TText1) {
        // Each character is sent as one byte, so the character count is also the byte count: 300
        // characters give 01 2C.
        const auto length = static_cast<std::uint32_t>(item.ProgramContent.size());
        out[28] = char((length >> 8) & 0xFF);
        out[29] = char(length & 0xFF);
        for (QChar c : item.ProgramContent)
            out.append(char(c.unicode() & 0xFF));
    }
    return PayloadResult::success(out);
}

// Both value and sum are tested because -1 with an add of 1 would pass as 0 if only the sum were.
PayloadResult oneByteArgument(int value, int add = 0) {
    // The byte sent is value + add: that sum must fit, or 255 + 1 would go out as 0.
    if (!SettingRules::FitsByte(value) || !SettingRules::FitsByte(value + add))
        return PayloadResult::failure(QStringLiteral("The argument %1 does not fit one byte.").arg(value));
    return PayloadResult::success(QByteArray(1, char(value + add)));
}

// A setting sent as one byte, unsigned (0 to 255) or signed (-128 to 127). A value outside is
// refused: cut to its low byte it would reach the cross as another value (999 as 231, -1 as 255).
PayloadResult settingByte(std::int32_t value, bool isSigned, NoticeTexts::Key notSent) {
    if (const QString problem = SettingRules::ByteProblem(value, isSigned); !problem.isEmpty())
        return PayloadResult::failure(NoticeTexts::Text(notSent).arg(problem));
    // A negative value goes out in two's complement: -5 becomes 0xFB.
    return PayloadResult::success(QByteArray(1, char(static_cast<std::uint8_t>(value & 0xFF))));
}

} // namespace

// Picks the payload for a command. Settings commands read the global IniCrossConfigOptions; the
// others take their input from PData or ProgramID, and Now serves the clock command alone.
// ProgramID is the item position for TCmd_Program and the argument byte for the commands that go
// through oneByteArgument(). Invalid input comes back as a failure with its message.
PayloadResult DataDecode(const PayloadData& PData, TProgramSendCmd Cmd, int ProgramID, const QDateTime& Now) {
    const TIniCrossConfigOptions& s = IniCrossConfigOptions;
    switch (Cmd) {
    case Cmd::TCmd_SyncTime: {
        const QDate d = Now.date();
        const QTime t = Now.time();
        QByteArray out;
        // Seconds come first, and Qt counts weekdays from Monday = 1 to Sunday = 7. 14:30:15 on
        // Wednesday 05-11-2025 gives 15 30 14 03 05 11 25.
        for (int v : {t.second(), t.minute(), t.hour(), d.dayOfWeek(), d.day(), d.month(), d.year() % 100})
            out.append(char(bcd(v)));
        return PayloadResult::success(out);
    }
    case Cmd::TCmd_Nor_Bright:
        return settingByte(s.Nor_BrightnessValue(), false, NoticeTexts::BrightnessNotSent);
    case Cmd::TCmd_Spe_Bright:
        return settingByte(s.Spe_BrightnessValue(), false, NoticeTexts::SpecialBrightnessNotSent);
    case Cmd::TCmd_Nor_WorkingHour:
        return normalWorkingHours(s);
    case Cmd::TCmd_Spe_WorkingHour:
        return specialWorkingHours(s);
    case Cmd::TCmd_Nor_PowerOnTime:
        return switchTime(s.Nor_WorkingHourPowerCheckedValue(), s.Nor_WorkingHourPowerOnTimeValue(),
                          NoticeTexts::SwitchOnNotSent);
    case Cmd::TCmd_Nor_PowerOffTime:
        return switchTime(s.Nor_WorkingHourPowerCheckedValue(), s.Nor_WorkingHourPowerOFFTimeValue(),
                          NoticeTexts::SwitchOffNotSent);
    case Cmd::TCmd_Program:
        // The variant must hold a program item; any other alternative is reported as a failure and
        // not sent as an empty payload.
        if (const auto* item = std::get_if<TCrossProgramData>(&PData)) return programItem(*item, ProgramID);
        return PayloadResult::failure(QStringLiteral("No program item given."));
    case Cmd::TCmd_MasterSN:
        if (const auto* serial = std::get_if<QByteArray>(&PData)) {
            // The master serial comes from the settings file, where it may be empty (the master
            // was deleted) or of any length; the sign reads ten characters.
            if (!Serials::IsValid(*serial))
                return PayloadResult::failure(
                    NoticeTexts::Text(NoticeTexts::MasterSerialNotSent)
                        .arg(QString::fromLatin1(*serial), QString::number(Serials::Length)));
            return PayloadResult::success(*serial);
        }
        return PayloadResult::failure(QStringLiteral("No serial number given."));
    case Cmd::TCmd_TempCorrect:
        return settingByte(s.TempeCorrectValue(), true, NoticeTexts::CorrectionNotSent);
    case Cmd::TCmd_ShowHardVersion:
    case Cmd::TCmd_UpgradeFirmware:
        return oneByteArgument(ProgramID);
    case Cmd::TCom_Contour:
        // Sent one higher than given, so 0 goes out as 1 and 254 is the largest accepted argument.
        return oneByteArgument(ProgramID, 1);
    case Cmd::TCmd_TransportFirmware:
        if (const auto* bytes = std::get_if<QByteArray>(&PData)) return PayloadResult::success(*bytes);
        // Without bytes this command succeeds with an empty payload, unlike the serial number
        // command, which fails.
        return PayloadResult::success(QByteArray());
    // These commands carry no payload. They are listed without a default label, so a compiler's
    // switch warning can point to a new command that has no case here.
    case Cmd::TCmd_ShowSNAndSoftVersion:
    case Cmd::TCmd_none:
    case Cmd::TCmd_Over:
    case Cmd::TCmd_TransportAnmiFrame:
        break;
    }
    return PayloadResult::success(QByteArray());
}

// Every block is full except perhaps the last. With 1024-byte blocks, a file of 2500 bytes has
// three, and block 2 holds 2500 % 1024 = 452 bytes. A file of 2048 bytes leaves no rest, so its
// last block holds the full 1024, not 0.
int BlockDataLength(int blockSize, std::int32_t fileSize, int iFrame, int blockCount) {
    if (iFrame != blockCount - 1) return blockSize;
    const int rest = fileSize % blockSize;
    return rest == 0 ? blockSize : rest;
}

namespace {
// Checks shared by both block kinds; on success gives the number of data bytes.
std::optional<QString> blockProblem(const std::vector<FileFrameRecord>& frames, std::int32_t fileSize,
                                    int iFrame) {
    // Returns the message, or nullopt when the block can be built. The index test protects the
    // callers' access to frames[iFrame]; with an empty list it refuses every index.
    if (fileSize <= 0) return QStringLiteral("There is no file to send.");
    if (iFrame < 0 || iFrame >= int(frames.size()))
        return QStringLiteral("Block %1 is not part of the file (%2 blocks).").arg(iFrame).arg(frames.size());
    return std::nullopt;
}
} // namespace

// Lays out the MastFlog byte, the block's offset in the file as four bytes, then the data. A short
// last block is sent at its own length, without padding.
PayloadResult FirmwareBlockPayload(const std::vector<FileFrameRecord>& frames, std::int32_t fileSize,
                                   int iFrame, std::uint8_t MastFlog) {
    if (const auto problem = blockProblem(frames, fileSize, iFrame)) return PayloadResult::failure(*problem);
    const int length = BlockDataLength(FirmwareBlockSize, fileSize, iFrame, int(frames.size()));
    QByteArray out;
    out.append(char(MastFlog));
    // The offset counts bytes, not blocks: with a block size of 1024, block 3 would give 3072,
    // sent as 00 00 0C 00.
    append32(out, static_cast<std::uint32_t>(iFrame) * FirmwareBlockSize);
    out.append(reinterpret_cast<const char*>(frames[iFrame].FFArray.data()), length);
    return PayloadResult::success(out);
}

// Uses the global file. FileFrames and TransferFileSize must describe the same file, because the
// length of the last block is worked out from the size.
PayloadResult FirmwareBlockPayload(int iFrame, std::uint8_t MastFlog) {
    return FirmwareBlockPayload(FileFrames, TransferFileSize, iFrame, MastFlog);
}

// Puts 18 header bytes before the data: three 16-bit numbers, the four-byte marker, the file size
// and the offset.
PayloadResult AnimationBlockPayload(const std::vector<FileFrameRecord>& frames, std::int32_t fileSize,
                                    int iFrame, int AnmiID, int StaticFrame, int MirrorID) {
    if (const auto problem = blockProblem(frames, fileSize, iFrame)) return PayloadResult::failure(*problem);
    const int length = BlockDataLength(AnimationBlockSize, fileSize, iFrame, int(frames.size()));
    QByteArray out;
    append16(out, static_cast<std::uint32_t>(AnmiID));
    // Appended with an explicit length, so a zero byte in the marker would not end it early.
    out.append(reinterpret_cast<const char*>(AnimationBlockMarker), 4);
    append16(out, static_cast<std::uint32_t>(StaticFrame));
    append16(out, static_cast<std::uint32_t>(MirrorID));
    // The size of the whole file, repeated in each block; the length of this block is not sent as
    // a field of its own.
    append32(out, static_cast<std::uint32_t>(fileSize));
    append32(out, static_cast<std::uint32_t>(iFrame) * AnimationBlockSize);
    out.append(reinterpret_cast<const char*>(frames[iFrame].FFArray.data()), length);
    return PayloadResult::success(out);
}

// Same as above for the global file, with the same need for FileFrames and TransferFileSize to
// match.
PayloadResult AnimationBlockPayload(int iFrame, int AnmiID, int StaticFrame, int MirrorID) {
    return AnimationBlockPayload(FileFrames, TransferFileSize, iFrame, AnmiID, StaticFrame, MirrorID);
}

} // namespace Protocol
