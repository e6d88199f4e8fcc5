/*
 * Builds a game whose random numbers, colour and file dialogs, clipboard, wall clock and quit
 * request all come from the Runner's own members, so a script can queue answers, move time and
 * read state back. runLine splits each line into words, finds the command by its first word in the
 * table from commands(), checks the word count and calls the member. Any parse or command failure
 * is thrown as LineError, caught only in runLine, stored in `error`, and ends the script. A quit
 * sets `ended`; runLine then flushes the training log and refuses every later line.
 */
#include "tools/scenario/runner.h"

#include "model/wiring.h"

#include "forms/player.h"
#include "forms/properties.h"
#include "game/numbers.h"
#include "game/results_window.h"
#include "tools/scenario/script.h"

#include "training_log/background_log_store.h"
#include "training_log/utc_time.h"

#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace hn::scenario {

std::optional<int32_t> ScriptedColourDialog::choose(int32_t)
{
    // Answers are used in the order they were queued, one per dialog; an empty queue gives
    // nullopt, the same value a scripted "cancel" queues.
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedOpenDialog::open(const QStringList& filters, int)
{
    // The filters are kept even when no answer is queued, so a script can see what the last dialog
    // offered.
    lastFilters = filters;
    if (answers.empty()) return std::nullopt;
    std::optional<QString> a;
    // Swapping moves the queued path out of the deque before pop_front destroys its slot.
    a.swap(answers.front());
    answers.pop_front();
    return a;
}

VirtualFrameClock::VirtualFrameClock(VirtualClock& clock) : clock_(clock)
{
    // The timer is stopped first so it fires only once per wakeAt. due_ is cleared before the
    // call, so a callback that calls wakeAt again keeps the new due_ instead of having it wiped
    // afterwards.
    timer_.Timer = [this] {
        clock_.stop(timer_);
        if (auto due = std::exchange(due_, nullptr)) due();
    };
}

VirtualFrameClock::~VirtualFrameClock()
{
    clock_.stop(timer_);
}

void VirtualFrameClock::wakeAt(double atMs, std::function<void()> due)
{
    due_ = std::move(due);
    // Rounds up to whole milliseconds with a small tolerance: 16.7 ms ahead waits 17, while
    // 16.0000005 waits 16, not 17. The clamp makes a time already past wait 1 ms and keeps huge
    // waits within int.
    const double wait = std::ceil(atMs - nowMs() - 1e-6);
    clock_.start(timer_, static_cast<int>(std::clamp(wait, 1.0, 1e9)));
}

void VirtualFrameClock::cancel()
{
    // Clearing due_ as well as stopping the timer means a stale callback can never run.
    due_ = nullptr;
    clock_.stop(timer_);
}

namespace {

// Carries the message for one failed line; runLine prefixes it with the line number.
struct LineError {
    QString reason;
};

// Any fixed seed serves; this one is the scripts'.
constexpr uint64_t kNumbersSeed = 20261213;

QString pictureText(const Picture& p)
{
    // An empty picture prints as none, the same word parseValue reads back as an empty Picture.
    if (!p) return QStringLiteral("none");
    return quote(p->tag);
}

QString valueText(const PropValue& v)
{
    struct {
        QString operator()(int32_t i) const { return numberText(i); }
        QString operator()(float f) const { return numberText(f); }
        QString operator()(double d) const { return numberText(d); }
        QString operator()(bool b) const { return b ? QStringLiteral("true") : QStringLiteral("false"); }
        QString operator()(const QString& s) const { return quote(s); }
        QString operator()(const Picture& p) const { return pictureText(p); }
    } visitor;
    return std::visit(visitor, v);
}

PropValue parseValue(const Word& w)
{
    // Quoted words are checked first, so "true" in quotes stays text rather than becoming a bool.
    if (w.quoted) return w.text;
    if (w.text == u"true") return true;
    if (w.text == u"false") return false;
    if (w.text == u"none") return Picture{};
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression real(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    // Whole numbers in int32 range give int32; those up to UINT32_MAX give double, e.g.
    // 3000000000. Anything larger, such as 5000000000, or too long for toLongLong falls through to
    // the error.
    if (integer.match(w.text).hasMatch()) {
        bool ok = false;
        const qlonglong v = w.text.toLongLong(&ok);
        if (ok && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        if (ok && v >= 0 && v <= UINT32_MAX) return static_cast<double>(v);
    } else if (real.match(w.text).hasMatch()) {
        return w.text.toDouble();
    }
    throw LineError{QStringLiteral("malformed value: ") + w.text};
}

double parseNumber(const Word& w)
{
    // A quoted word is never a number, even if its text would parse as one.
    if (!w.quoted) {
        bool ok = false;
        const double v = w.text.toDouble(&ok);
        if (ok) return v;
    }
    throw LineError{QStringLiteral("malformed number: ") + w.text};
}

} // namespace

Runner::Runner()
{
    // Every service is set before the Game is built, because the Game takes the Services by value
    // at construction.
    Services s = common.services(clock);
    s.random = &random;
    s.colours = &colours;
    s.openFile = &files;
    s.clipboard = &clipboard;
    s.wallClock = &wallClock;
    // Quitting only raises `ended`; runLine notices it once the current command returns.
    s.quit = [this] { ended = true; };
    game = std::make_unique<Game>(s, wiring());
    adaptive = std::make_unique<AdaptiveTraining>(*game);
    numbers = std::make_unique<GeneratedNumbers>(*game);
    // A fixed seed makes the generated numbers repeat from run to run, so script output can be
    // compared.
    numbers->reseed(kNumbersSeed);
    answers = std::make_unique<CheckedAnswers>(*game);
    drill = std::make_unique<FlashDrill>(*game, frames);
    // The game starts only after all helper objects are attached to it.
    game->start();
}

Runner::~Runner() = default;

int Runner::run(const QStringList& lines)
{
    // Lines are numbered from 1 and the first failing or final line stops the run.
    for (int i = 0; i < lines.size(); ++i) {
        if (!runLine(lines[i], i + 1)) break;
    }
    // The log is flushed whether or not the script failed; the exit code 2 on error matches the
    // one main returns.
    finishLog();
    if (!error.isEmpty()) return 2;
    return 0;
}

// Every command of the script language: its name, the words its line holds
// (its own name included; 0 where the command counts them itself) and what
// runs it.
struct Runner::Command {
    QStringView name;
    size_t words;
    void (Runner::*run)(const Words& w);
};

const std::vector<Runner::Command>& Runner::commands()
{
    // Built once on first use; commands are looked up by a linear scan of names.
    static const std::vector<Command> table = {
        {u"set", 3, &Runner::setCommand},
        {u"get", 2, &Runner::getCommand},
        {u"click", 2, &Runner::clickCommand},
        {u"press", 2, &Runner::pressCommand},
        {u"release", 2, &Runner::releaseCommand},
        {u"type", 2, &Runner::typeCommand},
        {u"erase", 1, &Runner::eraseCommand},
        {u"drag", 3, &Runner::dragCommand},
        {u"wait", 2, &Runner::waitCommand},
        {u"random", 0, &Runner::randomCommand},
        {u"color", 2, &Runner::colorCommand},
        {u"open", 2, &Runner::openCommand},
        {u"resize", 3, &Runner::resizeCommand},
        {u"close", 2, &Runner::closeCommand},
        {u"focus", 1, &Runner::focusCommand},
        {u"clipboard", 1, &Runner::clipboardCommand},
        {u"adaptive", 2, &Runner::adaptiveCommand},
        {u"clock", 2, &Runner::clockCommand},
        {u"log", 2, &Runner::logCommand},
        {u"numbers", 0, &Runner::numbersCommand},
        {u"answer-by", 2, &Runner::answerByCommand},
        {u"recall", 2, &Runner::recallCommand},
        {u"drill", 0, &Runner::drillCommand},
        {u"drill-answer", 2, &Runner::drillAnswerCommand},
    };
    return table;
}

bool Runner::runLine(const QString& line, int lineNumber)
{
    // After a quit no line runs, comments included.
    if (ended) return false;
    try {
        // A comment is skipped whatever it holds, quotes included.
        if (line.trimmed().startsWith(u'#')) return true;
        QString why;
        auto split = splitLine(line, &why);
        if (!split) throw LineError{why};
        const Words& w = *split;
        // After splitting, an unquoted first word starting with # is also a comment, while a
        // quoted "#x" is taken as a command name.
        if (w.empty() || (!w[0].quoted && w[0].text.startsWith(u'#'))) return true;
        const QString& name = w[0].text;
        const auto& table = commands();
        const auto command = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
        if (command == table.end()) throw LineError{QStringLiteral("unknown command: ") + name};
        // The message counts arguments without the name: set needs 3 words and reports "expected 2
        // word(s)".
        if (command->words != 0 && w.size() != command->words)
            throw LineError{name + QStringLiteral(": expected %1 word(s)").arg(command->words - 1)};
        (this->*command->run)(w);
    } catch (const LineError& e) {
        // Only the failing line's error is kept, since returning false stops the caller.
        error = QStringLiteral("error: line %1: %2").arg(lineNumber).arg(e.reason);
        return false;
    }
    if (ended) {
        // The program waits for the log's trials when it quits.
        finishLog();
        print(QStringLiteral("ended"));
        return false;
    }
    return true;
}

Control* Runner::findControl(const QString& name)
{
    Windows& windows = game->windows;
    // frm1 is the main window itself, found before any control lookup.
    if (name == u"frm1") return &windows.main;
    if (name == u"frm2" || name.startsWith(u"frm2.")) {
        // An unloaded results window gives nullptr, which the commands treat as nothing to do,
        // rather than an error.
        if (!windows.results) return nullptr;
        if (name == u"frm2") return windows.results.get();
        // The five characters of "frm2." are dropped, so "frm2.cmd1" is looked up as "cmd1" in the
        // results window.
        if (Control* c = windows.results->find(name.mid(5))) return c;
        throw LineError{QStringLiteral("unknown control: ") + name};
    }
    if (Control* c = windows.main.find(name)) return c;
    throw LineError{QStringLiteral("unknown control: ") + name};
}

void Runner::clockCommand(const Words& w)
{
    // Only a UTC time in ISO form is accepted; it sets the wall clock the game reads.
    const auto at = training::parseIsoUtc(w[1].text);
    if (!at) throw LineError{QStringLiteral("clock: not a UTC time: ") + w[1].text};
    wallClock.set(*at);
}

void Runner::logCommand(const Words& w)
{
    // As in the program: the file is opened and written on a thread of its
    // own, a log that cannot be opened is off and the game goes on.
    finishLog();
    log.reset();
    log = std::make_unique<training::TrainingLog>(*game);
    // The log asks the number generator, at each trial, what it produced for it.
    log->wordsGenerated = [this] { return numbers->latestTrialGenerated(); };
    log->attach(std::make_unique<training::BackgroundLogStore>(w[1].text, nullptr));
}

training::TrainingLog::Leftover Runner::finishLog()
{
    // With no log open nothing is pending, so an empty Leftover is returned.
    if (!log) return {};
    return log->finish();
}

namespace {

// "NAME.PROP" -> control and property; the window prefix may hold a dot itself.
bool splitTarget(const QString& target, QString* control, QString* prop)
{
    // The last dot splits, so "frm2.txt1.Text" gives control "frm2.txt1" and property "Text". A
    // dot first or last is rejected.
    const qsizetype dot = target.lastIndexOf(u'.');
    if (dot <= 0 || dot == target.size() - 1) return false;
    *control = target.left(dot);
    *prop = target.mid(dot + 1);
    return true;
}

} // namespace

void Runner::setCommand(const Words& w)
{
    QString name, prop;
    if (!splitTarget(w[1].text, &name, &prop)) throw LineError{QStringLiteral("expected NAME.PROP")};
    Control* c = findControl(name);
    // A control of an unloaded window is skipped before its value is parsed, so a malformed value
    // there is not reported.
    if (!c) return;
    const PropValue v = parseValue(w[2]);
    switch (setProperty(*c, prop, v)) {
    case SetResult::Ok:
        break;
    case SetResult::UnknownProperty:
        throw LineError{QStringLiteral("unknown property: ") + w[1].text};
    case SetResult::BadValue:
        throw LineError{QStringLiteral("malformed value: ") + w[2].text};
    }
}

void Runner::getCommand(const Words& w)
{
    const QString& target = w[1].text;
    // Drill names are checked first, since "drill.total" would otherwise be split as control
    // "drill" and property "total".
    if (auto v = drillValue(target)) {
        print(target + QStringLiteral(" = ") + *v);
        return;
    }
    QString name, prop;
    if (splitTarget(target, &name, &prop) && !target.startsWith(u"Kotoba(")) {
        Control* c = findControl(name);
        if (!c) {
            // A property of an unloaded window prints "unloaded" instead of failing, so scripts
            // can check whether the results window is open.
            print(target + QStringLiteral(" = unloaded"));
            return;
        }
        auto v = getProperty(*c, prop);
        if (!v) throw LineError{QStringLiteral("unknown property: ") + target};
        print(target + QStringLiteral(" = ") + valueText(*v));
    } else {
        // Names with no dot, and Kotoba(N), are read from the game's state.
        auto v = variable(target);
        if (!v) throw LineError{QStringLiteral("unknown name: ") + target};
        print(target + QStringLiteral(" = ") + *v);
    }
}

// A control of a window that is not loaded takes no click: nothing happens.
void Runner::clickCommand(const Words& w)
{
    if (Control* c = findControl(w[1].text)) player::click(*c);
}

void Runner::pressCommand(const Words& w)
{
    if (Control* c = findControl(w[1].text)) player::press(*c);
}

void Runner::releaseCommand(const Words& w)
{
    if (Control* c = findControl(w[1].text)) player::release(*c);
}

void Runner::typeCommand(const Words& w)
{
    if (!w[1].quoted) throw LineError{QStringLiteral("type: expected a text")};
    // Typing goes to whichever control has the desktop's focus, not to a named one.
    player::type(game->windows.desktop, w[1].text);
}

void Runner::eraseCommand(const Words&)
{
    player::erase(game->windows.desktop);
}

void Runner::dragCommand(const Words& w)
{
    Control* c = findControl(w[1].text);
    // The number is parsed even when the control is unloaded, so a malformed number always fails
    // the line. The clamp keeps the int cast in range.
    const double v = parseNumber(w[2]);
    if (c && c->kind() != Kind::HScrollBar) throw LineError{w[1].text + QStringLiteral(" is not a scroll bar")};
    if (c) player::drag(static_cast<HScrollBar&>(*c), static_cast<int>(std::clamp(v, -1e9, 1e9)));
}

void Runner::waitCommand(const Words& w)
{
    const double ms = parseNumber(w[1]);
    // A fractional wait is truncated by the cast: "wait 2.9" advances the clock 2 ms.
    if (ms < 0 || ms > 1e12) throw LineError{QStringLiteral("wait: out of range")};
    clock.advance(static_cast<int64_t>(ms));
}

void Runner::randomCommand(const Words& w)
{
    if (w.size() < 2) throw LineError{QStringLiteral("random: expected numbers")};
    for (size_t i = 1; i < w.size(); ++i) {
        const double r = parseNumber(w[i]);
        // Written as a negation so that a value failing both comparisons is rejected too.
        if (!(r >= 0 && r < 1)) throw LineError{QStringLiteral("random: not in [0, 1): ") + w[i].text};
        random.queue(r);
    }
}

void Runner::colorCommand(const Words& w)
{
    // Only an unquoted cancel cancels; a quoted "cancel" reaches parseNumber and fails.
    if (w[1].text == u"cancel" && !w[1].quoted) {
        colours.answers.push_back(std::nullopt);
        return;
    }
    const double v = parseNumber(w[1]);
    // A colour must be a whole number from 0 to 0xFFFFFF.
    if (v < 0 || v > 0xFFFFFF || v != std::floor(v)) throw LineError{QStringLiteral("color: bad colour")};
    colours.answers.push_back(static_cast<int32_t>(v));
}

void Runner::openCommand(const Words& w)
{
    // A quoted "cancel" is queued as a file named cancel.
    if (w[1].text == u"cancel" && !w[1].quoted)
        files.answers.push_back(std::nullopt);
    else
        files.answers.push_back(w[1].text);
}

void Runner::resizeCommand(const Words& w)
{
    const double width = parseNumber(w[1]), height = parseNumber(w[2]);
    game->windows.main.resize(static_cast<float>(width), static_cast<float>(height));
}

void Runner::closeCommand(const Words& w)
{
    // Only whole windows can be closed this way; closing an unloaded frm2 does nothing.
    if (w[1].text != u"frm1" && w[1].text != u"frm2")
        throw LineError{QStringLiteral("close: not a window: ") + w[1].text};
    if (Control* c = findControl(w[1].text)) game->windows.closeBox(static_cast<Form&>(*c));
}

void Runner::focusCommand(const Words&)
{
    const Windows& windows = game->windows;
    const Control* c = windows.desktop.focus();
    QString name = QStringLiteral("none");
    if (c)
        name = (windows.results && c->form() == windows.results.get() ? QStringLiteral("frm2.") : QString()) +
               c->fullName();
    print(QStringLiteral("focus = ") + name);
}

void Runner::clipboardCommand(const Words&)
{
    print(QStringLiteral("clipboard = ") + quote(clipboard.text()));
}

void Runner::adaptiveCommand(const Words& w)
{
    if (w[1].quoted || (w[1].text != u"on" && w[1].text != u"off"))
        throw LineError{QStringLiteral("adaptive: expected on or off")};
    // Adaptive training and the drill are always switched together.
    adaptive->setEnabled(w[1].text == u"on");
    drill->setAdaptive(w[1].text == u"on");
}

void Runner::answerByCommand(const Words& w)
{
    static const std::vector<std::pair<QStringView, AnswerMethod>> methods = {
        {u"scoring", AnswerMethod::SelfScored}, {u"typing", AnswerMethod::Typed}, {u"choosing", AnswerMethod::Chosen}};
    // A quoted method name is rejected even when its text matches.
    for (const auto& [name, method] : methods)
        if (!w[1].quoted && w[1].text == name) {
            answers->setMethod(method);
            return;
        }
    throw LineError{QStringLiteral("answer-by: expected scoring, typing or choosing")};
}

void Runner::recallCommand(const Words& w)
{
    if (!w[1].quoted) throw LineError{QStringLiteral("recall: expected a text")};
    // The recall text is set before checking, so each recall command is one checked answer.
    answers->setRecallText(w[1].text);
    answers->check();
}

void Runner::drillCommand(const Words& w)
{
    // Counts words itself, since its fourth argument is optional.
    if (w.size() != 4 && w.size() != 5) throw LineError{QStringLiteral("drill: expected TERMS DIGITS MS [minus]")};
    if (w.size() == 5 && (w[4].quoted || w[4].text != u"minus"))
        throw LineError{QStringLiteral("drill: expected minus")};
    const auto whole = [](const Word& word) {
        const double v = parseNumber(word);
        // The ±1e9 bound keeps the int cast defined; the drill's own settings narrow it further.
        if (v != std::floor(v) || v < -1e9 || v > 1e9)
            throw LineError{QStringLiteral("drill: not a whole number: ") + word.text};
        return static_cast<int>(v);
    };
    // The window's fields hold each setting to its range, as they do for the player.
    drill->setSettings({whole(w[1]), whole(w[2]), whole(w[3]), w.size() == 5});
    drill->start();
}

void Runner::drillAnswerCommand(const Words& w)
{
    if (!w[1].quoted) throw LineError{QStringLiteral("drill-answer: expected a text")};
    drill->answer(w[1].text);
}

std::optional<QString> Runner::drillValue(const QString& name) const
{
    if (name == u"drill") {
        QStringList terms;
        // The current terms, each written by termText, are joined by spaces into one quoted value.
        for (int t : drill->terms())
            terms << termText(t);
        return quote(terms.join(u' '));
    }
    // The total is printed as a double so it follows the number format of other values.
    if (name == u"drill.total") return numberText(static_cast<double>(drill->total()));
    if (name == u"drill.verdict") return quote(drill->verdict());
    return std::nullopt;
}

void Runner::numbersCommand(const Words& w)
{
    // As the player leaves the dialog: "numbers off" keeps the length and
    // sign chosen last, as the dialog does.
    const auto word = [&w](size_t i, QStringView text) { return w.size() > i && !w[i].quoted && w[i].text == text; };
    if (w.size() == 2 && word(1, u"off")) {
        numbers->setEnabled(false);
        return;
    }
    // The digit count is a single character from 1 to 5, so "05" and "6" are both rejected.
    static const QRegularExpression digits(QStringLiteral("^[1-5]$"));
    if (!word(1, u"on") || w.size() < 3 || w.size() > 4 || w[2].quoted || !digits.match(w[2].text).hasMatch() ||
        (w.size() == 4 && !word(3, u"negatives")))
        throw LineError{QStringLiteral("numbers: expected on DIGITS (1 to 5) [negatives], or off")};
    // "negatives" as the fourth word turns on negative numbers.
    numbers->setOptions({w[2].text.toInt(), w.size() == 4});
    numbers->setEnabled(true);
}

namespace {

QString i16(int16_t v)
{
    // Widened first so the 16-bit state fields print through the int32 overload.
    return numberText(static_cast<int32_t>(v));
}
QString flag(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

std::optional<QString> Runner::variable(const QString& name) const
{
    // One to three digits; an index past the list's end gives nullopt, which getCommand reports as
    // an unknown name.
    static const QRegularExpression kotoba(QStringLiteral("^Kotoba\\(([0-9]{1,3})\\)$"));
    if (auto match = kotoba.match(name); match.hasMatch()) {
        const int i = match.captured(1).toInt();
        if (i >= 0 && i < static_cast<int>(game->state.Kotoba.size()))
            return quote(game->state.Kotoba[static_cast<size_t>(i)]);
        return std::nullopt;
    }
    const TestState& s = game->state.test;
    const HandlerMemory& m = game->state.memory;
    // Names are matched exactly and case-sensitively; anything unlisted gives nullopt.
    if (name == u"b") return i16(s.b);
    if (name == u"k") return i16(s.k);
    if (name == u"t") return i16(s.t);
    if (name == u"tk") return i16(s.tk);
    if (name == u"t2") return i16(s.t2);
    if (name == u"aka") return i16(s.aka);
    if (name == u"orjlst1") return i16(s.orjlst1);
    if (name == u"orjlst2") return i16(s.orjlst2);
    if (name == u"suji") return i16(s.suji);
    if (name == u"yoko") return numberText(s.yoko);
    if (name == u"Kotae") return quote(s.Kotae);
    if (name == u"seiseki") return quote(s.seiseki);
    if (name == u"Itiran") return quote(s.Itiran);
    if (name == u"mumei") return quote(s.mumei);
    if (name == u"fra6kei") return numberText(s.fra6kei);
    if (name == u"Mojicolr") return numberText(s.Mojicolr);
    if (name == u"Haicolr") return numberText(s.Haicolr);
    if (name == u"Swithlst") return flag(s.Swithlst);
    if (name == u"ban") return i16(s.ban);
    if (name == u"hyoji") return i16(m.hyoji);
    if (name == u"owari") return flag(m.owari);
    if (name == u"ugoki") return flag(m.ugoki);
    if (name == u"anzan") return flag(m.anzan);
    if (name == u"senkesi") return flag(m.senkesi);
    return std::nullopt;
}

} // namespace hn::scenario
