#pragma once
// The answers the program checks, on the board: the box the remembered words
// are typed into, or the pictures to choose from, laid over the board while
// the answer is asked; and after the check, a mark beside each shown word,
// recalled or missed. A humble view of CheckedAnswers: it shows what the
// logic holds and passes on what the player types, picks and confirms.

#include "drills/checked_answers.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QGridLayout;
class QToolButton;

namespace hn::ui {

class FormWindow;

class AnswerPanel : public QWidget {
public:
    // Lies over the board of the main window `client`; follows `answers`
    // from now on.
    AnswerPanel(CheckedAnswers& answers, Game& game, FormWindow& client);
    ~AnswerPanel() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh();
    void showChoices();
    void showMarks();
    void clearMarks();

    CheckedAnswers& answers_;
    Game& game_;
    FormWindow& client_;
    QWidget* board_;
    QLabel* prompt_;
    QPlainTextEdit* words_;
    QWidget* choiceArea_;
    QGridLayout* choiceGrid_;
    std::vector<QToolButton*> choiceButtons_;
    QPushButton* check_;
    std::vector<QLabel*> marks_;
};

} // namespace hn::ui
