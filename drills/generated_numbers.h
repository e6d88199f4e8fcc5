#pragma once
// Generated flash numbers: a word source that needs no file. While it is on,
// every word trial's pool is filled afresh with random whole numbers of the
// chosen length just before the trial draws from it, so flash arithmetic
// runs with numbers of that length. Two equal numbers flashed one after the
// other look like one, so no number follows itself within a trial. The
// player's own word list, while it is in use, goes first; the built-in words
// come back when the source is switched off.

#include "game/game.h"

#include <QString>

#include <cstdint>
#include <random>

namespace hn {

struct NumberOptions {
    static constexpr int kFewestDigits = 1;
    static constexpr int kMostDigits = 5;
    int digits = 2;         // digits of every number, 1 to 5
    bool negatives = false; // whether a number may be below zero
    bool operator==(const NumberOptions&) const = default;
};

// Random numbers as the texts the pool holds: plain ASCII digits, with "-"
// before a negative one. It has a generator of its own, so that it never
// takes numbers the game's draw (or a script's queue) was meant to have.
class NumberTexts {
public:
    NumberTexts();
    explicit NumberTexts(uint64_t seed) : engine_(seed) {}
    // A number of exactly `options.digits` digits (clamped to 1 to 5), never 0.
    QString next(const NumberOptions& options);

private:
    std::mt19937_64 engine_;
};

class GeneratedNumbers {
public:
    // Listens to `game`'s start button from now on; the game's events must
    // not be raised once this object is gone.
    explicit GeneratedNumbers(Game& game);
    GeneratedNumbers(const GeneratedNumbers&) = delete;
    GeneratedNumbers& operator=(const GeneratedNumbers&) = delete;

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    void setOptions(const NumberOptions& options);
    const NumberOptions& options() const { return options_; }

    // Fills the whole word pool with fresh numbers (what a start press does
    // while the source is in use).
    void fillPool();
    // Whether the latest trial's words are numbers made here (for the log,
    // which says where a trial's items came from).
    bool latestTrialGenerated() const { return latestTrialGenerated_; }
    // For tests: a generator with a known seed.
    void reseed(uint64_t seed) { texts_ = NumberTexts(seed); }

private:
    void startPressed();
    void trialDrawn();
    bool ownWordsInUse() const;

    Game& game_;
    NumberTexts texts_;
    NumberOptions options_;
    bool enabled_ = false;
    bool poolHoldsNumbers_ = false;
    bool latestTrialGenerated_ = false;
};

} // namespace hn
