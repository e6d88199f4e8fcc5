#include "platform/log_window/training_log_window.h"

#include "platform/log_window/log_charts.h"
#include "training_log/log_export_job.h"
#include "training_log/scorer_split.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace hn::ui {

using namespace training;

namespace {

QString seconds(int ms)
{
    return QString::number(ms / 1000.0, 'g', 4) + QStringLiteral("秒");
}

QLabel* figure(QGridLayout* grid, int column, const QString& caption)
{
    auto* title = new QLabel(caption);
    auto* value = new QLabel;
    QFont big = value->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    value->setFont(big);
    grid->addWidget(title, 0, column);
    grid->addWidget(value, 1, column);
    return value;
}

// Setting a label's text lays out the window again even when the text is
// the one shown; a redraw after a scoring changes a few figures at most.
void showText(QLabel* label, const QString& text)
{
    if (label->text() != text) label->setText(text);
}

QColor colourOf(int32_t rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

constexpr int kRecentColumns = 9;

// A row of the recent trials' table.
std::array<QString, kRecentColumns> recentTexts(const LoggedTrial& t, bool unsaved, const QTimeZone& zone)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(t.playedAtMs, zone);
    const QString correct = judgedAsAWhole(t.kind) ? (t.success ? QStringLiteral("正しい") : QStringLiteral("違う"))
                                                   : QStringLiteral("%1 / %2").arg(t.correct).arg(t.itemCount);
    return {at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + (unsaved ? QStringLiteral("（未保存）") : QString()),
            kindLabel(t.kind),
            t.kind == TrialKind::Drill ? QStringLiteral("%1口・%2桁").arg(t.itemCount).arg(t.digits)
                                       : QString::number(t.itemCount),
            seconds(t.displayMs),
            correct,
            scoredByLabel(t),
            t.shownMs ? QStringLiteral("%1ミリ秒").arg(QString::number(*t.shownMs, 'f', 0)) : QStringLiteral("―"),
            t.peekMs > 0 ? seconds(t.peekMs) : QString(),
            t.player};
}

} // namespace

QString scoredByLabel(const LoggedTrial& t)
{
    switch (t.check.method) {
    case AnswerMethod::Typed:
        return t.check.unmatched > 0 ? QStringLiteral("書いて答えた（違う言葉%1）").arg(t.check.unmatched)
                                     : QStringLiteral("書いて答えた");
    case AnswerMethod::Chosen:
        return QStringLiteral("選んで答えた（当たり%1・はずれ%2）").arg(t.check.hits).arg(t.check.falsePicks);
    case AnswerMethod::SelfScored:
        break;
    }
    // Digits and totals are checked by the program itself; pictures and words
    // answered with a count rest on the player's own scoring.
    return selfScorable(t.kind) ? QStringLiteral("自己採点") : QStringLiteral("自動");
}

QString kindLabel(TrialKind mode)
{
    switch (mode) {
    case TrialKind::Number:
        return QStringLiteral("数");
    case TrialKind::Picture:
        return QStringLiteral("絵");
    case TrialKind::Word:
        return QStringLiteral("字");
    case TrialKind::Flash:
        return QStringLiteral("フラッシュ暗算");
    case TrialKind::Drill:
        return QStringLiteral("フラッシュ暗算ドリル");
    }
    return {};
}

