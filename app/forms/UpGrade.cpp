// The upgrade dialog's three steps: CHECK (hardware versions), UPGRADE MY VERSION (unpack a
// package, firmware versions per model) and LOAD (firmware and animations to every checked cross).
#include "UpGrade.h"

#include "AnimaIni.h"
#include "AppPaths.h"
#include "BoundedList.h"
#include "FileLayer.h"
#include "FileTexts.h"
#include "FrmCrossSnList.h"
#include "FrmRegister.h"
#include "FrmTips.h"
#include "IniFile.h"
#include "IniUpdataAnimation.h"
#include "LanguageFiles.h"
#include "Payloads.h"
#include "Serials.h"
#include "TextGrid.h"
#include "UpgradePackage.h"
#include "dataTypelib.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

#include <unistd.h>

TfrmUpgrade* frmUpgrade = nullptr;

namespace {

// The languages whose animation lists an installed animation changes, in this order.
const char* const kLanguages[] = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

template <typename Fn> bool tryBlock(Fn&& send) {
    for (int t = 0; t < TfrmUpgrade::BlockTries; ++t)
        if (send()) return true;
    return false;
}

} // namespace

// Marks an operation as running for its whole length, also when it ends by an exception.
class TfrmUpgrade::RunGuard {
  public:
    explicit RunGuard(TfrmUpgrade* dlg) : dlg_(dlg) {
        dlg_->FBusy = true;
        dlg_->updateControls();
    }
    ~RunGuard() {
        dlg_->FBusy = false;
        dlg_->updateControls();
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

  private:
    TfrmUpgrade* dlg_;
};

TfrmUpgrade::TfrmUpgrade(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("UpGrade"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);

    grp1 = new QGroupBox(QStringLiteral("Step1"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* l1 = new QVBoxLayout(grp1);
    btn1 = new QPushButton(QStringLiteral("CHECK MY CURRENT VERSION"), grp1);
    btn1->setObjectName(QStringLiteral("btn1"));
    NextGrid1 = new TNextGrid(grp1);
    NextGrid1->setObjectName(QStringLiteral("NextGrid1"));
    NextGrid1->AddColumn(TNextGrid::ColumnKind::CheckBox, QString(), 40);
    NextGrid1->AddColumn(TNextGrid::ColumnKind::Text, QString(), 140);
    NextGrid1->AddColumn(TNextGrid::ColumnKind::Text, QString(), 110);
    NextGrid1->AddColumn(TNextGrid::ColumnKind::Text, QString(), 110);
    NextGrid1->setShowGrid(true);
    NextGrid1->horizontalHeader()->setVisible(true);
    l1->addWidget(btn1);
    l1->addWidget(NextGrid1);
    layout->addWidget(grp1);

    grp2 = new QGroupBox(QStringLiteral("Step2"), this);
    grp2->setObjectName(QStringLiteral("grp2"));
    auto* l2 = new QHBoxLayout(grp2);
    btn2 = new QPushButton(QStringLiteral("UPGRADE MY VERSION "), grp2);
    btn2->setObjectName(QStringLiteral("btn2"));
    Edit1 = new QLineEdit(grp2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    btn3 = new QPushButton(QStringLiteral("LOAD"), grp2);
    btn3->setObjectName(QStringLiteral("btn3"));
    l2->addWidget(btn2);
    l2->addWidget(Edit1, 1);
    l2->addWidget(btn3);
    layout->addWidget(grp2);

    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setRange(0, 100);
    pb1->setValue(0);
    layout->addWidget(pb1);

    dlgOpen1 = new QFileDialog(this);
    dlgOpen1->setObjectName(QStringLiteral("dlgOpen1"));
    dlgOpen1->setNameFilter(QStringLiteral("*.cross"));
    dlgOpen1->setFileMode(QFileDialog::ExistingFile);
    dlgOpen1->setAcceptMode(QFileDialog::AcceptOpen);

    btn2->setEnabled(false);
    btn3->setEnabled(false);
    resize(560, 420);

    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(NextGrid1, &TNextGrid::Change, this, [this] { NextGrid1Change(); });

    ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    ChoosePackage = [this] { return ChoosePackageInDialog(); };
    Terminate = [] { QCoreApplication::quit(); };
}

QString TfrmUpgrade::ChoosePackageInDialog() {
    dlgOpen1->setDirectory(UpgradePackage::PackageDialogFolder(FLastPackageFolder));
    dlgOpen1->selectFile(QString());
    if (dlgOpen1->exec() != QDialog::Accepted) return QString();
    const QStringList files = dlgOpen1->selectedFiles();
    if (files.isEmpty()) return QString();
    FLastPackageFolder = QFileInfo(files.first()).absolutePath();
    return QDir::toNativeSeparators(files.first());
}

void TfrmUpgrade::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring the minimised dialog is no new opening: what CHECK and UPGRADE found stays.
    if (!event->spontaneous()) FormShow();
}

void TfrmUpgrade::closeEvent(QCloseEvent* event) {
    if (FBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmUpgrade::reject() {
    if (!FBusy) QDialog::reject();
}

void TfrmUpgrade::message(const QString& text) {
    if (ShowMessage) ShowMessage(text);
}

void TfrmUpgrade::updateControls() {
    btn1->setEnabled(!FBusy);
    btn2->setEnabled(!FBusy && FUnpackOffered);
    btn3->setEnabled(!FBusy && !Edit1->text().isEmpty());
    Edit1->setReadOnly(FBusy);
    NextGrid1->setEnabled(!FBusy);
}

void TfrmUpgrade::runReported(void (TfrmUpgrade::*work)()) {
    if (FBusy) return; // a click or key that reached the dialog while it waits
    try {
        (this->*work)();
    } catch (const std::bad_alloc&) {
        message(QStringLiteral("The operation was stopped: there is not enough memory for it."));
    } catch (const std::exception& e) {
        message(FileTexts::Sentence(QStringLiteral("The operation was stopped by an error: %1")
                                        .arg(QString::fromLocal8Bit(e.what()))));
    } catch (...) {
        message(QStringLiteral("The operation was stopped by an unexpected error."));
    }
}

void TfrmUpgrade::FormShow() {
    UpGradeRestar = false;
    pb1->setValue(0);
    Edit1->clear();
    FUnpackOffered = false;
    updateControls();
    NextGrid1->ClearRows();
    // An unpacking that the end of the program cut short leaves nothing behind.
    if (const QStringList problems =
            UpgradePackage::RecoverInterruptedUnpacking(UpgradePackage::UpgradeFolder());
        !problems.isEmpty())
        message(BoundedList::Text(problems));

    // Without the file the crosses of the previous opening are offered again.
    const QString path = AppPaths::resolveUser(Registration::SlaveFile);
    // Read as the registration window reads it; only serials that can address a cross are kept.
    if (QFileInfo::exists(path)) {
        QList<QStringList> rows;
        QString error;
        if (TextGridFormat::ReadFile(path, &rows, &error)) {
            FRegisterLines.clear();
            QStringList skipped;
            for (const QStringList& fields : rows) {
                const QString serial = fields.value(1);
                if (Serials::IsValid(serial))
                    FRegisterLines << serial;
                else
                    skipped << u'"' + BoundedList::Excerpt(serial, 40) + u'"';
            }
            if (!skipped.isEmpty())
                message(BoundedList::Message(QStringLiteral("THESE SERIAL NUMBERS IN THE REGISTRATION LIST "
                                                            "CANNOT ADDRESS A CROSS AND ARE LEFT OUT:"),
                                             skipped));
        } else {
            message(FileTexts::Sentence(error));
        }
    }

    for (const QString& serial : FRegisterLines) {
        const int row = NextGrid1->AddRow();
        NextGrid1->SetCellAsBoolean(ColChecked, row, true);
        NextGrid1->SetCellAsString(ColSerial, row, serial);
        NextGrid1->SetCellAsString(ColCrossVersion, row, QString());
        NextGrid1->SetCellAsString(ColPackageVersion, row, QString());
    }
}

bool TfrmUpgrade::SendOwnCommand(TProgramSendCmd Cmd, const QString& SN) {
    return Writer.Write({Cmd, SN});
}

void TfrmUpgrade::btn1Click() {
    runReported(&TfrmUpgrade::check);
}

void TfrmUpgrade::check() {
    const RunGuard run(this);
    const CrossWriter::Sequence sending(Writer, [this](const QString& busy) { message(busy); });
    if (!sending.Started()) return; // another send sequence is running: told
    for (int row = 0; row < NextGrid1->RowCount(); ++row) {
        if (!NextGrid1->CellAsBoolean(ColChecked, row)) continue;
        const QString SN = NextGrid1->CellAsString(ColSerial, row);
        SendOwnCommand(TProgramSendCmd::TCmd_Over, SN);
        HardVersion = 0;
        if (!SendOwnCommand(TProgramSendCmd::TCmd_ShowHardVersion, SN))
            break;             // later rows keep their versions
        FUnpackOffered = true; // offered once the run ends
        NextGrid1->SetCellAsString(ColCrossVersion, row, UpgradePackage::CrossVersionText(HardVersion));
        SendOwnCommand(TProgramSendCmd::TCmd_Over, SN);
    }
}

void TfrmUpgrade::btn2Click() {
    runReported(&TfrmUpgrade::unpack);
}

void TfrmUpgrade::unpack() {
    const RunGuard run(this);
    const QString archive = ChoosePackage ? ChoosePackage() : QString();
    if (!archive.isEmpty()) {
        // A package that cannot be used leaves LOAD pointing at what the grid shows.
        const QString previous = Edit1->text();
        Edit1->setText(archive);
        const QString folder = UpgradePackage::PackageFolderFor(archive);
        QString error;
        if (folder.isEmpty()) {
            message(
                QStringLiteral("THE PACKAGE NAME \"%1\" GIVES NO FOLDER OF ITS OWN IN THE UPGRADE FOLDER, "
                               "SO NOTHING OF IT WAS UNPACKED. PLEASE RENAME THE PACKAGE AND TRY AGAIN.")
                    .arg(QFileInfo(archive).fileName()));
            Edit1->setText(previous);
        } else if (UpgradePackage::ExtractZipFile(archive, folder, &error, nullptr, PackageLimits,
                                                  [] { QCoreApplication::processEvents(); })) {
            bool offered = false;
            for (int row = 0; row < NextGrid1->RowCount(); ++row) {
                const QString model = NextGrid1->CellAsString(ColSerial, row).left(3);
                const double v = FindFirmwareVersion(model, folder);
                if (v == 0) continue;
                NextGrid1->SetCellAsString(ColPackageVersion, row, UpgradePackage::PackageVersionText(v));
                offered = true;
            }
            if (offered) {
                SendAnimaList.clear();
                SendAnimaBeginIDList.clear();
                SendAnimaMulLanguageIDList.clear();
                SendAnimaMulLanguageOffsetList.clear();
                OnlyUpSoft = false;
            }
        } else {
            // Damaged, too large or unsafe: said so, and the package unpacked before stays whole.
            message(FileTexts::Sentence(error) + QLatin1Char(' ') + NothingUnpackedText);
            Edit1->setText(previous);
        }
    }
    QDir::setCurrent(AppPaths::programFolder());
}

void TfrmUpgrade::Edit1Change() {
    updateControls();
}

void TfrmUpgrade::NextGrid1Change() {}

bool TfrmUpgrade::ReadFileFrames(const QString& FileName, int BlockSize, qint64 MaxSize) {
    // The frames of the file before go first, capacity and all: a long LOAD would otherwise hold
    // the last animation's frames while it reads the next one.
    std::vector<FileFrameRecord>().swap(FileFrames);
    const QString upper = FileName.toUpper();
    if (!upper.contains(QLatin1String(".BIN")) && !upper.contains(QLatin1String(".TXTBIN"))) return true;
    int fd = -1;
    if (FileLayer::OpenForReading(FileName, &fd) != FileLayer::ReadResult::Read) return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // Each block takes a record four times its size: an image of no bound would take the memory.
    const qint64 size = file.size();
    if (size > MaxSize) return false;
    // Read straight into the records, so that the file's bytes are not held a second time.
    std::vector<FileFrameRecord> frames;
    if (!UpgradePackage::FillFrames(
            size, BlockSize, [&file](char* into, qint64 n) { return file.read(into, n) == n; }, &frames))
        return false;
    char more = 0;
    if (file.read(&more, 1) != 0) return false; // it changed while being read
    FileFrames = std::move(frames);
    return true;
}

double TfrmUpgrade::FindFirmwareVersion(const QString& Model, const QString& PackageFolder) {
    const QString image = UpgradePackage::FindFirmwareImage(Model, PackageFolder);
    if (image.isEmpty()) return 0;
    if (!ReadFileFrames(image, UpgradePackage::FirmwareBlockSize,
                        UpgradePackage::UnpackLimits{}.maxFirmwareSize) ||
        FileFrames.empty())
        return 0;
    const double version = UpgradePackage::FirmwareVersion(FileFrames.front());
    if (version == 0) return 0; // the image stays loaded; its size is not taken
    TransferFileSize = static_cast<std::int32_t>(QFileInfo(image).size());
    return version;
}

void TfrmUpgrade::ReadAnimationFile(const QString& FileName) {
    if (!QFileInfo::exists(FileName)) return;
    if (ReadFileFrames(FileName, UpgradePackage::AnimationBlockSize))
        TransferFileSize = static_cast<std::int32_t>(QFileInfo(FileName).size());
}

void TfrmUpgrade::btn3Click() {
    runReported(&TfrmUpgrade::runLoad);
    // The end is asked for only once LOAD has let go of the dialog: while it runs the dialog
    // refuses to close, and the application, which closes its windows before it ends, would
    // stay open at 100 %.
    if (std::exchange(FEndAfterRun, false) && Terminate) Terminate();
}

void TfrmUpgrade::runLoad() {
    const RunGuard run(this);
    pb1->setValue(0);
    bool anyChecked = false;
    for (int row = 0; row < NextGrid1->RowCount(); ++row)
        anyChecked = anyChecked || NextGrid1->CellAsBoolean(ColChecked, row);
    if (!anyChecked) return;

    QString error;
    LoadOutcome outcome;
    FListNotes.clear();
    FNoPicture.clear();
    {
        const CrossWriter::Sequence sending(Writer, [this](const QString& busy) { message(busy); });
        if (!sending.Started()) return; // another send sequence is running: told
        outcome = load(&error);
    }
    // What of the package could not be installed is told whatever the outcome, after the one line
    // on the animations installed so far that show no picture.
    if (!FNoPicture.isEmpty()) FListNotes.prepend(UpgradePackage::NoPictureNote(FNoPicture));
    if (!FListNotes.isEmpty()) message(BoundedList::Text(FListNotes));
    switch (outcome) {
    case LoadOutcome::FirmwareFailed:
        message(UpgradeFailedText);
        return;
    case LoadOutcome::AnimationFailed:
        message(AnimationFailedText);
        pb1->setValue(100);
        return;
    case LoadOutcome::ListFileError:
    case LoadOutcome::PackageError:
        message(FileTexts::Sentence(error));
        return;
    case LoadOutcome::Latest:
        pb1->setValue(100);
        message(LatestVersionText);
        return;
    case LoadOutcome::Complete:
        pb1->setValue(100);
        message(CompleteText);
        message(TurnOffText);
        if (RequestRestart) RequestRestart();
        FEndAfterRun = true;
        return;
    }
}

TfrmUpgrade::LoadOutcome TfrmUpgrade::load(QString* error) {
    const int rows = NextGrid1->RowCount();
    const int step = (100 / rows) / 2;
    int upgraded = 0;
    const QString folder = UpgradePackage::PackageFolderFor(Edit1->text());

    for (int r = 0; r < rows; ++r) {
        const QString crossText = NextGrid1->CellAsString(ColCrossVersion, r);
        const QString packageText = NextGrid1->CellAsString(ColPackageVersion, r);
        if (!NextGrid1->CellAsBoolean(ColChecked, r) || crossText.isEmpty() || packageText.isEmpty()) {
            pb1->setValue((r + 2) * step);
            continue;
        }
        double crossVersion = 0;
        double packageVersion = 0;
        if (!UpgradePackage::ReadVersionText(crossText, &crossVersion) ||
            !UpgradePackage::ReadVersionText(packageText, &packageVersion))
            continue;
        if (packageVersion < crossVersion) continue;
        ++upgraded;

        const QString SN = NextGrid1->CellAsString(ColSerial, r);
        const QByteArray sn = SN.toLatin1();
        const QString model = SN.left(3);
        // Only the model's own image is ever sent: when the package now named in Edit1 has none
        // (the path was changed after unpacking), the blocks left from another model are not.
        if (FindFirmwareVersion(model, folder) == 0) return LoadOutcome::FirmwareFailed;

        // A sign unplugged and plugged back during its transfer may have restarted and dropped the
        // blocks it had: the transfer fails, and the next LOAD sends the image from its first block.
        const std::uint64_t losses = SignLosses ? SignLosses() : 0;
        const int blocks = static_cast<int>(FileFrames.size());
        for (int i = 0; i < blocks; ++i) {
            pb1->setValue(static_cast<int>(std::trunc(double(step) / blocks * (i + 1))) + 2 * step * r);
            if (!tryBlock([&] { return Writer.SendTransferFileFrame(i, 0, sn); }) || signLostSince(losses))
                return LoadOutcome::FirmwareFailed;
        }
        if (!SendOwnCommand(TProgramSendCmd::TCmd_UpgradeFirmware, SN)) return LoadOutcome::FirmwareFailed;
        if (!OnlyUpSoft) Delay(AfterUpgradeCommandMs);
        SendOwnCommand(TProgramSendCmd::TCmd_Over, SN);

        for (const QString& name : UpgradePackage::AnimationFolders(folder)) {
            LoadOutcome failure = LoadOutcome::AnimationFailed;
            if (!installAnimation(folder, name, model, SN, &failure, error)) return failure;
        }
        SendOwnCommand(TProgramSendCmd::TCmd_Over, SN);
    }
    Delay(AfterLoadMs);
    return upgraded == 0 ? LoadOutcome::Latest : LoadOutcome::Complete;
}

bool TfrmUpgrade::installAnimation(const QString& folder, const QString& name, const QString& model,
                                   const QString& SN, LoadOutcome* failure, QString* error) {
    // The folder name is the animation's number on the sign; a folder named otherwise is no
    // animation and is passed over before anything of it is installed.
    const int number = UpgradePackage::AnimationNumber(name);
    if (number < 0) return true;
    const QString base = QStringLiteral("AnimData\\") + name + QLatin1Char('\\');
    const QString data =
        AppPaths::resolveIn(folder, base + model + QLatin1Char('\\') + name + QStringLiteral(".txtbin"));
    if (!QFileInfo(data).isFile()) return true;

    // Previews: the package's two ".swf" files go under their animation number into the
    // colour folders. The player shows the ".gif" picture of the number, and a ".swf" file is no
    // GIF: the picture there showed the animation this one replaces, so it is emptied, and the
    // new animation shows none.
    bool emptied = true;
    for (const char* colourName : {"Green", "White"}) {
        const QString colour = QLatin1String(colourName);
        const QString picture =
            AppPaths::resolveUser(QStringLiteral("videos\\Animation\\") + colour + QLatin1Char('\\') +
                                  QString::number(number) + QStringLiteral(".gif"));
        if (QString why; !UpgradePackage::EmptyPicture(picture, &why)) {
            emptied = false;
            addNote(
                QStringLiteral("The %1 picture \"%2\" of the animation that the animation %3 replaces could "
                               "not be removed: %4. It is still shown for the new animation.")
                    .arg(colour.toLower(), QDir::toNativeSeparators(picture), name, why));
        }
        const QString source =
            AppPaths::resolveIn(folder, base + QStringLiteral("flash\\") + name + QLatin1Char('_') + colour +
                                            QStringLiteral(".swf"));
        if (!QFileInfo(source).isFile()) continue;
        const QString target = AppPaths::resolveUser(QStringLiteral("videos\\Animation\\") + colour +
                                                     QLatin1Char('\\') + name + QStringLiteral(".swf"));
        // The old preview stays until the new one is whole on the disk; a preview that could not
        // be installed is told with the list lines that were not written.
        QString why;
        if (!UpgradePackage::InstallFile(source, target, &why))
            addNote(QStringLiteral(
                        "The %1 preview of the animation %2 was not installed as \"%3\": %4. The preview "
                        "there before, if any, is unchanged.")
                        .arg(colour.toLower(), name, QDir::toNativeSeparators(target), why));
    }

    if (emptied && !FNoPicture.contains(name)) FNoPicture.append(name);

    if (!installListLines(folder, name, error)) {
        *failure = LoadOutcome::ListFileError;
        return false;
    }

    // The data is sent block by block from memory: a file beyond the limit is refused, not read.
    const qint64 dataLimit = UpgradePackage::UnpackLimits{}.maxEntrySize;
    if (QFileInfo(data).size() > dataLimit) {
        *error =
            QStringLiteral(
                "The animation data \"%1\" is larger than the %2 bytes an animation may have; it was not "
                "sent.")
                .arg(QDir::toNativeSeparators(data))
                .arg(dataLimit);
        *failure = LoadOutcome::PackageError;
        return false;
    }
    ReadAnimationFile(data);
    if (!AnmiIniOptions->LoadFromFile(
            AppPaths::resolveIn(folder, base + model + QStringLiteral("\\Config.ini")), error)) {
        *failure = LoadOutcome::PackageError;
        return false;
    }
    if (OnlyUpSoft) return true;
    const QByteArray sn = SN.toLatin1();
    const int staticFrame = AnmiIniOptions->FsettingStaticFrame;
    const int mirror = AnmiIniOptions->FsettingMirrorID;
    const std::uint64_t losses = SignLosses ? SignLosses() : 0;
    for (int b = 0; b < static_cast<int>(FileFrames.size()); ++b) {
        if (!tryBlock([&] { return Writer.SendTransferaAnmiFrame(sn, b, number, staticFrame, mirror); }) ||
            signLostSince(losses)) {
            *failure = LoadOutcome::AnimationFailed;
            return false;
        }
    }
    return true;
}

bool TfrmUpgrade::installListLines(const QString& folder, const QString& name, QString* error) {
    const QString relative = QStringLiteral("AnimData\\") + name + QStringLiteral("\\flash\\FlashInfo.ini");
    const QString flashInfo = AppPaths::resolveIn(folder, relative);
    const QString notAdded =
        QStringLiteral("The animation %1 was not added to the animation lists, which are unchanged: ")
            .arg(name);
    // Without the file the package asks for no line: a made-up one is not written in its name.
    if (!QFileInfo(flashInfo).isFile()) {
        IniOptionsUpAnmi->LoadFromFile(flashInfo); // the defaults, as for any file that is missing
        addNote(notAdded + QStringLiteral("the package has no FlashInfo.ini for it (%1).")
                               .arg(QDir::toNativeSeparators(
                                   QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')))));
        return true;
    }
    QString refused;
    if (!AnimationIni::CheckFileSize(flashInfo, &refused)) {
        IniOptionsUpAnmi->LoadFromFile(QString());
        addNote(notAdded + refused);
        return true;
    }
    const IniFile ini(flashInfo);
    IniOptionsUpAnmi->LoadSettings(&ini);

    // A Line the reader cannot take would otherwise silently become line 25.
    const QString config = QStringLiteral("Config");
    const QString lineKey = QStringLiteral("Line");
    const bool lineGiven = ini.valueExists(config, lineKey);
    if (lineGiven && ini.readInteger(config, lineKey, 0) != ini.readInteger(config, lineKey, 1)) {
        addNote(notAdded + QStringLiteral("its FlashInfo.ini gives the line \"%1\", which is no line number.")
                               .arg(BoundedList::Excerpt(ini.readString(config, lineKey, QString()))));
        return true;
    }
    const int line = IniOptionsUpAnmi->FConfigLine;
    const QString asked = lineGiven
                              ? QStringLiteral("the package asks for its line %1").arg(line)
                              : QStringLiteral("the package gives no line, so line %1 was meant").arg(line);
    QStringList notGiven;
    // The lists that hold no such line, and how many lines each holds: told in one note.
    QStringList outside;
    QList<qsizetype> outsideSizes;
    for (const char* lang : kLanguages) {
        const QString language = QLatin1String(lang);
        const QString list = Language::LanguageListPath(language, QStringLiteral("Animation.txt"));
        const QString notAddedTo =
            QStringLiteral("The animation %1 was not added to the list \"%2\", which is unchanged: ")
                .arg(name, QDir::toNativeSeparators(list));
        QStringList lines;
        if (!Language::LoadListFile(list, &lines, error)) return false;
        if (line < 1 || line > lines.size()) {
            outside << language;
            outsideSizes << lines.size();
            // Written back as it was read, as after any other upgrade.
            if (!UpgradePackage::ReplaceListLine(list, 0, QString(), error)) return false;
            continue;
        }
        if (!ini.valueExists(QStringLiteral("Country"), language)) {
            notGiven << language;
            continue;
        }
        // A line the list reader refuses would leave the whole list unreadable after the restart
        // (and the chooser empty): such a line is not written, and the list stays as it is.
        const QString text = IniOptionsUpAnmi->CountryLine(language);
        QString why;
        if (!UpgradePackage::IsValidAnimationListLine(text, &why)) {
            addNote(notAddedTo + QStringLiteral("%1 to read \"%2\", which is no valid list line (%3).")
                                     .arg(asked, BoundedList::Excerpt(text), why));
            continue;
        }
        if (!UpgradePackage::ReplaceListLine(list, line, text, error)) return false;
    }
    if (!outside.isEmpty()) {
        const QString lists =
            outside.size() == std::ssize(kLanguages) ? QStringLiteral("the animation lists, which are")
            : outside.size() == 1
                ? QStringLiteral("the list of %1, which is").arg(outside.first())
                : QStringLiteral("the lists of %1, which are").arg(outside.join(QStringLiteral(", ")));
        QString why;
        if (line < 1) {
            why = QStringLiteral("%1, and lists count their lines from 1.").arg(asked);
        } else {
            QStringList sizes;
            for (const qsizetype size : outsideSizes)
                sizes << QString::number(size);
            sizes.removeDuplicates();
            const QString held = sizes.size() == 1
                                     ? sizes.first()
                                     : sizes.mid(0, sizes.size() - 1).join(QStringLiteral(", ")) +
                                           QStringLiteral(" and ") + sizes.last();
            why = outside.size() == 1 ? QStringLiteral("%1, and the list holds %2 lines.").arg(asked, held)
                                      : QStringLiteral("%1, and the lists hold %2 lines.").arg(asked, held);
        }
        addNote(QStringLiteral("The animation %1 was not added to %2 unchanged: %3").arg(name, lists, why));
    }
    if (!notGiven.isEmpty())
        addNote(
            QStringLiteral(
                "The animation %1 was not added to the lists of %2, which are unchanged: its FlashInfo.ini "
                "gives no line for %3.")
                .arg(name, notGiven.join(QStringLiteral(", ")),
                     notGiven.size() == 1 ? QStringLiteral("that language")
                                          : QStringLiteral("these languages")));
    return true;
}

void TfrmUpgrade::addNote(const QString& note) {
    if (!FListNotes.contains(note)) FListNotes.append(note);
}
