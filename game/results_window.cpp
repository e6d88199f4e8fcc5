/*
 * Builds the results window's controls in code: the caption, colours and outer size, then a button
 * strip inside fra3, then the multi-line text box below it. Each control is added before it is
 * moved and styled.
 */
#include "game/results_window.h"

#include "game/main_window.h"

namespace hn {

ResultsWindow::ResultsWindow(Desktop& desktop) : Form(QStringLiteral("frm2"), desktop)
{
    setCaption(QStringLiteral("成績・結果"));
    setBackColor(rgb(192, 255, 192));
    setFont(kGothic, 12);
    // The definition gives the client area, 6180 x 6336; the outer size adds the
    // frame and the title bar the toolkit draws around it.
    Control::setWidth(6180 + 120);
    Control::setHeight(6336 + 510);

    add(fra3);
    fra3.move(1080, 120, 3972, 612);
    fra3.setTabIndex(5);
    fra3.setBackColor(rgb(192, 255, 192));
    fra3.setFont(kGothic, 9);
    // Each row gives one fra3 button its caption, tooltip and left edge; top, size, style, colour
    // and font are the same for all four.
    const struct {
        CommandButton& button;
        const char16_t* caption;
        const char16_t* tip;
        float left;
    } buttons[] = {
        {cmdTxet, u"読込む", u"保存してある一覧を表示します", 120},
        {cmdCopy, u"コピー", u"クリップボードに送ります", 1080},
        {cmdCler, u"消す", u"保存されてる一覧も消えます", 2040},
        {cmdTojir, u"閉じる", u"この一覧だけ閉じます", 3000},
    };
    // The rows are added in table order, so the tab indexes run 0 to 3. The lefts step by 960 with
    // a width of 850, so the gaps are 110 and the last button ends at 3850, inside fra3's width of
    // 3972.
    int tab = 0;
    for (const auto& b : buttons) {
        add(b.button, &fra3);
        b.button.setCaption(QString::fromUtf16(b.caption));
        b.button.setToolTipText(QString::fromUtf16(b.tip));
        b.button.move(b.left, 150, 850, 372);
        b.button.setTabIndex(tab++);
        b.button.setStyle(1);
        b.button.setBackColor(rgb(128, 255, 128));
        b.button.setFont(kGothic, 10.8f);
    }
    add(txt2);
    txt2.move(360, 840, 5500, 5292);
    // With the four buttons at 0 to 3, the text box comes next at 4 and fra3 follows at 5.
    txt2.setTabIndex(4);
    txt2.setMultiLine(true);
    txt2.setScrollBars(2);
    txt2.setFont(kGothic, 10.8f);
}

}  // namespace hn
