#pragma once
// The window of the flash-arithmetic drill (ゲーム → フラッシュ暗算…): its
// settings, the numbers as they flash, the total typed and the verdict. A
// humble view of FlashDrill.

#include "drills/flash_drill.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace hn::ui {

class DrillWindow : public QWidget {
public:
    explicit DrillWindow(FlashDrill& drill, QWidget* parent = nullptr);
    ~DrillWindow() override;

    // What the player sees, for tests and the benchmark.
    QLabel* display() const { return display_; }
    QLineEdit* answerBox() const { return answer_; }
    QPushButton* startButton() const { return start_; }
    QLabel* verdict() const { return verdict_; }
    QLabel* numbers() const { return numbers_; }
    // Draws the board's next number ahead, where nobody sees it, so that its
    // paint at the moment it is due is quick.
    void rehearse();
    // Called right after each new number is drawn on the window.
    std::function<void()> numberDrawn;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void start();
    void refresh();
    void showSettings();

    FlashDrill& drill_;
    QSpinBox* terms_;
    QSpinBox* digits_;
    QDoubleSpinBox* seconds_;
    QCheckBox* subtraction_;
    QPushButton* start_;
    QLabel* display_;
    QLineEdit* answer_;
    QPushButton* check_;
    QLabel* verdict_;
    QLabel* numbers_;
    QLabel* timing_;
    FlashDrill::Phase shownPhase_ = FlashDrill::Phase::Ready;
};

} // namespace hn::ui
