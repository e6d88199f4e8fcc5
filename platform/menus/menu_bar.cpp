#include "platform/menus/menu_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace hn::ui {

MenuBar::MenuBar(QMenuBar& bar, QWidget& window) : QObject(&window), window_(window)
{
    gameMenu = bar.addMenu(QStringLiteral("ゲーム(&G)"));
    start = add(gameMenu, QStringLiteral("始める(&S)"), QKeySequence(Qt::Key_F5));
    // The menu shows the first shortcut: Ctrl+Enter, as the guide writes it;
    // the main keyboard's Return key works the same.
    check = add(gameMenu, QStringLiteral("答合せ(&A)"), QKeySequence(Qt::CTRL | Qt::Key_Enter));
    check->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)});
    // The key is held, not pressed: it is watched key down and key up, so
    // the action carries no shortcut and only shows which key it is.
    peek = add(gameMenu, QStringLiteral("見る(&M)\tF2"));
    list = add(gameMenu, QStringLiteral("一覧(&L)"), QKeySequence(Qt::CTRL | Qt::Key_L));
    drill = add(gameMenu, QStringLiteral("フラッシュ暗算(&F)…"));
    gameMenu->addSeparator();
    quit = add(gameMenu, QStringLiteral("終る(&X)"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    recordMenu = bar.addMenu(QStringLiteral("記録(&R)"));
    trainingLog = add(recordMenu, QStringLiteral("練習記録(&H)…"), QKeySequence(Qt::CTRL | Qt::Key_H));
    exportLog = add(recordMenu, QStringLiteral("書き出す(&E)…"));
    practice = add(recordMenu, QStringLiteral("練習メニュー(&P)…"));

    viewMenu = bar.addMenu(QStringLiteral("表示(&V)"));
    zoomIn = add(viewMenu, QStringLiteral("拡大(&I)"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl and the key that bears "+" without its shift, as browsers take it too.
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                          QKeySequence(Qt::CTRL | Qt::Key_Semicolon)});
    zoomOut = add(viewMenu, QStringLiteral("縮小(&O)"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    zoomReset = add(viewMenu, QStringLiteral("元の大きさ(&Z)"), QKeySequence(Qt::CTRL | Qt::Key_0));
    viewMenu->addSeparator();
    fullScreen = add(viewMenu, QStringLiteral("全画面(&F)"), QKeySequence(Qt::Key_F11));
    fullScreen->setCheckable(true);

    settingsMenu = bar.addMenu(QStringLiteral("設定(&S)"));
    adaptive = addCheckable(settingsMenu, QStringLiteral("自動で難しさを調整(&A)"), false);
    generatedNumbers = add(settingsMenu, QStringLiteral("数字を自動で作る(&N)…"));
    enterChecks = addCheckable(settingsMenu, QStringLiteral("Enterで答合せ(&E)"), false);
    answerMenu = settingsMenu->addMenu(QStringLiteral("答え方(&W)"));
    answerSelfScored = addCheckable(answerMenu, QStringLiteral("自分で採点する(&S)"), true);
    answerTyped = addCheckable(answerMenu, QStringLiteral("書いて答える(&T)"), false);
    answerChosen = addCheckable(answerMenu, QStringLiteral("選んで答える(&C)"), false);
    auto* answers = new QActionGroup(this);
    for (QAction* a : {answerSelfScored, answerTyped, answerChosen})
        answers->addAction(a);
    sound = addCheckable(settingsMenu, QStringLiteral("音(&O)"), false);
    settingsMenu->addSeparator();
    remember = addCheckable(settingsMenu, QStringLiteral("設定を覚える(&R)"), false);
    keepLog = addCheckable(settingsMenu, QStringLiteral("記録を残す(&K)"), true);
    dailyGoal = add(settingsMenu, QStringLiteral("1日の目標(&G)…"));

    helpMenu = bar.addMenu(QStringLiteral("ヘルプ(&H)"));
    guide = add(helpMenu, QStringLiteral("遊び方(&G)"), QKeySequence(Qt::Key_F1));
    about = add(helpMenu, QStringLiteral("このソフトについて(&A)"));
}

QAction* MenuBar::add(QMenu* menu, const QString& text, const QKeySequence& keys)
{
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    action->setEnabled(false);
    // A hidden menu bar takes no shortcuts; the window keeps them working.
    window_.addAction(action);
    return action;
}

QAction* MenuBar::addCheckable(QMenu* menu, const QString& text, bool checked)
{
    QAction* action = add(menu, text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void MenuBar::connect(QAction& action, std::function<void(bool checked)> run)
{
    action.setEnabled(true);
    QObject::connect(&action, &QAction::triggered, &action, std::move(run));
}

} // namespace hn::ui
