#pragma once
// The real program on a virtual X server of its own, played with real X
// input: keys go through the server (XTest) as a keyboard's do, so the server
// repeats a held key as it does for a player, and the program's windows are
// framed as the server frames them. Each test gets its own server, its own
// home and its own log; nothing of the user's is read or written.

#include <QMap>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using Display = struct _XDisplay;
using KeySymbol = unsigned long;

namespace hn::real {

// An Xvfb that chooses a free display number itself, with the key repeat of a
// desktop (the first repeat after 660 ms, then every 40 ms).
class VirtualServer {
public:
    // A screen of `size` pixels; a desktop's common sizes show what fits where.
    explicit VirtualServer(QSize size = QSize(1280, 1024));
    ~VirtualServer();
    VirtualServer(const VirtualServer&) = delete;
    VirtualServer& operator=(const VirtualServer&) = delete;

    bool running() const { return display_ != nullptr; }
    QString name() const { return name_; }
    Display* display() const { return display_; }
    // Why the server could not be started, for the test's message.
    QString problem() const { return problem_; }

private:
    QProcess xvfb_;
    QString name_;
    Display* display_ = nullptr;
    QString problem_;
};

// Keeps every core busy while it lives, as other programs do on a busy
// machine: the program's threads then wait for their turn, and events that
// the server sends together may reach the program apart.
class BusyMachine {
public:
    BusyMachine();
    ~BusyMachine();
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

// One trial's row of the training log.
using LogRow = QMap<QString, QVariant>;

class RealProgram {
public:
    // The settings file the program finds at start, as 設定を覚える keeps it
    // (empty: the program's defaults).
    explicit RealProgram(VirtualServer& server, const QMap<QString, QString>& settings = {});
    ~RealProgram();
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    // True once the main window is on screen, has the keyboard and has opened
    // its log, so that the player's first key counts.
    bool ready() const { return mainWindow_ != 0; }
    QString problem() const { return problem_; }

    // Keys as a keyboard gives them: down and up, with modifiers held around.
    void tap(KeySymbol key, KeySymbol modifier = 0);
    void type(const QString& ascii);
    // Holds `key` down for about `ms` and gives back how long it really was
    // down, measured around the server's own handling of the two events.
    std::chrono::milliseconds hold(KeySymbol key, std::chrono::milliseconds ms);
    // Waits for a top-level window of this title to be on screen.
    bool windowAppears(const QString& title, std::chrono::milliseconds within);
    // Where the top-level window of this title lies on the screen; empty
    // where there is none.
    QRect windowGeometry(const QString& title) const;
    // Lets `ms` pass for the program to play its part.
    static void pause(std::chrono::milliseconds ms);

    // The log's rows, once `count` of them are written (or whatever there is
    // when the wait runs out).
    QList<LogRow> logRows(int count, std::chrono::milliseconds within = std::chrono::seconds(5));
    // Quits through the main window's own shortcut and waits for the end.
    bool quit();
    // How long the last quit took, from the key to the end of the process.
    std::chrono::milliseconds quitTook() const { return quitTook_; }

private:
    unsigned long findWindow(const QString& title) const;
    void key(KeySymbol key, bool down);

    VirtualServer& server_;
    QTemporaryDir home_;
    QProcess program_;
    unsigned long mainWindow_ = 0;
    std::chrono::milliseconds quitTook_{0};
    QString problem_;
};

} // namespace hn::real
