#include "drills/generated_numbers.h"

#include "game/numbers.h"
#include "sources/source_handlers.h"

#include <algorithm>

namespace hn {

NumberTexts::NumberTexts() : engine_(std::random_device{}()) {}

QString NumberTexts::next(const NumberOptions& options)
{
    const int digits = std::clamp(options.digits, NumberOptions::kFewestDigits, NumberOptions::kMostDigits);
    int smallest = 1;
    for (int i = 1; i < digits; ++i)
        smallest *= 10;
    const int largest = smallest * 10 - 1;
    const int magnitude = std::uniform_int_distribution<int>(smallest, largest)(engine_);
    const bool negative = options.negatives && std::bernoulli_distribution(0.5)(engine_);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude);
}

GeneratedNumbers::GeneratedNumbers(Game& game) : game_(game)
{
    game.events.startPressed.push_back([this] { startPressed(); });
    game.events.trialDrawn.push_back([this] { trialDrawn(); });
}

void GeneratedNumbers::setEnabled(bool on)
{
    enabled_ = on;
    if (on || !poolHoldsNumbers_) return;
    poolHoldsNumbers_ = false;
    // The player's own words sit at the front of the pool and stay; the
    // numbers behind them are never drawn, and clearing the word list's tick
    // puts the built-in words back over them.
    if (!ownWordsInUse()) SetBuiltinWords(game_);
}

void GeneratedNumbers::setOptions(const NumberOptions& options)
{
    options_ = options;
    options_.digits = std::clamp(options.digits, NumberOptions::kFewestDigits, NumberOptions::kMostDigits);
}

void GeneratedNumbers::fillPool()
{
    for (QString& word : game_.state.Kotoba)
        word = texts_.next(options_);
    poolHoldsNumbers_ = true;
}

void GeneratedNumbers::startPressed()
{
    latestTrialGenerated_ = enabled_ && game_.controls().inMode(Mode::Words) && !ownWordsInUse();
    if (latestTrialGenerated_) fillPool();
}

void GeneratedNumbers::trialDrawn()
{
    if (!latestTrialGenerated_) return;
    // The draw takes distinct entries of the pool, but entries may hold equal
    // numbers. Each number that equals the one before it is drawn again until
    // it differs, so that every number is equally likely among those that
    // differ from its predecessor; the total the player is asked for follows.
    ControlArray<Label>& words = game_.controls().wordCells();
    const int shown = std::clamp<int>(game_.state.test.k, 0, words.size());
    for (int i = 1; i < shown; ++i) {
        const QString before = words[i - 1].caption();
        const QString repeated = words[i].caption();
        if (repeated != before) continue;
        QString fresh = texts_.next(options_);
        while (fresh == before)
            fresh = texts_.next(options_);
        words[i].setCaption(fresh);
        double oldValue = 0, newValue = 0;
        if (isNumberWord(repeated, &oldValue) && isNumberWord(fresh, &newValue))
            game_.state.test.fra6kei += newValue - oldValue;
    }
}

bool GeneratedNumbers::ownWordsInUse() const
{
    // Only a loaded word list ticks the word list's box while a loaded list
    // is in use; a loaded picture folder leaves that box clear.
    return game_.state.test.Swithlst && game_.controls().ownWordsBox().value() == 1;
}

} // namespace hn