TrainingLogWindow::TrainingLogWindow(Sources sources, QWidget* parent)
    : QWidget(parent, Qt::Window), sources_(std::move(sources)), none_(TrainingCalendar(sources_.zone))
{
    setWindowTitle(QStringLiteral("練習記録"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(escape);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);

    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->setVisible(false);
    layout->addWidget(message_);

    pages_ = new QStackedWidget;
    layout->addWidget(pages_, 1);

    auto* empty = new QLabel(QStringLiteral("まだ記録がありません。\n\n「始める」を押して練習すると、"
                                            "ここに毎日の練習と伸びが表示されます。"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    pages_->addWidget(empty);
    // A long log is read away from the game when the program starts; a window
    // opened before that is done says so rather than show an empty log.
    auto* reading = new QLabel(QStringLiteral("記録を読み込んでいます…"));
    reading->setAlignment(Qt::AlignCenter);
    pages_->addWidget(reading);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* figures = new QGridLayout;
    days_ = figure(figures, 0, QStringLiteral("練習した日数"));
    streak_ = figure(figures, 1, QStringLiteral("連続練習"));
    bestStreak_ = figure(figures, 2, QStringLiteral("最長連続"));
    today_ = figure(figures, 3, QStringLiteral("今日の試行"));
    column->addLayout(figures);

    auto* middle = new QHBoxLayout;
    auto* bestsBox = new QGroupBox(QStringLiteral("自己ベスト"));
    auto* bestsLayout = new QVBoxLayout(bestsBox);
    bests_ = new QTableWidget(kTrialKindCount, 3);
    bests_->setHorizontalHeaderLabels(
        {QStringLiteral("種目"), QStringLiteral("全問正解の最大個数"), QStringLiteral("最高正答率（日）")});
    bests_->verticalHeader()->hide();
    bests_->verticalHeader()->setDefaultSectionSize(bests_->fontMetrics().height() + 6);
    // The bests' own column takes the width left over.
    bests_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    bests_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bests_->setWordWrap(true);
    bestsLayout->addWidget(bests_);
    // Says why the best day's accuracy may still be blank.
    auto* bestsNote =
        new QLabel(QStringLiteral("最高正答率は、その種目を一日に%1回以上練習した日から出ます。").arg(kBestDayMinimum));
    bestsNote->setWordWrap(true);
    bestsLayout->addWidget(bestsNote);
    middle->addWidget(bestsBox, 2);

    auto* progressBox = new QGroupBox(QStringLiteral("伸び"));
    auto* progressLayout = new QVBoxLayout(progressBox);
    auto* filters = new QHBoxLayout;
    mode_ = new QComboBox;
    for (int m = 0; m < kTrialKindCount; ++m)
        mode_->addItem(kindLabel(static_cast<TrialKind>(m)), m);
    measure_ = new QComboBox;
    measure_->addItem(QStringLiteral("全問正解の最大個数"), static_cast<int>(ProgressMeasure::LongestSpan));
    measure_->addItem(QStringLiteral("正答率"), static_cast<int>(ProgressMeasure::Accuracy));
    range_ = new QComboBox;
    range_->addItem(QStringLiteral("30日"), static_cast<int>(ChartRange::Month));
    range_->addItem(QStringLiteral("1年"), static_cast<int>(ChartRange::Year));
    range_->addItem(QStringLiteral("すべて"), static_cast<int>(ChartRange::All));
    range_->setCurrentIndex(1);
    displayTime_ = new QComboBox;
    filters->addWidget(new QLabel(QStringLiteral("種目")));
    filters->addWidget(mode_);
    filters->addWidget(new QLabel(QStringLiteral("表示時間")));
    filters->addWidget(displayTime_);
    filters->addWidget(measure_);
    filters->addWidget(new QLabel(QStringLiteral("期間")));
    filters->addWidget(range_);
    filters->addStretch();
    progressLayout->addLayout(filters);
    chart_ = new ProgressChart;
    progressLayout->addWidget(chart_, 1);
    auto* legend = new QLabel(QStringLiteral("点：その日の値　線：直近%1日分（練習した日）の平均").arg(kAverageDays));
    progressLayout->addWidget(legend);
    middle->addWidget(progressBox, 3);
    column->addLayout(middle, 2);

    auto* calendarBox = new QGroupBox(QStringLiteral("この1年の練習"));
    auto* calendarLayout = new QVBoxLayout(calendarBox);
    heatmap_ = new CalendarHeatmap;
    calendarLayout->addWidget(heatmap_);
    column->addWidget(calendarBox);

    auto* recentBox = new QGroupBox(QStringLiteral("最近の試行"));
    auto* recentLayout = new QVBoxLayout(recentBox);
    auto* scorerRow = new QHBoxLayout;
    scorer_ = new QComboBox;
    scorer_->addItems({QStringLiteral("すべての試行"), QStringLiteral("プログラムが確かめた絵と言葉"),
                       QStringLiteral("自己採点の絵と言葉")});
    scorerSplit_ = new QLabel;
    scorerRow->addWidget(scorer_);
    scorerRow->addWidget(scorerSplit_, 1);
    recentLayout->addLayout(scorerRow);
    recent_ = new QTableWidget(0, 9);
    recent_->setHorizontalHeaderLabels({QStringLiteral("日時"), QStringLiteral("種目"), QStringLiteral("個数"),
                                        QStringLiteral("表示時間"), QStringLiteral("正解"), QStringLiteral("採点"),
                                        QStringLiteral("画面に出ていた時間"), QStringLiteral("のぞき見"),
                                        QStringLiteral("名前")});
    recent_->verticalHeader()->hide();
    recent_->verticalHeader()->setDefaultSectionSize(recent_->fontMetrics().height() + 6);
    recent_->horizontalHeader()->setStretchLastSection(true);
    recent_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recentLayout->addWidget(recent_);
    column->addWidget(recentBox, 2);
    // On a small screen, or with a large zoom, the figures scroll; the
    // buttons below them stay in sight.
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pages_->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    export_ = new QPushButton(QStringLiteral("書き出す…"));
    delete_ = new QPushButton(QStringLiteral("すべて削除…"));
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    buttons->addWidget(export_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(export_, &QPushButton::clicked, this, &TrainingLogWindow::exportLog);
    connect(delete_, &QPushButton::clicked, this, &TrainingLogWindow::deleteAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] {
        fillDisplayTimes();
        showProgress();
    });
    connect(measure_, &QComboBox::currentIndexChanged, this, &TrainingLogWindow::showProgress);
    connect(range_, &QComboBox::currentIndexChanged, this, &TrainingLogWindow::showProgress);
    connect(scorer_, &QComboBox::currentIndexChanged, this, &TrainingLogWindow::showRecent);
    connect(displayTime_, &QComboBox::currentIndexChanged, this, &TrainingLogWindow::showProgress);
    resize(kPreferredSize);
}

void TrainingLogWindow::applyColours()
{
    QPalette pal = QApplication::palette();
    const ChosenColours chosen = sources_.colours ? sources_.colours() : ChosenColours{};
    if (chosen.background) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            pal.setColor(role, colourOf(*chosen.background));
        pal.setColor(QPalette::AlternateBase, blend(colourOf(*chosen.background), pal.color(QPalette::Text), 0.05));
    }
    if (chosen.text)
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, colourOf(*chosen.text));
    setPalette(pal);
}

void TrainingLogWindow::say(const QString& message)
{
    showText(message_, message);
    if (message_->isVisibleTo(this) == message.isEmpty()) message_->setVisible(!message.isEmpty());
}

void TrainingLogWindow::refresh()
{
    if (sources_.log) sources_.log->catchUp();
    redraw();
}

void TrainingLogWindow::redraw()
{
    enum Page { Empty, Reading, Figures };
    applyColours();
    QString message = sources_.log ? sources_.log->message() : QString();
    if (message.isEmpty() && sources_.log && !sources_.log->keeping())
        message = QStringLiteral("記録を残さない設定です（設定 → 記録を残す）。");
    say(message);
    const bool reading = sources_.log && sources_.log->store() && !sources_.log->summaries().read();
    if (sources_.log && !reading)
        tally_ = &sources_.log->tally(sources_.zone);
    else
        tally_ = &none_;
    const bool empty = tally_->trials() == 0 && !(sources_.log && sources_.log->waiting() != LogProblem::None &&
                                                  !sources_.log->unsaved().empty());
    export_->setEnabled(!empty);
    delete_->setEnabled(!empty);
    if (empty) {
        pages_->setCurrentIndex(reading ? Reading : Empty);
        return;
    }
    pages_->setCurrentIndex(Figures);

    // Each part below changes its widgets only where its figures changed, so
    // that a scoring repaints what it changed and nothing else.
    const LogOverview o = tally_->figures(sources_.nowUtcMs ? sources_.nowUtcMs() : 0);
    showText(days_, QStringLiteral("%1日").arg(o.daysTrained));
    showText(streak_, QStringLiteral("%1日").arg(o.currentStreak));
    showText(bestStreak_, QStringLiteral("%1日").arg(o.bestStreak));
    showToday(o);
    showBests(o);
    fillDisplayTimes();
    shownToday_ = o.today;
    showProgress();
    heatmap_->setCounts(tally_->perDay(), o.today);
    showRecent();
}

void TrainingLogWindow::showToday(const LogOverview& o)
{
    const int goal = sources_.dailyGoal ? sources_.dailyGoal() : 0;
    heatmap_->setGoal(goal);
    if (goal <= 0) {
        showText(today_, QStringLiteral("%1回").arg(o.trialsToday));
        return;
    }
    showText(today_, QStringLiteral("%1/%2回").arg(o.trialsToday).arg(goal) +
                     (o.trialsToday >= goal ? QStringLiteral(" 目標達成") : QString()));
}

void TrainingLogWindow::showBests(const LogOverview& o)
{
    std::vector<int> rowsChanged;
    for (int m = 0; m < kTrialKindCount; ++m) {
        const ModeBests& b = o.bests[static_cast<size_t>(m)];
        // A scoring changes one mode's bests at most; the others' texts stand.
        if (shownBests_[static_cast<size_t>(m)] == b) continue;
        shownBests_[static_cast<size_t>(m)] = b;
        QStringList spans;
        for (const auto& [ms, span] : b.longestSpan)
            spans << QStringLiteral("%1で%2個").arg(seconds(ms)).arg(span);
        QString accuracy = QStringLiteral("―");
        if (b.bestDayAccuracy)
            accuracy = QStringLiteral("%1%（%2）")
                           .arg(QString::number(*b.bestDayAccuracy * 100, 'f', 1))
                           .arg(TrainingCalendar::date(b.bestDay).toString(QStringLiteral("M月d日")));
        // A long history holds a best at many display times: one a line, so
        // that each reads whole, and the tooltip holds the list too.
        const QString longest = spans.isEmpty() ? QStringLiteral("―") : spans.join(u'\n');
        const QString texts[] = {QStringLiteral("%1（%2回）").arg(kindLabel(static_cast<TrialKind>(m))).arg(b.trials),
                                 longest, accuracy};
        // The cells whose texts stay keep their items.
        bool rowChanged = false;
        for (int column = 0; column < 3; ++column) {
            const QTableWidgetItem* now = bests_->item(m, column);
            if (now && now->text() == texts[column]) continue;
            QTableWidgetItem* item = cell(texts[column]);
            if (column == 1) item->setToolTip(longest);
            bests_->setItem(m, column, item);
            rowChanged = true;
        }
        if (rowChanged) rowsChanged.push_back(m);
    }
    if (rowsChanged.empty()) return;
    bests_->resizeColumnToContents(0);
    bests_->resizeColumnToContents(2);
    // A row's height is that of its texts wrapped in the columns' widths.
    // Measuring a cell lays out its text: while the widths stay as they were
    // when every row was last measured, only the rows whose texts changed are
    // measured again.
    const std::array<int, 3> widths = {bests_->columnWidth(0), bests_->columnWidth(1), bests_->columnWidth(2)};
    if (widths != bestsMeasuredAt_) {
        bests_->resizeRowsToContents();
        bestsMeasuredAt_ = widths;
        return;
    }
    for (int row : rowsChanged)
        bests_->resizeRowToContents(row);
}

void TrainingLogWindow::fillDisplayTimes()
{
    const std::vector<int> times = tally_->displayTimes(static_cast<TrialKind>(mode_->currentData().toInt()));
    // Most scorings bring no new display time: the list stays as it is.
    bool same = displayTime_->count() == static_cast<int>(times.size()) + 1;
    for (int i = 0; same && i < static_cast<int>(times.size()); ++i)
        same = displayTime_->itemData(i + 1).toInt() == times[static_cast<size_t>(i)];
    if (same) return;
    const QVariant kept = displayTime_->currentData();
    const QSignalBlocker quiet(displayTime_);
    displayTime_->clear();
    displayTime_->addItem(QStringLiteral("すべて"), -1);
    for (int ms : times)
        displayTime_->addItem(seconds(ms), ms);
    const int index = displayTime_->findData(kept);
    displayTime_->setCurrentIndex(index < 0 ? 0 : index);
}

void TrainingLogWindow::showProgress()
{
    const int ms = displayTime_->currentData().toInt();
    const auto measure = static_cast<ProgressMeasure>(measure_->currentData().toInt());
    const auto range = static_cast<ChartRange>(range_->currentData().toInt());
    chart_->setPoints(pointsWithin(tally_->progress(static_cast<TrialKind>(mode_->currentData().toInt()), measure,
                                                    ms > 0 ? std::optional<int>(ms) : std::nullopt),
                                   range, shownToday_),
                      measure);
}

void TrainingLogWindow::showRecent()
{
    std::vector<LoggedTrial> rows;
    size_t unsaved = 0;
    if (sources_.log) {
        // While the writing waits out a pause, the trials that wait head the
        // list, marked as not yet saved; they are counted once they are.
        if (sources_.log->waiting() != LogProblem::None) {
            const auto& waiting = sources_.log->unsaved();
            rows.assign(waiting.rbegin(), waiting.rend());
            unsaved = rows.size();
        }
        for (LoggedTrial& t : sources_.log->summaries().recent(TrainingLog::kRecentTrials))
            rows.push_back(std::move(t));
    }
    const ScorerSplit split = splitByScorer(rows);
    const auto share = [](const ScorerShare& s) {
        return s.trials == 0 ? QStringLiteral("―")
                             : QStringLiteral("%1%（%2回）").arg(std::lround(s.accuracy() * 100)).arg(s.trials);
    };
    showText(scorerSplit_, QStringLiteral("絵と言葉の正答率　プログラムが確かめた：") + share(split.checked) +
                           QStringLiteral("　自己採点：") + share(split.selfScored));
    if (scorer_->currentIndex() > 0) {
        const bool checked = scorer_->currentIndex() == 1;
        const auto other = [checked](const LoggedTrial& t) {
            return !selfScorable(t.kind) || checkedByProgram(t) != checked;
        };
        unsaved -= static_cast<size_t>(
            std::count_if(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(unsaved), other));
        std::erase_if(rows, other);
    }
    std::vector<ShownTrial> wanted;
    wanted.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        wanted.push_back({std::move(rows[i]), i < unsaved});

    // A scoring puts a row at the top and pushes the oldest out, or changes
    // the row of a trial scored again: the rows shown move down rather than
    // being written again, and only a row whose trial is new or changed is
    // written, each of its cells only if its text changed.
    size_t shift = 0;
    if (!shownRows_.empty() && shownRows_.front()) {
        const auto top = std::find(wanted.begin(), wanted.end(), *shownRows_.front());
        if (top != wanted.end()) shift = static_cast<size_t>(top - wanted.begin());
    }
    const bool filled = recent_->rowCount() > 0;
    const int rowHeight = filled ? recent_->rowHeight(0) : 0;
    // Most often every row shown moves down, the oldest goes and new ones
    // come at the top, with as many rows as before. Then the texts move down
    // among the table's own cells without a word to the view, and the view's
    // pixels move down with them: the view paints the new rows alone, rather
    // than every row in sight. A selected or current row, or one a style
    // marks under the mouse, would stay behind, and rows of differing
    // heights would not move as one: then the table puts the rows in and
    // takes them out as usual.
    const bool slide = filled && shift > 0 && shift < wanted.size() && wanted.size() == shownRows_.size() &&
                       std::equal(wanted.begin() + static_cast<std::ptrdiff_t>(shift), wanted.end(),
                                  shownRows_.begin(),
                                  [](const ShownTrial& row, const std::optional<ShownTrial>& shown) {
                                      return shown && *shown == row;
                                  }) &&
                       !recent_->selectionModel()->hasSelection() && !recent_->currentIndex().isValid() &&
                       !recent_->viewport()->underMouse() &&
                       recent_->verticalHeader()->length() == recent_->rowCount() * rowHeight;
    bool moved = false;
    if (slide) {
        {
            const QSignalBlocker unheard(recent_->model());
            for (int row = recent_->rowCount() - 1; row >= static_cast<int>(shift); --row)
                for (int c = 0; c < kRecentColumns; ++c)
                    recent_->item(row, c)->setText(recent_->item(row - static_cast<int>(shift), c)->text());
        }
        recent_->viewport()->scroll(0, static_cast<int>(shift) * rowHeight, recent_->viewport()->rect());
        std::move_backward(shownRows_.begin(), shownRows_.end() - static_cast<std::ptrdiff_t>(shift), shownRows_.end());
        std::fill(shownRows_.begin(), shownRows_.begin() + static_cast<std::ptrdiff_t>(shift), std::nullopt);
    } else {
        moved = shift > 0 || wanted.size() != shownRows_.size();
        for (size_t k = 0; k < shift; ++k)
            recent_->insertRow(0);
        shownRows_.insert(shownRows_.begin(), shift, std::nullopt);
        recent_->setRowCount(static_cast<int>(wanted.size()));
        shownRows_.resize(wanted.size());
    }
    const std::array<bool, kRecentColumns> rightAligned = {false, false, true, true, true, false, true, true, false};
    std::array<int, kRecentColumns> widest{};
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (shownRows_[i] == wanted[i]) continue;
        const auto texts = recentTexts(wanted[i].trial, wanted[i].unsaved, sources_.zone);
        const int row = static_cast<int>(i);
        for (int c = 0; c < kRecentColumns; ++c) {
            const QString& text = texts[static_cast<size_t>(c)];
            if (const QTableWidgetItem* item = recent_->item(row, c); item && item->text() == text) continue;
            recent_->setItem(row, c,
                             cell(text, rightAligned[static_cast<size_t>(c)] ? Qt::AlignRight | Qt::AlignVCenter
                                                                             : Qt::AlignLeft | Qt::AlignVCenter));
            // Measured as the table measures a column for its contents, so
            // that a column widens exactly as far as a new text needs.
            if (filled && c + 1 < kRecentColumns)
                widest[static_cast<size_t>(c)] =
                    std::max(widest[static_cast<size_t>(c)],
                             recent_->sizeHintForIndex(recent_->model()->index(row, c)).width() +
                                 (recent_->showGrid() ? 1 : 0));
        }
        shownRows_[i] = std::move(wanted[i]);
    }
    if (!filled) {
        recent_->resizeColumnsToContents();
        return;
    }
    // Measuring every cell again takes milliseconds; a column only widens for a new text that needs it.
    for (int c = 0; c + 1 < kRecentColumns; ++c)
        if (widest[static_cast<size_t>(c)] > recent_->columnWidth(c))
            recent_->setColumnWidth(c, widest[static_cast<size_t>(c)]);
    // Rows put in or taken out lay the table out on a later turn of the loop,
    // and it paints on yet another; laid out now, it paints with the rest.
    if (moved) recent_->doItemsLayout();
}

