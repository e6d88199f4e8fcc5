/*
 * A window view of FlashDrill. The settings boxes feed setSettings when the player starts, and the
 * drill then drives the window through its changed callback. refresh() updates the shown number,
 * enables controls by phase, and fills in the result once the answer is judged. A frame clock may
 * call rehearse() to draw the coming number into an image, so the paint at its frame is only a
 * copy. Closing or destroying the window stops the drill.
 */
#include "platform/drills/drill_window.h"

#include "game/numbers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hn::ui {

namespace {

// The board the numbers flash on. A number drawn ahead of its moment is
// painted from that picture, so that the paint at the moment only copies
// pixels: laying out and drawing a number in the large font takes a few
// tenths of a millisecond, most of all after a wait between frames.
class NumberBoard : public QLabel {
public:
    // Skips empty text, and text already prepared at the current size. The image is in device
    // pixels: a 480×220 board at ratio 2 gives 960×440, and the stored ratio maps it back to the
    // logical size when drawn.
    void prepare(const QString& text)
    {
        const qreal ratio = devicePixelRatioF();
        if (text.isEmpty() || (text == preparedText_ && prepared_.deviceIndependentSize() == QSizeF(size()))) return;
        prepared_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        prepared_.setDevicePixelRatio(ratio);
        // Filled with the board's own background and text colours, so the copied image matches a
        // normal label paint.
        prepared_.fill(palette().color(QPalette::Window));
        QPainter painter(&prepared_);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(QPoint(), size()), static_cast<int>(alignment()), text);
        preparedText_ = text;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Falls back to the normal label paint unless the shown text is exactly the prepared one
        // at the same size. After a resize, for example, a stale picture is never copied.
        if (preparedText_.isEmpty() || text() != preparedText_ || prepared_.deviceIndependentSize() != QSizeF(size()))
            return QLabel::paintEvent(event);
        QPainter(this).drawImage(0, 0, prepared_);
    }

private:
    QImage prepared_;
    QString preparedText_;
};

} // namespace

DrillWindow::DrillWindow(FlashDrill& drill, QWidget* parent) : QWidget(parent, Qt::Window), drill_(drill)
{
    setWindowTitle(QStringLiteral("フラッシュ暗算"));
    auto* layout = new QVBoxLayout(this);

    auto* settings = new QHBoxLayout;
    terms_ = new QSpinBox;
    terms_->setRange(DrillSettings::kFewestTerms, DrillSettings::kMostTerms);
    digits_ = new QSpinBox;
    digits_->setRange(DrillSettings::kFewestDigits, DrillSettings::kMostDigits);
    seconds_ = new QDoubleSpinBox;
    // The millisecond limits are shown as seconds. Three decimals keep whole milliseconds when the
    // value is read back.
    seconds_->setRange(DrillSettings::kShortestMs / 1000.0, DrillSettings::kLongestMs / 1000.0);
    seconds_->setDecimals(3);
    seconds_->setSingleStep(0.1);
    subtraction_ = new QCheckBox(QStringLiteral("引き算あり"));
    settings->addWidget(new QLabel(QStringLiteral("口数")));
    settings->addWidget(terms_);
    settings->addWidget(new QLabel(QStringLiteral("桁数")));
    settings->addWidget(digits_);
    settings->addWidget(new QLabel(QStringLiteral("秒数")));
    settings->addWidget(seconds_);
    settings->addWidget(subtraction_);
    settings->addStretch();
    start_ = new QPushButton(QStringLiteral("始める"));
    settings->addWidget(start_);
    layout->addLayout(settings);

    // Held as a QLabel but made a NumberBoard, which the static_cast in rehearse() relies on.
    display_ = new NumberBoard;
    display_->setAlignment(Qt::AlignCenter);
    display_->setMinimumSize(480, 220);
    display_->setAutoFillBackground(true);
    QPalette board = display_->palette();
    board.setColor(QPalette::Window, Qt::black);
    board.setColor(QPalette::WindowText, Qt::white);
    display_->setPalette(board);
    QFont big = display_->font();
    big.setPixelSize(120);
    big.setBold(true);
    display_->setFont(big);
    layout->addWidget(display_, 1);

    auto* answerRow = new QHBoxLayout;
    answer_ = new QLineEdit;
    answer_->setPlaceholderText(QStringLiteral("合計"));
    check_ = new QPushButton(QStringLiteral("答合せ"));
    answerRow->addWidget(new QLabel(QStringLiteral("答え")));
    answerRow->addWidget(answer_, 1);
    answerRow->addWidget(check_);
    layout->addLayout(answerRow);

    verdict_ = new QLabel;
    QFont bold = verdict_->font();
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    bold.setBold(true);
    verdict_->setFont(bold);
    numbers_ = new QLabel;
    numbers_->setWordWrap(true);
    timing_ = new QLabel;
    timing_->setWordWrap(true);
    layout->addWidget(verdict_);
    layout->addWidget(numbers_);
    layout->addWidget(timing_);

    connect(start_, &QPushButton::clicked, this, &DrillWindow::start);
    const auto answer = [this] { drill_.answer(answer_->text()); };
    connect(check_, &QPushButton::clicked, this, answer);
    connect(answer_, &QLineEdit::returnPressed, this, answer);
    // Replaces any earlier listener on the drill.
    drill_.changed = [this] { refresh(); };
    // The boxes are loaded from the drill before the first refresh.
    showSettings();
    refresh();
}

