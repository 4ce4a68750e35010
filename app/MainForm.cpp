#include "MainForm.h"

#include "AppPaths.h"
#include "Cross.h"
#include "CrossHidLink.h"
#include "FileTexts.h"
#include "FrameAnimation.h"
#include "FrameData.h"
#include "FrameTemp.h"
#include "FrameText1.h"
#include "FrameTime.h"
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
#include "IniFile.h"
#include "LanguageFiles.h"
#include "ProgramList.h"
#include "ProgramSender.h"
#include "QtTranslations.h"
#include "Serials.h"
#include "Startup.h"
#include "UpGrade.h"
#include "VclControls.h"
#include "WindowPlacement.h"
#include "dataTypelib.h"
#include "uFLCrossImage.h"
#include "uFrmContour.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

TMainFrm* MainFrm = nullptr;

namespace {

constexpr int kClientWidth = 714;
constexpr int kClientHeight = 515;
constexpr int kAreaAWidth = 218;
constexpr int kAreaBWidth = 269;
constexpr int kAreaCWidth = 218;
constexpr int kBigButtonHeight = 48;
constexpr int kTitleHeight = 33;

// The text colour of an enabled button; a disabled one keeps the style's greyed text, so the
// user can tell which buttons work.
void setEnabledButtonText(QPushButton* button, const QColor& colour) {
    QPalette pal = button->palette();
    pal.setColor(QPalette::Active, QPalette::ButtonText, colour);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(pal);
}

QFont bigFont() {
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(9);
    return f;
}

void makeWhite(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

TcxGroupBox* makeArea(QWidget* parent, const char* name, int left, int width) {
    auto* area = new TcxGroupBox(parent);
    area->setObjectName(QLatin1String(name));
    area->setGeometry(left, 0, width, kClientHeight);
    area->setFlat(true);
    area->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: white; border: 0px; margin: 0px; }")
                            .arg(QLatin1String(name)));
    makeWhite(area);
    return area;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                        bool big) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    if (big) {
        b->setFont(bigFont());
        setEnabledButtonText(b, Qt::black);
    }
    return b;
}

TPanel* makePanel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* p = new TPanel(parent, caption);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(geometry);
    return p;
}

TPanel* makeTitle(QWidget* parent, const char* name, const QString& caption, int width) {
    TPanel* p = makePanel(parent, name, caption, QRect(0, 0, width, kTitleHeight));
    p->setFont(bigFont());
    p->setColor(Qt::white);
    QPalette pal = p->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    p->setPalette(pal);
    return p;
}

} // namespace

QString FaqDocumentFor(const QString& Lang) {
    const QString upper = Lang.toUpper();
    if (upper == QLatin1String("FRANCAIS")) return QStringLiteral("FAQ\\FAQ_fr.pdf");
    if (upper == QLatin1String("ENGLISH")) return QStringLiteral("FAQ\\FAQ_en.pdf");
    if (upper == QLatin1String("NEDERLANDS")) return QStringLiteral("FAQ\\FAQ_hol.pdf");
    if (upper == QLatin1String("ITALIANO")) return QStringLiteral("FAQ\\FAQ_it.pdf");
    return QString();
}