void TrainingLogWindow::exportLog()
{
    TrialLogStore* store = sources_.log ? sources_.log->store() : nullptr;
    if (!store || exportJob_) return;
    const QString csv = QStringLiteral("CSV（表計算ソフト用） (*.csv)");
    const QString json = QStringLiteral("JSON (*.json)");
    QString chosenFilter = csv;
    const QString start =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/練習記録.csv");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("練習記録を書き出す"), start,
                                                csv + QStringLiteral(";;") + json, &chosenFilter);
    if (path.isEmpty()) return;
    const bool asJson = chosenFilter == json || wantsJson(path);
    const QString suffix = asJson ? QStringLiteral(".json") : QStringLiteral(".csv");
    if (!path.endsWith(suffix, Qt::CaseInsensitive) && QFileInfo(path).suffix().isEmpty()) path += suffix;

    startExport(*store, path, asJson ? ExportFormat::Json : ExportFormat::Csv);
}

void TrainingLogWindow::startExport(TrialLogStore& store, const QString& path, ExportFormat format)
{
    if (exportJob_) return;
    LogExportJob::Reader read = store.readPagesElsewhere();
    if (!read) {
        // A store with no connection for another thread is read here; only the writing goes to the job.
        auto rows = std::make_shared<std::vector<LoggedTrial>>();
        const LogProblem problem = store.readAll(*rows);
        read = [rows, problem](TrialPages& pages) {
            if (problem == LogProblem::None) handOut(*rows, pages);
            return problem;
        };
    }
    exportPath_ = path;
    exportJob_ = std::make_unique<LogExportJob>(std::move(read), path, format, sources_.zone);
    exportProgress_ =
        new QProgressDialog(QStringLiteral("練習記録を読み出しています…"), QStringLiteral("やめる"), 0, 0, this);
    exportProgress_->setWindowTitle(QStringLiteral("練習記録を書き出す"));
    exportProgress_->setWindowModality(Qt::WindowModal);
    exportProgress_->setMinimumDuration(300);
    exportProgress_->setAutoClose(false);
    exportProgress_->setAutoReset(false);
    connect(exportProgress_, &QProgressDialog::canceled, this, [this] {
        if (exportJob_) exportJob_->cancel();
    });
    // The job is looked at a few times a second; the GUI thread never waits for it.
    auto* watch = new QTimer(exportProgress_);
    connect(watch, &QTimer::timeout, this, &TrainingLogWindow::followExport);
    watch->start(50);
}

