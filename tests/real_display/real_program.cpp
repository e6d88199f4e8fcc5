/*
 * Starts an Xvfb virtual X server, launches the game against it in a throwaway home with a
 * prewritten settings file, and plays it with XTest key events while reading back its windows and
 * its SQLite training log. VirtualServer owns the Xvfb process and the Xlib connection;
 * RealProgram uses that connection for every window look-up and key event, so the server must
 * outlive the program. BusyMachine keeps at least two threads spinning for as long as it exists.
 * Waits go through waitFor, which polls a condition every 20 ms until a deadline. When setup
 * fails, problem_ records why.
 */
#include "tests/real_display/real_program.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <cstdio>

// Xlib's macros (None, Bool, KeyPress, ...) would clash with Qt's names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace hn::real {

using namespace std::chrono;

namespace {

// Returns true as soon as `done` holds, checked before the deadline, so a condition that is
// already true wins even with no time left; returns false only once `within` has passed.
bool waitFor(milliseconds within, const auto& done)
{
    const auto until = steady_clock::now() + within;
    while (!done()) {
        if (steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

// The program's windows come and go while the test looks them over (a menu
// closes between listing the windows and asking one its attributes); Xlib's
// own handler would end the test for that. The call that met the vanished
// window fails, and the look-up goes on without it.
int ignoreVanishedWindows(Display*, XErrorEvent* error)
{
    // Returning 0 lets Xlib carry on; errors other than BadWindow are still printed.
    if (error->error_code != BadWindow) std::fprintf(stderr, "X error %d\n", int(error->error_code));
    return 0;
}

} // namespace

VirtualServer::VirtualServer(QSize size)
{
    // The server writes the display it found free to the descriptor named,
    // here its standard output, once it takes connections.
    xvfb_.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd 1 prints the display number on stdout; -ardelay 660 and -arinterval 40 set
    // autorepeat in ms, so a 2000 ms hold repeats the key about (2000 - 660) / 40 ≈ 33 times.
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-ardelay"),
                                         QStringLiteral("660"), QStringLiteral("-arinterval"), QStringLiteral("40")});
    if (!xvfb_.waitForStarted(10000)) {
        problem_ = QStringLiteral("Xvfb did not start (tools/setup/deps.sh --test installs it)");
        return;
    }
    QByteArray number;
    // Stdout is read in 20 ms slices until a whole line arrives or Xvfb exits; the wait's result
    // is ignored because the newline check below decides.
    waitFor(seconds(20), [&] {
        xvfb_.waitForReadyRead(20);
        number += xvfb_.readAllStandardOutput();
        return number.contains('\n') || xvfb_.state() == QProcess::NotRunning;
    });
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Without the newline the number may be partial, so no connection is tried.
    display_ = number.contains('\n') ? XOpenDisplay(name_.toLatin1().constData()) : nullptr;
    // The handler applies process-wide, to every later Xlib call on any connection.
    XSetErrorHandler(ignoreVanishedWindows);
    if (!display_) {
        problem_ = QStringLiteral("no display from Xvfb");
        return;
    }
    // Server-side autorepeat is what turns hold() into repeated key events.
    XAutoRepeatOn(display_);
    XSync(display_, False);
}

// The connection closes while the server still runs; Xvfb then gets 5 s to stop before it is
// killed.
VirtualServer::~VirtualServer()
{
    if (display_) XCloseDisplay(display_);
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
    xvfb_.waitForFinished(5000);
}

BusyMachine::BusyMachine()
{
    // hardware_concurrency may report 0, hence at least two spinners.
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        spinners_.emplace_back([this] {
            // A relaxed load is enough here: the flag need only be seen eventually, and the empty
            // loop keeps a core busy until then.
            while (!stop_.load(std::memory_order_relaxed)) {
            }
        });
}

BusyMachine::~BusyMachine()
{
    // Each thread is joined before the vector destroys it, since destroying a joinable std::thread
    // terminates the process.
    stop_ = true;
    for (std::thread& spinner : spinners_)
        spinner.join();
}

RealProgram::RealProgram(VirtualServer& server, const QMap<QString, QString>& settings) : server_(server)
{
    if (!server.running()) {
        problem_ = server.problem();
        return;
    }
    // Home, config, data, cache and runtime all point into home_, so runs share nothing with each
    // other or with the user's own files.
    const QString home = home_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without WAYLAND_DISPLAY and with xcb forced, Qt can only connect to the Xvfb display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), server.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // No desktop session of the user's is asked anything either.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    program_.setProcessEnvironment(env);

