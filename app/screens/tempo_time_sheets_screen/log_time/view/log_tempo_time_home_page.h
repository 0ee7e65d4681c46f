#pragma once

// The Tempo "Log Time" form as a page: its address, and the home-shell page
// shown after a tracker is paused (a bare form over the app-wide bloc).

#include <QUrl>

namespace orvane::tempo {

QUrl logTempoTimeScreenUrl();
// Registers the home shell's "Log Time" page kind.
void registerLogTempoTimeHomePage();

} // namespace orvane::tempo
