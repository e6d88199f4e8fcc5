// The text box's editing rules away from the end of the text, and the mapping
// between the model's CR LF text and the lines a multi-line box shows.

#include "platform/controls/text_editing.h"

#include <gtest/gtest.h>

namespace hn::ui {
namespace {

struct ReplaceCase {
    const char16_t* text;
    Span span;
    const char16_t* piece;
    int maxLength;
    const char16_t* expected;
    int caret;
};

TEST(TextEditing, ReplaceKeepsMaxLengthWithoutSplittingALineBreakOrAPair)
{
    const ReplaceCase cases[] = {
        {u"abcd", {1, 0}, u"x", 0, u"axbcd", 2},
        {u"abcd", {1, 2}, u"x", 0, u"axd", 2},
        {u"abcd", {1, 2}, u"", 0, u"ad", 1},
        {u"abc", {0, 0}, u"xyz", 5, u"xyabc", 2}, // only what fits
        {u"abcd", {1, 0}, u"x", 4, u"abcd", 1},   // full: refused
        {u"abcd", {1, 2}, u"xy", 4, u"axyd", 3},  // the selection makes room
        {u"ab", {2, 0}, u"\r\nc", 3, u"ab", 2},   // half a line break never goes in
        {u"ab", {1, 0}, u"\U0001F600", 4, u"a\U0001F600b", 3},
        {u"ab", {1, 0}, u"x\U0001F600", 4, u"axb", 2}, // no half of a surrogate pair
    };
    for (const auto& c : cases) {
        const Edit e = replaceSpan(QString::fromUtf16(c.text), c.span, QString::fromUtf16(c.piece), c.maxLength);
        EXPECT_EQ(e.text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(e.caret, c.caret) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TextEditing, BackspaceAndDeleteTakeALineBreakWhole)
{
    const QString text = QStringLiteral("a\r\nb");
    EXPECT_EQ(backspaceSpan(text, 3), (Span{1, 2}));
    EXPECT_EQ(backspaceSpan(text, 4), (Span{3, 1}));
    EXPECT_EQ(backspaceSpan(text, 0), (Span{0, 0}));
    EXPECT_EQ(deleteSpan(text, 1), (Span{1, 2}));
    EXPECT_EQ(deleteSpan(text, 4), (Span{4, 0}));
}

TEST(TextEditing, PastedTextFollowsTheKindOfBox)
{
    EXPECT_EQ(pastedText(QStringLiteral("C:\\絵\r\nmore"), false), QStringLiteral("C:\\絵"));
    EXPECT_EQ(pastedText(QStringLiteral("1\n2\r\n3\r4"), true), QStringLiteral("1\r\n2\r\n3\r\n4"));
}

TEST(TextEditing, PositionsMapBetweenTheModelAndTheShownLines)
{
    const QString text = QStringLiteral("12\r\n3\r\n");
    EXPECT_EQ(displayText(text), QStringLiteral("12\n3\n"));
    const int modelAt[] = {0, 1, 2, 4, 5, 7};
    for (int shown = 0; shown < 6; ++shown) {
        EXPECT_EQ(toModelIndex(text, shown), modelAt[shown]);
        EXPECT_EQ(toDisplayIndex(text, modelAt[shown]), shown);
    }
}

} // namespace
} // namespace hn::ui
