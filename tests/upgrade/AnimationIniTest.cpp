// The animation description files of a package: Config.ini and FlashInfo.ini with their defaults.
#include "AnimaIni.h"
#include "IniFile.h"
#include "IniUpdataAnimation.h"
#include "TempFolder.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Points the program folder at a fresh temporary directory for the length of each test. The
// default locale is process-wide and decides how floats are read, so TearDown sets it back to C:
// left on German, it would turn "0.25" in a later test into a default.
class AnimationIniTest : public ::testing::Test {
  protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    TempProgramFolder folder;
};

} // namespace

TEST_F(AnimationIniTest, ConfigValuesAreReadAndBadOrMissingKeysGiveTheDefaults) {
    // Section and key names are given in another letter case than the saved form and must still
    // match. 0x10 is read as hexadecimal, hence 16 below. FRANCAIS and NEDERLANDS are absent, so
    // their built-in texts are expected beside the two that are given.
    folder.write("a.ini", "[SETTING]\r\nstaticframe=12\r\nMirrorID=0x10\r\nRatio=0.25\r\nGama=2\r\n"
                          "[Country]\r\nENGLISH=Star\r\nITALIANO=Stella\r\n");
    folder.write("b.ini", "[setting]\r\nStaticFrame=abc\r\nRatio=x\r\n");
    TAnmiIniOptions o;
    EXPECT_EQ(o.FsettingStaticFrame, 0); // nothing until a file is loaded
    EXPECT_TRUE(o.FCountryENGLISH.isEmpty());

    o.LoadFromFile(folder.file("a.ini"));
    EXPECT_EQ(o.FsettingStaticFrame, 12);
    EXPECT_EQ(o.FsettingMirrorID, 16);
    EXPECT_DOUBLE_EQ(o.FsettingRatio, 0.25);
    EXPECT_DOUBLE_EQ(o.FsettingGama, 2.0);
    EXPECT_EQ(o.FCountryENGLISH, "Star");
    EXPECT_EQ(o.FCountryFRANCAIS, "GRANDE ETOILE ROTATION");
    EXPECT_EQ(o.FCountryITALIANO, "Stella");
    EXPECT_EQ(o.FCountryNEDERLANDS, "ANIMATIE 1");

    // A second file leaves nothing of the first.
    o.LoadFromFile(folder.file("b.ini"));
    // "abc" and "x" are no numbers, so the defaults 37 and 0.5 apply. MirrorID is missing from
    // b.ini and falls back to 1 instead of keeping the 16 of a.ini.
    EXPECT_EQ(o.FsettingStaticFrame, 37);
    EXPECT_EQ(o.FsettingMirrorID, 1);
    EXPECT_DOUBLE_EQ(o.FsettingRatio, 0.5);
    EXPECT_DOUBLE_EQ(o.FsettingGama, 1.1);
    EXPECT_EQ(o.FCountryENGLISH, "Animation 1");
    EXPECT_EQ(o.FCountryITALIANO, "ANIMAZIONI 1");

    // A file that does not exist gives the same defaults as one without the keys, which differ
    // from the zeros of an object that has loaded nothing.
    TAnmiIniOptions missing;
    missing.LoadFromFile(folder.file("none.ini"));
    EXPECT_EQ(missing.FsettingStaticFrame, 37);
    EXPECT_EQ(missing.FCountryNEDERLANDS, "ANIMATIE 1");
}

TEST_F(AnimationIniTest, FloatsFollowTheUsersDecimalSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    folder.write("a.ini", "[setting]\r\nRatio=0,75\r\nGama=1.5\r\n");
    TAnmiIniOptions o;
    o.LoadFromFile(folder.file("a.ini"));
    EXPECT_DOUBLE_EQ(o.FsettingRatio, 0.75);
    EXPECT_DOUBLE_EQ(o.FsettingGama, 1.1); // a point is no number here: the default

    // Saving uses the same locale as loading: the default 1.1 that replaced the rejected "1.5" is
    // written as "1,1", so the file reads back correctly for the same user.
    ASSERT_TRUE(o.SaveToFile(folder.file("out.ini")));
    IniFile written(folder.file("out.ini"));
    EXPECT_EQ(written.readString("setting", "Ratio", ""), "0,75");
    EXPECT_EQ(written.readString("setting", "Gama", ""), "1,1");
    EXPECT_EQ(written.readString("setting", "StaticFrame", ""), "37");
    EXPECT_EQ(written.readString("Country", "FRANCAIS", ""), "GRANDE ETOILE ROTATION");
}

