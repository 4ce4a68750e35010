// The main window's program files: saving the program list to a table file and opening one
// back into the list, with the file dialogs that choose them.
#include "MainForm.h"
#include "FileTexts.h"

#include "AppPaths.h"
#include "IniCrossConfigStaticClass.h"
#include "ProgramFile.h"
#include "ProgramList.h"
#include "VclControls.h"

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

// The question that names every entry a program file cannot hold as it is, or empty when the
// file holds them all.
QString storageQuestion(const std::vector<TCrossProgramData>& items) {
    const std::vector<ProgramFile::StorageProblem> problems = ProgramFile::StorageProblems(items);
    if (problems.empty()) return QString();
    QStringList lines;
    lines << QStringLiteral("These entries cannot be stored in a program file as they are:");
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
                                  QStringLiteral("%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper());
                i += length - 1;
            }
            what << QStringLiteral("the characters %1 would become \"?\"").arg(named.join(QStringLiteral(", ")));
        }
        if (p.NameTooLong)
            what << QStringLiteral("its name would be cut to %1 characters").arg(ProgramFile::Fields()[5].Size);
        if (p.ContentTooLong)
            what << QStringLiteral("its text would be cut to %1 characters")
                        .arg(ProgramFile::ContentPieces * ProgramFile::ContentPieceLength);
        lines << QStringLiteral("%1: %2.").arg(ProgramList::EntryText(p.Index, items[static_cast<std::size_t>(p.Index)]),
                                                what.join(QStringLiteral("; ")));
    }
    lines << QStringLiteral("Save the program all the same?");
    return lines.join(QLatin1Char('\n'));
}

// A native file dialog may leave the process in the folder it browsed; relative paths of the
// program are meant from its own folder.
void backToProgramFolder() { QDir::setCurrent(AppPaths::programFolder()); }

} // namespace

bool TMainFrm::SaveData(const QString& SubFolder) {
    std::vector<TCrossProgramData> items;
    for (int i = 0; i < ProgramList::Count(chklst1); ++i) items.push_back(*ProgramList::RecordAt(chklst1, i));
    // The user's text is never changed without a word: before anything is chosen or written,
    // say which entries would not come back as they are, and save only if the user agrees.
    // Declining is not saving: the caller stops as after a failed save.
    const QString question = storageQuestion(items);
    if (!question.isEmpty() && !AskYesNo(question)) return false;

    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true);
    QString path = runFileDialog(*this, SaveDialog1, SubFolder);
    if (path.isEmpty()) {
        backToProgramFolder();
        return true;
    }
    // A name typed without an extension gets the table's one, so the file shows in the *.db filter.
    if (QFileInfo(path).suffix().isEmpty()) path += path.endsWith(QLatin1Char('.')) ? QStringLiteral("db") : QStringLiteral(".db");

    QString error;
    const bool saved =
        ProgramFile::Save(path, items, ProgramFile::ProgramSettings::From(IniCrossConfigOptions), &error);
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
    const QString path = runFileDialog(*this, OpenDialog1, SubFolder);
    if (path.isEmpty()) {
        backToProgramFolder();
        return true;
    }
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
    for (TCrossProgramData& item : content->Items) OpenData_AddToList(&item);
    // Only in memory: CrossConfig.ini keeps its values until a settings dialog saves.
    if (content->Settings) content->Settings->ApplyTo(IniCrossConfigOptions);
    return true;
}

void TMainFrm::OpenData_AddToList(PCrossProgramData Data) {
    if (!Data) return;
    const int index = ProgramList::Append(chklst1, *Data, Data->ProgramChecked);
    chklst1->setCurrentRow(index);
    if (!Area_C->isEnabled()) {
        Area_C->setEnabled(true);
        for (QPushButton* b : {btnlist1, btnlist2, btnlist3, btnlist4, btnlist5, btnlist6}) b->setEnabled(true);
    }
}
