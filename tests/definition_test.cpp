// The main window as created, before its Load runs.

#include "forms/desktop.h"
#include "forms/properties.h"
#include "game/main_window.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

// Only constructs the window, so every check here is on the state the definition gives it, before
// any Load handler has run.
TEST(MainWindowDefinition, StartsInNumberModeAtMediumSizeWithEverythingOfATrialHidden)
{
    Desktop d;
    MainWindow f(d);
    EXPECT_EQ(f.caption(), QStringLiteral("ホシナギ"));
    EXPECT_TRUE(f.inMode(Mode::Numbers));
    EXPECT_TRUE(f.opt1[1].value());
    // Exactly one mode and one of the three opt1 buttons is on: Numbers and opt1[1].
    EXPECT_FALSE(f.inMode(Mode::Words) || f.inMode(Mode::Pictures) || f.opt1[0].value() || f.opt1[2].value());
    for (Control* c : std::initializer_list<Control*>{&f.cmdKei, &f.chk1, &f.chk2})
        EXPECT_FALSE(c->enabled());
    EXPECT_EQ(f.chk1.value(), 0);
    for (Frame* fr : {&f.fra4, &f.fra5, &f.fra6, &f.fra7})
        EXPECT_FALSE(fr->visible());
    // Nine board cells: each number, answer, index label and picture starts hidden, and the index
    // captions run 1 to 9.
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(f.lblSu[i].visible() || f.lblKotae[i].visible() || f.lblBan[i].visible() || f.img1[i].visible());
        EXPECT_EQ(f.lblBan[i].caption(), QString::number(i + 1));
    }
    EXPECT_FALSE(f.img0.visible() || f.lblKekka.visible() || f.lblMsg1.visible());
    // The eight Line1 grid lines are the only cell parts visible from the start.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(f.Line1[i].visible());
    EXPECT_EQ(f.hsclKosu.value(), 1);
    EXPECT_EQ(f.hsclTime.value(), 200);
    EXPECT_EQ(f.txtKotae.maxLength(), 9);
    EXPECT_EQ(f.cmdLin.toolTipText(), QStringLiteral("枠を消します"));
    EXPECT_EQ(f.tmr1.interval(), 0);
}

// Each case names a control as find accepts it, with an array member's index in parentheses, plus
// a property name, and compares the value getProperty reports.
TEST(MainWindowDefinition, SampleOfGeometryFontsAndColours)
{
    Desktop d;
    MainWindow f(d);
    struct Case {
        const char* control;
        const char* prop;
        PropValue expected;
    };
    // The sample covers floats in twips, colours, a style number, booleans and text; lblKotae(5),
    // img1(5) and Line1(6) X1 all share the Left value 2760.
    const Case cases[] = {
        {"fra1", "Left", 7320.0f},
        {"fra7", "Height", 1572.0f},
        {"cmdStart", "FontSize", 12.0f},
        {"cmdStart", "BackColor", rgb(128, 255, 128)},
        {"cmdStart", "Style", 1},
        {"lblBan(0)", "Top", 1248.0f},
        {"lblBan(4)", "Left", 2350.0f},
        {"lblBan(8)", "Top", 3650.0f},
        {"lblBan(3)", "FontBold", true},
        {"lblKotae(5)", "Top", 2160.0f},
        {"lblKotae(5)", "Left", 2760.0f},
        {"lblSu(7)", "FontSize", 55.8f},
        {"img1(5)", "Left", 2760.0f},
        {"Line1(2)", "Y1", 2880.0f},
        {"Line1(6)", "X1", 2760.0f},
        {"Line1(6)", "Y2", 4200.0f},
        {"lblKekka", "ForeColor", kWindowText},
        {"lblKekka", "Caption", QStringLiteral("1.0秒　９個中　９個正解　おめでとう！")},
        {"txtMei(2)", "Text", QStringLiteral("無名")},
        {"txtMei(1)", "ForeColor", rgb(0, 0, 192)},
        {"txtKotae", "MultiLine", true},
        {"lblfra6sei", "Caption", QStringLiteral("正解　 ＝")},
        {"opt2(1)", "Top", 220.0f},
        {"txtPath", "ToolTipText", QStringLiteral("“D:\\MyDocument\\ホシナギ\\絵のリスト”など")},
        {"cmdPath", "ToolTipText", QStringLiteral("“絵のリスト”ホルダまでで、ファイル名は不要です")},
    };
    for (const Case& c : cases) {
        // On failure the trace shows which control and property was being checked, as
        // "control.prop".
        SCOPED_TRACE(std::string(c.control) + "." + c.prop);
        Control* control = f.find(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        auto v = getProperty(*control, QString::fromLatin1(c.prop));
        // A property that getProperty does not know for that control yields no value, which stops
        // this case.
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(*v == c.expected);
    }
}

// tabOrder lists controls by ascending tab number; only the first three and the last are checked.
TEST(MainWindowDefinition, TabOrderFollowsTabNumbers)
{
    Desktop d;
    MainWindow f(d);
    const auto order = f.tabOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], &f.cmdStart);
    EXPECT_EQ(order[1], &f.hsclTime);
    EXPECT_EQ(order[2], &f.hsclKosu);
    EXPECT_EQ(order.back(), &f.cmdPath);
}

} // namespace
} // namespace hn
