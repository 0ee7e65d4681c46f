#pragma once

// The rows of the actions menu of one issue (the card's more icon and the
// details page's actions button), built afresh from the issue each time the
// menu opens, and the menu itself at a click point.

#include "app/app_util/issue_actions/single_issue_action.h"
#include "app/network/responses/issue.h"

#include <QCoro/QCoroTask>

#include <QPointF>

#include <optional>

namespace orvane::issue_list {

class IssueActionRows
{
public:
    // What the rows read besides the issue.
    struct Context {
        QString accountDisplayName; // the current account's display name
        bool tempoEnabled = false;  // the active configuration's Tempo switch
        bool isTablet = false;      // the window's shorter side is more than 600
    };
    // The context of the current account, configuration and window.
    static Context currentContext();

    // The 21 rows of the table, those that apply to the issue, in menu order.
    static QList<SingleIssueAction> build(const responses::issue::Issue &issue, const Context &context);

    // Builds the rows and shows them as a menu at the global position; the
    // chosen row's {"result": key}, nothing when dismissed or the row has none.
    static QCoro::Task<std::optional<QVariantMap>> singleIssueCardActionsBottomSheet(QPointF globalPosition,
                                                                                     responses::issue::Issue issue);
};

} // namespace orvane::issue_list
