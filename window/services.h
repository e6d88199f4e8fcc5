#pragma once
// The outside world as the game logic sees it. Each service is a small
// interface; tests and the scenario runner hand in fakes, the program the Qt ones.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace hn {

// A uniform generator on [0, 1), reseeded at every trial start.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double next() = 0;
};

// The shared colour dialog: modal; nullopt when the player cancels.
class ColourDialog {
public:
    virtual ~ColourDialog() = default;
    virtual std::optional<int32_t> choose(int32_t initial) = 0;
};

// The open-file dialog: filters as "description|pattern" pairs in display order.
class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;
    virtual std::optional<QString> open(const QStringList& filters, int firstFilter) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    // False when the system clipboard would not take the text.
    virtual bool setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

}  // namespace hn
