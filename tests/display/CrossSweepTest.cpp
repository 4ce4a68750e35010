// Every kind, show style, text size, module width and awkward content, with the style, width
// and size changed while the item plays. Nothing is asserted but that the engine stays inside
// its matrices and picture: the sanitizers report any step outside.
#include "CrossTestSupport.h"

namespace {

TEST(CrossSweep, NothingGoesOutOfBounds) {
    const TProgram kinds[] = {TProgram::TAnimation, TProgram::TTime,  TProgram::TTem, TProgram::TDate,
                              TProgram::TText1,     TProgram::TText2, TProgram::TNone};
    const TProgramFontSizeAAA sizes[] = {TProgramFontSizeAAA::mbsmall, TProgramFontSizeAAA::mbmid,
                                         TProgramFontSizeAAA::mbbig};
    const int widths[] = {8, 16, 24};
    const QString contents[] = {QString(), QStringLiteral("\r\n"), QStringLiteral("A"),
                                QString(900, QLatin1Char('M')), QString(QChar(0x20AC))};
    int played = 0;
    for (const TProgram kind : kinds) {
        const bool text = kind == TProgram::TText1 || kind == TProgram::TText2;
        for (int style = -1; style <= 18; ++style)
            for (const auto size : sizes)
                for (const int n : widths)
                    for (const QString& content : contents) {
                        if (!text && &content != &contents[0]) continue; // content only matters to texts
                        CrossHarness h;
                        CrossItem item;
                        item.Kind = kind;
                        item.Style = style;
                        item.N = n;
                        item.Size = size;
                        item.Content = content;
                        item.Reversed = (style & 1) != 0;
                        h.Play(item);
                        // Width 24 moves nothing: a few ticks and the change of width suffice.
                        const int ticks = n == 24 ? 60 : 100;
                        for (int i = 0; i < ticks; ++i) {
                            // The real timer delivers no ticks while it is off; two are given anyway.
                            if (!h.Engine.StepTimer().Enabled && i > 2) break;
                            if (i == 30) h.Engine.SetProramShowStyle((style + 7) % 20 - 1);
                            if (i == 55) h.Engine.SetModeWidth(static_cast<std::uint16_t>(n == 8 ? 16 : 8));
                            if (i == 75) h.Engine.SetProgramFontSize(TProgramFontSizeAAA::mbsmall);
                            if (i == 85) h.Engine.SetProramShowStyle(style);
                            h.Tick();
                        }
                        ++played;
                    }
    }
    EXPECT_GT(played, 0);
}

} // namespace
