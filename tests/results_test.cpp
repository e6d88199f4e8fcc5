// What the results window does when the clipboard will not take the list.

#include "forms/player.h"
#include "game/results_window.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

// Every setText fails and text() is always empty; clears counts how often the results window
// empties this clipboard.
class RefusingClipboard : public Clipboard {
public:
    void clear() override { ++clears; }
    bool setText(const QString&) override { return false; }
    QString text() const override { return {}; }
    int clears = 0;
};

TEST(ResultsCopy, AClipboardThatRefusesTheTextIsReportedInTheWindowAndChangesNothingElse)
{
    RefusingClipboard refusing;
    // Two passes, each with a fresh Runner: a clipboard that refuses the text, then no clipboard
    // at all (null).
    for (Clipboard* broken : {static_cast<Clipboard*>(&refusing), static_cast<Clipboard*>(nullptr)}) {
        SCOPED_TRACE(broken ? "refusing clipboard" : "no clipboard");
        scenario::Runner r;
        Game& g = *r.game;
        // One row in the results list, so the window opened by cmdItiran has something to copy.
        g.state.test.Itiran = QStringLiteral("\r\n1,（無名）,‥,［ 数 ］ ,3個中－3個正解, 100% ,‥,1秒,");
        g.state.test.ban = 1;
        player::click(g.windows.main.cmdItiran);
        ResultsWindow& w = *g.windows.results;
        player::click(w.txt2);
        player::type(g.windows.desktop, QStringLiteral("\nメモ"));
        // A selection of 4 characters from position 3, which the failed copy must leave exactly as
        // it was.
        w.txt2.setSelStart(3);
        w.txt2.setSelLength(4);
        const QString edited = w.txt2.text();

        g.services.clipboard = broken;
        player::click(w.cmdCopy);
        EXPECT_EQ(w.caption(), QStringLiteral("成績・結果（クリップボードに送れませんでした）"));
        EXPECT_EQ(w.txt2.text(), edited);
        EXPECT_EQ(w.txt2.selStart(), 3);
        EXPECT_EQ(w.txt2.selLength(), 4);
        EXPECT_EQ(g.windows.desktop.focus(), &w.cmdCopy);
        EXPECT_EQ(g.state.test.ban, 1);

        // Once the clipboard works again the next copy goes through and the
        // title says nothing more.
        g.services.clipboard = &r.clipboard;
        player::click(w.cmdCopy);
        EXPECT_EQ(w.caption(), QStringLiteral("成績・結果"));
        EXPECT_EQ(r.clipboard.text(), edited);
        EXPECT_EQ(w.txt2.selLength(), edited.size());
    }
    // Only the first pass ever reaches this object: the second pass has a null clipboard, and both
    // retries go to r.clipboard. So the single clear came from the refusing copy.
    EXPECT_EQ(refusing.clears, 1);
}

} // namespace
} // namespace hn
