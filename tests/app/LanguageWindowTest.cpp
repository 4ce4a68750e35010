// The language window: the list of language folders, the preselection and OK.
#include "FrmLanguage.h"
#include "IniCrossConfigStaticClass.h"
#include "IniFile.h"
#include "MainForm.h"
#include "QtTranslations.h"
#include "TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture around one language window in a temporary program folder. The window's two hooks are
// replaced by recorders, so a test can press OK and then read which errors were reported and which
// languages were applied, without a message box or a main window. The settings object is global,
// so it is saved before each test and put back afterwards.
class LanguageWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        // A known starting value that differs from the preselected FRANCAIS, so a test can tell
        // whether OK has stored something.
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
        // Without this hook the window reports in a modal message box, which would hold up the
        // test until somebody closed it.
        window.ReportError = [this](const QString& message) { errors.append(message); };
        // Records the stored setting at the moment of the call. OK must therefore store the choice
        // before it applies it; in the reverse order "English" would be recorded.
        window.ApplyLanguage = [this] { applied.append(IniCrossConfigOptions.LanguageValue()); };
    }
    void TearDown() override { IniCrossConfigOptions = saved_; }

    // mkpath also creates the "language" folder above the names. A test that never calls this has
    // no such folder at all.
    void makeFolders(std::initializer_list<const char*> names) {
        for (const char* name : names)
            QDir().mkpath(folder.file(QStringLiteral("language/") + QLatin1String(name)));
    }
    QStringList entries() const {
        QStringList list;
        for (int i = 0; i < window.languagecombobox->count(); ++i)
            list.append(window.languagecombobox->itemText(i));
        return list;
    }

    // Declared before the window, so the folder exists when the window is built and is removed
    // only after the window is destroyed.
    TempProgramFolder folder;
    TfrmLanguageWnd window;
    QStringList errors;
    QStringList applied;

  private:
    TIniCrossConfigOptions saved_;
};

TEST_F(LanguageWindowTest, DesignTimeLayout) {
    EXPECT_EQ(window.objectName(), "frmLanguageWnd");
    EXPECT_EQ(window.size(), QSize(169, 128));
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(window.languagecombobox->geometry(), QRect(18, 24, 129, 21));
    EXPECT_FALSE(window.languagecombobox->isEditable());
    EXPECT_EQ(window.Button1->geometry(), QRect(40, 71, 75, 25));
    EXPECT_EQ(window.Button1->text(), "OK");
}

TEST_F(LanguageWindowTest, ListsFoldersByNameAndPreselectsFrancais) {
    makeFolders({"NEDERLANDS", "ENGLISH", "francais", "ITALIANO"});
    folder.write(QStringLiteral("language/readme.txt"), "not a language");
    window.show();
    // The order ignores case: "francais" comes between ENGLISH and ITALIANO, whereas plain
    // character order would put lower case last. The readme.txt is missing from the list because
    // only folders count as languages.
    EXPECT_EQ(entries(), (QStringList{"ENGLISH", "francais", "ITALIANO", "NEDERLANDS"}));
    EXPECT_EQ(window.languagecombobox->currentText(), "francais"); // found without regard to case
    EXPECT_TRUE(window.Button1->isEnabled());

    // Every showing lists again and selects FRANCAIS again, whatever the current language.
    window.languagecombobox->setCurrentIndex(0);
    // Hiding comes first because showing a visible window again would not trigger another listing.
    window.hide();
    window.show();
    // Still four: the list is emptied before it is filled, so repeated showings do not pile up
    // entries.
    EXPECT_EQ(window.languagecombobox->count(), 4);
    EXPECT_EQ(window.languagecombobox->currentText(), "francais");
}