DrillWindow::~DrillWindow()
{
    // The callback is cleared before stopping, so nothing stop() reports reaches a window being
    // destroyed.
    drill_.changed = nullptr;
    drill_.stop();
}

void DrillWindow::showSettings()
{
    const DrillSettings& s = drill_.settings();
    terms_->setValue(s.terms);
    digits_->setValue(s.digits);
    seconds_->setValue(s.totalMs / 1000.0);
    subtraction_->setChecked(s.subtraction);
}

void DrillWindow::rehearse()
{
    if (display_->isVisible()) static_cast<NumberBoard*>(display_)->prepare(drill_.upcomingDisplay());
}

void DrillWindow::start()
{
    // Seconds are rounded to whole milliseconds; for example, 0.75 becomes 750.
    drill_.setSettings({terms_->value(), digits_->value(), static_cast<int>(std::lround(seconds_->value() * 1000)),
                        subtraction_->isChecked()});
    answer_->clear();
    drill_.start();
}

void DrillWindow::refresh()
{
    using Phase = FlashDrill::Phase;
    const Phase phase = drill_.phase();
    const bool running = phase == Phase::Countdown || phase == Phase::Showing;
    // Acts only when the text changes. numberDrawn fires only for a non-empty number while
    // showing, never for the countdown or the blanks between numbers.
    if (display_->text() != drill_.display()) {
        display_->setText(drill_.display());
        // Drawn now rather than at the next turn of the event loop, so that
        // the number reaches the screen with the frame it is due on.
        display_->repaint();
        if (phase == Phase::Showing && !drill_.display().isEmpty() && numberDrawn) numberDrawn();
    }
    // Everything below runs once per phase change, not on every number.
    if (phase == shownPhase_) return;
    shownPhase_ = phase;
    for (QWidget* w : std::initializer_list<QWidget*>{terms_, digits_, seconds_, subtraction_, start_})
        w->setEnabled(!running);
    answer_->setEnabled(phase == Phase::Answering);
    check_->setEnabled(phase == Phase::Answering);
    if (phase == Phase::Answering) answer_->setFocus();
    // The boxes are reloaded from the drill, so they show whatever settings it now holds rather
    // than what was typed.
    if (phase == Phase::Judged) {
        verdict_->setText(drill_.verdict());
        QStringList terms;
        for (int t : drill_.terms())
            terms << termText(t);
        numbers_->setText(QStringLiteral("出た数： ") + terms.join(QStringLiteral("　")) + QStringLiteral("　合計 ") +
                          numberText(static_cast<double>(drill_.total())));
        // The timing line appears only when the drill reports a rounded time. For example, 2500 ms
        // shows as "2.500".
        const std::optional<double> used = drill_.roundedTimeMs();
        timing_->setText(used ? QStringLiteral("画面のコマ数に合わせたので、実際には %1秒で出しました。")
                                    .arg(QString::number(*used / 1000.0, 'f', 3))
                              : QString());
        showSettings();
        start_->setFocus();
    } else if (running) {
        verdict_->clear();
        numbers_->clear();
        timing_->clear();
    }
}

void DrillWindow::closeEvent(QCloseEvent* e)
{
    // Stops the drill when the window closes. With delete-on-close, the destructor also stops it
    // again.
    drill_.stop();
    QWidget::closeEvent(e);
}

} // namespace hn::ui
