/*
 * Keeps RememberedSettings in a QSettings file, one key per field, with the key "remember" saying
 * whether anything is kept at all. load() reads each field through number(), isTrue() or colour(),
 * which turn a missing, unreadable or out-of-range value into that field's fallback. save() and
 * forget() each clear the whole file first and sync at the end, so no key from an earlier save
 * survives.
 */
#include "preferences/settings_file.h"

#include "preferences/zoom_steps.h"

#include <QSettings>

namespace hn::preferences {

namespace {

const QString kRemember = QStringLiteral("remember");
// Longer names than this come from no player's typing.
constexpr qsizetype kLongestName = 200;

// The whole number stored under `key` when it lies in [low, high], else `fallback`.
int number(QSettings& file, const QString& key, int low, int high, int fallback)
{
    // toInt leaves ok false for a missing key or text that is no number, such as "abc", which then
    // falls back just as an out-of-range number does.
    bool ok = false;
    const int value = file.value(key).toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

bool isTrue(QSettings& file, const QString& key)
{
    // Only the text "true" counts; a missing key, "1" or any other text reads as false.
    return file.value(key).toString() == QStringLiteral("true");
}

std::optional<int32_t> colour(QSettings& file, const QString& key)
{
    bool ok = false;
    const int value = file.value(key).toInt(&ok);
    // A colour must fit in 24 bits; a missing or bad value gives nullopt, which restore() takes as
    // no colour chosen.
    if (!ok || value < 0 || value > 0xFFFFFF) return std::nullopt;
    return value;
}

} // namespace

bool rememberIsOn(QSettings& file)
{
    // A file that could not be read or parsed counts as remembering off, whatever it holds.
    return file.status() == QSettings::NoError && isTrue(file, kRemember);
}

std::optional<RememberedSettings> load(QSettings& file)
{
    if (!rememberIsOn(file)) return std::nullopt;
    RememberedSettings r;
    r.mode = number(file, QStringLiteral("mode"), 0, 2, r.mode);
    r.count = number(file, QStringLiteral("count"), 1, 9, r.count);
    r.time = number(file, QStringLiteral("time"), 100, 10000, r.time);
    r.size = number(file, QStringLiteral("size"), 0, 2, r.size);
    r.textColour = colour(file, QStringLiteral("textColour"));
    r.backgroundColour = colour(file, QStringLiteral("backgroundColour"));
    r.linesOff = isTrue(file, QStringLiteral("linesOff"));
    for (const QString& name : file.value(QStringLiteral("names")).toStringList())
        r.names.append(name.left(kLongestName));
    // The zoom is range-checked first and then snapped to a step: 130 reads as 125, and 50 falls
    // back to 100.
    r.zoom = nearestStep(number(file, QStringLiteral("zoom"), kSmallestZoom, kLargestZoom, r.zoom));
    r.wordList = file.value(QStringLiteral("wordList")).toString();
    r.pictureFolder = file.value(QStringLiteral("pictureFolder")).toString();
    r.adaptive = isTrue(file, QStringLiteral("adaptive"));
    r.enterChecks = isTrue(file, QStringLiteral("enterChecks"));
    r.numbersInUse = isTrue(file, QStringLiteral("numbersInUse"));
    r.numberDigits = number(file, QStringLiteral("numberDigits"), 1, 5, r.numberDigits);
    r.numberNegatives = isTrue(file, QStringLiteral("numberNegatives"));
    // A stored value outside 0 to 2 gives 0, not the field's own default.
    r.answerMethod = static_cast<AnswerMethod>(number(file, QStringLiteral("answerMethod"), 0, 2, 0));
    r.sound = isTrue(file, QStringLiteral("sound"));
    r.drillTerms = number(file, QStringLiteral("drillTerms"), 2, 30, r.drillTerms);
    r.drillDigits = number(file, QStringLiteral("drillDigits"), 1, 5, r.drillDigits);
    r.drillMs = number(file, QStringLiteral("drillMs"), 500, 60000, r.drillMs);
    r.drillSubtraction = isTrue(file, QStringLiteral("drillSubtraction"));
    // These fall back to 0, not to the field's default, and 0 stands for the log window's default
    // size.
    r.logWindowWidth = number(file, QStringLiteral("logWindowWidth"), 200, 20000, 0);
    r.logWindowHeight = number(file, QStringLiteral("logWindowHeight"), 200, 20000, 0);
    r.dailyGoal = number(file, QStringLiteral("dailyGoal"), 0, 1000, r.dailyGoal);
    return r;
}

void save(QSettings& file, const RememberedSettings& r)
{
    // Clearing first drops the key of a field left unset, such as a colour never chosen, so load()
    // later finds it missing.
    file.clear();
    file.setValue(kRemember, true);
    file.setValue(QStringLiteral("mode"), r.mode);
    file.setValue(QStringLiteral("count"), r.count);
    file.setValue(QStringLiteral("time"), r.time);
    file.setValue(QStringLiteral("size"), r.size);
    if (r.textColour) file.setValue(QStringLiteral("textColour"), *r.textColour);
    if (r.backgroundColour) file.setValue(QStringLiteral("backgroundColour"), *r.backgroundColour);
    file.setValue(QStringLiteral("linesOff"), r.linesOff);
    file.setValue(QStringLiteral("names"), r.names);
    file.setValue(QStringLiteral("zoom"), r.zoom);
    file.setValue(QStringLiteral("wordList"), r.wordList);
    file.setValue(QStringLiteral("pictureFolder"), r.pictureFolder);
    file.setValue(QStringLiteral("adaptive"), r.adaptive);
    file.setValue(QStringLiteral("enterChecks"), r.enterChecks);
    file.setValue(QStringLiteral("numbersInUse"), r.numbersInUse);
    file.setValue(QStringLiteral("numberDigits"), r.numberDigits);
    file.setValue(QStringLiteral("numberNegatives"), r.numberNegatives);
    file.setValue(QStringLiteral("answerMethod"), static_cast<int>(r.answerMethod));
    file.setValue(QStringLiteral("sound"), r.sound);
    file.setValue(QStringLiteral("drillTerms"), r.drillTerms);
    file.setValue(QStringLiteral("drillDigits"), r.drillDigits);
    file.setValue(QStringLiteral("drillMs"), r.drillMs);
    file.setValue(QStringLiteral("drillSubtraction"), r.drillSubtraction);
    // Both sides are written or neither, so a save never holds one side alone.
    if (r.logWindowWidth > 0 && r.logWindowHeight > 0) {
        file.setValue(QStringLiteral("logWindowWidth"), r.logWindowWidth);
        file.setValue(QStringLiteral("logWindowHeight"), r.logWindowHeight);
    }
    file.setValue(QStringLiteral("dailyGoal"), r.dailyGoal);
    file.sync();
}

void forget(QSettings& file)
{
    file.clear();
    file.setValue(kRemember, false);
    file.sync();
}

} // namespace hn::preferences
