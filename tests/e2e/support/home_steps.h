#pragma once

// The ways a person reaches the first screen of a journey from the home
// shell: the quick-actions sheet that every home page's title opens, the
// project and board lists it leads to, and the home settings page, whose
// back action rebuilds the home page from the stored selection.

#include "tests/e2e/support/app_harness.h"

#include <QString>

namespace orvane::e2e {

// The title of the page shown that opens the quick-actions sheet (every page
// that can be the home page has one), or null.
QQuickItem *homeSheetTitle(const E2eDriver &driver);

// Taps the page's title, then the sheet's row `row` ("quickActionsPage_projects",
// "quickActionsPage_tempoTimesheets", "quickActionsList_assignedToMe", ...),
// scrolled into view first, and waits for the sheet to close. Throws when no
// title, or no such row, shows in time.
void chooseQuickAction(E2eDriver &driver, const QString &row);

// Waits until the open quick-actions sheet's rows have come from the
// database (they are made anew then, each row in a new place); returns the
// sheet. Throws when no sheet is open or its rows do not come.
QQuickItem *waitForQuickActionRows(E2eDriver &driver);

// The project list from the quick actions, then project `key`'s row.
void openProjectByTaps(E2eDriver &driver, const QString &key);

// The board list from the quick actions, then board `boardId`'s row.
void openBoardByTaps(E2eDriver &driver, qint64 boardId);

// Settings (rail or bottom bar), its "Home Settings" row and the page's back
// arrow, then Home: the home page the app stored last is built again, as it
// is at the next start. Throws when a step does not show.
void reopenStoredHomePageByTaps(E2eDriver &driver);

} // namespace orvane::e2e
