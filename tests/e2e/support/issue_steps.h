#pragma once

// Steps that open an issue and its pages the way a person does: from the home
// shell's issue list, or through the shell's search, then the issue view's own
// buttons and actions menu.

#include "tests/e2e/support/app_harness.h"

#include <QString>

namespace orvane::e2e {

// Whether the issue view shown is the one made for issue `key`, with its key
// in the title.
bool issueViewShows(E2eDriver &driver, const QString &key);

// Opens the issue from the home shell: a tap on its card when the home list
// shows it, else its key typed into the shell's issue search (the search tab
// of the rail or the bottom bar). Returns once the issue view shows the issue
// (beside the list or the search form on a wide window, pushed on a narrow
// one); throws when it does not within `ms`.
void openIssueByTaps(E2eDriver &driver, const QString &key, int ms = 30000);

// Opens the actions menu of the issue view shown ("Log time", "History",
// "Link", ...) and taps the entry with this title; throws when the menu or the
// entry does not show.
void tapIssueAction(E2eDriver &driver, const QString &title);

// Leaves the issue view shown by its back arrow; throws (with a PNG of the
// window) when it is still there after `ms`.
void closeIssue(E2eDriver &driver, int ms = 15000);

// Shows the issue view's tab (0 details, 1 comments) by a tap on its header.
void showIssueTab(E2eDriver &driver, int tab);

} // namespace orvane::e2e
