#pragma once

// The steps of a journey that no person can take on a screen: each reaches
// into the application because no tap, key or typed text leads there, and
// says why. Journeys call these by name (testSeam::...), so a reader sees at
// once where a journey leaves the user's path; scripts/check_journeys.py
// allows the calls it refuses elsewhere in tests/e2e only in this helper.

#include <QString>

namespace orvane::e2e::testSeam {

// Shows the Tempo menu as the home page, as the home bloc does when a tracker
// starts or the tracker page goes back. No tap leads to the menu (the
// quick-actions sheet offers the timesheets; the menu is where the tracker
// page is reached from), so a journey that starts on the menu or the tracker
// page starts here.
void showTempoMenu();

} // namespace orvane::e2e::testSeam