void TrainingLogWindow::followExport()
{
    if (!exportJob_) return;
    const LogExportJob::Status status = exportJob_->status();
    if (!exportJob_->finished()) {
        if (status.state == LogExportJob::State::Writing && exportProgress_) {
            // A new label lays the dialog out again: it changes once, when the log is counted.
            const QString label = QStringLiteral("%1件の試行を書き出しています…").arg(status.total);
            if (exportProgress_->labelText() != label) exportProgress_->setLabelText(label);
            const int maximum = static_cast<int>(std::max<size_t>(status.total, 1));
            if (exportProgress_->maximum() != maximum) exportProgress_->setMaximum(maximum);
            exportProgress_->setValue(static_cast<int>(status.done));
        }
        return;
    }
    exportJob_->wait();
    exportJob_.reset();
    delete exportProgress_.data();
    const QString name = QFileInfo(exportPath_).fileName();
    switch (status.state) {
    case LogExportJob::State::Written: {
        // The read waited for the trials being written; those that still wait out a pause are not in it.
        if (sources_.log) sources_.log->update();
        QString done = QStringLiteral("%1件の試行を「%2」に書き出しました。").arg(status.total).arg(name);
        if (sources_.log && !sources_.log->unsaved().empty())
            done += QStringLiteral("まだ保存していない%1回分は含まれていません。").arg(sources_.log->unsaved().size());
        say(done);
        break;
    }
    case LogExportJob::State::Cancelled:
        say(QStringLiteral("書き出しをやめました。ファイルは作っていません。"));
        break;
    case LogExportJob::State::ReadFailed:
        say(QStringLiteral("記録を読み出せなかったので、書き出せませんでした。"));
        break;
    default:
        say(QStringLiteral("「%1」に書き出せませんでした（%2）。").arg(name, status.error));
        break;
    }
}

void TrainingLogWindow::deleteAll()
{
    TrialLogStore* store = sources_.log ? sources_.log->store() : nullptr;
    if (!store) return;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("練習記録"),
                    QStringLiteral("練習記録をすべて削除します。元には戻せません。よろしいですか？"),
                    QMessageBox::NoButton, this);
    QPushButton* yes = ask.addButton(QStringLiteral("削除する"), QMessageBox::DestructiveRole);
    ask.setDefaultButton(ask.addButton(QStringLiteral("やめる"), QMessageBox::RejectRole));
    ask.exec();
    if (ask.clickedButton() != yes) return;
    const LogProblem problem = sources_.log->deleteAll();
    redraw();
    if (passes(problem))
        say(QStringLiteral("まだ保存していない試行があるか、記録ファイルがほかのプログラムに使われているので、"
                           "いまは削除できません。"));
}

} // namespace hn::ui