TEST_F(AnimationIniTest, FlashInfoWithOnlyTheLineGivesTheDefaultTexts) {
    folder.write("f1.ini", "[Config]\r\nLine=3\r\n");
    folder.write(
        "f2.ini",
        "[config]\r\nLINE=7\r\n[Country]\r\nENGLISH=Star,40,1,30,1\r\nNEDERLANDS=Ster,40,1,30,1\r\n");
    TIniOptionsUpAnmi o;
    // f2.ini is loaded first so that the later load of f1.ini, which has only Line, must replace
    // texts that are already set.
    o.LoadFromFile(folder.file("f2.ini"));
    EXPECT_EQ(o.FConfigLine, 7);
    // The language name is looked up without regard to letter case.
    EXPECT_EQ(o.CountryLine("english"), "Star,40,1,30,1");
    EXPECT_EQ(o.CountryLine("NEDERLANDS"), "Ster,40,1,30,1");
    EXPECT_EQ(o.CountryLine("FRANCAIS"), "ANIMATIE 25,25,1,48");

    o.LoadFromFile(folder.file("f1.ini"));
    EXPECT_EQ(o.FConfigLine, 3);
    for (const char* lang : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"})
        EXPECT_EQ(o.CountryLine(lang), "ANIMATIE 25,25,1,48") << lang;

    o.LoadFromFile(folder.file("none.ini"));
    EXPECT_EQ(o.FConfigLine, 25);
}

TEST_F(AnimationIniTest, GlobalObjectsExistBetweenInitialisationAndFinalisation) {
    InitAnimaIni();
    InitIniUpdataAnimation();
    ASSERT_NE(AnmiIniOptions, nullptr);
    ASSERT_NE(IniOptionsUpAnmi, nullptr);
    // 0 instead of the file defaults 1 and 25 shows that creating the objects loads nothing.
    EXPECT_EQ(AnmiIniOptions->FsettingMirrorID, 0);
    EXPECT_EQ(IniOptionsUpAnmi->FConfigLine, 0);
    FinalizeIniUpdataAnimation();
    FinalizeAnimaIni();
    EXPECT_EQ(AnmiIniOptions, nullptr);
    EXPECT_EQ(IniOptionsUpAnmi, nullptr);
}

TEST_F(AnimationIniTest, AFileBeyondTheSizeLimitIsNotReadAndGivesTheDefaults) {
    // A real key at the top, then padding: the file is refused whole, not read up to the limit.
    const QByteArray head =
        "[setting]\r\nStaticFrame=12\r\n[Config]\r\nLine=3\r\n[Country]\r\nENGLISH=Star,7,1,30,1\r\n";
    // big.ini is one byte over the limit and edge.ini exactly at it. Both start with the same
    // keys, so only the size can explain the different results.
    folder.write("big.ini", head + QByteArray(AnimationIni::MaxFileSize - head.size() + 1, ';'));
    folder.write("edge.ini", head + QByteArray(AnimationIni::MaxFileSize - head.size(), ';'));

    TAnmiIniOptions config;
    TIniOptionsUpAnmi flash;
    QString error;
    EXPECT_FALSE(config.LoadFromFile(folder.file("big.ini"), &error));
    EXPECT_TRUE(error.contains("big.ini") && error.contains("65536")) << error.toStdString();
    EXPECT_EQ(config.FsettingStaticFrame, 37);
    error.clear();
    EXPECT_FALSE(flash.LoadFromFile(folder.file("big.ini"), &error));
    EXPECT_TRUE(error.contains("big.ini")) << error.toStdString();
    EXPECT_EQ(flash.FConfigLine, 25);
    EXPECT_EQ(flash.FCountryENGLISH, "ANIMATIE 25,25,1,48");

    // At the limit the file is read.
    EXPECT_TRUE(config.LoadFromFile(folder.file("edge.ini"), &error));
    // The object that refused big.ini takes the values of edge.ini, so a refusal does not spoil it
    // for the next load.
    EXPECT_EQ(config.FsettingStaticFrame, 12);
    EXPECT_TRUE(flash.LoadFromFile(folder.file("edge.ini"), &error));
    EXPECT_EQ(flash.FConfigLine, 3);
    EXPECT_EQ(flash.FCountryENGLISH, "Star,7,1,30,1");
}
