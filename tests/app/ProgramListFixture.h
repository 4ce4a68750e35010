// A shown main window over a temporary program folder with small list files, its questions
// answered from a script, and helpers to fill the program list.
#pragma once

#include "DataClass.h"
#include "IniCrossConfigStaticClass.h"
#include "ItemFrame.h"
#include "MainForm.h"
#include "ProgramFile.h"
#include "ProgramList.h"
#include "TempFolder.h"
#include "dataTypelib.h"

#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

struct AskedQuestion {
    QString text;
    QString caption;
    unsigned flags;
};

class ProgramListFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        // The settings as the start-up gives them without a settings file: the defaults.
        IniCrossConfigOptions.LoadFromFile(folder.file(QStringLiteral("CrossConfig.ini")));
        IniCrossConfigOptions.setLanguageValue(QStringLiteral("English"));
        IniCrossConfigOptions.setMasterCrossValue(QStringLiteral("QX207-0001"));
        folder.write(QStringLiteral("language/ENGLISH/Animation.txt"),
                     "Heart,12,x,3,1\r\nHidden,13,x,4,0\r\nStar,14,x,5,1\r\nRain,15,x,6,1\r\n");
        folder.write(QStringLiteral("language/ENGLISH/Time.txt"), "Still\r\nLeft\r\nRight\r\n");
        folder.write(QStringLiteral("language/ENGLISH/Temp.txt"), "Still\r\nUp\r\n");
        folder.write(QStringLiteral("language/ENGLISH/Text1.txt"), "Still\r\nBlink\r\nLeft\r\nRight\r\n");
        DeleteALL = QStringLiteral("Delete everything?");
        SystemMSG = QStringLiteral("System");
        AskSavetext = QStringLiteral("Save first?");
    }
    void TearDown() override {
        window.reset();
        IniCrossConfigOptions = saved_;
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
        AnimNumbers.clear();
        AnimParams.clear();
        SelectedSNList.clear();
    }

    // The window, shown (so that editor frames show and load their lists), with recording seams.
    // The kind area is on, as after CREATE or OPEN, unless asked otherwise (the frames' controls
    // take no clicks in a disabled area).
    TMainFrm* create(bool kindAreaOn = true) {
        window = std::make_unique<TMainFrm>();
        window->ReportError = [this](const QString& message) { errors.append(message); };
        window->ShowRegisterWindow = [] {};
        // The program file dialogs are cancelled, as a user who saves or opens nothing.
        window->RunFileDialog = [this](QFileDialog*) {
            ++fileDialogs;
            return QString();
        };
        window->AskQuestion = [this](const QString& text, const QString& caption, unsigned flags) {
            asked.push_back({text, caption, flags});
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question " << text.toStdString();
                return false;
            }
            const bool yes = answers.front();
            answers.pop_front();
            return yes;
        };
        window->Area_B->setEnabled(kindAreaOn);
        window->show();
        errors.clear(); // the first showing's own reports are not what the tests look at
        return window.get();
    }

    static TDataClass item(TProgram kind, const QString& name, const QString& content = QString()) {
        TDataClass d;
        d.setProgramStyle(kind);
        d.setProgramName(name);
        d.setProgramContent(content);
        d.setProgramSpeed(3);
        d.setProgramDelay(3);
        d.setProramShowStyle(1);
        return d;
    }

    // Text items label their entries by name: "1:A", "2:B", ...
    void addTexts(const QStringList& names) {
        for (const QString& name : names)
            window->AddToList(item(TProgram::TText1, name));
    }

    QStringList labels() const {
        QStringList out;
        for (int i = 0; i < window->chklst1->count(); ++i)
            out.append(window->chklst1->item(i)->text());
        return out;
    }
    PCrossProgramData record(int index) const { return window->Program->RecordAt(index); }
    Qt::CheckState check(int index) const { return window->chklst1->item(index)->checkState(); }

    template <class Frame> Frame* frame() const { return qobject_cast<Frame*>(window->FCurrentfrm); }

    // Saves the list through the window (its file dialog choosing `chosen`, as the tests' open()
    // sets it) and reads the file back: what would be sent.
    std::vector<TCrossProgramData> saveAndReadBack() {
        chosen = folder.file(QStringLiteral("saved.db"));
        QFile::remove(chosen);
        EXPECT_TRUE(window->SaveData(QStringLiteral("Data\\")));
        QString error;
        const std::optional<ProgramFile::ProgramFileContent> back = ProgramFile::Load(chosen, &error);
        EXPECT_TRUE(back) << error.toStdString();
        return back ? back->Items : std::vector<TCrossProgramData>{};
    }

    // A click on the check box of a row, where the list's style draws it.
    static void clickCheckBox(QListWidget* list, int row) {
        QListWidgetItem* entry = list->item(row);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(entry);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.checkState = entry->checkState();
        option.text = entry->text();
        option.font = list->font();
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    TempProgramFolder folder;
    std::unique_ptr<TMainFrm> window;
    // The file the file dialogs choose, in the tests that let them choose one.
    QString chosen;
    int fileDialogs = 0;
    QStringList errors;
    std::deque<bool> answers;
    std::vector<AskedQuestion> asked;

  private:
    TIniCrossConfigOptions saved_;
};
