// The results window's copy and the colour buttons in the real windows, with
// the real clipboard, the real colour dialog and real timers.

#include "tests/gui/on_screen.h"
#include "results/frm2.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace hn::ui {
namespace {


TEST_F(OnScreen, CopyPutsTheListOnTheSystemClipboardByteForByte)
{
    game->s.Itiran = QStringLiteral("\r\n1,（無名）,‥,［ 数 ］ ,9個中－9個正解, 100% ,‥,1秒,"
                                    "\r\n2,（花子）,‥,［ 絵 ］ ,3個中－2個正解, 66.7% ,‥,2.4秒,");
    game->s.ban = 2;
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    click(game->f.cmdItiran);
    ASSERT_TRUE(game->frm2);
    click(game->frm2->cmdCopy);

    const QString expected = game->s.Itiran + QStringLiteral("\r\n\r\n") +
                             QStringLiteral("★メモ帳に[コピー]→[貼り付け]→[名前をつけて保存]して（又は.csvファイルで保存）、"
                                            "Excelなどで開いて整えてください。\r\n"
                                            "（[右クリック]→[アプリケーションから開く]→Excelを指定。又はExcelから[開く]→"
                                            "[ファイルの種類]→[すべてのファイル]→ファイルを指定。）");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), expected);
    EXPECT_EQ(data->data(QStringLiteral("text/plain")), expected.toUtf8());
    EXPECT_EQ(game->frm2->caption(), QStringLiteral("成績・結果"));
    EXPECT_EQ(game->desktop.focus(), &game->frm2->cmdTxet);

    // The window's own button closes it; the main window and its list stay.
    click(game->frm2->cmdTojir);
    EXPECT_FALSE(game->frm2);
    EXPECT_EQ(game->desktop.focus(), &game->f.cmdStart);
    EXPECT_EQ(game->s.ban, 2);
}

TEST_F(OnScreen, TheColourDialogIsSharedAndTheTimersTickWhileItIsOpen)
{
    // A number trial is shown for one second; the player opens the text colour
    // dialog at once and takes longer than that to choose.
    click(game->f.cmdStart);
    ASSERT_NE(game->f.tmr1.interval(), 0);
    bool answerPanelWhileOpen = false;
    QColor openedOn;
    whileDialogOpen(1600, [&](QColorDialog& d) {
        answerPanelWhileOpen = game->f.fra5.visible();
        openedOn = d.currentColor();
        d.setCurrentColor(QColor(255, 0, 0));
        d.accept();
    });
    click(game->f.cmdMojicolr);
    EXPECT_TRUE(answerPanelWhileOpen);
    EXPECT_EQ(openedOn, QColor(0, 0, 0));
    EXPECT_EQ(game->s.Mojicolr, 255);
    EXPECT_EQ(game->f.lblMsg1.foreColor(), 255);
    EXPECT_EQ(game->desktop.focus(), &game->f.cmdStart);

    // The background button opens the same dialog on the red just chosen; a
    // cancel changes nothing.
    whileDialogOpen(50, [&](QColorDialog& d) {
        openedOn = d.currentColor();
        d.setCurrentColor(QColor(0, 0, 255));
        d.reject();
    });
    click(game->f.cmdHaicolr);
    EXPECT_EQ(openedOn, QColor(255, 0, 0));
    EXPECT_EQ(game->s.Haicolr, 0);
    EXPECT_EQ(game->f.fra2.backColor(), rgb(192, 255, 192));
}

}  // namespace
}  // namespace hn::ui
