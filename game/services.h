#pragma once
// The outside world as the game logic sees it, every interface in one place:
// timers, the wall clock, random numbers, the colour and open-file dialogs,
// the clipboard, reading files, listing folders, decoding pictures and ending
// the program. Only the byte stream a file is read through is declared below
// the game, with the readers that take it (media/byte_stream.h).
// Each service is a small interface; tests and the scenario runner hand in
// fakes, the program the Qt ones.

#include "forms/desktop.h"
#include "media/byte_stream.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hn {

// A uniform generator on [0, 1), reseeded at every trial start.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double next() = 0;
};

// The date and time of day, for what is kept beyond the run (the training
// log's dates). Apart from the timers, so that the runner and the tests can
// set it while the timers keep their own virtual time.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual int64_t nowUtcMs() const = 0;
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

class TextFileReader {
public:
    virtual ~TextFileReader() = default;
    // Opens a plain file for reading. Null when the path names nothing, a
    // folder, a device or a pipe, or a file that cannot be opened.
    virtual std::unique_ptr<InputStream> open(const QString& path) = 0;
};

class FolderLister {
public:
    virtual ~FolderLister() = default;
    // The names (without the folder) of the plain files of a folder, in no
    // particular order. Subfolders, devices and pipes are left out. Nullopt
    // when the path does not name a folder that can be listed.
    virtual std::optional<QStringList> plainFiles(const QString& folder) = 0;
};

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Loads the picture files at `paths` and returns one picture per path, in
    // order, each tagged with its file name. Each picture is no larger than
    // `fit` logical pixels in either direction, since nothing shows it larger.
    // A null picture marks a file that could not be read, is not a JPEG, GIF
    // or BMP picture, is cut short, or declares a size too large to decode,
    // and every one after it when the player cancelled the load. Every file
    // before the first failure is loaded; the files after it may be left
    // null unread.
    virtual std::vector<Picture> load(const QStringList& paths, QSize fit) = 0;
};

// A clock for what is timed to the screen's frames (the flash-arithmetic
// drill): a monotonic time in milliseconds with their fractions, the refresh
// rate of the screen, and one wake-up at a chosen moment.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double nowMs() const = 0;
    // Frames a second of the screen the drill is shown on.
    virtual double frameHz() const = 0;
    // Calls `due` once at `atMs`, or as soon as it can when that has passed;
    // replaces an earlier request.
    virtual void wakeAt(double atMs, std::function<void()> due) = 0;
    virtual void cancel() = 0;
};

// The short sounds of the sound cues, each made by the program itself.
enum class Cue { Countdown, Tick, Right, Wrong };

// Plays the cues. A machine without sound plays nothing, says nothing and
// makes nobody wait.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays `cue` as soon as it can.
    virtual void play(Cue cue) = 0;
    // Plays `cue` so that it is heard `inMs` from now, as nearly as the output
    // allows. A player that cannot look ahead plays it at once, and says so
    // with a lead of 0, so that nobody hands it a cue early.
    virtual void playIn(Cue cue, double inMs)
    {
        (void)inMs;
        play(cue);
    }
    // How long before its moment a cue is best handed in.
    virtual double leadMs() const { return 0; }
    // Forgets the cues handed in ahead that have not begun to play.
    virtual void withdrawAhead() {}
};

// Every service the game uses. The timers also drive the windows' timer
// controls (see Desktop).
struct Services {
    TimerService* timers = nullptr;
    WallClock* wallClock = nullptr;
    RandomSource* random = nullptr;
    ColourDialog* colours = nullptr;
    OpenFileDialog* openFile = nullptr;
    Clipboard* clipboard = nullptr;
    TextFileReader* textFiles = nullptr;
    FolderLister* folders = nullptr;
    PictureLoader* pictures = nullptr;
    // Silent where there is none.
    SoundPlayer* sound = nullptr;
    // Ends the program's event loop; the game has already closed its windows.
    std::function<void()> quit;
};

} // namespace hn
