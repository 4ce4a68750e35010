#include "Startup.h"

#include "AppPaths.h"
#include "CRC8_16_32.h"
#include "CrossHidLink.h"
#include "FrmAnima.h"
#include "FrmDATAMonitor.h"
#include "FrmLanguage.h"
#include "FrmPreView.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "MainForm.h"
#include "MainFormListHost.h"
#include "Start.h"
#include "dataTypelib.h"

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

void InitialiseUnits() {
    // Every window shows the program's icon in its title bar and in the task bar.
    const QString icon = AppPaths::resolve(QStringLiteral("images\\AppIcon.png"));
    if (QFileInfo::exists(icon)) QApplication::setWindowIcon(QIcon(icon));

    LoadCrossConfigOptions();
    CRC8_16_32::InitCrcUnit();
    // The animation description objects belong to the upgrade, which is not part of the
    // program yet; they are created here once it is.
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

    frmPlayProgram = new TfrmPlayProgram(main);
    created.append(frmPlayProgram);

    frmDataMonitorWnd = new TfrmDataMonitorWnd(main);
    QObject::connect(frmDataMonitorWnd, &QObject::destroyed, [] { frmDataMonitorWnd = nullptr; });
    created.append(frmDataMonitorWnd);

    frmTipsWnd = new TfrmTipsWnd(main);
    QObject::connect(frmTipsWnd, &QObject::destroyed, [] { frmTipsWnd = nullptr; });
    created.append(frmTipsWnd);

    frmAnimationWnd = new TfrmAnimationWnd(main);
    created.append(frmAnimationWnd);

    // The chooser and the preview work on the main window's program list.
    auto* programList = new TMainFormListHost(*main);
    frmPlayProgram->Program = programList;
    frmAnimationWnd->Program = programList;
    main->ShowAnimationWnd = [] {
        if (frmAnimationWnd) frmAnimationWnd->exec();
    };
    main->PlayProgramWnd = []() -> QWidget* { return frmPlayProgram; };

    frmLanguageWnd = new TfrmLanguageWnd(main);
    frmLanguageWnd->ApplyLanguage = [] {
        if (MainFrm) MainFrm->SetLanguage(IniCrossConfigOptions.LanguageValue());
    };
    created.append(frmLanguageWnd);

    main->AttachHidLink(transport ? new CrossHidLink(*transport, frmTipsWnd, frmDataMonitorWnd, main)
                                  : new CrossHidLink(frmTipsWnd, frmDataMonitorWnd, main));
    main->HidCtl->startPolling();

    QObject::connect(main, &TMainFrm::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return created;
}

bool RestartIfRequested(bool requested, const std::function<bool(const QString&, const QStringList&)>& launch) {
    if (!requested) return false;
    if (launch) launch(QCoreApplication::applicationFilePath(), {RestartParameter});
    return true;
}

void FinaliseUnits() {
    AnimNumbers.clear();
    AnimParams.clear();
    SelectedSNList.clear();
    FileFrames.clear();
    for (const TMessageText& m : MessageTexts) m.Text->clear();
    // The settings object is left as it is: nothing is saved at the end of the run.
}

void DestroyForms() {
    // The dialogs belong to the main window and go with it.
    delete MainFrm;
}

int Run(const Seams& seams) {
    InitialiseUnits();
    ShowStartWindow(seams.delay);
    CreateForms(seams.transport);
    MainFrm->show();
    const int result = seams.exec ? seams.exec() : 0;
    RestartIfRequested(MainFrm->RestartProgram, seams.launch);
    FinaliseUnits();
    DestroyForms();
    return result;
}

} // namespace Startup
