/*
 * Builds the main window as the player first sees it. Each control is first attached to its
 * parent, the window or one of its frames, in front-to-back order. Each control is then given its
 * caption, tooltip, position, font, tab index and colours. Small helpers bundle the settings that
 * buttons, labels, text boxes, name boxes and frames share, so most controls take one call. Only
 * the settings panel fra1 and the board fra2 start visible; the other panels and every cell
 * control start hidden.
 */
#include "game/main_window.h"
#include "game/palette.h"

namespace hn {

namespace {

// Controls whose font the definition leaves to the window use this size.
constexpr float kDefaultFontSize = 9;

// A size of 0 or less means no named font: the control gets the default face at 9 points. Any
// positive size gets the Gothic face, optionally bold.
void font(Control& c, float size, bool bold = false)
{
    if (size > 0)
        c.setFont(kGothic, size, bold);
    else
        c.setFont(QString(), kDefaultFontSize);
}

// Every button gets the same green back colour and style 1. A size of 0 leaves it on the default
// font.
void button(CommandButton& c, const char16_t* caption, const char16_t* tip, float l, float t, float w, float h,
            float size, int tab)
{
    c.setCaption(QString::fromUtf16(caption));
    c.setToolTipText(QString::fromUtf16(tip));
    c.move(l, t, w, h);
    font(c, size);
    c.setTabIndex(tab);
    c.setBackColor(kButtonGreen);
    c.setStyle(1);
}

// Every label gets back style 0, and left alignment unless told otherwise.
void label(Label& c, const QString& caption, float l, float t, float w, float h, float size, int tab,
           int alignment = kAlignLeft)
{
    c.setCaption(caption);
    c.move(l, t, w, h);
    font(c, size);
    c.setTabIndex(tab);
    c.setAlignment(alignment);
    c.setBackStyle(0);
}

// Unlike buttons, text boxes take their back and fore colours from the caller.
void textBox(TextBox& c, const QString& text, const char16_t* tip, float l, float t, float w, float h, float size,
             int tab, int32_t back, int32_t fore, int alignment = kAlignLeft)
{
    c.setText(text);
    c.setToolTipText(QString::fromUtf16(tip));
    c.move(l, t, w, h);
    font(c, size);
    c.setTabIndex(tab);
    c.setBackColor(back);
    c.setForeColor(fore);
    c.setAlignment(alignment);
}

// The three txtMei name boxes differ only in position and tab index.
void nameBox(TextBox& c, float l, float t, float w, float h, int tab)
{
    textBox(c, QStringLiteral("無名"), u"名前を入れます", l, t, w, h, 10.8f, tab, kButtonGreen, kNavy, kAlignCenter);
}

void frame(Frame& c, float l, float t, float w, float h, bool visible, int tab)
{
    c.move(l, t, w, h);
    c.setVisible(visible);
    c.setTabIndex(tab);
    c.setBackColor(kWindowGreen);
    c.setBorderStyle(1);
}

}  // namespace

MainWindow::MainWindow(Desktop& desktop) : Form(QStringLiteral("frm1"), desktop)
{
    setCaption(QStringLiteral("ホシナギ"));
    setBackColor(kWindowGreen);
    // Size 0 gives the window the default face. The qualified Control:: calls below use Control's
    // own setters, not any Form version of them.
    font(*this, 0);
    // The definition's client area is 8784 x 8124; Form_Load sets the outer size at once.
    Control::setWidth(8784);
    Control::setHeight(8124);

    // Direct children, front to back.
    add(fra7);
    add(fra6);
    add(fra5);
    add(fra4);
    add(tmr2);
    add(tmr1);
    add(fra1);
    add(fra2);
    // The 100 img2 images all sit at the window's origin, 504 square, hidden and stretched; they
    // hold pictures rather than show them on the board.
    addArray(img2);
    // fra1 and fra2 start visible; fra4 to fra7 start hidden.
    frame(fra1, 7320, 120, 1300, 5772, true, 17);
    frame(fra2, 2880, 120, 4330, 4570, true, 16);
    frame(fra4, 2760, 4800, 4450, 612, false, 28);
    frame(fra5, 480, 3600, 1270, 3012, false, 56);
    frame(fra6, 3360, 5400, 3550, 1092, false, 64);
    frame(fra7, 2520, 6480, 6240, 1572, false, 72);
    for (int i = 0; i < img2.size(); ++i) {
        img2[i].move(0, 0, 504, 504);
        img2[i].setVisible(false);
        img2[i].setStretch(true);
    }

    // Settings panel fra1, in the order of its front-to-back stacking.
    for (Control* c : std::initializer_list<Control*>{&chk2, &cmdKei, &chk1, &cmdDou, &cmdAppear, &fra3, &cmdClear,
                                                      &cmdItiran})
        add(*c, &fra1);
    // opt1 is added between the two lists, so it stacks after cmdItiran and before cmdLin.
    addArray(opt1, &fra1);
    for (Control* c : std::initializer_list<Control*>{&cmdLin, &cmdAns, &cmdMojicolr, &cmdHaicolr, &hsclKosu,
                                                      &hsclTime, &cmdEnd, &cmdStart, &lblfrKosu, &lblfrTime})
        add(*c, &fra1);

    button(cmdStart, u"始める", u"始めます", 120, 240, 1040, 450, 12, 0);
    label(lblfrTime, QStringLiteral("1秒"), 380, 750, 492, 252, 0, 1, kAlignCenter);
    lblfrTime.setToolTipText(QStringLiteral("正確ではありません"));
    hsclTime.move(120, 970, 1030, 200);
    hsclTime.setTabIndex(2);
    hsclTime.setRange(100, 10000, 100, 1000);
    hsclTime.setValue(200);
    label(lblfrKosu, QStringLiteral("9個"), 380, 1270, 492, 252, 0, 3, kAlignCenter);
    lblfrKosu.setToolTipText(QStringLiteral("数字の個数"));
    hsclKosu.move(120, 1500, 1030, 200);
    hsclKosu.setTabIndex(4);
    hsclKosu.setRange(1, 9, 1, 2);
    hsclKosu.setValue(1);
    button(cmdDou, u"動", u"答を少し動かします", 120, 1800, 320, 400, 10.8f, 60);
    button(cmdClear, u"消", u"数字を消して空にします", 475, 1800, 320, 400, 10.8f, 18);
    button(cmdAppear, u"現", u"押してる間、数字を出します", 830, 1800, 320, 400, 10.8f, 46);
    button(cmdAns, u"答合せ", u"答え合わせ", 120, 2280, 1040, 400, 10.8f, 5);
    button(cmdKei, u"Fls", u"単語の代わりに数字を入れるとフラッシュ暗算になります", 120, 2770, 320, 400, 0, 63);
    // The flash button starts disabled.
    cmdKei.setEnabled(false);
    button(cmdItiran, u"一覧", u"成績一覧を出します", 480, 2770, 684, 400, 10.8f, 6);
    button(cmdLin, u"線を消す", u"枠を消します", 120, 3240, 1040, 180, 6, 7);
    // Both check boxes share column, width, height, font size 6 and back colour; only their
    // caption, tooltip, top and tab index differ.
    const struct {
        CheckBox& box;
        const char16_t* caption;
        const char16_t* tip;
        float top;
        int tab;
    } checks[] = {{chk1, u"単語を変える", u"単語を変えます", 3480, 62}, {chk2, u"画像を変える", u"絵を変えます", 3670, 71}};
    for (const auto& c : checks) {
        c.box.setCaption(QString::fromUtf16(c.caption));
        c.box.setToolTipText(QString::fromUtf16(c.tip));
        c.box.move(180, c.top, 1050, 180);
        font(c.box, 6);
        c.box.setTabIndex(c.tab);
        // Both check boxes start disabled.
        c.box.setEnabled(false);
        c.box.setBackColor(kWindowGreen);
    }
    // fra3 runs from 30 to 650 across and from 3900 to 4520 down inside fra1. The size buttons at
    // 750 therefore sit just to its right.
    fra3.move(30, 3900, 620, 620);
    fra3.setTabIndex(42);
    fra3.setBackColor(kWindowGreen);
    fra3.setBorderStyle(0);
    const char16_t* sizes[] = {u"小", u"中", u"大"};
    // The size buttons stack at 3910, 4130 and 4320, each 200 high, alongside fra3's 3900 to 4520.
    const float sizeTops[] = {3910, 4130, 4320};
    for (int i = 0; i < 3; ++i) {
        OptionButton& o = opt1[i];
        o.setCaption(QString::fromUtf16(sizes[i]));
        o.setToolTipText(QStringLiteral("文字サイズを変えます"));
        o.move(750, sizeTops[i], 500, 200);
        font(o, 0);
        o.setTabIndex(8 + i);
        o.setBackColor(kWindowGreen);
    }
    // The middle size starts selected.
    opt1[1].setValue(true);
    button(cmdMojicolr, u"文字色", u"文字色を変えます", 120, 4560, 780, 300, 0, 11);
    button(cmdHaicolr, u"背景色", u"背景色を変えます", 360, 4800, 780, 300, 0, 12);
    button(cmdEnd, u"終る", u"終ります", 120, 5160, 1040, 450, 12, 13);

    // Mode buttons in fra3: an option group of their own.
    addArray(opt2, &fra3);
    // Index order matches Mode: 0 words, 1 pictures, 2 numbers. The buttons' tops are 10, 220 and
    // 430, all inside fra3's 620 height.
    const char16_t* modes[] = {u"字", u"絵", u"数"};
    const char16_t* modeTips[] = {u"単語を出します", u"絵を出します", u"数字を出します"};
    for (int i = 0; i < 3; ++i) {
        OptionButton& o = opt2[i];
        o.setCaption(QString::fromUtf16(modes[i]));
        o.setToolTipText(QString::fromUtf16(modeTips[i]));
        o.move(50, 10 + 210 * i, 492, 200);
        font(o, 0);
        o.setTabIndex(43 + i);
        o.setBackColor(kWindowGreen);
    }
    // Numbers mode starts selected, so inMode(Mode::Numbers) holds before Form_Load runs.
    opt2[2].setValue(true);

    // The board fra2, front to back.
    add(img0, &fra2);
    // Children of the board are added front to back, so lbl0 stacks just behind img0 and lblMsg1
    // is added last.
    add(lbl0, &fra2);
    addArray(Line1, &fra2);
    addArray(lblBan, &fra2);
    addArray(lblKotae, &fra2);
    addArray(lblSu, &fra2);
    addArray(img1, &fra2);
    add(lblKekka, &fra2);
    add(lblMsg1, &fra2);

    img0.move(360, 480, 3600, 3600);
    img0.setVisible(false);
    img0.setStretch(true);
    img0.setBorderStyle(1);
    label(lbl0, QString(), 0, 1440, 4300, 2532, 36, 61, kAlignCenter);
    // Line1(0..3) run across at heights 480, 1680, 2880 and 4080. Line1(4..7) run down at 120
    // less: 360, 1560, 2760 and 3960. For example, i = 3 gives at = 4080 and a vertical line at
    // 3960.
    for (int i = 0; i < 4; ++i) {
        const float at = 480 + 1200 * i;
        Line1[i].setEnds(240, at, 4080, at);
        Line1[4 + i].setEnds(at - 120, 360, at - 120, 4200);
    }
    // These are the cell origins, 1200 apart like the grid lines.
    const float columns[] = {360, 1560, 2760};
    const float rows[] = {480, 1680, 2880};
    // Cell i sits at column i % 3 and row i / 3. For example, i = 5 gives column 2, row 1. Its
    // picture goes at (2760, 1680), its number label at (3550, 2450) and its answer label at
    // (2760, 2160). All nine lblSu share one spot, (120, 240).
    for (int i = 0; i < 9; ++i) {
        const int col = i % 3, row = i / 3;
        Label& ban = lblBan[i];
        label(ban, QString::number(i + 1), columns[col] + 790, rows[row] + 770, 450, 450, 22.8f, 19 + i,
              kAlignCenter);
        // label() sets a plain font, so the cell numbers are made bold here.
        font(ban, 22.8f, true);
        ban.setVisible(false);
        ban.setForeColor(kBlue);
        label(lblKotae[i], QString(), columns[col], rows[row] + 480, 1212, 612, 12, 33 + i, kAlignCenter);
        lblKotae[i].setVisible(false);
        lblKotae[i].setBackColor(kBrightGreen);
        label(lblSu[i], QStringLiteral("0"), 120, 240, 1200, 1200, 55.8f, 47 + i, kAlignCenter);
        lblSu[i].setVisible(false);
        img1[i].move(columns[col], rows[row], 1212, 1212);
        img1[i].setVisible(false);
        img1[i].setStretch(true);
    }
    // This overrides the loop's (1150, 1250) 450-square place for the first cell number.
    lblBan[0].move(1150, 1248, 456, 456);
    // The caption is only the initial text; the label starts hidden.
    label(lblKekka, QStringLiteral("1.0秒　９個中　９個正解　おめでとう！"), 240, 4320, 3828, 204, 10.8f, 15,
          kAlignCenter);
    lblKekka.setVisible(false);
    lblKekka.setForeColor(kWindowText);
    // The result line gets a light grey back.
    lblKekka.setBackColor(rgb(224, 224, 224));
    label(lblMsg1, QStringLiteral("数字の並びは？"), 1380, 120, 1692, 240, 12, 14, kAlignCenter);
    lblMsg1.setVisible(false);
    lblMsg1.setForeColor(kWindowText);
    // The prompt label sizes itself to its text.
    lblMsg1.setAutoSize(true);

    // Self-scoring panel fra4.
    add(txtMei[0], &fra4);
    add(txtSeikai, &fra4);
    add(lblSeikai2, &fra4);
    add(lblSeikai1, &fra4);
    // Each panel holds its own name box: txtMei(0) here, txtMei(1) in fra5, txtMei(2) in fra6.
    nameBox(txtMei[0], 120, 170, 732, 360, 32);
    label(lblSeikai1, QStringLiteral("の自己採点＝ ９個中"), 860, 240, 2000, 300, 10.8f, 29);
    lblSeikai1.setForeColor(kBlue);
    textBox(txtSeikai, QString(), u"正解数を入れてください", 2850, 170, 400, 360, 12, 31, kBrightGreen, kBlue,
            kAlignCenter);
    label(lblSeikai2, QStringLiteral("個 正解です"), 3250, 240, 1212, 300, 10.8f, 30);
    lblSeikai2.setForeColor(kBlue);

    // Number-answer panel fra5.
    add(txtKotae, &fra5);
    add(txtMei[1], &fra5);
    add(lblHank, &fra5);
    nameBox(txtMei[1], 240, 240, 732, 320, 57);
    textBox(txtKotae, QString(), u"強制改行をしないでください", 240, 720, 804, 1620, 22.8f, 58, kButtonGreen, kNavy);
    txtKotae.setMultiLine(true);
    // The answer box is multi-line but holds at most 9 characters, the same as hsclKosu's maximum
    // of 9.
    txtKotae.setMaxLength(9);
    label(lblHank, QStringLiteral("数字は半角でベタ打ちで入れてください"), 120, 2400, 1032, 612, 7.8f, 59);

    // Flash-arithmetic panel fra6.
    add(txtMei[2], &fra6);
    add(txtfra8kei, &fra6);
    add(lblfra6eqr, &fra6);
    add(lblfr6hantei, &fra6);
    add(lblfra6seikai, &fra6);
    add(lblfra6sei, &fra6);
    label(lblfra6sei, QStringLiteral("正解　 ＝"), 744, 156, 948, 216, 10.8f, 65, kAlignRight);
    lblfra6sei.setForeColor(kBlue);
    // This box's tooltip is left empty.
    textBox(txtfra8kei, QString(), u"", 1800, 420, 1092, 360, 10.8f, 66, kBrightGreen, kBlue, kAlignRight);
    label(lblfra6seikai, QStringLiteral("？"), 1752, 156, 1092, 216, 10.8f, 67, kAlignRight);
    lblfra6seikai.setForeColor(kBlue);
    label(lblfr6hantei, QStringLiteral("丸口：○秒－○字、間違いです"), 0, 804, 3550, 288, 10.8f, 68, kAlignCenter);
    lblfr6hantei.setForeColor(kBlue);
    nameBox(txtMei[2], 696, 420, 732, 360, 69);
    label(lblfra6eqr, QStringLiteral("＝"), 1440, 480, 252, 252, 10.8f, 70, kAlignRight);
    lblfra6eqr.setForeColor(kBlue);

    // Source-folder panel fra7.
    add(cmdPath, &fra7);
    add(txtPath, &fra7);
    // The 100 img3 images stack at fra7's origin, 372 square, hidden and stretched.
    addArray(img3, &fra7);
    button(cmdPath, u"開", u"“絵のリスト”ホルダまでで、ファイル名は不要です", 70, 140, 372, 300, 0, 74);
    textBox(txtPath, QString(), u"“D:\\MyDocument\\ホシナギ\\絵のリスト”など", 480, 150, 5650, 290, 0, 73, kBrightGreen,
            kNavy);
    for (int i = 0; i < img3.size(); ++i) {
        img3[i].move(0, 0, 372, 372);
        img3[i].setVisible(false);
        img3[i].setStretch(true);
    }
}

}  // namespace hn