    if (!settings.isEmpty()) {
        QDir(home).mkpath(QStringLiteral("config/hoshinagi"));
        QFile file(home + QStringLiteral("/config/hoshinagi/hoshinagi.conf"));
        if (!file.open(QIODevice::WriteOnly)) return;
        // remember=true switches loading on; each setting given follows as key=value under
        // [General].
        file.write("[General]\nremember=true\n");
        for (auto it = settings.begin(); it != settings.end(); ++it)
            file.write((it.key() + u'=' + it.value() + u'\n').toUtf8());
    }

    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(PROGRAM), {});
    const QString log = home + QStringLiteral("/data/hoshinagi/training-log.sqlite3");
    unsigned long window = 0;
    // Ready means the titled main window is viewable and the log database exists for logRows; a
    // process that exits also ends the wait, and a window of 0 then counts as failure.
    if (!waitFor(seconds(30),
                 [&] {
                     if (program_.state() == QProcess::NotRunning) return true;
                     window = findWindow(QStringLiteral("ホシナギ"));
                     return window != 0 && QFile::exists(log);
                 }) ||
        window == 0) {
        problem_ = QStringLiteral("the main window did not come up");
        return;
    }
    // With no window manager on the server, the window is given the keyboard
    // as a window manager gives it to a window that appears.
    XSetInputFocus(server.display(), window, RevertToParent, CurrentTime);
    XSync(server.display(), False);
    pause(milliseconds(300));
    // Set only on success; quit() gives the keyboard back to this window.
    mainWindow_ = window;
}

RealProgram::~RealProgram()
{
    // Reached when quit() was not called or the program did not end in time.
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(5000);
    }
}

unsigned long RealProgram::findWindow(const QString& title) const
{
    Display* d = server_.display();
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are searched, which is where top-level windows sit with no
    // window manager reparenting them.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        // Unmapped windows, such as a closed menu or a hidden dialog, are skipped, so a window
        // counts only while it is viewable.
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        // Reads up to 256 32-bit units of the UTF-8 _NET_WM_NAME; for 8-bit data `items` is the
        // byte count, and the title must match exactly.
        if (XGetWindowProperty(d, children[i], name, 0, 256, False, utf8, &type, &format, &items, &after, &value) ==
                Success &&
            value) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(value), qsizetype(items)) == title) found = children[i];
            XFree(value);
        }
    }
    if (children) XFree(children);
    return found;
}

QRect RealProgram::windowGeometry(const QString& title) const
{
    const unsigned long window = findWindow(title);
    if (!window) return {};
    Display* d = server_.display();
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes)) return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // Attribute x and y are relative to the parent, so the origin is translated to root
    // coordinates instead.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

void RealProgram::key(KeySymbol key, bool down)
{
    Display* d = server_.display();
    // XSync flushes and waits until the server has handled the event before the next one is sent.
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), down ? True : False, CurrentTime);
    XSync(d, False);
}

void RealProgram::tap(KeySymbol k, KeySymbol modifier)
{
    // A modifier of 0 means none; otherwise it goes down first and up last, as a player presses a
    // chord.
    if (modifier) key(modifier, true);
    key(k, true);
    key(k, false);
    if (modifier) key(modifier, false);
}

void RealProgram::type(const QString& ascii)
{
    // The keys of digits and plain letters are named by their characters.
    for (const QChar c : ascii)
        tap(KeySymbol(c.unicode()));
}

milliseconds RealProgram::hold(KeySymbol k, milliseconds ms)
{
    const auto downBefore = steady_clock::now();
    key(k, true);
    const auto downAfter = steady_clock::now();
    // Sleeping until downBefore + ms makes the hold last `ms` counted from before the press.
    std::this_thread::sleep_until(downBefore + ms);
    const auto upBefore = steady_clock::now();
    key(k, false);
    const auto upAfter = steady_clock::now();
    // The server handled each event somewhere between the two readings around it.
    return round<milliseconds>(((upBefore - downBefore) + (upAfter - downAfter)) / 2);
}

bool RealProgram::windowAppears(const QString& title, milliseconds within)
{
    return waitFor(within, [&] { return findWindow(title) != 0; });
}

void RealProgram::pause(milliseconds ms)
{
    std::this_thread::sleep_for(ms);
}

QList<LogRow> RealProgram::logRows(int count, milliseconds within)
{
    QList<LogRow> rows;
    // A fresh connection name on each call keeps Qt's connection registry free of clashes.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(home_.path() + QStringLiteral("/data/hoshinagi/training-log.sqlite3"));
        // Read-only, with a busy timeout, so reading while the game writes waits up to 1 s instead
        // of failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        // All rows are re-read every 20 ms until at least `count` exist or `within` passes; the
        // last read is returned even if it holds fewer.
        waitFor(within, [&] {
            rows.clear();
            if (!db.isOpen() && !db.open()) return false;
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM trials ORDER BY trial"))) return false;
            while (q.next()) {
                LogRow row;
                for (int i = 0; i < q.record().count(); ++i)
                    row.insert(q.record().fieldName(i), q.value(i));
                rows.append(row);
            }
            return rows.size() >= count;
        });
        // The inner scope destroys `db` before removeDatabase, which needs no handle to the
        // connection still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

bool RealProgram::quit()
{
    // The player comes back to the main window, whichever window has the keyboard.
    XSetInputFocus(server_.display(), mainWindow_, RevertToParent, CurrentTime);
    XSync(server_.display(), False);
    pause(milliseconds(100));
    const auto asked = steady_clock::now();
    tap(XK_q, XK_Control_L);
    const bool ended = program_.waitForFinished(10000);
    // Measured from the key press to the process's end, or to the 10 s limit.
    quitTook_ = duration_cast<milliseconds>(steady_clock::now() - asked);
    // True only for a normal exit with code 0 within 10 s.
    return ended && program_.exitStatus() == QProcess::NormalExit && program_.exitCode() == 0;
}

} // namespace hn::real
