#include "FrmTips.h"

#include "IniCrossConfigStaticClass.h"
#include "WindowPlacement.h"
#include "dataTypelib.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWindow>

namespace {

struct AdvicePanel {
    const char* language; // as the settings name it
    const char* advice;
    const char* mailAddress;
};

// In the order of the panels pnl1 to pnl4.
constexpr AdvicePanel kPanels[] = {
    {"FRANCAIS",
     "Vérifiez que la croix est allumée. Tournez l'antenne de l'émetteur vers la croix et réessayez. "
     "Si le problème persiste, l'émetteur est peut-être défectueux : écrivez-nous.",
     "support.fr@orvelle.example"},
    {"ENGLISH",
     "Check that the cross is switched on. Turn the transmitter's antenna towards the cross and try again. "
     "If the problem persists, the transmitter may be faulty: write to us.",
     "support.en@orvelle.example"},
    {"NEDERLANDS",
     "Controleer of het kruis is ingeschakeld. Draai de antenne van de zender naar het kruis en probeer het "
     "opnieuw. Blijft het probleem, dan is de zender misschien defect: schrijf ons.",
     "support.nl@orvelle.example"},
    {"ITALIANO",
     "Verificate che la croce sia accesa. Orientate l'antenna del trasmettitore verso la croce e riprovate. "
     "Se il problema persiste, il trasmettitore potrebbe essere guasto: scriveteci.",
     "support.it@orvelle.example"},
};
constexpr int PanelHeight = 73;

QFrame* makePanel(QWidget* parent, const AdvicePanel& p, QLabel*& advice, QLabel*& link) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->resize(561, PanelHeight);
    advice = new QLabel(QString::fromUtf8(p.advice), panel);
    advice->setWordWrap(true);
    advice->setGeometry(4, 0, 430, PanelHeight);
    advice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    link = new QLabel(panel);
    const QString mail = QString::fromLatin1(p.mailAddress);
    link->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setGeometry(438, 0, 123, PanelHeight);
    link->setWordWrap(true);
    return panel;
}

} // namespace

TfrmTipsWnd* frmTipsWnd = nullptr;

