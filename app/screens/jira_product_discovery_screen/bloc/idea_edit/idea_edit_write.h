#pragma once

// An edit of an idea's fields. An idea is an issue: the edit is an issue
// edit, and when its answer is lost (the request may have reached the site,
// and no answer came back) the idea is read back and what it holds is told,
// never that the edit was not made.

#include "app/core/json/json.h"

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::lost_answer {
class WriteWait;
}

namespace orvane::jpd_screen {

struct IdeaEditOutcome {
    // The site holds the edit: it answered so, or the idea read back after a
    // lost answer carries it.
    bool held = false;
    // When it does not: the reason in words (the site's refusal, no
    // connection), to follow the action's own text; empty when the call
    // brought none.
    QString reason;
    // After a lost answer, what the idea read back showed, in words of their
    // own that stand alone (held, not held, or not known).
    std::optional<QString> told;
};

// Sends `body` ({"fields": …} and/or {"update": …}) for the idea `ideaKey`.
// After a lost answer the idea's edited fields are read back and compared
// with what was sent; `sentBody`, when given, is what the comparison looks
// for instead (the fields the site keeps as they were sent). With `wait`, the
// user can stop waiting (the request goes on): the idea is then read back as
// after a lost answer.
QCoro::Task<IdeaEditOutcome> sendIdeaEdit(QString ideaKey, json::JsonValue body, QString label,
                                          std::optional<QJsonObject> sentBody = std::nullopt,
                                          std::shared_ptr<lost_answer::WriteWait> wait = nullptr);

} // namespace orvane::jpd_screen
