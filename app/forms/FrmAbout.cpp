/*
 * Builds a contact dialog with four text panels, one per row of a constant language table, and
 * shows the one that matches the configured language. The constructor creates everything once and
 * lays each link label over an empty line of its text, at the position the document layout
 * reports. On a show that the program asked for, the dialog reads the language again, hides the
 * other panels, restacks them so that the chosen one lies at the top, resizes and centres itself.
 * Table row, panel number and link numbers follow one order and must stay in step.
 */
#include "FrmAbout.h"

#include "IniCrossConfigStaticClass.h"
#include "URLLabel.h"
#include "VclControls.h"
#include "WindowPlacement.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// The class itself only clears this pointer, when the window it refers to is destroyed.
TfrmAboutWnd* frmAboutWnd = nullptr;

namespace {

struct LanguagePanel {
    const char* language; // as the settings name it, upper case
    int height;
    // French gives 377 + 10 = 387. A negative value makes the window shorter than its panel.
    int heightAdjust; // the window's height is the panel's plus this
    // UTF-8, one document block per line. It needs at least 14 lines, the two closing empty ones
    // included, because the links are placed on blocks 8, 10, 12 and 13.
    const char* text;
    const char* mail;
    const char* links[4];
};

const char* const kWebSite = "http://www.kestrane.example";
const char* const kRemoteSupport = "http://www.kestrane.example/download/remote-support.exe";
const char* const kPlugIn = "http://www.kestrane.example/download/browser-plugin.exe";

// The lines of each text leave an empty line where a link label lies over it: after the lines
// marked below, in the order web site, support mail, remote-support download.
const LanguagePanel kPanels[4] = {
    {"FRANCAIS",
     377,
     10,
     "Pour nous contacter :\n\nKestrane\n12 rue des Artisans\n69000 Lyon\nFrance\n\n"
     "Retrouvez notre service en ligne sur\n\nou écrivez-nous à\n\n"
     "Pour une aide à distance sur votre PC, téléchargez\n\n",
     "mailto:aide@kestrane.example",
     {"www.kestrane.example", "aide@kestrane.example", "Télécharger l'outil d'assistance à distance",
      "Télécharger le module du navigateur"}},
    {"ENGLISH",
     360,
     10,
     "How to contact us:\n\nKestrane\n12 rue des Artisans\n69000 Lyon\nFrance\n\n"
     "Find our online service at\n\nor write to\n\n"
     "For remote help on your PC, download\n\n",
     "mailto:help@kestrane.example",
     {"www.kestrane.example", "help@kestrane.example", "Download the remote support tool",
      "Download the browser plug-in"}},
    {"NEDERLANDS",
     408,
     20,
     "Zo neemt u contact met ons op:\n\nKestrane\n12 rue des Artisans\n69000 Lyon\nFrankrijk\n\n"
     "Onze online service vindt u op\n\nof schrijf naar\n\n"
     "Voor hulp op afstand op uw pc downloadt u\n\n",
     "mailto:hulp@kestrane.example",
     {"www.kestrane.example", "hulp@kestrane.example", "Hulpprogramma voor hulp op afstand downloaden",
      "Browserplug-in downloaden"}},
    {"ITALIANO",
     408,
     -100,
     "Per contattarci:\n\nKestrane\n12 rue des Artisans\n69000 Lione\nFrancia\n\n"
     "Trovate il nostro servizio online su\n\noppure scriveteci a\n\n"
     "Per un'assistenza remota sul vostro PC, scaricate\n\n",
     "mailto:aiuto@kestrane.example",
     {"www.kestrane.example", "aiuto@kestrane.example", "Scarica lo strumento di assistenza remota",
      "Scarica il plug-in del browser"}},
};
// The empty lines (from 0) that the three shown links cover; the plug-in link sits below them.
constexpr int kLinkLines[4] = {8, 10, 12, 13};
// Height of the strip left free above the text; the link positions, measured within the text, are
// shifted by it too.
constexpr int kTextTop = 40;
// The desktop's highlight colour (0, 120, 215), red in the lowest byte.
constexpr TColor kHighlightColor = 0xD77800;

} // namespace

