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
    void setPoints(std::vector<training::ProgressPoint> points, training::ProgressMeasure measure);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<training::ProgressPoint> points_;
    training::ProgressMeasure measure_ = training::ProgressMeasure::LongestSpan;
};

class CalendarHeatmap : public QWidget {
public:
    static constexpr int kDays = 365;

    explicit CalendarHeatmap(QWidget* parent = nullptr);
    void setCounts(const std::map<int64_t, int>& perDay, int64_t today);
    // Days with at least `trials` trials are framed as the daily goal met; 0 frames none.
    void setGoal(int trials);
    bool goalMet(int64_t day) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> counts_; // the last kDays training days, oldest first
    int64_t today_ = 0;
    int busiest_ = 0;
    int goal_ = 0;
};

// A colour between two others; `share` from 0 (the first) to 1.
QColor blend(const QColor& from, const QColor& to, double share);

} // namespace hn::ui
