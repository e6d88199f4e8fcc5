#pragma once
// Answers the program checks, beside the self-score the windows define: typed
// recall of words and recognition of pictures. Either is chosen in the
// settings menu; the self-score stays the default. When a presentation ends
// the board asks for the answer here instead of for a count; the check button
// (答合せ) reveals the items as ever, and the count found is then typed into
// the self-score box as the player would type it, so that verdict, result
// line and score record are exactly those of a self-scored trial.

#include "drills/answer_matching.h"
#include "game/game.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace hn {

class CheckedAnswers {
public:
    // Listens to `game` from now on; the game's events must not be raised
    // once this object is gone.
    explicit CheckedAnswers(Game& game);
    CheckedAnswers(const CheckedAnswers&) = delete;
    CheckedAnswers& operator=(const CheckedAnswers&) = delete;

    void setMethod(AnswerMethod method) { method_ = method; }
    AnswerMethod method() const { return method_; }

    // Typed recall: asked after a word presentation, until checked.
    bool recallAsked() const { return recallAsked_; }
    void setRecallText(const QString& text) { recallText_ = text; }
    const QString& recallText() const { return recallText_; }
    // After the check: the shown words and which of them were recalled.
    const QStringList& shownWords() const { return shownWords_; }
    const std::optional<RecallResult>& recallResult() const { return recallResult_; }

    // Recognition: asked after a picture presentation, until checked. The
    // choices are the shown pictures and as many others, in random order.
    bool choiceAsked() const { return choiceAsked_; }
    const std::vector<Picture>& choices() const { return choices_; }
    const std::vector<bool>& picked() const { return picked_; }
    void toggle(int choice);
    // A key the player pressed while choosing: the choice's number picks it
    // or takes it back. With ten or more choices a 1 waits for the digit
    // that may follow it; any other key lets it stand alone.
    void key(QChar c);
    // After the check: which choices had been shown, and the score.
    const std::vector<bool>& choiceWasShown() const { return wasShown_; }
    const std::optional<RecognitionResult>& recognitionResult() const { return recognitionResult_; }

    // 答合せ, as the player clicks it.
    void check();

    // Called whenever what the player sees here changes.
    std::function<void()> changed;
    // For tests: a known order of the choices.
    void reseed(uint64_t seed) { engine_.seed(seed); }

private:
    void startPressed();
    void answerAsked();
    void checkPressed();
    void buildChoices();
    void finishRecall();
    void finishRecognition();
    void enterCount(const AnswerCheck& check);
    void notify()
    {
        if (changed) changed();
    }

    Game& game_;
    AnswerMethod method_ = AnswerMethod::SelfScored;
    bool recallAsked_ = false;
    QString recallText_;
    QStringList shownWords_;
    std::optional<RecallResult> recallResult_;
    bool choiceAsked_ = false;
    std::vector<Picture> choices_;
    std::vector<bool> picked_;
    std::vector<bool> wasShown_;
    std::optional<RecognitionResult> recognitionResult_;
    bool pendingOne_ = false;
    // Its own generator, so that the choices never take numbers the game's
    // draw (or a script's queue) was meant to have.
    std::mt19937_64 engine_{std::random_device{}()};
};

} // namespace hn
