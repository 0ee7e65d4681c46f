#pragma once

// Fills the groups of the Tempo issue picker when a Tempo form opens.
//
// Data Center: the user's Tempo favourites first, then the user's
// "issuePickerSections" preference, then one search per saved section, or the
// five default groups when the preference was never set. Cloud: four fixed
// searches, no favourites. Requests run one after the other, so the groups
// come in a fixed order. Nothing fails outward: a failed step only leaves its
// group out. Where a favourites group could not be built the outcome says so,
// and each owner decides what stands in its place (applyLogTimeFallbacks,
// applyPlanTimeFallbacks).

#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/tempo_log_time_issue.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvane::tempo {

struct IssuePickerGroupsOutcome {
    QList<TempoLogTimeFilter> filters;
    QStringList sections;          // the saved section ids, as read
    QStringList favoriteIssueKeys; // Tempo's favourite keys, in Tempo's order
    int favoritesGroup = -1;       // the group built from the favourites, -1 for none

    // A favourites group that could not be built: where it would stand and
    // whether it was the default group (no saved sections) or a saved section.
    struct FavoriteFailure {
        qsizetype position = 0;
        bool defaultGroup = false;
    };
    QList<FavoriteFailure> favoriteFailures;

    // Why no group at all was built, for the log; empty when groups were tried.
    QString stoppedBecause;
};

class IssuePickerGroupBuilder
{
public:
    static QCoro::Task<IssuePickerGroupsOutcome> getIssuePickerFilters();
    static QCoro::Task<IssuePickerGroupsOutcome> getCloudInitialIssues();

    // Appends exactly one group named `name` to `filters`, holding the issues
    // of one Cloud search reply (raw): empty for a status other than 200, no
    // issues, or a body that cannot be read.
    static void fillTheFilterWithIssues(const QVariant &reply, QList<TempoLogTimeIssue> issues, const QString &name,
                                        QList<TempoLogTimeFilter> &filters);

    // The log-time form: an empty "FAVORITE" group takes the place of every
    // favourites group that failed.
    static void applyLogTimeFallbacks(IssuePickerGroupsOutcome &outcome);
    // The plan-time form: only a failed default favourites group is replaced.
    static void applyPlanTimeFallbacks(IssuePickerGroupsOutcome &outcome);

    // The JQL of the favourites search: key in ("A-1","B-2"), keys that are
    // no issue key left out.
    static QString favoritesJql(const QStringList &keys);
};

} // namespace orvane::tempo
