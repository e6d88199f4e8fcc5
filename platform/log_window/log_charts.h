#pragma once
// The log window's two pictures, drawn with QPainter from figures the
// training statistics have already worked out: the progress over the days and
// the calendar of the last year.

#include "training_log/log_statistics.h"

#include <QWidget>

#include <map>
#include <vector>

namespace hn::ui {

class ProgressChart : public QWidget {
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    // Paints again only what the new points change: nothing when they are
    // the same, the part from the first changed day on when the days across
    // stay as they were, the whole chart otherwise.
    void setPoints(std::vector<training::ProgressPoint> points, training::ProgressMeasure measure);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF plot() const;
    double xOf(int64_t day, const QRectF& plot) const;
    double dotRadius() const;

    std::vector<training::ProgressPoint> points_;
    training::ProgressMeasure measure_ = training::ProgressMeasure::LongestSpan;
};

class CalendarHeatmap : public QWidget {
public:
    static constexpr int kDays = 365;

    explicit CalendarHeatmap(QWidget* parent = nullptr);
    // Both paint again only the days whose colour or frame they change, or
    // the whole calendar when it moves on to a new day.
    void setCounts(const std::map<int64_t, int>& perDay, int64_t today);
    // Days with at least `trials` trials are framed as the daily goal met; 0 frames none.
    void setGoal(int trials);
    bool goalMet(int64_t day) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        int level = 0;
        bool goalMet = false;
        bool operator==(const Look&) const = default;
    };
    Look lookOf(size_t index) const;
    std::vector<Look> looks() const;
    void repaintChanged(const std::vector<Look>& before);

    std::vector<int> counts_; // the last kDays training days, oldest first
    int64_t today_ = 0;
    int busiest_ = 0;
    int goal_ = 0;
};

// A colour between two others; `share` from 0 (the first) to 1.
QColor blend(const QColor& from, const QColor& to, double share);

} // namespace hn::ui
