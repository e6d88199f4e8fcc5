#include "platform/log_window/log_charts.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hn::ui {

using training::ProgressMeasure;
using training::TrainingCalendar;

QColor blend(const QColor& from, const QColor& to, double share)
{
    auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

namespace {

// How far left of a point its dot, or the average's line with its width and
// its smoothing, may reach.
constexpr double kReach = 6;

} // namespace

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(360, 200);
}

QRectF ProgressChart::plot() const
{
    const QFontMetrics metrics(font());
    const int left = metrics.horizontalAdvance(QStringLiteral("100%")) + 10;
    return QRectF(left, 8, width() - left - 12, height() - 8 - metrics.height() - 10);
}

double ProgressChart::xOf(int64_t day, const QRectF& plot) const
{
    // Days lie at their place in the calendar, so that a gap in training
    // shows as a gap in the chart.
    const int64_t first = points_.front().day, last = points_.back().day;
    const double daysAcross = std::max<int64_t>(last - first, 1);
    return points_.size() == 1 ? plot.center().x() : plot.left() + plot.width() * (day - first) / daysAcross;
}

double ProgressChart::dotRadius() const
{
    return points_.size() > 120 ? 2 : 3.5;
}

void ProgressChart::setPoints(std::vector<training::ProgressPoint> points, ProgressMeasure measure)
{
    if (measure == measure_ && points == points_) return;
    // A scoring changes today's point, and the average's after it: while the
    // first and last days and the dots' size stay, every point before the
    // first changed one lies and looks where it did.
    const bool sameFrame = measure == measure_ && !points.empty() && !points_.empty() &&
                           points.front().day == points_.front().day && points.back().day == points_.back().day &&
                           (points.size() == 1) == (points_.size() == 1) &&
                           (points.size() > 120) == (points_.size() > 120);
    size_t unchanged = 0;
    while (unchanged < points.size() && unchanged < points_.size() && points[unchanged] == points_[unchanged])
        ++unchanged;
    points_ = std::move(points);
    measure_ = measure;
    if (!sameFrame || unchanged == 0) {
        update();
        return;
    }
    // The line leaves the last unchanged point anew.
    const int from = std::max(0, static_cast<int>(std::floor(xOf(points_[unchanged - 1].day, plot()) - kReach)));
    update(QRect(from, 0, width() - from, height()));
}