void ApplyLanguageFile(const QString& Lang, QWidget* Form) {
    Language::TranslateWindow(Lang, Form);
    // Whichever window was translated, the preview button shows the "StartPreview" text.
    if (MainFrm && MainFrm->btnlist5) MainFrm->btnlist5->setText(StartPreview);
}

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("ORVELLE"));
    // Fixed single border with the system menu and the minimise box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    pnlBackGround = new TPanel(this);
    pnlBackGround->setObjectName(QStringLiteral("pnlBackGround"));
    pnlBackGround->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(pnlBackGround);

    Area_A = makeArea(pnlBackGround, "Area_A", 0, kAreaAWidth);
    Area_B = makeArea(pnlBackGround, "Area_B", kAreaAWidth, kAreaBWidth);
    Area_C = makeArea(pnlBackGround, "Area_C", kAreaAWidth + kAreaBWidth, kAreaCWidth);
    buildAreaA();
    buildAreaB();
    buildAreaC();
    Area_B->setEnabled(false);
    Area_C->setEnabled(false);

    buildActionsAndMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TMainFrm::Timer1Timer);

    auto fileDialog = [this](const char* name, QFileDialog::AcceptMode mode) {
        auto* dialog = new QFileDialog(this);
        dialog->setObjectName(QLatin1String(name));
        dialog->setAcceptMode(mode);
        dialog->setNameFilter(QStringLiteral("*.db"));
        return dialog;
    };
    SaveDialog1 = fileDialog("SaveDialog1", QFileDialog::AcceptSave);
    OpenDialog1 = fileDialog("OpenDialog1", QFileDialog::AcceptOpen);

    ReportError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
    OpenDocument = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    ShowNotice = [this](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
        box.exec();
    };
    SaveProgramData = [this](const QString& subFolder) { return SaveData(subFolder); };
    AskQuestion = [this](const QString& text, const QString& caption, unsigned flags) {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton((flags & 0x100) ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
    connectProgramList();
    // While any send sequence runs, nothing else that sends can be started from this window.
    TSendSequence::SetRunningChanged([this](bool running) { SequenceRunningChanged(running); });

    // The menu bar sits above the client area, as the title does.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    MainFrm = this;
    FormCreate();
}

TMainFrm::~TMainFrm() {
    TSendSequence::SetRunningChanged({});
    // The editor frame goes first: it still shows on this window's preview.
    delete FCurrentfrm;
    FCurrentfrm = nullptr;
    FormDestroy();
    if (MainFrm == this) MainFrm = nullptr;
}

void TMainFrm::buildAreaA() {
    btn1 = makeButton(Area_A, "btn1", QStringLiteral("CREATE A NEW PROGRAM"),
                      QRect(0, 0, kAreaAWidth, kBigButtonHeight), true);
    btn2 = makeButton(Area_A, "btn2", QStringLiteral("OPEN AN EXISTING PROGRAM"),
                      QRect(0, kBigButtonHeight, kAreaAWidth, kBigButtonHeight), true);
    btn3 = makeButton(Area_A, "btn3", QStringLiteral("FAQ"), QRect(61, 120, 96, 25), false);
    btn3->setVisible(false);

    // The live preview and the animation picture share one place; the four white panels hide
    // the corner blocks of that square, so only the cross shape shows.
    crsld1 = new TCrossLed(Area_A);
    crsld1->setObjectName(QStringLiteral("crsld1"));
    ApplyProgramCrossDesign(crsld1);
    crsld1->SetOnReceiveState([this](QObject* Sender, bool State) { crsld1ReceiveState(Sender, State); });
    crsld1->setGeometry(61, 181, 96, 96);
    ShockwaveFlash1 = new TFLCrossImage(Area_A);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->setGeometry(61, 181, 96, 96);

    Panel1 = makePanel(Area_A, "Panel1", QString(), QRect(61, 181, 32, 32));
    Panel2 = makePanel(Area_A, "Panel2", QString(), QRect(125, 181, 32, 32));
    Panel3 = makePanel(Area_A, "Panel3", QString(), QRect(61, 245, 32, 32));
    Panel4 = makePanel(Area_A, "Panel4", QString(), QRect(125, 245, 32, 32));
    for (TPanel* p : {Panel1, Panel2, Panel3, Panel4})
        p->setColor(Qt::white);

    imglogo = new TImage(Area_A);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    imglogo->setGeometry(20, 392, 177, 48);
    imglogo->setScaledContents(true);
    imglogo->setAttribute(Qt::WA_TranslucentBackground);
    const QString logo = AppPaths::resolve(QStringLiteral("images\\Logo.png"));
    if (QFileInfo::exists(logo)) imglogo->setPixmap(QPixmap(logo));
}

void TMainFrm::buildAreaB() {
    pnl13 = makeTitle(Area_B, "pnl13", QStringLiteral("SELECT A FUNCTION"), kAreaBWidth);

    constexpr int kindTop = kTitleHeight;
    constexpr int kindHeight = 70;
    pnl1 = makePanel(Area_B, "pnl1", QString(), QRect(0, kindTop, kAreaBWidth, kindHeight));
    pnl1->setColor(Qt::white);
    const char* names[] = {"btnfunc1", "btnfunc2", "btnfunc3", "btnfunc4", "btnfunc5", "btnfunc6"};
    const QString captions[] = {QStringLiteral("ANIMATION"), QStringLiteral("TIME"),
                                QStringLiteral("DATA"),      QStringLiteral("TEMP."),
                                QStringLiteral("TEXT1"),     QStringLiteral("TEXT2")};
    QPushButton** buttons[] = {&btnfunc1, &btnfunc2, &btnfunc3, &btnfunc4, &btnfunc5, &btnfunc6};
    for (int i = 0; i < 6; ++i) {
        const int column = i % 3;
        const int row = i / 3;
        *buttons[i] =
            makeButton(pnl1, names[i], captions[i], QRect(6 + column * 88, 10 + row * 30, 81, 25), false);
        (*buttons[i])->setEnabled(false);
    }

    pnl2 = makePanel(Area_B, "pnl2", QString(),
                     QRect(0, kindTop + kindHeight, kAreaBWidth, kClientHeight - kindTop - kindHeight));
    pnl2->setColor(Qt::white);
    ComboBox1 = new QComboBox(pnl2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 8, 145, 21);
    ComboBox1->setVisible(false);
}

void TMainFrm::buildAreaC() {
    pnl3 = makeTitle(Area_C, "pnl3", QStringLiteral("MY PROGRAM"), kAreaCWidth);

    constexpr int listTop = kTitleHeight + 6;
    constexpr int bottomButtons = kClientHeight - 2 * kBigButtonHeight;
    chklst1 = new QListWidget(Area_C);
    chklst1->setObjectName(QStringLiteral("chklst1"));
    chklst1->setGeometry(6, listTop, kAreaCWidth - 6 - 6 - 24 - 6, bottomButtons - 6 - listTop);
    chklst1->setStyleSheet(QStringLiteral("QListWidget#chklst1::item { height: 13px; }"));

    struct PictureButton {
        const char* name;
        QPushButton** button;
        const char* picture;
        QStyle::StandardPixmap fallback;
        const char* hint;
    };
    const PictureButton pictures[] = {
        {"btnlist1", &btnlist1, "Delete.png", QStyle::SP_TrashIcon, "Delete"},
        {"btnlist2", &btnlist2, "MoveUp.png", QStyle::SP_ArrowUp, "Move up"},
        {"btnlist3", &btnlist3, "MoveDown.png", QStyle::SP_ArrowDown, "Move down"},
        {"btnlist4", &btnlist4, "DeleteAll.png", QStyle::SP_DialogDiscardButton, "Delete all"},
    };
    int top = listTop;
    for (const PictureButton& p : pictures) {
        *p.button = makeButton(Area_C, p.name, QString(), QRect(kAreaCWidth - 6 - 24, top, 24, 24), false);
        const QString picture =
            AppPaths::resolve(QStringLiteral("images\\Buttons\\") + QLatin1String(p.picture));
        (*p.button)->setIcon(QFileInfo::exists(picture) ? QIcon(picture) : style()->standardIcon(p.fallback));
        (*p.button)->setIconSize(QSize(20, 20));
        (*p.button)->setToolTip(QLatin1String(p.hint));
        (*p.button)->setEnabled(false);
        top += 30;
    }

    btnlist5 = makeButton(Area_C, "btnlist5", QStringLiteral("PREVIEW MY PROGRAM"),
                          QRect(0, bottomButtons, kAreaCWidth, kBigButtonHeight), true);
    btnlist6 = makeButton(Area_C, "btnlist6", QStringLiteral("COMPLETE MY PROGRAM"),
                          QRect(0, bottomButtons + kBigButtonHeight, kAreaCWidth, kBigButtonHeight), true);
    btnlist5->setEnabled(false);
    btnlist6->setEnabled(false);
    connect(btnlist6, &QPushButton::clicked, this, &TMainFrm::btnlist6Click);
}

void TMainFrm::buildActionsAndMenu() {
    actmgr1 = new QObject(this);
    actmgr1->setObjectName(QStringLiteral("actmgr1"));
    auto action = [this](const char* name, const QString& caption, void (TMainFrm::*handler)()) {
        auto* a = new TAction(actmgr1);
        a->setObjectName(QLatin1String(name));
        a->setText(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    actRegisteration =
        action("actRegisteration", QStringLiteral("Registration"), &TMainFrm::actRegisterationExecute);
    actBrightness = action("actBrightness", QStringLiteral("Brightness"), &TMainFrm::actBrightnessExecute);
    actContour = action("actContour", QStringLiteral("Contour"), &TMainFrm::actContourExecute);
    actworkingHour =
        action("actworkingHour", QStringLiteral("Working hours"), &TMainFrm::actworkingHourExecute);
    actSetTime = action("actSetTime", QStringLiteral("Set time"), &TMainFrm::actSetTimeExecute);
    actPort = action("actPort", QStringLiteral("Temperature correction"), &TMainFrm::actPortExecute);
    actFAQ = action("actFAQ", QStringLiteral("FAQ"), &TMainFrm::actFAQExecute);
    actUpgrade = action("actUpgrade", QStringLiteral("Upgrade"), &TMainFrm::actUpgradeExecute);
    actContact = action("actContact", QStringLiteral("Contact"), &TMainFrm::actContactExecute);
    actExit = action("actExit", QStringLiteral("Exit"), &TMainFrm::actExitExecute);
    connect(btn3, &QPushButton::clicked, actFAQ, &QAction::trigger);

    mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));
    Tools = new QMenu(QStringLiteral("Tools"), mm1);
    Tools->setObjectName(QStringLiteral("Tools"));
    mm1->addMenu(Tools);

    // Each menu entry has its own caption and runs its action; five of them stay hidden.
    auto entry = [this](const char* name, TAction* target, bool visible) {
        auto* item = new QAction(target->text(), this);
        item->setObjectName(QLatin1String(name));
        item->setVisible(visible);
        connect(item, &QAction::triggered, target, &QAction::trigger);
        Tools->addAction(item);
        return item;
    };
    actRegisteration1 = entry("actRegisteration1", actRegisteration, true);
    actBrightness1 = entry("actBrightness1", actBrightness, true);
    actContour1 = entry("actContour1", actContour, false);
    actworkingHour1 = entry("actworkingHour1", actworkingHour, false);
    actSetTime1 = entry("actSetTime1", actSetTime, false);
    actPort1 = entry("actPort1", actPort, false);
    actFAQ1 = entry("actFAQ1", actFAQ, false);
    actUpgrade1 = entry("actUpgrade1", actUpgrade, true);
    actContact1 = entry("actContact1", actContact, true);
    actExit1 = entry("actExit1", actExit, true);

    Language1 = new QAction(QStringLiteral("Language"), this);
    Language1->setObjectName(QStringLiteral("Language1"));
    connect(Language1, &QAction::triggered, this, &TMainFrm::Language1Click);
    mm1->addAction(Language1);
}

// --- USB HID link ---

void TMainFrm::AttachHidLink(CrossHidLink* link) {
    HidLink = link;
    HidLink->setParent(this);
    HidCtl = &HidLink->HidCtl();
    HidCtl->setObjectName(QStringLiteral("HidCtl"));
    Writer = CrossWriter::On(*HidLink);
}

HidDevice* TMainFrm::CrossHidDevice() const {
    return HidLink ? HidLink->CrossHidDevice() : nullptr;
}

// --- life cycle ---

void TMainFrm::FormCreate() {
    FCurrentfrmClassName.clear();
    FCurrentfrm = nullptr;
    CreateAckMutex();
    SendingProgram = false;
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_ || event->spontaneous()) return;
    shownOnce_ = true;
    WindowPlacement::Centre(this);
    FormShow();
}

