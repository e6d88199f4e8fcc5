#pragma once
// The main window's menu bar: every command of the game and of what sits
// beside it, each with its access key and shortcut. The menu bar lies above
// the window the game defines, so no position inside that window moves.
//
// The actions are public so that each part of the program binds its own, in
// one way: a binder takes the menu bar and connects each of its entries with
// MenuBar::connect, which also enables it. An entry nobody binds stays
// disabled.

#include <QKeySequence>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace hn::ui {

class MenuBar : public QObject {
public:
    // Fills `bar` and adds every action to `window` as well, so that the
    // shortcuts work while the bar is hidden (in full screen).
    MenuBar(QMenuBar& bar, QWidget& window);

    // Enables an action and runs `run` when it is chosen, from the menu or by
    // its shortcut. A checkable action passes its new state; any other passes false.
    static void connect(QAction& action, std::function<void(bool checked)> run);

    // ゲーム
    QMenu* gameMenu;
    QAction* start; // 始める, F5
    QAction* check; // 答合せ, Ctrl+Enter (and Ctrl+Return)
    QAction* peek;  // 見る, shows F2; the key is held, see GameCommands
    QAction* list;  // 一覧, Ctrl+L
    QAction* drill; // フラッシュ暗算…, the drill's own window
    QAction* quit;  // 終る, Ctrl+Q

    // 記録
    QMenu* recordMenu;
    QAction* trainingLog; // 練習記録…, Ctrl+H
    QAction* exportLog;   // 書き出す…
    QAction* practice;    // 練習メニュー…, a session of trials with a summary at its end

    // 表示
    QMenu* viewMenu;
    QAction* zoomIn;     // 拡大, Ctrl++
    QAction* zoomOut;    // 縮小, Ctrl+-
    QAction* zoomReset;  // 元の大きさ, Ctrl+0
    QAction* fullScreen; // 全画面, F11, checkable

    // 設定
    QMenu* settingsMenu;
    QAction* adaptive;         // 自動で難しさを調整, checkable, off
    QAction* generatedNumbers; // 数字を自動で作る…
    QAction* enterChecks;      // Enterで答合せ, checkable, off
    // 答え方: one of three, the self-score first and chosen.
    QMenu* answerMenu;
    QAction* answerSelfScored; // 自分で採点する
    QAction* answerTyped;      // 書いて答える
    QAction* answerChosen;     // 選んで答える
    QAction* sound;            // 音, checkable, off
    QAction* remember;         // 設定を覚える, checkable, off
    QAction* keepLog;          // 記録を残す, checkable, on
    QAction* dailyGoal;        // 1日の目標…, trials a day

    // ヘルプ
    QMenu* helpMenu;
    QAction* guide; // 遊び方, F1
    QAction* about; // このソフトについて

    // The key held for 見る.
    static constexpr Qt::Key kPeekKey = Qt::Key_F2;

private:
    QAction* add(QMenu* menu, const QString& text, const QKeySequence& keys = {});
    QAction* addCheckable(QMenu* menu, const QString& text, bool checked);
    QWidget& window_;
};

} // namespace hn::ui
