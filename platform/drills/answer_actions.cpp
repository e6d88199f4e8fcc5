/*
 * Ties the three checkable answer-method actions to answers: each starts checked only if its
 * method is current, and triggering one sets its method. The lambdas hold answers by reference, so
 * it must outlive the menu.
 */
#include "platform/drills/answer_actions.h"

#include "platform/menus/menu_bar.h"

#include <QAction>

namespace hn::ui {

void bindAnswerMethods(MenuBar& menus, CheckedAnswers& answers)
{
    const std::pair<QAction*, AnswerMethod> entries[] = {{menus.answerSelfScored, AnswerMethod::SelfScored},
                                                         {menus.answerTyped, AnswerMethod::Typed},
                                                         {menus.answerChosen, AnswerMethod::Chosen}};
    for (const auto& [action, method] : entries) {
        action->setChecked(answers.method() == method);
        // The method is copied into each lambda, so every action keeps its own value after the
        // loop.
        MenuBar::connect(*action, [&answers, method = method](bool) { answers.setMethod(method); });
    }
}

} // namespace hn::ui
