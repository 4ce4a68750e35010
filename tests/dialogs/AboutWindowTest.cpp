// The contact window's language panels and heights, and the link label.
#include "FrmAbout.h"
#include "IniCrossConfigStaticClass.h"
#include "URLLabel.h"
#include "VclControls.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Puts the contact window under different language settings and clicks its links, checking the
// shown panel, the sizes and the addresses that leave the window. Clicked links end in the opened
// list, because SetUp gives the window an opener that only records them. The language lives in the
// global settings object, so it is saved before each test and put back after it.
class AboutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = IniCrossConfigOptions.LanguageValue();
        wnd.SetUrlOpener([this](const QUrl& url) { opened.append(url); });
    }
    void TearDown() override { IniCrossConfigOptions.setLanguageValue(saved_); }

    TPanel* shownPanel() const {
        // Asks isHidden() rather than isVisible(): a panel in a window that was never shown is not
        // visible, yet its own hidden flag already tells the choice FormShow() made. No panel and
        // several panels both give null, so either one fails the caller's comparison.
        TPanel* shown = nullptr;
        for (TPanel* p : {wnd.pnl1, wnd.pnl2, wnd.pnl3, wnd.pnl4})
            if (!p->isHidden()) {
                if (shown) return nullptr; // more than one
                shown = p;
            }
        return shown;
    }

    TfrmAboutWnd wnd;
    QList<QUrl> opened;

  private:
    QString saved_;
};

TEST_F(AboutTest, TheLanguagePanelIsChosenIgnoringCaseAndSetsTheHeight) {
    struct Case {
        const char* language;
        TPanel* TfrmAboutWnd::*panel;
        int height;
    };
    // The order of the rows matters. One window serves them all, and the last two rows expect pnl4
    // at 308 only because the italiano row ran just before; placed after english they would find
    // pnl2 at 370.
    const Case cases[] = {
        {"english", &TfrmAboutWnd::pnl2, 370},    {"Francais", &TfrmAboutWnd::pnl1, 387},
        {"NEDERLANDS", &TfrmAboutWnd::pnl3, 428}, {"italiano", &TfrmAboutWnd::pnl4, 308},
        {"Deutsch", &TfrmAboutWnd::pnl4, 308}, // no panel: as it was last shown
        {"", &TfrmAboutWnd::pnl4, 308},
    };
    for (const Case& c : cases) {
        IniCrossConfigOptions.setLanguageValue(QLatin1String(c.language));
        wnd.FormShow();
        EXPECT_EQ(shownPanel(), wnd.*c.panel) << c.language;
        EXPECT_EQ((wnd.*c.panel)->y(), 0) << c.language;
        EXPECT_EQ(wnd.height(), c.height) << c.language;
        EXPECT_EQ(wnd.width(), TfrmAboutWnd::WindowWidth);
    }
    EXPECT_EQ(wnd.pnl4->height(), 408); // the Italian window cuts the lower part of its panel
}

TEST_F(AboutTest, EachPanelHasItsLinksWithThePlugInHidden) {
    // Indices start at 1. The remainder test expects 4, 8, 12 and 16 to be hidden and, for
    // example, 5, 6 and 7 not to be.
    for (int n = 1; n <= 16; ++n) {
        ASSERT_NE(wnd.URLLabel[static_cast<size_t>(n)], nullptr);
        EXPECT_EQ(wnd.URLLabel[static_cast<size_t>(n)]->objectName(), QStringLiteral("URLLabel%1").arg(n));
        EXPECT_EQ(wnd.URLLabel[static_cast<size_t>(n)]->parent(), wnd.Panel[static_cast<size_t>(n)]);
        EXPECT_EQ(wnd.Panel[static_cast<size_t>(n)]->isHidden(), n % 4 == 0) << n;
    }
    EXPECT_EQ(wnd.Panel[6]->parent(), wnd.pnl2);
    EXPECT_EQ(wnd.URLLabel[6]->Url, "mailto:help@kestrane.example");
    EXPECT_EQ(wnd.URLLabel[14]->Url, "mailto:aiuto@kestrane.example");
    EXPECT_TRUE(wnd.URLLabel[5]->Url.startsWith("http://"));
}

TEST_F(AboutTest, ClickingALinkOpensItsAddressOnceAndTurnsItPurple) {
    TURLLabel* mail = wnd.URLLabel[6];
    EXPECT_EQ(mail->FontColor(), 0xD77800u); // the colour it was given after construction
    QSignalSpy clicks(mail, &TURLLabel::clicked);
    // Set before show() so that pnl2, the parent of Panel[6], is the panel on screen and the label
    // can take a real mouse click.
    IniCrossConfigOptions.setLanguageValue(QStringLiteral("ENGLISH"));
    wnd.show();
    QTest::mouseClick(mail, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    EXPECT_EQ(opened[0].path(), "help@kestrane.example");
    EXPECT_EQ(mail->FontColor(), 0x800080u);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(mail, Qt::RightButton);
    EXPECT_EQ(opened.size(), 1);
    wnd.URLLabel[5]->Click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QUrl("http://www.kestrane.example"));
}

TEST(URLLabel, ConstructionGivesHandPointerUnderlineAndBlack) {
    TURLLabel label;
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.FontColor(), 0x000000u);
    EXPECT_EQ(label.ClickedColor, 0x800080u);
    // An address without a scheme is a web address.
    EXPECT_EQ(TURLLabel::ToUrl("www.kestrane.example"), QUrl("http://www.kestrane.example"));
    EXPECT_EQ(TURLLabel::ToUrl("mailto:a@b.example").scheme(), "mailto");
    std::vector<QUrl> opened;
    label.OpenUrl = [&](const QUrl& url) { opened.push_back(url); };
    // Differs from the default checked above, so the last expectation proves that Click() uses the
    // field's current value.
    label.ClickedColor = 0x0000FF;
    label.Click(); // no address: the desktop gets an empty one, the colour still changes
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(label.FontColor(), 0x0000FFu);
}

} // namespace
