#pragma once

// The small line drawings of the issue action menus (24 by 24, drawn in
// black and tinted by the view).

#include <QString>

namespace orvane::issue_icons {

QString svg(const char *pathData);

extern const char *const flagOutline;
extern const char *const flagFilled;
extern const char *const arrowUp;
extern const char *const arrowDown;
extern const char *const pencil;
extern const char *const personBadge;
extern const char *const paperClipPlus;
extern const char *const share;
extern const char *const clock;
extern const char *const workLogList;
extern const char *const chainLink;
extern const char *const subtasks;
extern const char *const bubblePlus;
extern const char *const eyePlus;
extern const char *const link;
extern const char *const copy;
extern const char *const monitor;
extern const char *const history;
extern const char *const bin;
extern const char *const qrScanner;
extern const char *const expandMore;

} // namespace orvane::issue_icons
