// A settings dialog's world for a test: an empty program folder (so the settings are the
// defaults and CrossConfig.ini does not exist), the progress window as frmTipsWnd, and the real
// HID link on a simulated cross with a fake clock, reached through a writer as the main window's
// WriteToLed is.
#pragma once

#include "CrossHidLink.h"
#include "FileLayer.h"
#include "FrmDATAMonitor.h"
#include "FrmTips.h"
#include "IniCrossConfigStaticClass.h"
#include "LinkWindows.h"
#include "SaveFailures.h"
#include "SettingsSender.h"
#include "SimulatedCross.h"
#include "SimulatedCrossClock.h"
#include "TempFolder.h"
#include "dataTypelib.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions;
        LoadCrossConfigOptions(); // the defaults: the folder is empty
        CreateAckMutex();
        AckReceived = false;
        SendInProgress = false;
        SendingProgram = false;
        SelectedSNList.clear();
        Sending = QStringLiteral("Sending");
        AnswerError = QStringLiteral("No answer");
        frmTipsWnd = &tips;
        link.HidCtl().poll();
        ASSERT_NE(link.CrossHidDevice(), nullptr);
    }
    void TearDown() override {
        frmTipsWnd = nullptr;
        CloseAckMutex();
        SendInProgress = false;
        SendingProgram = false;
        SelectedSNList.clear();
        for (const TMessageText& m : MessageTexts)
            m.Text->clear();
        IniCrossConfigOptions = saved_;
    }

    struct Sent {
        QByteArray address;
        int command;
        QByteArray payload;
        bool operator==(const Sent& o) const {
            return address == o.address && command == o.command && payload == o.payload;
        }
        friend void PrintTo(const Sent& s, std::ostream* os) {
            *os << s.address.toStdString() << " " << QByteArray(1, char(s.command)).toHex().toStdString()
                << " [" << s.payload.toHex(' ').toStdString() << "]";
        }
    };
    std::vector<Sent> sent() const {
        std::vector<Sent> frames;
        for (const SimulatedCross::Command& c : sim.commands()) {
            EXPECT_TRUE(c.crcOk);
            frames.push_back({c.address, c.command, c.payload});
        }
        return frames;
    }
    static QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

    // The settings file as the first save writes it with the defaults, with lines replaced.
    static QByteArray freshSettings(const std::vector<std::pair<QByteArray, QByteArray>>& replaced = {}) {
        QFile f(QStringLiteral(ORVELLE_TESTDATA "/ini/expected/write-settings-fresh.ini"));
        QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing reference)");
        for (const auto& [from, to] : replaced) {
            const qsizetype at = bytes.indexOf(from);
            EXPECT_GE(at, 0) << from.toStdString();
            if (at >= 0) bytes.replace(at, from.size(), to);
        }
        return bytes;
    }
    QByteArray settingsFile() const { return folder.read(QStringLiteral("CrossConfig.ini")); }
    bool settingsFileExists() const { return QFile::exists(folder.file(QStringLiteral("CrossConfig.ini"))); }
    // A save that fails: the file's place is taken by a folder.
    void blockSettingsFile() const { QDir(folder.path()).mkdir(QStringLiteral("CrossConfig.ini")); }

    // While it lives, CrossConfig.ini cannot be read, as a file without read permission (root
    // reads any file, so the file layer's seam stands in for the permission).
    static std::unique_ptr<UnreadableFile> unreadableSettingsFile() {
        return std::make_unique<UnreadableFile>(QStringLiteral("CrossConfig.ini"));
    }
    // A start with these bytes in CrossConfig.ini, which cannot be read while the returned seam
    // lives: the settings object holds the defaults, as at such a start; no error or frame yet.
    std::unique_ptr<UnreadableFile> startWithSettingsUnreadable(const QByteArray& file) {
        folder.write(QStringLiteral("CrossConfig.ini"), file);
        errors.clear();
        sim.clearRecords();
        auto seam = unreadableSettingsFile();
        LoadCrossConfigOptions();
        return seam;
    }

    // The end of a sequence has been announced: the progress window can be closed again.
    bool sequenceFinished() const { return !SendInProgress && tips.Button1->isEnabled(); }

    TempProgramFolder folder;
    SimulatedCross sim;
    TfrmTipsWnd tips;
    TfrmDataMonitorWnd monitor;
    CrossHidLink link{sim};
    const bool windowsConnected = (ConnectLinkWindows(link, &tips, &monitor), true);
    SimulatedCrossClock clock{sim, [this] { return link.ReportsReceived(); }};
    // The writer on the link, as the start-up binds it; it notes the settings file as the first frame
    // goes out.
    CrossWriter writer{[this](const CrossWriter::FrameSource& frameForTry) {
                           if (!framesWritten++) settingsAtFirstFrame = settingsFile();
                           return link.WriteToLed(frameForTry);
                       },
                       [this] { link.FinishSequence(); }};
    int framesWritten = 0;
    QByteArray settingsAtFirstFrame;
    QStringList errors;

  private:
    TIniCrossConfigOptions saved_;
};