TEST_F(LanguageWindowTest, OkStoresSavesAppliesAndCloses) {
    makeFolders({"ENGLISH", "FRANCAIS", "ITALIANO"});
    window.show();
    window.languagecombobox->setCurrentIndex(window.languagecombobox->findText(QStringLiteral("ITALIANO")));
    window.Button1->click();
    EXPECT_EQ(IniCrossConfigOptions.LanguageValue(), "ITALIANO");
    EXPECT_EQ(applied, QStringList{"ITALIANO"});
    EXPECT_FALSE(window.isVisible());
    // Reads the settings back from disk through a separate IniFile, so the test checks the saved
    // file and not just the value in memory.
    const IniFile saved(folder.file(QStringLiteral("CrossConfig.ini")));
    EXPECT_EQ(saved.readString(QStringLiteral("Language"), QStringLiteral("Value"), QString()), "ITALIANO");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LanguageWindowTest, WithoutASelectionOkIsDisabled) {
    makeFolders({"ENGLISH", "ITALIANO"});
    window.show();
    // With no FRANCAIS folder there is nothing to preselect. The window leaves the box without a
    // selection instead of falling back to the first entry.
    EXPECT_EQ(window.languagecombobox->currentIndex(), -1);
    EXPECT_FALSE(window.Button1->isEnabled());
    window.Button1Click(); // even when reached directly it stores nothing
    EXPECT_EQ(IniCrossConfigOptions.LanguageValue(), "English");
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("CrossConfig.ini"))));

    // Choosing an entry by hand has to enable OK again, since the button follows the selection and
    // not just the state at showing.
    window.languagecombobox->setCurrentIndex(1);
    EXPECT_TRUE(window.Button1->isEnabled());
}

TEST_F(LanguageWindowTest, MissingLanguageFolderIsReported) {
    window.show();
    EXPECT_EQ(window.languagecombobox->count(), 0);
    // Asserted before errors[0] is read, as indexing an empty list would abort the whole run.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("language")));
    EXPECT_FALSE(window.Button1->isEnabled());
}

TEST_F(LanguageWindowTest, FailedSaveIsReportedAndNothingApplied) {
    makeFolders({"FRANCAIS"});
    // A folder where the settings file should be makes the save fail.
    QDir().mkpath(folder.file(QStringLiteral("CrossConfig.ini")));
    window.show();
    // FRANCAIS is the only folder and is preselected, so OK can be pressed at once. The save then
    // fails: one report, no apply, and the window stays open so that the user can try again.
    window.Button1->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_TRUE(window.isVisible());
}

// Qt's own texts follow the language picked in the window: a question's No button reads the
// chosen language's word, and going back to English drops the previous catalogue.
TEST_F(LanguageWindowTest, QtsOwnTextsFollowTheChosenLanguage) {
    // Checks that the French and Dutch catalogues are installed, so a missing one fails here with
    // a clear message and not later as a wrong button text.
    for (const char* locale : {"fr", "nl"})
        ASSERT_TRUE(QFileInfo::exists(QtTranslations::CatalogueFolder() + QStringLiteral("/qtbase_") +
                                      QLatin1String(locale) + QStringLiteral(".qm")))
            << "Qt's translations are part of the run dependencies";
    makeFolders({"ENGLISH", "FRANCAIS", "NEDERLANDS"});
    auto main = std::make_unique<TMainFrm>();
    // The folders made above hold no language files, so anything the main window reports about
    // them is dropped; this test looks only at Qt's texts.
    main->ReportError = [](const QString&) {};
    window.ApplyLanguage = [&] { main->SetLanguage(IniCrossConfigOptions.LanguageValue()); };
    // Builds a new box for each question, because the button takes its text when it is created.
    // The box is never shown, so nothing blocks. The "&" that marks the shortcut letter is removed
    // before comparing.
    const auto noButton = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("ORVELLE"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::No)->text().remove(QLatin1Char('&'));
    };
    const auto choose = [&](const QString& language) {
        window.show();
        window.languagecombobox->setCurrentIndex(window.languagecombobox->findText(language));
        window.Button1->click();
    };

    // Taken before any choice, to establish that the process starts with Qt's English texts.
    EXPECT_EQ(noButton(), "No");
    window.show();
    window.Button1->click(); // FRANCAIS, as the window preselects it
    EXPECT_EQ(IniCrossConfigOptions.LanguageValue(), "FRANCAIS");
    EXPECT_EQ(noButton(), "Non");
    choose(QStringLiteral("NEDERLANDS"));
    EXPECT_EQ(noButton(), "Nee");
    choose(QStringLiteral("ENGLISH"));
    EXPECT_EQ(noButton(), "No");
    main.reset();
}

