// Answers the program checks: the matching rules of typed recall, the score
// of recognition, and both played through the windows as the player does,
// ending in the self-score box exactly as a typed count would.

#include "drills/answer_matching.h"
#include "drills/checked_answers.h"
#include "forms/player.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

// Each case gives the words shown, the text typed, which shown words count as recalled, and how
// many typed lines matched no shown word; the cases show katakana, half-width and full-width forms
// folded, spaces and empty lines dropped, and letter case kept.
TEST(AnswerMatching, TypedWordsAgainstShownWords)
{
    struct Case {
        const char* what;
        QStringList shown;
        const char* typed;
        std::vector<bool> recalled;
        int unmatched;
    };
    // Builds a QStringList from UTF-8 literals, since the cases hold their Japanese words as plain
    // char pointers.
    const auto s = [](std::initializer_list<const char*> words) {
        QStringList list;
        for (const char* w : words)
            list << QString::fromUtf8(w);
        return list;
    };
    const std::vector<Case> cases = {
        {"exact, in any order", s({"うみ", "やま", "そら"}), "そら\nうみ", {true, false, true}, 0},
        {"katakana folds to hiragana", s({"りんご"}), "リンゴ", {true}, 0},
        {"half-width katakana, by NFKC", s({"りんご"}), "ﾘﾝｺﾞ", {true}, 0},
        {"full-width letters and digits, by NFKC", s({"ABC12"}), "ＡＢＣ１２", {true}, 0},
        {"spaces of any width removed", s({"しろ くま"}), "　しろくま ", {true}, 0},
        {"a word typed twice counts once", s({"うみ", "やま"}), "うみ\nウミ", {true, false}, 0},
        {"a word shown twice counts twice", s({"うみ", "うみ"}), "うみ\nうみ", {true, true}, 0},
        {"extras match nothing", s({"うみ"}), "かわ\nうみ\nもり", {true}, 2},
        {"empty lines and CR LF are no words", s({"うみ", "やま"}), "\r\n\r\nやま\r\n  \n", {false, true}, 0},
        {"letters keep their case", s({"abc"}), "ABC", {false}, 1},
        {"nothing typed", s({"うみ"}), "", {false}, 0},
    };
    for (const Case& c : cases) {
        const RecallResult r = matchRecall(c.shown, QString::fromUtf8(c.typed));
        EXPECT_EQ(r.recalled, c.recalled) << c.what;
        // The expected count is the number of true entries, so a case only states which words were
        // recalled: {true, false, true} gives 2.
        EXPECT_EQ(r.count, static_cast<int>(std::count(c.recalled.begin(), c.recalled.end(), true))) << c.what;
        EXPECT_EQ(r.unmatched, c.unmatched) << c.what;
    }
}

TEST(AnswerMatching, RecognitionIsHitsLessFalsePicksNeverBelowZero)
{
    // Positions 0, 2 and 4 were shown; the count is hits less false picks, floored at zero:
    // picking the first three gives hits 2 (0 and 2), one false pick (1) and count 1.
    const std::vector<bool> shown = {true, false, true, false, true, false};
    struct Case {
        std::vector<bool> picked;
        int hits, falsePicks, count;
    };
    for (const Case& c : std::vector<Case>{{{false, false, false, false, false, false}, 0, 0, 0},
                                           {{true, false, true, false, true, false}, 3, 0, 3},
                                           {{true, true, true, false, false, false}, 2, 1, 1},
                                           {{true, true, true, true, true, true}, 3, 3, 0},
                                           {{false, true, false, true, false, false}, 0, 2, 0},
                                           // A list cut short scores what it has.
                                           {{true, false}, 1, 0, 1}}) {
        const RecognitionResult r = scoreRecognition(shown, c.picked);
        EXPECT_EQ(r.hits, c.hits);
        EXPECT_EQ(r.falsePicks, c.falsePicks);
        EXPECT_EQ(r.count, c.count);
    }
}

class Checked : public ::testing::Test {
protected:
    scenario::Runner r;
    Game& g = *r.game;
    MainWindow& f = g.windows.main;
    CheckedAnswers& answers = *r.answers;
    // Filled in order by the trialScored handler that SetUp adds, one entry each time a trial is
    // scored.
    std::vector<ScoredTrial> scored;

    void SetUp() override
    {
        g.events.trialScored.push_back([this](const ScoredTrial& t) { scored.push_back(t); });
    }

    // Starts a trial of k items with hsclTime at 100, then moves the clock past the showing and
    // expects fra4 to be visible before the test answers.
    void play(Mode mode, int k)
    {
        player::click(f.modeButton(mode));
        ASSERT_TRUE(f.hsclKosu.setValue(k));
        ASSERT_TRUE(f.hsclTime.setValue(100));
        player::click(f.cmdStart);
        // The clock moves one step more than the items: for k = 4 it advances 500.
        r.clock.advance((k + 1) * 100);
        ASSERT_TRUE(f.fra4.visible());
    }
};

