#pragma once

// What a screen shows of a write, read from the item that shows it: the
// comment rows of a thread, the value of an issue section, the counter a list
// card draws. Never a text found anywhere under a page: a page also holds the
// words a person is typing (the composer's draft, a field being edited) and
// names shown for other reasons (a user picker, a "recent" row), which would
// let a check pass with the write undone.

#include "tests/e2e/support/app_harness.h"

#include <QQuickItem>
#include <QString>
#include <QStringList>

namespace orvane::e2e {

// The plain text of each comment row (`comment_<id>`) shown below `root`, in
// the order shown; a row being edited (its editor in place of its body) and
// the composer are drafts, not comments, and are left out.
QStringList shownComments(QQuickItem *root);

// Waits until a comment row of the visible thread (`commentsPage`) holds
// `text` in its body; false after `ms`.
bool waitForShownComment(E2eDriver &driver, const QString &text, int ms = 20000);

// What the issue view's section of `fieldId` shows as its value: the names of
// its user chips ("Dana Mercer"; several joined by ", "), else its icon row's
// text, else its body text ("Unassigned", "No Watchers"). Empty when the
// section is not shown.
QString shownSectionValue(E2eDriver &driver, const QString &fieldId);

// The counter the list card of `key` draws (`counter`: "issueCommentCount",
// "issueAttachmentCount"): its text as a person reads it, "(no card)" when
// the card is not on screen, "(no counter)" when the card draws none.
QString shownCardCount(E2eDriver &driver, const QString &key, const QString &counter = QStringLiteral("issueCommentCount"));

// The status the list card of `key` draws on its chip ("IN PROGRESS"),
// "(no card)" when the card is not on screen.
QString shownCardStatus(E2eDriver &driver, const QString &key);

} // namespace orvane::e2e
