// The shipped language folders as this program reads them: every list parses, and every key of
// the windows built so far names a component those windows have.
#include "BoundedList.h"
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
#include "MainForm.h"
#include "Payloads.h"
#include "TempFolder.h"
#include "TextGrid.h"
#include "TextTable.h"
#include "VclControls.h"
#include "dataTypelib.h"
#include "uFrmContour.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ORVELLE_SOURCE_DIR is a string literal supplied by the build, joined to "/data" at compile time.
// The tests therefore read the folders in the source tree and depend neither on the working
// directory nor on a copy beside the test binary.
const QString kData = QStringLiteral(ORVELLE_SOURCE_DIR "/data");
// Each name serves twice, as the folder and as the base name of the settings file in it: FRANCAIS
// leads to language/FRANCAIS/FRANCAIS.ini. A language added to the data is covered only once it is
// listed here.
const QStringList kLanguages = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

// The reader's own error text goes into the failure message, and ASSERT_TRUE ends the test there,
// so the checks on the content never look at a list that was not read.
TEST(ShippedLanguages, EveryListParses) {
    AppPaths::setProgramFolder(kData);
    for (const QString& lang : kLanguages) {
        Language::AnimationList list;
        QString error;
        ASSERT_TRUE(Language::ReadAnimationList(lang, &list, &error)) << error.toStdString();
        EXPECT_GE(list.lines.size(), 25) << lang.toStdString(); // the upgrade rewrites line 25
        EXPECT_FALSE(list.numbers.empty());
        for (const char* name : {"Time.txt", "Temp.txt", "Text1.txt"}) {
            QStringList lines;
            ASSERT_TRUE(
                Language::LoadListFile(Language::LanguageListPath(lang, QLatin1String(name)), &lines, &error))
                << error.toStdString();
            EXPECT_FALSE(lines.isEmpty()) << lang.toStdString() << " " << name;
        }
    }
    AppPaths::setProgramFolder(QString());
}

// The words of the file errors and of the notices come in every language, naming the same things.
TEST(ShippedLanguages, FileErrorsAreToldInTheChosenLanguage) {
    // Collects the argument marks %1 to %9 of a text, sorted, so that a translation may change
    // their order but not drop, add or repeat one. "%2 in %1" and "%1: %2" both give {%1, %2},
    // while "%1 %1" gives {%1, %1} and differs from "%1".
    const auto marks = [](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("%[1-9]")).globalMatch(text))
            found << m.captured();
        found.sort();
        return found;
    };
    for (const QString& lang : kLanguages) {
        const IniFile ini(kData + "/language/" + lang + "/" + lang + ".ini");
        // The tables in the code are the reference: each names its section, its keys and the
        // English text for each key. The files are checked against them, so a text added to a
        // table is demanded of all four languages.
        for (const TextTable* table : TextTables::All()) {
            const QString section = QLatin1String(table->Section());
            for (int i = 0; i < table->Count(); ++i) {
                const QString name = QLatin1String(table->KeyName(i));
                // A missing key has to stop the test here. readString would answer with the empty
                // default, which has no marks and differs from the English, so for a text without
                // arguments both checks below would pass in the other languages.
                ASSERT_TRUE(ini.valueExists(section, name))
                    << lang.toStdString() << " " << name.toStdString();
                const QString text = ini.readString(section, name, QString());
                EXPECT_EQ(marks(text), marks(table->English(i)))
                    << lang.toStdString() << ": " << text.toStdString();
                if (lang == QLatin1String("ENGLISH")) {
                    // The English file must repeat the built-in text word for word, so changing
                    // one means changing the other.
                    EXPECT_EQ(text, table->English(i));
                } else {
                    // A text equal to the English one in another language counts as not translated
                    // yet.
                    EXPECT_NE(text, table->English(i)) << lang.toStdString() << " " << name.toStdString();
                }
            }
        }
    }

    // A list that cannot be written, told in the language the windows were given last.
    AppPaths::setProgramFolder(kData);
    // The grid is never handed to TranslateWindow. If its error still changes language, the words
    // come from tables shared by the whole program and not from anything kept per window.
    TNextGrid grid(nullptr);
    // Linux accepts no new folders under /proc, not even from root, so the save fails whatever
    // rights the tests run with.
    const QString unwritable = QStringLiteral("/proc/orvelle-no-such-folder/RegisterSlave.txt");
    // Only the start of each sentence up to the path is compared, because the rest may carry the
    // system's reason. The Dutch one is short since its verb follows the path. English comes last,
    // spelled unlike its folder, and has to replace the Dutch words again.
    const struct {
        const char* language;
        const char* start;
    } cases[] = {{"FRANCAIS", "Impossible d'écrire "},
                 {"ITALIANO", "Impossibile scrivere "},
                 {"NEDERLANDS", "Kan "},
                 {"English", "Cannot write "}};
    for (const auto& c : cases) {
        // A bare widget with the main window's object name is enough to switch the language,
        // without building the real window.
        QWidget window;
        window.setObjectName(QStringLiteral("MainFrm"));
        Language::TranslateWindow(QString::fromUtf8(c.language), &window);
        QString error;
        ASSERT_FALSE(grid.SaveToTextFile(unwritable, &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.start) + QDir::toNativeSeparators(unwritable)))
            << c.language << ": " << error.toStdString();
    }
    // The tables outlive this test, so they are reset for the tests that run after it in the same
    // process.
    TextTables::ResetAll();
    AppPaths::setProgramFolder(QString());
}