TfrmTipsWnd::TfrmTipsWnd(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmTipsWnd"));
    setFixedSize(617, 203);

    QFont font13 = font();
    font13.setPixelSize(13);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(55, 25, 506, 25);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(font13);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(274, 166, 65, 25);
    connect(Button1, &QPushButton::clicked, this, &TfrmTipsWnd::Button1Click);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(171, 134, 273, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(28, 58, 561, 68);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    Panel1->hide();

    pnl1 = makePanel(Panel1, kPanels[0], lblzhta4, lbl4);
    pnl2 = makePanel(Panel1, kPanels[1], lblzhta3, lbl2);
    pnl3 = makePanel(Panel1, kPanels[2], lblzhta2, lbl1);
    pnl4 = makePanel(Panel1, kPanels[3], lblzhta1, lbl3);
    const std::pair<QObject*, const char*> names[] = {
        {pnl1, "pnl1"},         {pnl2, "pnl2"},         {pnl3, "pnl3"},         {pnl4, "pnl4"},
        {lblzhta4, "lblzhta4"}, {lblzhta3, "lblzhta3"}, {lblzhta2, "lblzhta2"}, {lblzhta1, "lblzhta1"},
        {lbl4, "lbl4"},         {lbl2, "lbl2"},         {lbl1, "lbl1"},         {lbl3, "lbl3"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    arrangePanels();
}

void TfrmTipsWnd::BeginSending(const QString& Text) {
    if (isVisible() && FSequenceOpen) return;
    FSequenceOpen = true;
    // The window that started the send. A modal one (the registration window run with exec(), the
    // upgrade dialog) would block this window, its OK and its close box; so over a modal window it
    // is modal itself, above it, and otherwise it leaves the main window usable.
    QWidget* opener = QApplication::activeModalWidget();
    if (opener == this) opener = FOpener.data();
    const Qt::WindowModality modality = opener ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        if (isVisible()) hide(); // modality takes effect when a window is shown
        setWindowModality(modality);
    }
    watchOpener(opener);
    setStaysOnTop(true);
    FSequenceFailed = false;
    // A new sequence starts from a clean window, whatever the last one left behind.
    Label1->setText(Text);
    setTextColor(Label1, SendingColor);
    Button1->setEnabled(false);
    ProgressBar1->setValue(0);
    Panel1->hide();
    SelectLanguagePanel(IniCrossConfigOptions.LanguageValue());
    if (!isVisible()) show();
}

void TfrmTipsWnd::SetProgress(int Position) {
    ProgressBar1->setValue(Position);
}

void TfrmTipsWnd::FailureMadeGood(const QString& Text) {
    if (!FSequenceOpen) return;
    // The frame that failed went through on a later try: the sequence goes on as if it had not
    // failed, and may still end as sent.
    FSequenceFailed = false;
    Label1->setText(Text);
    setTextColor(Label1, SendingColor);
    Panel1->hide();
}

void TfrmTipsWnd::ShowAnswerError(const QString& Text) {
    FSequenceFailed = true;
    Label1->setText(Text);
    setTextColor(Label1, ErrorColor);
    Panel1->show();
}

TColor TfrmTipsWnd::TextColor(const QLabel* label) {
    const QColor c = label->palette().color(QPalette::WindowText);
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

void TfrmTipsWnd::setTextColor(QLabel* label, TColor color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    label->setPalette(p);
}

void TfrmTipsWnd::WM_SENDFINISHED() {
    WMSendFinished();
    settleAfterSequence();
}

void TfrmTipsWnd::settleAfterSequence() {
    // Left open, it must not hide the windows the user opens next: only a running sequence keeps it
    // in front of everything.
    setStaysOnTop(false);
    // Over a modal window that started the send and is still open it stays modal, else the modal
    // window would block its OK and close box. Once that window has gone it blocks nothing.
    if (FOpener && FOpener->isVisible()) return;
    watchOpener(nullptr);
    if (windowModality() == Qt::NonModal) return;
    if (!isVisible()) {
        setWindowModality(Qt::NonModal);
        return;
    }
    // Modality takes effect when a window is shown: it is shown again where it was, as it was.
    const QScopedValueRollback<bool> quiet(FQuietShow, true);
    hide();
    setWindowModality(Qt::NonModal);
    show();
}

void TfrmTipsWnd::setStaysOnTop(bool onTop) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    QWindow* native = windowHandle();
    if (!native) {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        return;
    }
    // Changed on the widget, a window flag hides a shown window; the native window takes it as it is.
    Qt::WindowFlags flags = native->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    native->setFlags(flags);
}

void TfrmTipsWnd::watchOpener(QWidget* opener) {
    if (FOpener == opener) return;
    if (FOpener) FOpener->removeEventFilter(this);
    FOpener = opener;
    if (opener) opener->installEventFilter(this);
}

bool TfrmTipsWnd::eventFilter(QObject* watched, QEvent* event) {
    // The window that started a finished send closes (a settings dialog closes after its send).
    if (watched == FOpener && event->type() == QEvent::Hide && !FSequenceOpen) settleAfterSequence();
    return QWidget::eventFilter(watched, event);
}

void TfrmTipsWnd::WMSendFinished() {
    // A sequence whose every frame was acknowledged says so; one stopped midway does not.
    if (FSequenceOpen && !FSequenceFailed && !TSendSequence::StopRequested()) {
        Label1->setText(SendingOk);
        setTextColor(Label1, SendingColor);
    }
    FSequenceOpen = false;
    if (!SendInProgress) return;
    SendInProgress = false;
    Button1->setEnabled(true);
}

void TfrmTipsWnd::FormShow() {
    if (SendInProgress) {
        Button1->setEnabled(false);
        ProgressBar1->setValue(0);
    }
    Panel1->hide();
    SelectLanguagePanel(IniCrossConfigOptions.LanguageValue());
}

void TfrmTipsWnd::SelectLanguagePanel(const QString& Language) {
    QFrame* const panels[] = {pnl1, pnl2, pnl3, pnl4};
    for (int i = 0; i < 4; ++i) {
        if (Language.compare(QLatin1String(kPanels[i].language), Qt::CaseInsensitive) != 0) continue;
        for (int k = 0; k < 4; ++k)
            panels[k]->setVisible(k == i);
        arrangePanels();
        return;
    }
}

void TfrmTipsWnd::arrangePanels() {
    // The panels stack from the top of Panel1 in their order; hidden ones take no room.
    int y = 0;
    for (QFrame* p : {pnl1, pnl2, pnl3, pnl4}) {
        p->move(0, y);
        if (!p->isHidden()) y += PanelHeight;
    }
}

void TfrmTipsWnd::Button1Click() {
    close();
}

void TfrmTipsWnd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || FQuietShow) return;
    // Centred on the window that started the send, else on the main window, which owns it.
    if (QWidget* owner = FOpener ? FOpener.data() : parentWidget()) WindowPlacement::Centre(this, owner);
    FormShow();
}

void TfrmTipsWnd::closeEvent(QCloseEvent* event) {
    if (SendInProgress)
        event->ignore();
    else
        event->accept();
}
