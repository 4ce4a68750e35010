/*
 * Offers the subfolders of the language folder as choices and makes the chosen one the program's
 * language. FormShow refills the list when the program shows the window, updateOk ties OK to a
 * selection, and Button1Click stores the name, saves the settings, runs ApplyLanguage and closes,
 * in that order.
 */
#include "FrmLanguage.h"

#include "AppPaths.h"
#include "IniCrossConfigStaticClass.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

TfrmLanguageWnd* frmLanguageWnd = nullptr;

TfrmLanguageWnd::TfrmLanguageWnd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmLanguageWnd"));
    setFixedSize(169, 128);
    setModal(false);

    languagecombobox = new QComboBox(this);
    languagecombobox->setObjectName(QStringLiteral("languagecombobox"));
    languagecombobox->setEditable(false);
    languagecombobox->setGeometry(18, 24, 129, 21);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 71, 75, 25);

    connect(languagecombobox, &QComboBox::currentIndexChanged, this, &TfrmLanguageWnd::updateOk);
    connect(Button1, &QPushButton::clicked, this, &TfrmLanguageWnd::Button1Click);
    // This window has no caption of its own: its boxes carry the program's, the main window's.
    ReportError = [this](const QString& message) {
        const QString caption = parentWidget() ? parentWidget()->window()->windowTitle() : QString();
        QMessageBox::critical(this, caption.isEmpty() ? QStringLiteral("ORVELLE") : caption, message);
    };
}

TfrmLanguageWnd::~TfrmLanguageWnd() {
    if (frmLanguageWnd == this) frmLanguageWnd = nullptr;
}

void TfrmLanguageWnd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system are passed over: refilling the list on a restore would
    // lose the user's selection.
    if (!event->spontaneous()) FormShow();
}

void TfrmLanguageWnd::FormShow() {
    languagecombobox->clear();
    const QString folder = AppPaths::resolve(QStringLiteral("language"));
    if (!QFileInfo(folder).isDir()) {
        if (ReportError)
            ReportError(QStringLiteral("Directory not found: ") + QDir::toNativeSeparators(folder));
    } else {
        // Sorted by name: the file system returns them in no useful order.
        languagecombobox->addItems(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                          QDir::Name | QDir::IgnoreCase));
    }
    // MatchFixedString ignores case here, so a folder "Francais" is found too. Without such a
    // folder findText gives -1, which clears the selection and leaves OK disabled.
    languagecombobox->setCurrentIndex(
        languagecombobox->findText(QStringLiteral("FRANCAIS"), Qt::MatchFixedString));
    // Called directly because an index that stays at -1, as with an empty list at the first
    // showing, sends no signal, and the button starts out enabled.
    updateOk();
}

// An empty language name would be stored and find no language file at any later start, so OK
// waits for a choice.
void TfrmLanguageWnd::updateOk() {
    Button1->setEnabled(languagecombobox->currentIndex() >= 0);
}

void TfrmLanguageWnd::Button1Click() {
    if (languagecombobox->currentIndex() < 0) return;
    IniCrossConfigOptions.setLanguageValue(languagecombobox->currentText());
    QString error;
    // After a failed save the window stays open and the language is not applied, so OK can be
    // tried again.
    if (!IniCrossConfigOptions.SaveToFile(CrossConfigFileName(), &error)) {
        if (ReportError) ReportError(error);
        return;
    }
    if (ApplyLanguage) ApplyLanguage();
    close();
}
