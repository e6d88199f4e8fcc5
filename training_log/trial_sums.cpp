#include "training_log/trial_sums.h"

#include <algorithm>
#include <tuple>

namespace hn::training {

namespace {

// The first byte of a day's record: how the rest is laid out.
constexpr char kFormat = 1;

// Numbers as little-endian base-128, signed ones zigzagged: a day's sums are
// mostly small counts, which take a byte each.
void putUnsigned(QByteArray& out, uint64_t value)
{
    while (value >= 0x80) {
        out.append(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(static_cast<char>(value));
}

void putSigned(QByteArray& out, int64_t value)
{
    putUnsigned(out, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

bool getUnsigned(const QByteArray& in, qsizetype& at, uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= in.size()) return false;
        const auto byte = static_cast<uint8_t>(in[at++]);
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

bool getSigned(const QByteArray& in, qsizetype& at, int64_t& value)
{
    uint64_t raw = 0;
    if (!getUnsigned(in, at, raw)) return false;
    value = static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
    return true;
}

auto keyOf(const TrialSum& s)
{
    return std::tuple(s.quarter, static_cast<int>(s.kind), s.displayMs, s.items);
}

} // namespace

int64_t floorDivide(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

TrialSum sumOf(const TrialSummary& t, int by)
{
    TrialSum s;
    // A time some other tool wrote may lie at the ends of the number's range,
    // where working out its quarter hour's start would overflow; such a
    // moment is, for the figures, as good as the end of time.
    constexpr int64_t kFarthest = int64_t{1} << 62;
    s.quarter = floorDivide(std::clamp(t.playedAtMs, -kFarthest, kFarthest), kQuarterHourMs);
    s.kind = t.kind;
    s.displayMs = t.displayMs;
    s.items = std::max<int32_t>(t.itemCount, 0);
    s.trials = by;
    s.successes = t.success ? by : 0;
    s.right = static_cast<int64_t>(std::clamp<int32_t>(t.correct, 0, s.items)) * by;
    return s;
}

QByteArray packDay(int64_t utcDay, std::vector<TrialSum> sums)
{
    std::sort(sums.begin(), sums.end(), [](const TrialSum& a, const TrialSum& b) { return keyOf(a) < keyOf(b); });
    QByteArray out;
    out.reserve(static_cast<qsizetype>(1 + sums.size() * 8));
    out.append(kFormat);
    const int64_t firstQuarter = utcDay * (kUtcDayMs / kQuarterHourMs);
    for (const TrialSum& s : sums) {
        putUnsigned(out, static_cast<uint64_t>(s.quarter - firstQuarter));
        putUnsigned(out, static_cast<uint64_t>(s.kind));
        putSigned(out, s.displayMs);
        putSigned(out, s.items);
        putSigned(out, s.trials);
        putSigned(out, s.successes);
        putSigned(out, s.right);
    }
    return out;
}

bool unpackDay(int64_t utcDay, const QByteArray& packed, std::vector<TrialSum>& out)
{
    // A day no trial's time can fall on (a record another tool changed):
    // its quarter hours would not even be numbers.
    constexpr int64_t kLastDay = (int64_t{1} << 62) / kUtcDayMs + 1;
    if (utcDay < -kLastDay || utcDay > kLastDay) return false;
    if (packed.isEmpty() || packed[0] != kFormat) return false;
    const int64_t firstQuarter = utcDay * (kUtcDayMs / kQuarterHourMs);
    qsizetype at = 1;
    while (at < packed.size()) {
        uint64_t quarter = 0, kind = 0;
        int64_t displayMs = 0, items = 0;
        TrialSum s;
        if (!getUnsigned(packed, at, quarter) || !getUnsigned(packed, at, kind) || !getSigned(packed, at, displayMs) ||
            !getSigned(packed, at, items) || !getSigned(packed, at, s.trials) || !getSigned(packed, at, s.successes) ||
            !getSigned(packed, at, s.right))
            return false;
        if (quarter >= static_cast<uint64_t>(kUtcDayMs / kQuarterHourMs) || kind >= kTrialKindCount ||
            displayMs < INT32_MIN || displayMs > INT32_MAX || items < 0 || items > INT16_MAX || s.trials <= 0 ||
            s.successes < 0 || s.successes > s.trials || s.right < 0)
            return false;
        s.quarter = firstQuarter + static_cast<int64_t>(quarter);
        s.kind = static_cast<TrialKind>(kind);
        s.displayMs = static_cast<int32_t>(displayMs);
        s.items = static_cast<int32_t>(items);
        out.push_back(s);
    }
    return true;
}

void addInto(std::vector<TrialSum>& sums, const TrialSum& change)
{
    const auto found = std::find_if(sums.begin(), sums.end(), [&](const TrialSum& s) { return s.sameKey(change); });
    if (found == sums.end()) {
        if (change.trials != 0) sums.push_back(change);
        return;
    }
    found->trials += change.trials;
    found->successes += change.successes;
    found->right += change.right;
    if (found->trials == 0) sums.erase(found);
}

} // namespace hn::training
