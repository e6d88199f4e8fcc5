/*
 * Overlays the board with a panel that mirrors CheckedAnswers. Each time the logic fires changed,
 * refresh() shows either the word box or the picture grid over the whole board, or hides the panel
 * and marks each word cell after a recall check. Typed text, clicks, keys and the check button go
 * straight back to answers; the panel keeps no answer state beyond its buttons and marks. The
 * destructor clears the changed hook so answers never calls into a destroyed panel.
 */
#include "platform/drills/answer_panel.h"

#include "platform/controls/form_window.h"
#include "platform/controls/units.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace hn::ui {

// The parent is the widget the client holds for the board control, kept as board_ for sizing and
// for placing marks. The panel stays hidden until answers asks for something.
AnswerPanel::AnswerPanel(CheckedAnswers& answers, Game& game, FormWindow& client)
    : QWidget(client.widgetFor(game.controls().board())), answers_(answers), game_(game), client_(client),
      board_(parentWidget())
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    prompt_ = new QLabel;
    prompt_->setWordWrap(true);
    layout->addWidget(prompt_);
    words_ = new QPlainTextEdit;
    layout->addWidget(words_, 1);
    choiceArea_ = new QWidget;
    choiceGrid_ = new QGridLayout(choiceArea_);
    choiceGrid_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choiceArea_, 1);
    check_ = new QPushButton(QStringLiteral("答合せ"));
    layout->addWidget(check_, 0, Qt::AlignRight);
    // Every edit sends the whole text, so answers always holds the latest version.
    connect(words_, &QPlainTextEdit::textChanged, this, [this] { answers_.setRecallText(words_->toPlainText()); });
    connect(check_, &QPushButton::clicked, this, [this] { answers_.check(); });
    // Assigning replaces any earlier listener: answers has only this one.
    answers.changed = [this] { refresh(); };
    hide();
}

AnswerPanel::~AnswerPanel()
{
    answers_.changed = nullptr;
}

void AnswerPanel::refresh()
{
    const bool recall = answers_.recallAsked();
    const bool choice = answers_.choiceAsked();
    // With nothing asked, the panel hides. Marks are drawn only when a recall result exists;
    // otherwise old ones are removed.
    if (!recall && !choice) {
        hide();
        if (answers_.recallResult())
            showMarks();
        else
            clearMarks();
        return;
    }
    clearMarks();
    // Resized to the board's full rect on every refresh, so a board resized since the last one is
    // still covered.
    if (board_) setGeometry(board_->rect());
    words_->setVisible(recall);
    choiceArea_->setVisible(choice);
    if (recall) {
        prompt_->setText(QStringLiteral("覚えている言葉を1行に1つずつ、順番は気にせずに書いてください。"
                                        "書き終えたら「答合せ」（Ctrl+Enter）。"));
        // Blocking textChanged keeps this restore from echoing back to answers as a new edit.
        const QSignalBlocker quiet(words_);
        words_->setPlainText(answers_.recallText());
    } else {
        prompt_->setText(QStringLiteral("見た絵をすべて選んでください（クリックか番号のキー）。"
                                        "選び終えたら「答合せ」（Ctrl+Enter）。"));
        showChoices();
    }
    show();
    raise();
    // Choice buttons take no focus, so the panel itself takes focus and keyPressEvent receives the
    // number keys.
    if (recall)
        words_->setFocus();
    else
        setFocus();
}

void AnswerPanel::showChoices()
{
    const auto& choices = answers_.choices();
    // Buttons are rebuilt only when the count changes. Otherwise they are reused, and only their
    // icons, labels and check states are renewed below.
    if (choiceButtons_.size() != choices.size()) {
        for (QToolButton* b : choiceButtons_)
            delete b;
        choiceButtons_.clear();
        // For example, 18 choices give 6 columns in 3 rows, and 8 choices give 4 columns in 2
        // rows.
        const int columns = choices.size() > 12 ? 6 : 4;
        for (size_t i = 0; i < choices.size(); ++i) {
            auto* b = new QToolButton;
            b->setCheckable(true);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setFocusPolicy(Qt::NoFocus);
            const int index = static_cast<int>(i);
            connect(b, &QToolButton::clicked, this, [this, index] { answers_.toggle(index); });
            choiceGrid_->addWidget(b, index / columns, index % columns);
            choiceButtons_.push_back(b);
        }
    }
    // Icons are a sixth of the board's height, at least 32 px. A 480 px board gives 80 px; with no
    // board, the side is 64 px.
    const int side = std::max(32, board_ ? board_->height() / 6 : 64);
    for (size_t i = 0; i < choices.size(); ++i) {
        QToolButton* b = choiceButtons_[i];
        // A null choice gets an empty image and so a blank icon.
        const QImage image = choices[i] ? choices[i]->image() : QImage();
        b->setIcon(QIcon(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        b->setIconSize(QSize(side, side));
        // Labels are 1-based, so choice 0 shows "1".
        b->setText(QString::number(i + 1));
        const QSignalBlocker quiet(b);
        // The check state is copied from answers' picked flags, indexed in step with choices.
        b->setChecked(answers_.picked()[i]);
    }
}

void AnswerPanel::showMarks()
{
    clearMarks();
    const RecallResult& result = *answers_.recallResult();
    ControlArray<Label>& cells = game_.controls().wordCells();
    // Marks stop at whichever is shorter, the result or the word cells.
    for (size_t i = 0; i < result.recalled.size() && i < static_cast<size_t>(cells.size()); ++i) {
        auto* mark = new QLabel(result.recalled[i] ? QStringLiteral("○") : QStringLiteral("×"), board_);
        mark->setToolTip(result.recalled[i] ? QStringLiteral("思い出せた言葉")
                                            : QStringLiteral("思い出せなかった言葉"));
        QFont font = mark->font();
        font.setBold(true);
        // The size is derived from the first cell and never falls below 12 pixels.
        font.setPixelSize(std::max(12, static_cast<int>(toPixels(cells[0], 300))));
        mark->setFont(font);
        mark->setStyleSheet(result.recalled[i] ? QStringLiteral("color: #1a7f37") : QStringLiteral("color: #cf222e"));
        // Each mark is a child of the board, moved to its cell's top-left corner.
        const QRect cell = pixelRect(cells[static_cast<int>(i)]);
        mark->adjustSize();
        mark->move(cell.left(), cell.top());
        // Clicks pass through the mark to the board beneath.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->show();
        mark->raise();
        marks_.push_back(mark);
    }
}

void AnswerPanel::clearMarks()
{
    for (QLabel* mark : marks_)
        delete mark;
    marks_.clear();
}

void AnswerPanel::keyPressEvent(QKeyEvent* e)
{
    // While choices are asked, each typed character goes to answers as a key. Ctrl combinations
    // such as Ctrl+Enter, and keys with no text, go to the base handler so shortcuts still reach
    // the window.
    if (answers_.choiceAsked() && !e->text().isEmpty() && !(e->modifiers() & Qt::ControlModifier)) {
        for (const QChar c : e->text())
            answers_.key(c);
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace hn::ui