// A refusal of a dialog reaches the user in the language chosen last, and in English again after.
TEST(ShippedLanguages, ADialogRefusesInTheChosenLanguage) {
    AppPaths::setProgramFolder(kData);
    // The settings are one global object that this test overwrites several times. The copy is put
    // back at the end.
    const TIniCrossConfigOptions saved = IniCrossConfigOptions;
    // The dialogs below get this window as their parent, and a Qt parent deletes its children.
    // That is why they are held by plain pointers and vanish with main.reset().
    auto main = std::make_unique<TMainFrm>();
    main->ReportError = [](const QString&) {};
    auto* brightness = new TfrmBrightnessWnd(main.get());
    QStringList errors;
    // The refusal lands in a list instead of a message box, which would wait for a user and block
    // the test.
    brightness->ReportError = [&](const QString& e) { errors << e; };
    IniCrossConfigOptions.setNor_BrightnessValue(999); // a level no button stands for: OK asks for one

    const struct {
        const char* language;
        const char* told;
    } cases[] = {
        {"ITALIANO",
         "Nessun livello di luminosità è stato scelto (le impostazioni riportano 999). Scegli un livello, "
         "poi premi OK."},
        {"NEDERLANDS",
         "Er is geen helderheidsniveau gekozen (de instellingen bevatten 999). Kies een niveau en druk "
         "dan op OK."},
        {"ENGLISH", "No brightness level is chosen (the settings hold 999). Choose a level, then press OK."},
    };
    for (const auto& c : cases) {
        main->SetLanguage(QLatin1String(c.language));
        brightness->show();
        // Whatever was reported while switching the language or opening the window is dropped, so
        // the single error expected below belongs to the click.
        errors.clear();
        QTest::mouseClick(brightness->Button1, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1) << c.language;
        // Compared as std::string so that a failure prints readable text; gtest does not know how
        // to print a QString.
        EXPECT_EQ(errors[0].toStdString(), std::string(c.told)) << c.language;
        brightness->hide();
    }
    // The correction window asks for a correction with the whole sentence of the language: naming
    // the settings' value when it is the reason none is shown, without it when the user emptied
    // the box.
    auto* correction = new TfrmCorrectionTempWnd(main.get());
    correction->ReportError = [&](const QString& e) { errors << e; };
    // The stored value decides the sentence. 99 lies outside -10 to 10, so no correction could be
    // shown and the refusal names 99. 3 is within the range, so the box is empty only because the
    // user emptied it, and no number is named.
    const struct {
        const char* language;
        int stored;
        const char* told;
    } asked[] = {
        {"FRANCAIS", 99,
         "Aucune correction de température n'est choisie (les réglages indiquent 99). Choisissez une "
         "correction "
         "de -10 à 10, puis appuyez sur ℃."},
        {"NEDERLANDS", 3,
         "Er is geen temperatuurcorrectie gekozen. Kies een correctie van -10 tot 10 en druk dan op ℃."},
        {"ENGLISH", 3,
         "No temperature correction is chosen. Choose a correction from -10 to 10, then press ℃."},
    };
    for (const auto& c : asked) {
        main->SetLanguage(QLatin1String(c.language));
        // Set before show(), so that the window opens with this value in the settings.
        IniCrossConfigOptions.setTempeCorrectValue(c.stored);
        correction->show();
        // Select all and Delete empty the box as a user would. This is done in every case, so the
        // difference between the sentences can only come from the stored value.
        QTest::keyClick(correction->SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(correction->SpinEdit1, Qt::Key_Delete);
        errors.clear();
        QTest::mouseClick(correction->Button2, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1) << c.language;
        EXPECT_EQ(errors[0].toStdString(), std::string(c.told)) << c.language;
        correction->hide();
    }
    // A list cut short counts the rest in the same language.
    main->SetLanguage(QStringLiteral("FRANCAIS"));
    QStringList lines;
    // Three lines more than the list shows, so the closing line has to count exactly 3.
    for (int i = 0; i < BoundedList::ShownLines + 3; ++i)
        lines << QString::number(i);
    const QString cut = BoundedList::Text(lines);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\net 3 de plus"))) << cut.toStdString();
    // A sentence built of several texts is built of the chosen language's: the day and the rule too.
    IniCrossConfigOptions.setNor_WorkingHourNonStopCheckedValue(QStringLiteral("0,1,1,1,1,1,1"));
    // Three of the times are in HH:MM form and the last lacks its colon. The refusal must quote
    // the whole value and then single out 1800.
    IniCrossConfigOptions.setNor_WorkingHourMonValue(QStringLiteral("09:00,12:00,14:00,1800"));
    // No hours are passed in: the command alone is given, and the payload is built from the
    // settings made above.
    const Protocol::PayloadResult refused =
        Protocol::DataDecode({}, TProgramSendCmd::TCmd_Nor_WorkingHour, 0);
    EXPECT_EQ(
        refused.Error.toStdString(),
        "Les horaires d'ouverture du lundi « 09:00,12:00,14:00,1800 » ne peuvent pas être envoyés : « 1800 » "
        "n'est pas une heure HH:MM (heures de 00 à 23 et minutes de 00 à 59, ou 24:00).");

    // The windows go first, while the settings and texts they were working with are still in
    // place.
    main.reset();
    IniCrossConfigOptions = saved;
    TextTables::ResetAll();
    // The entries point to strings shared by the program, which SetLanguage filled. Emptying them
    // keeps French texts out of later tests.
    for (const TMessageText& m : MessageTexts)
        m.Text->clear();
    AppPaths::setProgramFolder(QString());
}

TEST(ShippedLanguages, KeysOfTheBuiltWindowsNameTheirComponents) {
    AppPaths::setProgramFolder(kData);
    auto main = std::make_unique<TMainFrm>();
    main->ReportError = [](const QString&) {};
    auto* monitor = new TfrmDataMonitorWnd(main.get());
    auto* tips = new TfrmTipsWnd(main.get());
    auto* languages = new TfrmLanguageWnd(main.get());
    auto* registration = new TfrmRegisterWnd(main.get());
    auto* selection = new TFrmCrossSnListWnd(main.get());
    auto* brightness = new TfrmBrightnessWnd(main.get());
    auto* workingHours = new TfrmWorkingHourWnd(main.get());
    auto* correction = new TfrmCorrectionTempWnd(main.get());
    auto* about = new TfrmAboutWnd(main.get());
    auto* contour = new TfrmContour(main.get());
    // The item editor frames own their keys as windows do.
    auto* frmAnimation = new TfrmAnimation(main.get());
    auto* frmData = new TfrmData(main.get());
    auto* frmTemp = new TfrmTemp(main.get());
    auto* frmText1 = new TfrmText1(main.get());
    auto* frmTime = new TfrmTime(main.get());
    auto* preview = new TfrmPlayProgram(main.get());
    auto* animations = new TfrmAnimationWnd(main.get());
    // Keys whose owner is not in this list are skipped without a word, so a new window has to be
    // added here before its keys are checked.
    const QList<QWidget*> windows = {main.get(), monitor,      tips,         languages,  registration,
                                     selection,  brightness,   workingHours, correction, about,
                                     contour,    frmAnimation, frmData,      frmTemp,    frmText1,
                                     frmTime,    preview,      animations};

    for (const QString& lang : kLanguages) {
        const IniFile ini(Language::LanguageFilePath(lang));
        for (const QString& key : ini.readSection(QStringLiteral("VCL"))) {
            // Keys are split at the dots: MainFrm.btn1.Caption gives the owner MainFrm and the
            // component btn1. The owner is compared with the object names of the windows, ignoring
            // case.
            const QString owner = key.section(QLatin1Char('.'), 0, 0);
            QWidget* window = nullptr;
            for (QWidget* w : windows)
                if (w->objectName().compare(owner, Qt::CaseInsensitive) == 0) window = w;
            if (!window) continue; // a window not built yet
            const QString component = key.section(QLatin1Char('.'), 1, 1);
            // With Caption directly after the owner the key means the window's own title, so there
            // is no component to look for.
            if (component.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) continue;
            QString name = component;
            // An Items key has the word attached to the component's name: rg1Items loses its last
            // five characters and rg1 is looked up.
            if (name.endsWith(QLatin1String("Items"))) name.chop(5);
            // findChild searches all levels below the window and compares names exactly, case
            // included. Asking for QObject also finds named objects that are not widgets, such as
            // actions.
            EXPECT_NE(window->findChild<QObject*>(name), nullptr)
                << lang.toStdString() << ": " << key.toStdString();
        }
        // And the texts arrive: the message texts and the translated captions.
        main->SetLanguage(lang);
        EXPECT_FALSE(StartPreview.isEmpty());
        // The button takes its caption from a shared message text and not from a key of its own,
        // so this shows that SetLanguage fills the message texts and passes them on to the
        // controls.
        EXPECT_EQ(main->btnlist5->text(), StartPreview);
        EXPECT_NE(main->btn1->text(), QString());
    }
    // The loop ended in Dutch, so French is set again for the fixed French texts expected below.
    main->SetLanguage(QStringLiteral("FRANCAIS"));
    EXPECT_NE(main->btn1->text(), QStringLiteral("CREATE A NEW PROGRAM"));
    ApplyLanguageFile(QStringLiteral("FRANCAIS"), registration);
    ApplyLanguageFile(QStringLiteral("FRANCAIS"), selection);
    EXPECT_EQ(registration->GroupBox2->title(), QStringLiteral("Esclave"));
    EXPECT_EQ(selection->rg1->itemText(0), QStringLiteral("oui"));
    // C3 AE is the UTF-8 form of î. The escape ends before the t because t is not a hexadecimal
    // digit.
    EXPECT_EQ(selection->LabeledEdit1->EditLabel()->text(), QString::fromUtf8("Ma\xC3\xAEtre"));
    ApplyLanguageFile(QStringLiteral("FRANCAIS"), animations);
    EXPECT_EQ(animations->cxrdgrp1->itemText(0), QStringLiteral("VERT"));
    EXPECT_EQ(animations->cxrdgrp1->itemText(1), QStringLiteral("BLANC"));
    EXPECT_EQ(animations->lbl5->text(), QStringLiteral("7 animations au maximum."));
    EXPECT_EQ(animations->pnlStop->caption(), QString::fromUtf8("DURÉE D'AFFICHAGE"));
    ApplyLanguageFile(QStringLiteral("FRANCAIS"), preview);
    EXPECT_EQ(preview->windowTitle(), QString::fromUtf8("Aperçu"));
    main.reset();
    for (const TMessageText& m : MessageTexts)
        m.Text->clear();
    AppPaths::setProgramFolder(QString());
}

} // namespace
