#pragma once
// The rules by which the program checks a typed answer: which typed words
// stand for which shown words.

#include <QString>
#include <QStringList>

#include <vector>

namespace hn {

// The form two words are compared in: Unicode NFKC (full-width letters and
// digits become plain ones, half-width katakana full-width), katakana folded
// to hiragana, and every space removed. Two words match when these are equal.
QString matchingKey(const QString& word);

struct RecallResult {
    std::vector<bool> recalled; // one per shown word, in the order shown
    int count = 0;              // shown words recalled
    int unmatched = 0;          // typed words that stand for no shown word
};

// Checks the typed words, one per line and in any order, against the shown
// words. Each shown word counts once: a word typed twice counts once, unless
// it was shown twice. Empty lines are no words.
RecallResult matchRecall(const QStringList& shown, const QString& typed);

struct RecognitionResult {
    int hits = 0;       // pictures picked that were shown
    int falsePicks = 0; // pictures picked that were not
    int count = 0;      // hits less false picks, never below 0
};

// `shown[i]` tells whether choice i was among the shown pictures, `picked[i]`
// whether the player picked it; the shorter list decides how many count.
RecognitionResult scoreRecognition(const std::vector<bool>& shown, const std::vector<bool>& picked);

} // namespace hn
