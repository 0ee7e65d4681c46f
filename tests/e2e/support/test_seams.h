#pragma once

// The steps of a journey that no person can take on a screen: each reaches
// into the application because no tap, key or typed text leads there, and
// says why. Journeys call these by name (testSeam::...), so a reader sees at
// once where a journey leaves the user's path; scripts/check_journeys.py
// allows the calls it refuses elsewhere in tests/e2e only in this helper.

#include <QString>
#include <QVariantMap>

namespace orvane::e2e::testSeam {

// Shows the Tempo menu as the home page, as the home bloc does when a tracker
// starts or the tracker page goes back. No tap leads to the menu (the
// quick-actions sheet offers the timesheets; the menu is where the tracker
// page is reached from), so a journey that starts on the menu or the tracker
// page starts here.
void showTempoMenu();

// Shows a toast with `message`, as any finished action does. A journey that
// checks where a toast stands in the window (not what led to it) shows one
// at each window size this way: the actions that give a toast change the
// page under it, and their toasts' words differ.
void showToast(const QString &message);

// Opens the plan page on `allocation` (a Tempo plan as the site answers it,
// with its "planItemInfo"), as the board's Edit does. On Cloud no screen
// offers a plan's edit page: the board's card sheet offers Edit on Data
// Center only, and a plan's card in the list opens the log-time form.
void openPlanEditPage(const QVariantMap &allocation);

} // namespace orvane::e2e::testSeam
