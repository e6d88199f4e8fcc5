// The results window's copy and the colour buttons in the real windows, with
// the real clipboard, the real colour dialog and real timers.

#include "tests/gui/on_screen.h"
#include "game/results_window.h"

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
    game->state.test.Itiran = QStringLiteral("\r\n1,（無名）,‥,［ 数 ］ ,9個中－9個正解, 100% ,‥,1秒,"
                                    "\r\n2,（花子）,‥,［ 絵 ］ ,3個中－2個正解, 66.7% ,‥,2.4秒,");
    game->state.test.ban = 2;
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    click(game->windows.main.cmdItiran);
    ASSERT_TRUE(game->windows.results);
    click(game->windows.results->cmdCopy);

    const QString expected = game->state.test.Itiran + QStringLiteral("\r\n\r\n") +
                             QStringLiteral("★メモ帳に[コピー]→[貼り付け]→[名前をつけて保存]して（又は.csvファイルで保存）、"
                                            "Excelなどで開いて整えてください。\r\n"
                                            "（[右クリック]→[アプリケーションから開く]→Excelを指定。又はExcelから[開く]→"
                                            "[ファイルの種類]→[すべてのファイル]→ファイルを指定。）");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), expected);
    EXPECT_EQ(data->data(QStringLiteral("text/plain")), expected.toUtf8());
    EXPECT_EQ(game->windows.results->caption(), QStringLiteral("成績・結果"));
    EXPECT_EQ(game->windows.desktop.focus(), &game->windows.results->cmdTxet);

    // The window's own button closes it; the main window and its list stay.
    click(game->windows.results->cmdTojir);
    EXPECT_FALSE(game->windows.results);
    EXPECT_EQ(game->windows.desktop.focus(), &game->windows.main.cmdStart);
    EXPECT_EQ(game->state.test.ban, 2);
}

TEST_F(OnScreen, TheColourDialogIsSharedAndTheTimersTickWhileItIsOpen)
{
    // A number trial is shown for one second; the player opens the text colour
    // dialog at once and takes longer than that to choose.
    click(game->windows.main.cmdStart);
    ASSERT_NE(game->windows.main.tmr1.interval(), 0);
    bool answerPanelWhileOpen = false;
    QColor openedOn;
    whileDialogOpen<QColorDialog>(
        [&](QColorDialog& d) {
            answerPanelWhileOpen = game->windows.main.fra5.visible();
            openedOn = d.currentColor();
            d.setCurrentColor(QColor(255, 0, 0));
            d.accept();
        },
        1600);
    click(game->windows.main.cmdMojicolr);
    EXPECT_TRUE(answerPanelWhileOpen);
    EXPECT_EQ(openedOn, QColor(0, 0, 0));
    EXPECT_EQ(game->state.test.Mojicolr, 255);
    EXPECT_EQ(game->windows.main.lblMsg1.foreColor(), 255);
    EXPECT_EQ(game->windows.desktop.focus(), &game->windows.main.cmdStart);

    // The background button opens the same dialog on the red just chosen; a
    // cancel changes nothing.
    whileDialogOpen<QColorDialog>([&](QColorDialog& d) {
        openedOn = d.currentColor();
        d.setCurrentColor(QColor(0, 0, 255));
        d.reject();
    });
    click(game->windows.main.cmdHaicolr);
    EXPECT_EQ(openedOn, QColor(255, 0, 0));
    EXPECT_EQ(game->state.test.Haicolr, 0);
    EXPECT_EQ(game->windows.main.fra2.backColor(), rgb(192, 255, 192));
}

}  // namespace
}  // namespace hn::ui