TEST_F(Checked, TypedRecallEntersTheCountAsTheSelfScore)
{
    answers.setMethod(AnswerMethod::Typed);
    play(Mode::Words, 4);
    ASSERT_TRUE(answers.recallAsked());
    const QString first = f.lblKotae[0].caption(), third = f.lblKotae[2].caption();
    // The text holds the first and third shown words and one word never shown, so recalled is
    // {true, false, true, false}, the count 2 and unmatched 1.
    answers.setRecallText(first + QStringLiteral("\nぜったいにないことば\n") + third);
    answers.check();

    EXPECT_FALSE(answers.recallAsked());
    ASSERT_TRUE(answers.recallResult());
    EXPECT_EQ(answers.recallResult()->recalled, (std::vector<bool>{true, false, true, false}));
    // The board shows the words as after the player's own check.
    EXPECT_TRUE(f.lblKotae[3].visible());
    EXPECT_EQ(f.txtSeikai.text(), QStringLiteral("2"));
    EXPECT_EQ(g.state.test.aka, 2);
    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(scored[0].correct, 2);
    EXPECT_EQ(scored[0].check.method, AnswerMethod::Typed);
    EXPECT_EQ(scored[0].check.unmatched, 1);
    // The same record as a self-score of 2.
    EXPECT_TRUE(g.state.test.seiseki.contains(QStringLiteral("4個中－2個正解")));

    // A count corrected by hand is the player's own.
    player::click(f.txtSeikai);
    player::erase(g.windows.desktop);
    player::click(f.txtSeikai);
    player::type(g.windows.desktop, QStringLiteral("3"));
    EXPECT_EQ(scored.back().correct, 3);
    EXPECT_EQ(scored.back().check.method, AnswerMethod::SelfScored);
}

TEST_F(Checked, TheSelfScoreStaysTheDefaultAndFlashArithmeticIsNotAsked)
{
    // The first trial runs with the method left as it was, so recall must not be asked; Typed is
    // set only afterwards.
    play(Mode::Words, 3);
    EXPECT_FALSE(answers.recallAsked());
    answers.setMethod(AnswerMethod::Typed);
    // After cmdKei the next trial, started with Typed in force, still asks nothing once its 400
    // have passed.
    player::click(f.cmdKei);
    player::click(f.cmdStart);
    r.clock.advance(400);
    EXPECT_FALSE(answers.recallAsked());
    // Typed recall does not ask after a picture trial.
    player::click(f.cmdKei);
    play(Mode::Pictures, 3);
    EXPECT_FALSE(answers.recallAsked());
    EXPECT_FALSE(answers.choiceAsked());
}

TEST_F(Checked, RecognitionOffersTheShownAndAsManyOthers)
{
    answers.setMethod(AnswerMethod::Chosen);
    answers.reseed(7);
    play(Mode::Pictures, 6);
    ASSERT_TRUE(answers.choiceAsked());
    // Six pictures were shown, so twelve choices are offered: those six and six others.
    ASSERT_EQ(answers.choices().size(), 12u);
    std::vector<Picture> shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(f.img1[i].picture());
    int ofShown = 0;
    // Each choice must agree with choiceWasShown and differ from every earlier choice, so no
    // picture is offered twice and exactly six are counted as shown.
    for (size_t i = 0; i < answers.choices().size(); ++i) {
        const bool isShown = std::find(shown.begin(), shown.end(), answers.choices()[i]) != shown.end();
        EXPECT_EQ(isShown, answers.choiceWasShown()[i]);
        ofShown += isShown;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(answers.choices()[i], answers.choices()[j]);
    }
    EXPECT_EQ(ofShown, 6);

    // Keys: "1" waits for a second digit with twelve choices; "1" "2" is 12,
    // "1" then a space is 1 alone, "3" is 3.
    for (QChar c : QStringLiteral("12 1 3"))
        answers.key(c);
    // Choices 12, 1 and 3 are positions 11, 0 and 2.
    std::vector<bool> expected(12, false);
    expected[11] = expected[0] = expected[2] = true;
    EXPECT_EQ(answers.picked(), expected);

    // Which picks were shown depends on the seeded order, so the expected hits and false picks are
    // counted from choiceWasShown rather than fixed.
    int hits = 0, falsePicks = 0;
    for (int i : {0, 2, 11})
        (answers.choiceWasShown()[static_cast<size_t>(i)] ? hits : falsePicks)++;
    answers.check();
    ASSERT_EQ(scored.size(), 1u);
    // With, say, one hit and two false picks the score is max(0, -1) = 0.
    EXPECT_EQ(scored[0].correct, std::max(0, hits - falsePicks));
    EXPECT_EQ(scored[0].check.method, AnswerMethod::Chosen);
    EXPECT_EQ(scored[0].check.hits, hits);
    EXPECT_EQ(scored[0].check.falsePicks, falsePicks);
    // After the check, img1[5], the last of the six shown pictures, is expected to be visible.
    EXPECT_TRUE(f.img1[5].visible());
    // A new trial asks afresh.
    player::click(f.cmdStart);
    EXPECT_FALSE(answers.recognitionResult());
    EXPECT_FALSE(answers.choiceAsked());
}

} // namespace
} // namespace hn