void ProgressChart::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor text = pal.color(QPalette::WindowText);
    const QColor grid = blend(pal.color(QPalette::Window), text, 0.15);
    const QColor accent = pal.color(QPalette::Highlight);
    const QFontMetrics metrics(font());
    const int left = metrics.horizontalAdvance(QStringLiteral("100%")) + 10;
    const QRectF plot = this->plot();

    const bool span = measure_ == ProgressMeasure::LongestSpan;
    const double top = span ? 9 : 100;
    const int step = span ? 1 : 20;
    auto yOf = [&](double v) { return plot.bottom() - plot.height() * std::clamp(v, 0.0, top) / top; };
    for (int v = 0; v <= top; v += step) {
        const double y = yOf(v);
        p.setPen(grid);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(text);
        const QString label = span ? QString::number(v) : QStringLiteral("%1%").arg(v);
        p.drawText(QRectF(0, y - metrics.height() / 2.0, left - 6, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                   label);
    }
    if (points_.empty()) {
        p.setPen(text);
        p.drawText(plot, Qt::AlignCenter, QStringLiteral("この条件の記録はまだありません"));
        return;
    }

    const int64_t first = points_.front().day, last = points_.back().day;
    auto xOf = [&](int64_t day) { return this->xOf(day, plot); };
    p.setPen(text);
    const QString firstDate = training::chartDate(first, first, last);
    const QString lastDate = training::chartDate(last, first, last);
    const QRectF dates(plot.left(), plot.bottom() + 4, plot.width(), metrics.height());
    p.drawText(dates, Qt::AlignLeft | Qt::AlignTop, firstDate);
    if (last != first) p.drawText(dates, Qt::AlignRight | Qt::AlignTop, lastDate);

    // Years of training put thousands of days on a few hundred pixels: a dot
    // that falls on a dot already drawn (to the half pixel) and the average's
    // bends inside one pixel column change nothing on screen, and drawing them
    // all held the window for a large share of a second.
    p.setPen(Qt::NoPen);
    p.setBrush(blend(pal.color(QPalette::Window), accent, 0.55));
    const double radius = dotRadius();
    // A scoring repaints the part of the chart from its changed day on; the
    // dots elsewhere are left undrawn, but still take their place, so that
    // the dots painted are the same as in a whole repaint.
    const double shownFrom = event->rect().left() - kReach, shownTo = event->rect().right() + 1 + kReach;
    const int across = std::max(1, static_cast<int>(std::ceil(plot.right() * 2)) + 2);
    const int down = std::max(1, static_cast<int>(std::ceil(plot.bottom() * 2)) + 2);
    std::vector<bool> drawn(static_cast<size_t>(across) * static_cast<size_t>(down), false);
    for (const auto& point : points_) {
        const QPointF at(xOf(point.day), yOf(point.value));
        const int x = std::clamp(static_cast<int>(std::lround(at.x() * 2)), 0, across - 1);
        const int y = std::clamp(static_cast<int>(std::lround(at.y() * 2)), 0, down - 1);
        const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(across) + static_cast<size_t>(x);
        if (drawn[cell]) continue;
        drawn[cell] = true;
        if (at.x() >= shownFrom && at.x() <= shownTo) p.drawEllipse(at, radius, radius);
    }

    // Within one pixel column the line keeps its first, lowest, highest and
    // last point, which draws the same pixels as every point would.
    QPainterPath average;
    std::vector<QPointF> column;
    auto flush = [&] {
        if (column.empty()) return;
        const auto [low, high] = std::minmax_element(column.begin(), column.end(),
                                                     [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        const bool lowFirst = low < high;
        for (const QPointF& at : {column.front(), lowFirst ? *low : *high, lowFirst ? *high : *low, column.back()}) {
            if (average.elementCount() == 0)
                average.moveTo(at);
            else if (average.currentPosition() != at)
                average.lineTo(at);
        }
        column.clear();
    };
    int columnX = std::numeric_limits<int>::min();
    for (const auto& point : points_) {
        const QPointF at(xOf(point.day), yOf(point.average));
        const int x = static_cast<int>(std::floor(at.x()));
        if (x != columnX) flush();
        columnX = x;
        column.push_back(at);
    }
    flush();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(accent, 2.5));
    p.drawPath(average);
}

CalendarHeatmap::CalendarHeatmap(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CalendarHeatmap::sizeHint() const
{
    const int line = QFontMetrics(font()).height();
    return QSize(54 * 12 + 40, 7 * 12 + 2 * line + 12);
}

namespace {

// Weeks run down Monday to Sunday; 1970-01-01 was a Thursday.
int weekday(int64_t day) // 0 = Monday
{
    return static_cast<int>(((day + 3) % 7 + 7) % 7);
}

// Where the calendar's squares lie in a widget of its width and font.
struct CalendarGrid {
    explicit CalendarGrid(const QWidget& widget)
        : line(QFontMetrics(widget.font()).height()),
          left(QFontMetrics(widget.font()).horizontalAdvance(QStringLiteral("月")) + 8),
          cell(std::min(12.0, (widget.width() - left - 4) / 54.0)), gap(std::max(1.0, cell / 6))
    {
    }
    int line;
    int left;
    double cell;
    double gap;
};

// A day's square in the calendar that ends on `today`.
QRectF squareOf(int64_t day, int64_t today, const CalendarGrid& grid)
{
    const int64_t first = today - CalendarHeatmap::kDays + 1;
    const int64_t firstMonday = first - weekday(first);
    const int column = static_cast<int>((day - firstMonday) / 7);
    return QRectF(grid.left + column * grid.cell, grid.line + 2 + weekday(day) * grid.cell, grid.cell - grid.gap,
                  grid.cell - grid.gap);
}

} // namespace

void CalendarHeatmap::setCounts(const std::map<int64_t, int>& perDay, int64_t today)
{
    std::vector<int> counts(kDays, 0);
    int busiest = 0;
    for (auto it = perDay.lower_bound(today - kDays + 1); it != perDay.end() && it->first <= today; ++it) {
        counts[static_cast<size_t>(it->first - (today - kDays + 1))] = it->second;
        busiest = std::max(busiest, it->second);
    }
    if (today != today_ || counts_.empty()) {
        // A new day moves every square.
        today_ = today;
        counts_ = std::move(counts);
        busiest_ = busiest;
        update();
        return;
    }
    const std::vector<Look> before = looks();
    counts_ = std::move(counts);
    busiest_ = busiest;
    repaintChanged(before);
}

void CalendarHeatmap::setGoal(int trials)
{
    trials = std::max(trials, 0);
    if (trials == goal_) return;
    const std::vector<Look> before = looks();
    goal_ = trials;
    repaintChanged(before);
}

CalendarHeatmap::Look CalendarHeatmap::lookOf(size_t index) const
{
    return {training::heatLevel(counts_[index], busiest_), goal_ > 0 && counts_[index] >= goal_};
}

std::vector<CalendarHeatmap::Look> CalendarHeatmap::looks() const
{
    std::vector<Look> all(counts_.size());
    for (size_t i = 0; i < counts_.size(); ++i)
        all[i] = lookOf(i);
    return all;
}

void CalendarHeatmap::repaintChanged(const std::vector<Look>& before)
{
    if (before.size() != counts_.size()) {
        update();
        return;
    }
    // Most scorings change no square's colour; a busier day than any before
    // may change many, and then the calendar is painted whole.
    constexpr int kFewSquares = 16;
    std::vector<int64_t> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (lookOf(i) != before[i]) changed.push_back(today_ - kDays + 1 + static_cast<int64_t>(i));
    if (changed.empty()) return;
    if (static_cast<int>(changed.size()) > kFewSquares) {
        update();
        return;
    }
    const CalendarGrid grid(*this);
    for (int64_t day : changed)
        update(squareOf(day, today_, grid).toAlignedRect().adjusted(-1, -1, 1, 1));
}

bool CalendarHeatmap::goalMet(int64_t day) const
{
    const int64_t index = day - (today_ - kDays + 1);
    return goal_ > 0 && index >= 0 && index < kDays && counts_[static_cast<size_t>(index)] >= goal_;
}

void CalendarHeatmap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor background = pal.color(QPalette::Window);
    const QColor text = pal.color(QPalette::WindowText);
    const QColor accent = pal.color(QPalette::Highlight);
    const QFontMetrics metrics(font());
    const CalendarGrid grid(*this);
    const int line = grid.line;
    const int left = grid.left;
    const double cell = grid.cell;
    const double gap = grid.gap;

    const int64_t first = today_ - kDays + 1;
    const int64_t firstMonday = first - weekday(first);
    p.setPen(text);
    const QStringList rows = {QStringLiteral("月"), QStringLiteral("水"), QStringLiteral("金")};
    for (int i = 0; i < rows.size(); ++i)
        p.drawText(QRectF(0, line + 2 + (2 * i) * cell, left - 4, cell), Qt::AlignRight | Qt::AlignVCenter, rows[i]);

    int lastMonth = 0;
    for (int64_t day = first; day <= today_; ++day) {
        const int column = static_cast<int>((day - firstMonday) / 7);
        const QRectF box = squareOf(day, today_, grid);
        const int count = counts_[static_cast<size_t>(day - first)];
        const int level = training::heatLevel(count, busiest_);
        p.fillRect(box, level == 0 ? blend(background, text, 0.08) : blend(background, accent, 0.2 + 0.2 * level));
        if (goalMet(day)) {
            p.setPen(text);
            p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        const QDate date = TrainingCalendar::date(day);
        if (date.month() != lastMonth && weekday(day) == 0) {
            lastMonth = date.month();
            p.setPen(text);
            p.drawText(QPointF(left + column * cell, line - 2), QStringLiteral("%1月").arg(lastMonth));
        }
    }
    const double legendY = line + 4 + 7 * cell;
    double x = width() - 6 * cell - metrics.horizontalAdvance(QStringLiteral("少 多")) - 8;
    p.setPen(text);
    p.drawText(QPointF(x, legendY + line), QStringLiteral("少"));
    x += metrics.horizontalAdvance(QStringLiteral("少 "));
    for (int level = 0; level <= 4; ++level) {
        const QColor colour = level == 0 ? blend(background, text, 0.08) : blend(background, accent, 0.2 + 0.2 * level);
        p.fillRect(QRectF(x + level * cell, legendY + 4, cell - gap, cell - gap), colour);
    }
    p.drawText(QPointF(x + 5 * cell + 2, legendY + line), QStringLiteral("多"));
}

} // namespace hn::ui