// A language file too large to read is not taken silently: choosing the language, and starting
// with it, tell the user which file and why, once; the texts stay as they were.
TEST_F(LanguageWindowTest, LanguageFileThatCannotBeReadIsToldOnce) {
    makeFolders({"ENGLISH", "FRANCAIS"});
    // Gives the language a well-formed animation list, so that the oversized language file is the
    // one thing left to report.
    folder.write(QStringLiteral("language/FRANCAIS/Animation.txt"), "Heart,12,x,3,1\r\n");
    {
        // The inner block closes the file before anything reads it. It starts with a valid caption
        // key and is one byte over the limit, so a loader that read just the beginning would
        // change the main window's title and be caught.
        QFile big(folder.file(QStringLiteral("language/FRANCAIS/FRANCAIS.ini")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.write("[VCL]\r\nMainFrm.Caption=Croix\r\n;") > 0);
        ASSERT_TRUE(big.resize(IniFile::MaxFileSize + 1)); // the rest reads as zero bytes
    }
    auto main = std::make_unique<TMainFrm>();
    QStringList mainErrors;
    main->ReportError = [&](const QString& message) { mainErrors.append(message); };
    window.ApplyLanguage = [&] { main->SetLanguage(IniCrossConfigOptions.LanguageValue()); };
    const QString caption = main->windowTitle();
    // Expects exactly one report, naming the file and its size in bytes, and an unchanged title.
    // It clears the list at the end so that the next use counts from zero again.
    const auto toldOnce = [&] {
        ASSERT_EQ(mainErrors.size(), 1) << mainErrors.join('\n').toStdString();
        EXPECT_TRUE(mainErrors[0].contains(QStringLiteral("FRANCAIS.ini"))) << mainErrors[0].toStdString();
        EXPECT_TRUE(mainErrors[0].contains(QString::number(IniFile::MaxFileSize + 1)))
            << mainErrors[0].toStdString();
        EXPECT_EQ(main->windowTitle(), caption);
        mainErrors.clear();
    };

    window.show();
    window.Button1->click(); // FRANCAIS, as the window preselects it
    EXPECT_EQ(IniCrossConfigOptions.LanguageValue(), "FRANCAIS");
    toldOnce();

    // The next start with that language: told as the main window shows.
    main = std::make_unique<TMainFrm>();
    // The setting still holds FRANCAIS from the OK above, which is how the new main window comes
    // to this language. The hook is set before show, so that the report made on showing lands in
    // the list.
    main->ReportError = [&](const QString& message) { mainErrors.append(message); };
    main->show();
    // Lets work that was queued during showing run before the reports are counted.
    QApplication::processEvents();
    toldOnce();
    main.reset();
}

// The window has no caption of its own; its error boxes carry the program's.
TEST(LanguageWindowBoxTest, ErrorBoxCarriesTheProgramCaption) {
    TempProgramFolder folder; // without a language folder
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("ORVELLE"));
    // A plain window without the fixture's hooks, so the real message box appears. The main window
    // is its parent and deletes it.
    auto* window = new TfrmLanguageWnd(&main);
    QString caption;
    QString text;
    QTimer watch;
    // The box runs its own event loop inside show(), so the test cannot go on until the box
    // closes. A timer with interval 0 keeps firing in that inner loop and deals with the box from
    // there, which is why it must be started before show().
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            // Closes the box as if OK had been pressed. This ends the inner loop and lets show()
            // return with caption and text already copied.
            box->done(QMessageBox::Ok);
        }
    });
    watch.start();
    window->show();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Directory not found"))) << text.toStdString();
    // The language window's own title is empty, so this text has to come from elsewhere: it is the
    // title set on the main window.
    EXPECT_EQ(caption, "ORVELLE");
}

} // namespace