void TMainFrm::FormShow() {
    RestartProgram = false;
    QStringList problems;
    const QString languageError = applyLanguage(IniCrossConfigOptions.LanguageValue());
    // The problems met before the window existed are put into words now, in the language just read.
    for (const AppPaths::FolderProblem& problem : StartupProblems)
        problems.append(problem.text());
    StartupProblems.clear();
    if (!languageError.isEmpty()) problems.append(languageError);

    // Without a user folder the installed copy is only read; that the folder is missing has been
    // said already.
    if (!AppPaths::userFolderUnavailable()) {
        const QString registerFolder = AppPaths::resolveUser(QStringLiteral("Register"));
        if (QString why; !AppPaths::makeFolder(registerFolder, &why).isEmpty()) {
            // Without the folder the registration files cannot be saved; the rest still works.
            problems.append(QStringLiteral("Cannot Create ") + QDir::toNativeSeparators(registerFolder) +
                            QStringLiteral(": ") + why);
        }
    }

    Timer1->start();
    const QString animationError = loadAnimationList();
    if (!animationError.isEmpty()) problems.append(animationError);

    // This runs while the window is being shown: it reaches the screen only afterwards. The
    // problems are told from the message loop, so that their box stands in front of it: one box,
    // however many there are.
    if (!problems.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, message = Startup::ProblemsMessage(problems)] {
                if (ReportError) ReportError(message);
            },
            Qt::QueuedConnection);
    }
}

