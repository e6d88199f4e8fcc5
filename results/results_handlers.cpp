#include "game/game.h"
#include "results/results_handlers.h"
#include "game/results_window.h"

namespace hn {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("成績・結果");
// Shown in the title bar when the clipboard would not take the text: a message
// box would hide the very list the player wants to keep.
const QString kCopyFailedTitle = QStringLiteral("成績・結果（クリップボードに送れませんでした）");

// The score list followed by the two notes that tell the player how to keep it.
QString displayText(const QString& list)
{
    return list + kCrLf + kCrLf +
           QStringLiteral("★メモ帳に[コピー]→[貼り付け]→[名前をつけて保存]して（又は.csvファイルで保存）、"
                          "Excelなどで開いて整えてください。") +
           kCrLf +
           QStringLiteral("（[右クリック]→[アプリケーションから開く]→Excelを指定。又はExcelから[開く]→"
                          "[ファイルの種類]→[すべてのファイル]→ファイルを指定。）");
}

}  // namespace

void cmdItiran_Click(Game& g)
{
    ResultsWindow& w = g.windows.loadResults();
    w.setFocus();
    // A window that gets the focus with no control of its own holding it hands
    // the focus to its first tab stop, as the real window does on activation.
    Control* focus = g.windows.desktop.focus();
    if (focus && focus->form() == &w) return;
    for (Control* c : w.tabOrder())
        if (c->setFocus()) break;
}

void frm2_Form_Load(Game& g) { g.windows.results->txt2.setText(displayText(g.state.test.Itiran)); }

void frm2_Form_Resize(Game& g)
{
    ResultsWindow& w = *g.windows.results;
    // A window dragged smaller than the margins, or minimized, would give the
    // box a negative size; each side then keeps the size it had.
    const float width = w.width() - 800;
    if (width >= 0) w.txt2.setWidth(width);
    const float height = w.height() - 1500;
    if (height >= 0) w.txt2.setHeight(height);
}

void cmdTxet_Click(Game& g) { g.windows.results->txt2.setText(displayText(g.state.test.Itiran)); }

void cmdCopy_Click(Game& g)
{
    ResultsWindow& w = *g.windows.results;
    Clipboard* clipboard = g.services.clipboard;
    if (clipboard) clipboard->clear();
    if (!clipboard || !clipboard->setText(w.txt2.text())) {
        // Nothing was copied: the box keeps its text and selection, so the
        // player can try again or copy by hand.
        w.setCaption(kCopyFailedTitle);
        return;
    }
    w.setCaption(kTitle);
    w.txt2.setSelStart(0);
    w.txt2.setSelLength(static_cast<int>(w.txt2.text().size()));
    w.txt2.setFocus();
    w.cmdTxet.setFocus();
}

void cmdCler_Click(Game& g)
{
    ResultsWindow& w = *g.windows.results;
    w.txt2.setText(QString());
    g.state.test.Itiran.clear();
    g.state.test.ban = 0;
    w.cmdTojir.setFocus();
}

void cmdTojir_Click(Game& g)
{
    // Unloading destroys this window and the button whose Click is running:
    // touch nothing of it afterwards.
    g.windows.unloadResults();
    g.windows.main.cmdStart.setFocus();
}

}  // namespace hn
