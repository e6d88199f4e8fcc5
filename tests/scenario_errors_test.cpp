// Lines the scenario runner must refuse, each with its reason.

#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn::scenario {
namespace {

TEST(ScenarioErrors, EachBadLineStopsWithItsReason)
{
    // Each case pairs a script line with the reason that must follow the "error: line N: " prefix.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"bogus x", "unknown command: bogus"},
        {"get nosuch.Caption", "unknown control: nosuch"},
        {"get cmdStart.Nope", "unknown property: cmdStart.Nope"},
        {"get nothing", "unknown name: nothing"},
        {"set cmdStart.Caption 12x", "malformed value: 12x"},
        {"set cmdStart.Caption \"open", "unterminated text"},
        {"set cmdStart.Caption \"a\\q\"", "unknown escape \\q"},
        {"set hsclKosu.Value 20", "malformed value: 20"},
        {"set cmdStart.Caption", "set: expected 2 word(s)"},
        {"random 1.5", "random: not in [0, 1): 1.5"},
        {"wait soon", "malformed number: soon"},
        {"drag cmdStart 3", "cmdStart is not a scroll bar"},
        {"close cmdStart", "close: not a window: cmdStart"},
        {"type 123", "type: expected a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh Runner for each case, so a failure on one line cannot carry into the next.
        Runner r;
        // The line number passed here, 7, must reappear in the error text.
        EXPECT_FALSE(r.runLine(QString::fromUtf8(c.line), 7));
        EXPECT_EQ(r.error, QStringLiteral("error: line 7: ") + QString::fromUtf8(c.error));
    }
}

TEST(ScenarioErrors, CommentsAndBlankLinesAreSkipped)
{
    Runner r;
    // Returns 0 because empty lines, whitespace-only lines and lines whose first non-space
    // character is "#" are skipped, even when they hold quotes or a bad command. Only the last
    // line produces output.
    EXPECT_EQ(r.run({"", "   ", "# bogus", "  # a \"quoted\", text", "get cmdEnd.Caption"}), 0);
    EXPECT_EQ(r.output, QStringLiteral("cmdEnd.Caption = \"終る\"\n"));
}

} // namespace
} // namespace hn::scenario