QString TMainFrm::loadAnimationList() {
    QStringList lines;
    QString error;
    const bool ok = Language::LoadAnimationTables(IniCrossConfigOptions.LanguageValue(), &lines, &error);
    if (ok || !lines.isEmpty()) {
        ComboBox1->clear();
        ComboBox1->addItems(lines);
    }
    return ok ? QString() : error;
}

void TMainFrm::Timer1Timer() {
    if (IniCrossConfigOptions.MasterCrossValue().size() < Serials::Length && ShowRegisterWindow)
        ShowRegisterWindow();
    Timer1->stop();
}

void TMainFrm::FormDestroy() {
    FCurrentfrmClassName.clear();
    FCurrentfrm = nullptr;
    CloseAckMutex();
    AnimNumbers.clear();
    AnimParams.clear();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // The registration window writes its lists when it closes; closing the program while it is
    // open must not lose the crosses registered meanwhile. While it refuses (a send is under
    // way) the program stays open too.
    if (frmRegisterWnd && frmRegisterWnd->isVisible() && !frmRegisterWnd->close()) {
        event->ignore();
        return;
    }
    // During a send the user chooses: stop it (the program ends after the frame in flight, and
    // nothing more is sent or reported as sent), or let it go on with the window open.
    if (TSendSequence::Running()) {
        event->ignore();
        if (!closeWhenSequenceEnds_ && AskYesNo(StopSendingQuestion)) {
            closeWhenSequenceEnds_ = true;
            TSendSequence::RequestStop();
        }
        return;
    }
    // Crosses entered while a registration list could not be read (or saved) are saved now that
    // the program ends, where the file allows it.
    if (frmRegisterWnd && !frmRegisterWnd->isVisible()) frmRegisterWnd->SaveBeforeExit();
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

// --- language ---

QList<QWidget*> LanguageAwareWindows() {
    // In the order the language is applied; windows that do not exist are left out.
    const QList<QWidget*> all = {
        MainFrm,           frmPlayProgram,    frmRegisterWnd, frmBrightnessWnd,     frmWorkingHourWnd,
        FrmCrossSnListWnd, frmDataMonitorWnd, frmTipsWnd,     frmCorrectionTempWnd, frmAboutWnd,
        frmAnimationWnd,   frmLanguageWnd,    frmContour};
    QList<QWidget*> existing;
    for (QWidget* w : all)
        if (w) existing.append(w);
    return existing;
}

void TMainFrm::SetLanguage(const QString& Lang) {
    if (const QString error = applyLanguage(Lang); !error.isEmpty() && ReportError) ReportError(error);
}

QString TMainFrm::applyLanguage(const QString& Lang) {
    // Qt's own texts (message box buttons, file dialogs) follow the same language; without its
    // catalogue they stay English, which is no reason to stop.
    QString error;
    if (!QtTranslations::Apply(Lang, &error)) qWarning("%s", qPrintable(error));
    for (QWidget* form : LanguageAwareWindows())
        ApplyLanguageFile(Lang, form);
    // A language file that is there but cannot be read (too large, no permission) leaves every
    // text as it was; the user is told why, once, and not by every window it fails for.
    const IniFile ini(Language::LanguageFilePath(Lang));
    if (ini.readError().isEmpty()) return QString();
    return FileTexts::Text(FileTexts::LanguageFileUnread)
        .arg(QDir::toNativeSeparators(ini.fileName()), ini.readError());
}

// --- actions ---

void TMainFrm::actRegisterationExecute() {
    if (TSendSequence::Running()) return;
    if (!frmRegisterWnd) return;
    if (frmRegisterWnd->isVisible()) {
        // Already modal: it is in front of everything that could ask again.
        if (frmRegisterWnd->isModal()) {
            frmRegisterWnd->raise();
            frmRegisterWnd->activateWindow();
            return;
        }
        // Opened without modality by the start-up check. Modality takes effect only when a window
        // is shown, so it closes as the user would close it (its lists are saved) and opens again
        // below; a close refused during a send leaves it where it is.
        if (!frmRegisterWnd->close()) {
            frmRegisterWnd->raise();
            frmRegisterWnd->activateWindow();
            return;
        }
    }
    frmRegisterWnd->exec();
}

void TMainFrm::actUpgradeExecute() {
    if (TSendSequence::Running()) return;
    if (frmUpgrade) frmUpgrade->exec();
}

// The dialogs' results are not used here.
void TMainFrm::actBrightnessExecute() {
    if (TSendSequence::Running()) return;
    if (frmBrightnessWnd) frmBrightnessWnd->exec();
}

void TMainFrm::actContourExecute() {
    if (TSendSequence::Running()) return;
    if (frmContour) frmContour->exec();
}

void TMainFrm::actworkingHourExecute() {
    if (TSendSequence::Running()) return;
    if (frmWorkingHourWnd) frmWorkingHourWnd->exec();
}

void TMainFrm::actPortExecute() {
    if (TSendSequence::Running()) return;
    if (!frmCorrectionTempWnd) return;
    frmCorrectionTempWnd->show();
    frmCorrectionTempWnd->raise();
    frmCorrectionTempWnd->activateWindow();
}

void TMainFrm::actContactExecute() {
    if (!frmAboutWnd) return;
    frmAboutWnd->show();
    frmAboutWnd->raise();
    frmAboutWnd->activateWindow();
}

void TMainFrm::actFAQExecute() {
    const QString document = FaqDocumentFor(IniCrossConfigOptions.LanguageValue());
    if (document.isEmpty()) return; // no help for this language: nothing opens
    if (OpenDocument) OpenDocument(AppPaths::resolve(document));
}

void TMainFrm::actExitExecute() {
    close();
}

void TMainFrm::crsld1ReceiveState(QObject*, bool) {}

void TMainFrm::Language1Click() {
    if (!frmLanguageWnd) return;
    frmLanguageWnd->show();
    frmLanguageWnd->raise();
    frmLanguageWnd->activateWindow();
}

// --- sending ---

bool TMainFrm::AskYesNo(const QString& Question) const {
    return AskQuestion && AskQuestion(Question, SystemMSG, 0x124);
}

void TMainFrm::btnlist6Click() {
    if (Program->Count() == 0) return;
    // The waits of a sending keep the window responsive; a second press meanwhile starts nothing.
    if (SendingProgram || TSendSequence::Running()) return;
    SendingProgram = true;
    const auto done = qScopeGuard([] { SendingProgram = false; });

    // While SendingProgram is set, the dialog's OK only stores the level: the sending carries it.
    if (ShowBrightnessDialog && !ShowBrightnessDialog()) return;
    // A save that failed has been reported; it ends the road here and nothing is sent.
    if (AskYesNo(Savehint) && SaveProgramData && !SaveProgramData(QStringLiteral("Data\\"))) return;
    if (!AskYesNo(Sendhint)) return;
    if (!CrossHidDevice()) {
        if (ShowNotice) ShowNotice(PortOpenError);
        return;
    }
    SendProgram();
}

bool TMainFrm::SendProgram() {
    // The records are taken now: the list stays editable while the frames wait for their replies.
    const std::vector<TCrossProgramData> items = Program->Records();
    const SendResult result = TProgramSender(Writer).SendProgram(SelectedSNList, items);
    if (!result.Error.isEmpty() && ReportError) ReportError(result.Error);
    return result.Ok;
}

void TMainFrm::actSetTimeExecute() {
    // An unanswered clock frame is told by the progress window; a send that could not start is told here.
    const SendResult result = TProgramSender(Writer).SendClock(IniCrossConfigOptions.MasterCrossValue());
    if (!result.Error.isEmpty() && ReportError) ReportError(result.Error);
}

void TMainFrm::SequenceRunningChanged(bool running) {
    if (running) {
        // Each control's own setting is kept, to be given back when the sequence ends.
        sendersHeld_.clear();
        // The hidden menu entries cannot be chosen; their actions are held instead.
        for (QAction* a : {static_cast<QAction*>(actRegisteration), static_cast<QAction*>(actBrightness),
                           static_cast<QAction*>(actContour), static_cast<QAction*>(actworkingHour),
                           static_cast<QAction*>(actSetTime), static_cast<QAction*>(actPort),
                           static_cast<QAction*>(actUpgrade), actRegisteration1, actBrightness1, actContour1,
                           actworkingHour1, actSetTime1, actPort1, actUpgrade1}) {
            if (!a->isVisible()) continue;
            sendersHeld_.push_back({a, nullptr, a->isEnabled()});
            a->setEnabled(false);
        }
        for (QPushButton* b : {btn1, btn2, btnlist6}) {
            sendersHeld_.push_back({nullptr, b, !b->testAttribute(Qt::WA_ForceDisabled)});
            b->setEnabled(false);
        }
        return;
    }
    for (const HeldSender& h : sendersHeld_) {
        if (h.action) h.action->setEnabled(h.enabled);
        if (h.button) h.button->setEnabled(h.enabled);
    }
    sendersHeld_.clear();
    // The user closed the window during the send and chose to stop it: close now that it has ended.
    if (closeWhenSequenceEnds_) {
        closeWhenSequenceEnds_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// --- the program list and the item editor frame ---

namespace {

// The kind button and the editor frame of each editable kind.
struct KindEditor {
    int button;
    const QMetaObject* frameClass;
};

bool EditorOfKind(TProgram kind, KindEditor* editor) {
    switch (kind) {
    case TProgram::TAnimation:
        *editor = {1, &TfrmAnimation::staticMetaObject};
        return true;
    case TProgram::TTime:
        *editor = {2, &TfrmTime::staticMetaObject};
        return true;
    case TProgram::TDate:
        *editor = {3, &TfrmData::staticMetaObject};
        return true;
    case TProgram::TTem:
        *editor = {4, &TfrmTemp::staticMetaObject};
        return true;
    case TProgram::TText1:
        *editor = {5, &TfrmText1::staticMetaObject};
        return true;
    default:
        return false; // TText2, TNone: no editor
    }
}

const QString kDataFolder = QStringLiteral("Data\\");

// Tells a selection the user made with the keyboard from one made by the program: the list's
// key handling runs inside this filter, and each entry it selects there is reported.
class KeySelection : public QObject {
  public:
    KeySelection(QListWidget* list, std::function<void()> selected)
        : QObject(list), list_(list), selected_(std::move(selected)) {
        list->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
            if (keyPressed_ && row >= 0) selected_();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_ || event->type() != QEvent::KeyPress || keyPressed_) return false;
        keyPressed_ = true;
        static_cast<QObject*>(list_)->event(event);
        keyPressed_ = false;
        return true;
    }

  private:
    QListWidget* list_;
    std::function<void()> selected_;
    bool keyPressed_ = false;
};

} // namespace

void TMainFrm::connectProgramList() {
    Program =
        new TProgramList(chklst1, Area_C, {btnlist1, btnlist2, btnlist3, btnlist4, btnlist5, btnlist6}, this);
    connect(btn1, &QPushButton::clicked, this, &TMainFrm::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TMainFrm::btn2Click);
    connect(btnfunc1, &QPushButton::clicked, this, &TMainFrm::btnfunc1Click);
    connect(btnfunc2, &QPushButton::clicked, this, &TMainFrm::btnfunc2Click);
    connect(btnfunc3, &QPushButton::clicked, this, &TMainFrm::btnfunc3Click);
    connect(btnfunc4, &QPushButton::clicked, this, &TMainFrm::btnfunc4Click);
    connect(btnfunc5, &QPushButton::clicked, this, &TMainFrm::btnfunc5Click);
    connect(btnlist1, &QPushButton::clicked, this, &TMainFrm::btnlist1Click);
    connect(btnlist2, &QPushButton::clicked, this, &TMainFrm::btnlist2Click);
    connect(btnlist3, &QPushButton::clicked, this, &TMainFrm::btnlist3Click);
    connect(btnlist4, &QPushButton::clicked, this, &TMainFrm::btnlist4Click);
    connect(btnlist5, &QPushButton::clicked, this, &TMainFrm::btnlist5Click);
    // A click on an entry (also on its check mark, which is toggled first).
    connect(chklst1, &QListWidget::itemClicked, this, [this] { chklst1Click(); });
    new KeySelection(chklst1, [this] { chklst1Click(); });
    // The chooser and the preview open an entry as a click does; entries deleted or cleared may
    // take the editor's entry with them.
    connect(Program, &TProgramList::openRequested, this, [this] { chklst1Click(); });
    connect(Program, &TProgramList::entriesRemoved, this, &TMainFrm::CloseEditorOfRemovedEntry);
}

void TMainFrm::AddToList(const TDataClass& data) {
    Program->AddToList(data);
}

void TMainFrm::FreshList(const TDataClass& data) {
    // The frame's own entry, wherever it is now: never another one that happens to be selected.
    if (auto* frame = qobject_cast<TItemEditorFrame*>(FCurrentfrm))
        Program->FreshList(frame->EditedEntry, data);
}

void TMainFrm::InitProgram(TProgram Style, const QString& Name, const QString& Content, std::uint8_t Speed,
                           std::uint8_t Delay, bool MiniCrossVisible, TColor MiniCrossColor, TColor TextColor,
                           TProgramFontSizeAAA FontSize, std::int32_t ShowStyle, bool Reversed,
                           bool Checked) {
    TDataClass data;
    data.setProgramStyle(Style);
    data.setProgramName(Name);
    data.setProgramContent(Content);
    data.setProgramSpeed(Speed);
    data.setProgramDelay(Delay);
    data.setMiniCrossVisible(MiniCrossVisible);
    data.setMiniCrossColor(MiniCrossColor);
    data.setTextColor(TextColor);
    data.setProgramFontSize(FontSize);
    data.setProramShowStyle(ShowStyle);
    data.setProgramReversed(Reversed);
    data.setProgramChecked(Checked);
    KindEditor editor;
    if (!EditorOfKind(Style, &editor) || !FCurrentfrm || FCurrentfrm->metaObject() != editor.frameClass)
        return;
    static_cast<TItemEditorFrame*>(FCurrentfrm)->init(data);
}

void TMainFrm::ChgBtnColr(int n) {
    QPushButton* buttons[] = {btnfunc1, btnfunc2, btnfunc3, btnfunc4, btnfunc5, btnfunc6};
    for (int i = 1; i <= 6; ++i) {
        setEnabledButtonText(buttons[i - 1], i == n ? QColor(0x00, 0x80, 0x00) : QColor(Qt::black));
    }
}

void TMainFrm::ClearProgramList() {
    Program->Clear();
}

void TMainFrm::CloseEditorOfRemovedEntry() {
    auto* frame = qobject_cast<TItemEditorFrame*>(FCurrentfrm);
    if (!frame || frame->EditedEntry == 0 || Program->IndexOfId(frame->EditedEntry) >= 0) return;
    delete FCurrentfrm;
    FCurrentfrm = nullptr;
    FCurrentfrmClassName.clear();
}

bool TMainFrm::ShowItemEditor(const QMetaObject& FrameClass) {
    if (FCurrentfrm) {
        delete FCurrentfrm;
        FCurrentfrm = nullptr;
    }
    auto* frame = qobject_cast<TItemEditorFrame*>(FrameClass.newInstance(Q_ARG(QWidget*, nullptr)));
    if (!frame) return false;
    // A new frame edits no entry until it is told which.
    frame->Program = Program;
    frame->crsld1 = crsld1;
    frame->ShockwaveFlash1 = ShockwaveFlash1;
    frame->ReportError = [this](const QString& message) {
        if (ReportError) ReportError(message);
    };
    FCurrentfrm = frame;
    frame->setParent(pnl2);
    frame->move((pnl2->width() - frame->width()) / 2, (pnl2->height() - frame->height()) / 2);
    FCurrentfrmClassName = QLatin1String(FrameClass.className());
    // Showing the frame loads its language texts and its list file.
    frame->show();
    return !frame->ShowingFailed();
}

void TMainFrm::btnfunc1Click() {
    if (ShowAnimationWnd) ShowAnimationWnd();
}

void TMainFrm::btnfunc2Click() {
    if (!ShowItemEditor(TfrmTime::staticMetaObject)) return;
    InitProgram(TProgram::TTime, QStringLiteral("Time"), QStringLiteral("Time"), 3, 3, true, clLime, clLime,
                TProgramFontSizeAAA::mbmid, 1, false, true);
    ChgBtnColr(2);
}

void TMainFrm::btnfunc3Click() {
    if (!ShowItemEditor(TfrmData::staticMetaObject)) return;
    InitProgram(TProgram::TDate, QStringLiteral("DATE"), QStringLiteral("DATE"), 3, 3, true, clLime, clLime,
                TProgramFontSizeAAA::mbbig, 3, false, true);
    ChgBtnColr(3);
}

void TMainFrm::btnfunc4Click() {
    if (!ShowItemEditor(TfrmTemp::staticMetaObject)) return;
    InitProgram(TProgram::TTem, QStringLiteral("Temperature"), QStringLiteral("Temperature"), 3, 3, true,
                clLime, clLime, TProgramFontSizeAAA::mbmid, 1, false, true);
    ChgBtnColr(4);
}

void TMainFrm::btnfunc5Click() {
    if (!ShowItemEditor(TfrmText1::staticMetaObject)) return;
    InitProgram(TProgram::TText1, QStringLiteral("Text.") + QString::number(Program->Count()), QString(), 3,
                3, true, clLime, clLime, TProgramFontSizeAAA::mbsmall, 3, false, true);
    ChgBtnColr(5);
}

void TMainFrm::chklst1Click() {
    const int index = Program->Selected();
    PCrossProgramData record = Program->RecordAt(index);
    if (!record) return;
    const bool checked = Program->IsChecked(index);
    record->ProgramChecked = checked;
    KindEditor editor;
    if (!EditorOfKind(record->ProgramStyle, &editor)) return;
    ChgBtnColr(editor.button);
    if (!ShowItemEditor(*editor.frameClass)) return;
    // The frame may run code of the list while it shows; read the record afresh.
    record = Program->RecordAt(index);
    if (!record) return;
    const TCrossProgramData item = *record;
    InitProgram(item.ProgramStyle, item.ProgramName, item.ProgramContent, item.ProgramSpeed,
                item.ProgramDelay, item.MiniCrossVisible, item.MiniCrossColor, item.TextColor,
                item.ProgramFontSize, item.ProramShowStyle, item.ProgramReversed, checked);
    auto* frame = qobject_cast<TItemEditorFrame*>(FCurrentfrm);
    // A frame that could not show the item (an animation name that is no number) has reported
    // it and stays as it is; the click ends there.
    if (!frame || !frame->Editting) return;
    // From now on the frame's changes go to this entry.
    frame->EditedEntry = Program->IdAt(index);
    frame->Editting = true;
    frame->ReEditting = true;
    frame->btnOK->setEnabled(false);
    if (item.ProgramStyle == TProgram::TAnimation) {
        // A press on the hidden help button takes the input away from the animation picture.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(btn3, &press);
        chklst1->setFocus();
    }
}

void TMainFrm::btnlist1Click() {
    if (Program->Count() == 0 || Program->Selected() < 0) return;
    Program->Delete(Program->Selected());
}

void TMainFrm::btnlist2Click() {
    Program->MoveUp();
}

void TMainFrm::btnlist3Click() {
    Program->MoveDown();
}

void TMainFrm::btnlist4Click() {
    if (Program->Count() == 0) return;
    if (AskQuestion && AskQuestion(DeleteALL, SystemMSG, 0x124)) ClearProgramList();
}

void TMainFrm::btnlist5Click() {
    if (Program->Count() == 0) return;
    QWidget* preview = PlayProgramWnd ? PlayProgramWnd() : nullptr;
    if (!preview) return;
    crsld1->setVisible(false);
    ShockwaveFlash1->setVisible(false);
    preview->show();
    WindowPlacement::Centre(preview, this);
}

void TMainFrm::btn1Click() {
    const int result = ShowCrossSnListWnd ? ShowCrossSnListWnd() : 0;
    if (result != 1) {
        Program->SwitchAreaOff();
        return;
    }
    if (!Serials::HasAny(SelectedSNList)) return; // no cross selected
    Area_B->setEnabled(true);
    btnfunc1->setEnabled(true);
    if (Program->Count() > 0) {
        // A save that fails (and has been reported) ends the action: nothing more is asked.
        if (AskQuestion && AskQuestion(AskSavetext, SystemMSG, 0x24) && !SaveData(kDataFolder)) return;
        // On No the new items are appended to the list.
        if (AskQuestion && AskQuestion(DeleteALL, SystemMSG, 0x124)) ClearProgramList();
    }
    btnfunc1Click();
}

void TMainFrm::btn2Click() {
    const int result = ShowCrossSnListWnd ? ShowCrossSnListWnd() : 0;
    if (result != 1) return;
    Area_B->setEnabled(true);
    // OpenData replaces the list (and the settings) only once a file has been read whole, so a
    // cancelled dialog or a refused file leaves the user's program as it was.
    OpenData(kDataFolder);
}
