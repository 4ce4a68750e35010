// The main window's program files: saving the program list to a table file and opening one
// back into the list, with the file dialogs that choose them.
#include "FileTexts.h"
#include "MainForm.h"
#include "NoticeTexts.h"

#include "AppPaths.h"
#include "BoundedList.h"
#include "IniCrossConfigStaticClass.h"
#include "ProgramFile.h"
#include "ProgramList.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

QString runFileDialog(TMainFrm& window, QFileDialog* dialog, const QString& subFolder) {
    dialog->setDirectory(AppPaths::resolveUser(subFolder));
    dialog->selectFile(QString());
    if (window.RunFileDialog) return window.RunFileDialog(dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
    return dialog->selectedFiles().constFirst();
}

// A name typed without an extension gets the table's one, so the file shows in the *.db filter.
QString withTableExtension(const QString& path) {
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + (path.endsWith(QLatin1Char('.')) ? QStringLiteral("db") : QStringLiteral(".db"));
}

QStringList settingLines(const std::vector<ProgramFile::SettingProblem>& problems) {
    QStringList lines;
    for (const ProgramFile::SettingProblem& p : problems) {
        QString line = p.Message;
        if (!line.isEmpty()) line[0] = line[0].toUpper();
        lines << line;
    }
    return lines;
}

// The question that names every setting the program file would carry against its rules and
// every entry it cannot hold as it is, or empty when there is none.
QString storageQuestion(const std::vector<TCrossProgramData>& items,
                        const ProgramFile::ProgramSettings& settings) {
    const std::vector<ProgramFile::SettingProblem> settingProblems = ProgramFile::SettingProblems(settings);
    const std::vector<ProgramFile::StorageProblem> problems = ProgramFile::StorageProblems(items);
    if (problems.empty() && settingProblems.empty()) return QString();
    QStringList lines;
    if (!settingProblems.empty()) {
        lines << NoticeTexts::Text(NoticeTexts::SettingsCannotBeSent);
        lines << settingLines(settingProblems);
        lines << NoticeTexts::Text(NoticeTexts::SettingsRefusedOnOpen);
    }
    if (!problems.empty()) lines << NoticeTexts::Text(NoticeTexts::EntriesCannotBeStored);
    // Entries and characters alike are named up to a few, so that the question fits the screen.
    QStringList entries;
    for (const ProgramFile::StorageProblem& p : problems) {
        QStringList what;
        if (!p.Characters.isEmpty()) {
            QStringList named;
            for (qsizetype i = 0; i < p.Characters.size(); ++i) {
                const char32_t code = p.Characters[i].isHighSurrogate() && i + 1 < p.Characters.size()
                                          ? QChar::surrogateToUcs4(p.Characters[i], p.Characters[i + 1])
                                          : p.Characters[i].unicode();
                const qsizetype length = code > 0xFFFF ? 2 : 1;
                // Each with its code: a blank or a mark cannot be told by its look.
                named << QStringLiteral("\"%1\" (U+%2)")
                             .arg(p.Characters.mid(i, length),
                                  QStringLiteral("%1")
                                      .arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'))
                                      .toUpper());
                i += length - 1;
            }
            what << NoticeTexts::Text(NoticeTexts::CharactersBecomeMarks)
                        .arg(BoundedList::Lines(named).join(QStringLiteral(", ")));
        }
        if (p.NameTooLong)
            what << NoticeTexts::Text(NoticeTexts::NameWouldBeCut).arg(ProgramFile::Fields()[5].Size);
        if (p.ContentTooLong)
            what << NoticeTexts::Text(NoticeTexts::TextWouldBeCut)
                        .arg(ProgramFile::ContentPieces * ProgramFile::ContentPieceLength);
        entries << QStringLiteral("%1: %2.").arg(
            TProgramList::EntryText(p.Index, items[static_cast<std::size_t>(p.Index)]),
            what.join(QStringLiteral("; ")));
    }
    if (!entries.isEmpty()) lines << BoundedList::Text(entries);
    lines << NoticeTexts::Text(NoticeTexts::SaveAllTheSame);
    return lines.join(QLatin1Char('\n'));
}

// A native file dialog may leave the process in the folder it browsed; relative paths of the
// program are meant from its own folder.
void backToProgramFolder() {
    QDir::setCurrent(AppPaths::programFolder());
}

} // namespace

bool TMainFrm::SaveData(const QString& SubFolder) {
    const std::vector<TCrossProgramData> items = Program->Records();
    // The user's text is never changed without a word: before anything is chosen or written,
    // say which entries would not come back as they are, and save only if the user agrees.
    // Declining is not saving: the caller stops as after a failed save.
    const ProgramFile::ProgramSettings settings = ProgramFile::ProgramSettings::From(IniCrossConfigOptions);
    const QString question = storageQuestion(items, settings);
    if (!question.isEmpty() && !AskYesNo(question)) return false;

    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true);
    QString path = runFileDialog(*this, SaveDialog1, SubFolder);
    if (path.isEmpty()) {
        backToProgramFolder();
        return true;
    }
    path = withTableExtension(path);

    QString error;
    const bool saved = ProgramFile::Save(path, items, settings, &error);
    backToProgramFolder();
    if (!saved) {
        if (ReportError)
            ReportError(FileTexts::Text(FileTexts::ProgramNotSaved).arg(QDir::toNativeSeparators(path)) +
                        QLatin1Char('\n') + error);
        return false;
    }
    return true;
}

bool TMainFrm::OpenData(const QString& SubFolder) {
    QString path = runFileDialog(*this, OpenDialog1, SubFolder);
    if (path.isEmpty()) {
        backToProgramFolder();
        return true;
    }
    // The name the user saved under, typed back without the ".db" that saving added, is that file;
    // a file that really has no extension still opens as it is.
    if (!QFileInfo::exists(path)) path = withTableExtension(path);
    QString error;
    std::optional<ProgramFile::ProgramFileContent> content = ProgramFile::Load(path, &error);
    backToProgramFolder();
    if (!content) {
        // Nothing was read into the list or the settings, so what the user had stays.
        if (ReportError)
            ReportError(FileTexts::Text(FileTexts::ProgramNotOpened).arg(QDir::toNativeSeparators(path)) +
                        QLatin1Char('\n') + error);
        return false;
    }

    // Empty the list, then add the file's items in order.
    ClearProgramList();
    for (TCrossProgramData& item : content->Items)
        OpenData_AddToList(&item);
    // Only in memory: CrossConfig.ini keeps its values until a settings dialog saves. A setting
    // that breaks its rule is named, and the one in use stays; the items are the user's all the same.
    if (content->Settings) {
        std::vector<ProgramFile::SettingProblem> refused;
        ProgramFile::TakeSettings(*content->Settings,
                                  ProgramFile::ProgramSettings::From(IniCrossConfigOptions),
                                  content->UnreadSettings, &refused)
            .ApplyTo(IniCrossConfigOptions);
        if (!refused.empty() && ReportError)
            ReportError(
                NoticeTexts::Text(NoticeTexts::OpenedSettingsRefused).arg(QDir::toNativeSeparators(path)) +
                u'\n' + settingLines(refused).join(QLatin1Char('\n')));
    }
    return true;
}

void TMainFrm::OpenData_AddToList(PCrossProgramData Data) {
    if (Data) Program->OpenData_AddToList(*Data);
}
