/*
 * Runs the program-checked answers through the game's event lists. answerAsked opens typed recall
 * or picture choice, depending on method_ and the board's mode. checkPressed scores whichever one
 * is open. enterCount types the count into the self-score box, so the game's own scoring path
 * handles it. startPressed clears everything, and notify calls changed whenever what the player
 * sees here moves.
 */
#include "drills/checked_answers.h"

#include "forms/player.h"
#include "game/numbers.h"
#include "game/procedures.h"

#include <algorithm>

namespace hn {

CheckedAnswers::CheckedAnswers(Game& game) : game_(game)
{
    game.events.startPressed.push_back([this] { startPressed(); });
    game.events.answerAsked.push_back([this] { answerAsked(); });
    game.events.checkPressed.push_back([this] { checkPressed(); });
}

void CheckedAnswers::startPressed()
{
    // Notifies only if something had been open or shown, so a start with nothing to clear stays
    // silent.
    const bool shown = recallAsked_ || choiceAsked_ || recallResult_ || recognitionResult_;
    recallAsked_ = choiceAsked_ = pendingOne_ = false;
    recallText_.clear();
    shownWords_.clear();
    recallResult_.reset();
    choices_.clear();
    picked_.clear();
    wasShown_.clear();
    recognitionResult_.reset();
    if (shown) notify();
}

void CheckedAnswers::answerAsked()
{
    const PlayerControls controls = game_.controls();
    // Flash arithmetic asks for a total, not for the items.
    if (!controls.selfScorePanel().visible()) return;
    if (method_ == AnswerMethod::Typed && controls.inMode(Mode::Words)) {
        recallAsked_ = true;
        notify();
    } else if (method_ == AnswerMethod::Chosen && controls.inMode(Mode::Pictures)) {
        buildChoices();
        choiceAsked_ = true;
        notify();
    }
}

void CheckedAnswers::buildChoices()
{
    const PlayerControls controls = game_.controls();
    // At most nine cells are read, with k held to 0..9.
    const int k = std::clamp<int>(game_.state.test.k, 0, 9);
    std::vector<Picture> shown;
    for (int i = 0; i < k; ++i)
        if (const Picture& p = controls.pictureCells()[i].picture()) shown.push_back(p);
    ControlArray<Image>& pool = game_.state.test.Swithlst ? controls.ownPictures() : controls.builtinPictures();
    const int range = std::clamp<int>(game_.procedures.DrawRange(game_), 0, pool.size());
    std::vector<Picture> others;
    for (int i = 0; i < range; ++i) {
        const Picture& p = pool[i].picture();
        // Other pictures leave out the shown ones and repeats. After the shuffle they are cut to
        // as many as were shown. With 4 shown and 10 others there are 8 choices, or fewer if the
        // pool runs short.
        if (p && std::find(shown.begin(), shown.end(), p) == shown.end() &&
            std::find(others.begin(), others.end(), p) == others.end())
            others.push_back(p);
    }
    std::shuffle(others.begin(), others.end(), engine_);
    others.resize(std::min(others.size(), shown.size()));

    choices_ = shown;
    choices_.insert(choices_.end(), others.begin(), others.end());
    wasShown_.assign(choices_.size(), false);
    // The shown pictures come first, so the first shown.size() marks are true until the index
    // shuffle below.
    std::fill(wasShown_.begin(), wasShown_.begin() + static_cast<std::ptrdiff_t>(shown.size()), true);
    // One shuffle of the indexes keeps each choice with its mark.
    std::vector<size_t> order(choices_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), engine_);
    std::vector<Picture> shuffled;
    std::vector<bool> marks;
    for (size_t i : order) {
        shuffled.push_back(choices_[i]);
        marks.push_back(wasShown_[i]);
    }
    choices_ = std::move(shuffled);
    wasShown_ = std::move(marks);
    picked_.assign(choices_.size(), false);
}

void CheckedAnswers::toggle(int choice)
{
    if (!choiceAsked_ || choice < 0 || choice >= static_cast<int>(picked_.size())) return;
    picked_[static_cast<size_t>(choice)] = !picked_[static_cast<size_t>(choice)];
    notify();
}

void CheckedAnswers::key(QChar c)
{
    if (!choiceAsked_) return;
    const int count = static_cast<int>(choices_.size());
    const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0' : -1;
    if (pendingOne_) {
        pendingOne_ = false;
        // With 12 choices, 1 then 2 toggles choice 12 (index 11). With 1 then 5, 15 is beyond 12,
        // so choice 1 is toggled and the 5 is then handled on its own below.
        if (digit >= 0 && 10 + digit <= count) {
            toggle(10 + digit - 1);
            return;
        }
        toggle(0);
    }
    // With fewer than ten choices a 1 toggles at once.
    if (digit == 1 && count >= 10)
        pendingOne_ = true;
    else if (digit >= 1 && digit <= count)
        toggle(digit - 1);
}

void CheckedAnswers::check()
{
    // A space settles a waiting 1 as choice 1 before the check is clicked.
    if (pendingOne_) key(QChar(u' '));
    player::click(game_.controls().checkButton());
}

void CheckedAnswers::checkPressed()
{
    if (recallAsked_)
        finishRecall();
    else if (choiceAsked_)
        finishRecognition();
}

void CheckedAnswers::finishRecall()
{
    const PlayerControls controls = game_.controls();
    recallAsked_ = false;
    shownWords_.clear();
    // The words matched are those in the first k word cells, with k held to 0..9, as they stand at
    // the check.
    for (int i = 0; i < std::clamp<int>(game_.state.test.k, 0, 9); ++i)
        shownWords_ << controls.wordCells()[i].caption();
    const RecallResult result = matchRecall(shownWords_, recallText_);
    recallResult_ = result;
    enterCount({.method = AnswerMethod::Typed, .count = result.count, .unmatched = result.unmatched});
    notify();
}

void CheckedAnswers::finishRecognition()
{
    choiceAsked_ = false;
    pendingOne_ = false;
    const RecognitionResult result = scoreRecognition(wasShown_, picked_);
    recognitionResult_ = result;
    enterCount(
        {.method = AnswerMethod::Chosen, .count = result.count, .hits = result.hits, .falsePicks = result.falsePicks});
    notify();
}

void CheckedAnswers::enterCount(const AnswerCheck& check)
{
    TextBox& box = game_.controls().selfScoreBox();
    game_.state.answerCheck = check;
    // The check button's handler put the focus into the box, as for the player.
    player::click(box);
    // Text already in the box is erased first, so the count replaces it instead of adding to it.
    if (!box.text().isEmpty()) player::erase(game_.windows.desktop);
    player::type(game_.windows.desktop, numberText(int32_t{check.count}));
}

} // namespace hn
