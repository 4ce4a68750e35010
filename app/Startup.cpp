#include "Startup.h"

#include "AnimaIni.h"
#include "AppPaths.h"
#include "BoundedList.h"
#include "CRC8_16_32.h"
#include "CrossHidLink.h"
#include "DesignFonts.h"
#include "FrmAbout.h"
#include "FrmAnima.h"
#include "FrmBrightness.h"
#include "FrmCorrectionTemp.h"
#include "FrmCrossSnList.h"
#include "FrmDATAMonitor.h"
#include "FrmLanguage.h"
#include "FrmPreView.h"
#include "FrmRegister.h"
#include "FrmTips.h"
#include "FrmWorkingHour.h"
#include "IniCrossConfigStaticClass.h"
#include "IniUpdataAnimation.h"
#include "LinkWindows.h"
#include "MainForm.h"
#include "NoticeTexts.h"
#include "ProgramList.h"
#include "Start.h"
#include "TextTable.h"
#include "UpGrade.h"
#include "WindowPlacement.h"
#include "dataTypelib.h"
#include "uFrmContour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>

namespace Startup {

Seams DefaultSeams() {
    Seams seams;
    seams.delay = [](std::uint32_t ms) { Delay(ms); };
    seams.launch = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    seams.exec = [] { return QApplication::exec(); };
    return seams;
}

QList<AppPaths::FolderProblem> InitialiseUnits() {
    // The windows' pixel layouts need the design's fonts or their stand-ins.
    for (const QString& file : DesignFonts::Install())
        qWarning("Font not found: %s", qPrintable(file));
    // Every window shows the program's icon in its title bar and in the task bar.
    const QString icon = AppPaths::resolve(QStringLiteral("images\\AppIcon.png"));
    if (QFileInfo::exists(icon)) QApplication::setWindowIcon(QIcon(icon));

    // An installed copy that the user cannot write: the settings come from the user's own copy.
    const QList<AppPaths::FolderProblem> problems = AppPaths::prepareUserFolder();
    LoadCrossConfigOptions();
    CRC8_16_32::InitCrcUnit();
    // The animation description objects of the upgrade, empty until a package is loaded.
    InitAnimaIni();
    InitIniUpdataAnimation();
    return problems;
}

QString ProblemsMessage(const QStringList& problems) {
    // A nearly full disk fails every copy alike: one box, and one that still fits the screen.
    const QStringList lines = BoundedList::Lines(problems);
    if (lines.size() <= 1) return lines.join(QString());
    return BoundedList::Message(NoticeTexts::Text(NoticeTexts::StartProblems), problems);
}

void ShowStartWindow(const std::function<void(std::uint32_t)>& delay) {
    frmStart = new TfrmStart;
    frmStart->show();
    frmStart->repaint();
    if (delay) delay(StartWindowMilliseconds);
    frmStart->hide();
    delete frmStart;
    frmStart = nullptr;
}

QList<QWidget*> CreateForms(HidTransport* transport) {
    QList<QWidget*> created;
    // The other windows belong to the main window: they stay above it and go with it.
    auto* main = new TMainFrm; // sets MainFrm; its FormCreate creates the acknowledgement mutex
    created.append(main);
    // Whatever the screen and its scale factor, no window opens out of reach.
    WindowPlacement::CentreEveryWindow(main);
    // Every window sends through the one writer on the main window's link.
    auto* link = transport ? new CrossHidLink(*transport, main) : new CrossHidLink(main);
    main->AttachHidLink(link);
    const CrossWriter writer = main->Writer;

    frmPlayProgram = new TfrmPlayProgram(main);
    created.append(frmPlayProgram);

    frmRegisterWnd = new TfrmRegisterWnd(main);
    frmRegisterWnd->Writer = writer;
    main->ShowRegisterWindow = [] {
        if (frmRegisterWnd) frmRegisterWnd->show();
    };
    created.append(frmRegisterWnd);

    frmBrightnessWnd = new TfrmBrightnessWnd(main);
    frmBrightnessWnd->Writer = writer;
    created.append(frmBrightnessWnd);

    frmWorkingHourWnd = new TfrmWorkingHourWnd(main);
    frmWorkingHourWnd->Writer = writer;
    created.append(frmWorkingHourWnd);

    FrmCrossSnListWnd = new TFrmCrossSnListWnd(main);
    main->ShowCrossSnListWnd = [] { return FrmCrossSnListWnd ? FrmCrossSnListWnd->exec() : 0; };
    created.append(FrmCrossSnListWnd);

    frmDataMonitorWnd = new TfrmDataMonitorWnd(main);
    QObject::connect(frmDataMonitorWnd, &QObject::destroyed, [] { frmDataMonitorWnd = nullptr; });
    created.append(frmDataMonitorWnd);

    frmTipsWnd = new TfrmTipsWnd(main);
    QObject::connect(frmTipsWnd, &QObject::destroyed, [] { frmTipsWnd = nullptr; });
    created.append(frmTipsWnd);

    frmCorrectionTempWnd = new TfrmCorrectionTempWnd(main);
    frmCorrectionTempWnd->Writer = writer;
    created.append(frmCorrectionTempWnd);

    frmAboutWnd = new TfrmAboutWnd(main);
    created.append(frmAboutWnd);

    frmAnimationWnd = new TfrmAnimationWnd(main);
    created.append(frmAnimationWnd);

    // The chooser and the preview work on the main window's program list.
    frmPlayProgram->Program = main->Program;
    frmAnimationWnd->Program = main->Program;
    QObject::connect(frmAnimationWnd, &TfrmAnimationWnd::KindChosen, main, &TMainFrm::ChgBtnColr);
    main->ShowAnimationWnd = [] {
        if (frmAnimationWnd) frmAnimationWnd->exec();
    };
    main->PlayProgramWnd = []() -> QWidget* { return frmPlayProgram; };

    frmLanguageWnd = new TfrmLanguageWnd(main);
    frmLanguageWnd->ApplyLanguage = [] {
        if (MainFrm) MainFrm->SetLanguage(IniCrossConfigOptions.LanguageValue());
    };
    created.append(frmLanguageWnd);

    frmUpgrade = new TfrmUpgrade(main);
    QObject::connect(frmUpgrade, &QObject::destroyed, [] { frmUpgrade = nullptr; });
    frmUpgrade->Writer = writer;
    frmUpgrade->SignLosses = [link] { return link->SignLosses(); };
    frmUpgrade->RequestRestart = [] {
        if (MainFrm) MainFrm->RestartProgram = true;
    };
    created.append(frmUpgrade);
    frmContour = new TfrmContour(main);
    frmContour->Writer = writer;
    created.append(frmContour);

    // The brightness and contour dialogs send to the crosses chosen in the selection window;
    // COMPLETE MY PROGRAM asks for the brightness before it sends.
    const auto chooseCrosses = [] {
        return FrmCrossSnListWnd && FrmCrossSnListWnd->exec() == QDialog::Accepted;
    };
    frmBrightnessWnd->ShowCrossSelection = chooseCrosses;
    frmContour->ShowCrossSelection = chooseCrosses;
    main->ShowBrightnessDialog = [] {
        return frmBrightnessWnd && frmBrightnessWnd->exec() == QDialog::Accepted;
    };

    // The progress and protocol-log windows show what the link does.
    ConnectLinkWindows(*link, frmTipsWnd, frmDataMonitorWnd);
    main->HidCtl->startPolling();

    QObject::connect(main, &TMainFrm::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return created;
}

bool RestartIfRequested(bool requested,
                        const std::function<bool(const QString&, const QStringList&)>& launch) {
    if (!requested) return false;
    if (launch) launch(QCoreApplication::applicationFilePath(), {RestartParameter});
    return true;
}

void FinaliseUnits() {
    FinalizeIniUpdataAnimation();
    FinalizeAnimaIni();
    AnimNumbers.clear();
    AnimParams.clear();
    SelectedSNList.clear();
    FileFrames.clear();
    for (const TMessageText& m : MessageTexts)
        m.Text->clear();
    TextTables::ResetAll();
    // The settings object is left as it is: nothing is saved at the end of the run.
}

void DestroyForms() {
    // The dialogs belong to the main window and go with it.
    delete MainFrm;
}

int Run(const Seams& seams) {
    const QList<AppPaths::FolderProblem> problems = InitialiseUnits();
    ShowStartWindow(seams.delay);
    CreateForms(seams.transport);
    MainFrm->StartupProblems = problems;
    MainFrm->show();
    const int result = seams.exec ? seams.exec() : 0;
    RestartIfRequested(MainFrm->RestartProgram, seams.launch);
    FinaliseUnits();
    DestroyForms();
    return result;
}

} // namespace Startup