TfrmAboutWnd::TfrmAboutWnd(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAboutWnd"));
    setWindowTitle(QStringLiteral("Kestrane"));
    setModal(false);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);

    // Addresses of the member pointers, so that the loop can fill pnl1 to pnl4 in the order of
    // kPanels.
    TPanel** panels[] = {&pnl1, &pnl2, &pnl3, &pnl4};
    for (int p = 0; p < 4; ++p) {
        const LanguagePanel& lp = kPanels[p];
        auto* panel = new TPanel(this);
        panel->setObjectName(QStringLiteral("pnl%1").arg(p + 1));
        panel->setGeometry(0, 0, WindowWidth, lp.height);
        panel->setColor(Qt::white);
        *panels[p] = panel;

        auto* memo = new QTextEdit(panel);
        memo->setObjectName(QStringLiteral("Memo%1").arg(p + 1));
        memo->setGeometry(0, kTextTop, WindowWidth, lp.height - kTextTop);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setReadOnly(true);
        memo->setFont(arial);
        memo->setTextColor(Qt::black);
        memo->setPlainText(QString::fromUtf8(lp.text));
        // Without a margin the first block starts at 0, so a block's top plus kTextTop is its
        // place in the panel.
        memo->document()->setDocumentMargin(0);
        // Alignment belongs to each block, so the whole document is selected to centre all its
        // lines.
        QTextCursor all(memo->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(centred);
        Memo[static_cast<size_t>(p)] = memo;

        // The memo's own lines, which can be taller than the font's line spacing: a link panel
        // placed by that spacing would drift up over the text above its empty line.
        memo->document()->setTextWidth(WindowWidth);
        // The layout gives fractions of pixels; toAlignedRect widens them to whole ones, so the
        // link panel covers its line completely.
        const auto lineRect = [memo](int line) {
            QTextDocument* document = memo->document();
            return document->documentLayout()
                ->blockBoundingRect(document->findBlockByNumber(line))
                .toAlignedRect();
        };

        // Address k belongs to the label text lp.links[k]. Only the mail address differs between
        // the languages.
        const QString addresses[4] = {QLatin1String(kWebSite), QLatin1String(lp.mail),
                                      QLatin1String(kRemoteSupport), QLatin1String(kPlugIn)};
        for (int k = 0; k < 4; ++k) {
            // Numbers run from 1 to 16 across the panels: the mail link (k = 1) of the Dutch panel
            // (p = 2) is 4 * 2 + 1 + 1 = 10.
            const int n = 4 * p + k + 1;
            auto* linkPanel = new TPanel(panel);
            linkPanel->setObjectName(QStringLiteral("Panel%1").arg(n));
            const QRect line = lineRect(kLinkLines[k]);
            // Centred, 180 pixels in from either side: 759 - 360 leaves a width of 399.
            linkPanel->setGeometry(180, kTextTop + line.top(), WindowWidth - 360, line.height());
            linkPanel->setColor(Qt::white);
            auto* link = new TURLLabel(linkPanel);
            link->setObjectName(QStringLiteral("URLLabel%1").arg(n));
            link->setGeometry(0, 0, linkPanel->width(), linkPanel->height());
            link->setAlignment(Qt::AlignCenter);
            link->setFont([&] {
                QFont f = arial;
                f.setUnderline(true);
                return f;
            }());
            link->setText(QString::fromUtf8(lp.links[k]));
            link->Url = addresses[k];
            // Stored with the highlight colour, which the constructor's black does not override.
            link->setFontColor(kHighlightColor);
            Panel[static_cast<size_t>(n)] = linkPanel;
            URLLabel[static_cast<size_t>(n)] = link;
        }
        Panel[static_cast<size_t>(4 * p + 4)]->setVisible(false); // the plug-in download is not offered
    }
    // The English row gives the size until FormShow finds the configured language: 360 + 10 = 370.
    resize(WindowWidth, kPanels[1].height + kPanels[1].heightAdjust);
    arrangePanels();
}

TfrmAboutWnd::~TfrmAboutWnd() {
    // Another instance being destroyed must not clear a pointer to a window that still exists.
    if (frmAboutWnd == this) frmAboutWnd = nullptr;
}

void TfrmAboutWnd::SetUrlOpener(const std::function<void(const QUrl&)>& open) {
    // Starts at 1 because element 0 stays null and would be dereferenced.
    for (size_t n = 1; n < URLLabel.size(); ++n)
        URLLabel[n]->OpenUrl = open;
}

void TfrmAboutWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // centring then would undo a move by the user.
    if (event->spontaneous()) return;
    FormShow();
    WindowPlacement::Centre(this);
}

void TfrmAboutWnd::FormShow() {
    // The table holds upper-case names and the comparison is exact, so the configured value is
    // raised first.
    const QString language = IniCrossConfigOptions.LanguageValue().toUpper();
    TPanel* const panels[] = {pnl1, pnl2, pnl3, pnl4};
    for (int p = 0; p < 4; ++p) {
        if (language != QLatin1String(kPanels[p].language)) continue;
        for (int k = 0; k < 4; ++k)
            panels[k]->setVisible(k == p);
        // Restacked after the visibility change: the chosen panel would otherwise keep its old
        // offset below panels that are now hidden.
        arrangePanels();
        resize(WindowWidth, kPanels[p].height + kPanels[p].heightAdjust);
        return;
    }
}

void TfrmAboutWnd::arrangePanels() {
    // Aligned to the top in their order; hidden panels take no room.
    int y = 0;
    // isHidden asks for the panel's own state. isVisible would be false for all four while the
    // dialog is not shown, as in the constructor, and they would all land at 0.
    for (TPanel* p : {pnl1, pnl2, pnl3, pnl4}) {
        p->move(0, y);
        if (!p->isHidden()) y += p->height();
    }
}
