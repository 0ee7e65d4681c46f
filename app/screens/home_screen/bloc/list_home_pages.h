#pragma once

// The list pages the home tab can show: the filter, project and dashboard
// lists, and a single dashboard in the embedded web view.

namespace orvane::home {

void registerListHomePages();

} // namespace orvane::home
