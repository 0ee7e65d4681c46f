// The words a user reads for a failed request: every kind of failure, as a
// failure value and as the text forms it travels in through the callbacks.

#include "app/network/app_service/failure_words.h"
#include "app/app_util/app_clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane::network;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the failure of a site that did answer: a status and a body. The message holds only the
// status, and answerLost is left unset, so what was asked for counts as refused, not as unknown.
ApiFailure refused(int status, const QByteArray &body)
{
    ApiResponse response;
    response.statusCode = status;
    response.body = body;
    return ApiFailure{ApiFailure::Kind::BadResponse, u"status "_s + QString::number(status), response, false};
}

// Jira's general texts, with the field map empty.
const QByteArray kMessages = R"({"errorMessages":["Issue does not exist or you do not have permission to see it."],"errors":{}})";
// The reverse of the above: only field texts. The expected words keep the answer's order, summary
// before priority, and put the field name before each text.
const QByteArray kFieldErrors =
    R"({"errorMessages":[],"errors":{"summary":"You must specify a summary of the issue.","priority":"Priority is required."}})";
// Fills both places, which fixes the order of the words: general texts first, then the field
// lines.
const QByteArray kBoth = R"({"errorMessages":["The issue could not be updated."],"errors":{"labels":"Labels may not hold spaces."}})";
// Here "errors" is a list of objects and not a map of fields, so its texts are shown without a
// field name.
const QByteArray kErrorList = R"({"errors":[{"message":"The view name is already used."},{"message":"Try another."}]})";
// Names a status in its title, which matters when the page travels without a status of its own or
// with a different one.
const QByteArray kHtmlPage = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";

// One failure and the exact words for it; the same words are expected from each form the failure
// is turned into.
struct Case {
    const char *name;
    ApiFailure failure;
    QString words;
};

} // namespace

// Sends each failure through its forms: the value, its text and a QVariant, and where the site
// answered also the response and the bare status with body. All must give the same words, so
// toText() has to carry enough to tell kind, status and site texts apart again.
TEST(FailureWordsTest, eachKindOfFailureGivesItsWordsAndNeverTheRawBody)
{
    // Jira's own texts win over the words for the status. For kBoth with 400 they are joined by
    // line breaks: "The issue could not be updated." and then "labels: Labels may not hold
    // spaces." Where the body yields no text, as with HTML, an empty body, empty Jira lists or
    // plain "teapot", the status words stand in. Without an answer the failure's kind decides.
    const Case cases[] = {
        {"Jira errorMessages", refused(404, kMessages), u"Issue does not exist or you do not have permission to see it."_s},
        {"Jira errors by field", refused(400, kFieldErrors),
         u"summary: You must specify a summary of the issue.\npriority: Priority is required."_s},
        {"both shapes at once", refused(400, kBoth), u"The issue could not be updated.\nlabels: Labels may not hold spaces."_s},
        {"a list of errors", refused(409, kErrorList), u"The view name is already used.\nTry another."_s},
        {"a bare message", refused(403, R"({"message":"Client must be authenticated to access this resource.","status-code":403})"),
         u"Client must be authenticated to access this resource."_s},
        {"an HTML error page", refused(502, kHtmlPage),
         u"A gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s},
        {"an empty body", refused(500, {}), u"The site had a problem and could not do this (status 500). Try again later."_s},
        {"an empty Jira body", refused(404, R"({"errorMessages":[],"errors":{}})"),
         u"Not found on the site (status 404): it may have been deleted or moved."_s},
        {"401", refused(401, {}), u"The site refused the sign-in (status 401). Choose Sign in again to go on."_s},
        {"403 with a page", refused(403, "<html><body>Forbidden</body></html>"),
         u"You do not have permission to do this on the site (status 403)."_s},
        {"an unknown 4xx", refused(418, "teapot"), u"The site refused the request (status 418)."_s},
        {"time-out", ApiFailure{ApiFailure::Kind::Timeout, u"no answer after 30000 ms"_s, std::nullopt, false},
         u"The site did not answer in time. Try again."_s},
        {"no connection", ApiFailure{ApiFailure::Kind::Connection, u"Connection refused"_s, std::nullopt, false},
         u"The site could not be reached. Check the network connection and try again."_s},
        {"TLS", ApiFailure{ApiFailure::Kind::Tls, u"The issuer certificate could not be found"_s, std::nullopt, true},
         u"The secure connection was refused: the site's certificate (or this computer's client certificate) was not accepted."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureWords(c.failure), c.words);
        // The same failure reaching a screen as the text it travels in.
        EXPECT_EQ(failureWords(c.failure.toText()), c.words);
        EXPECT_EQ(failureWords(QVariant::fromValue(c.failure)), c.words);
        // The time-out, connection and TLS rows have no response, so only the three checks above
        // apply to them.
        if (c.failure.response) {
            EXPECT_EQ(failureWords(QVariant::fromValue(*c.failure.response)), c.words);
            EXPECT_EQ(replyWords(c.failure.response->statusCode, c.failure.response->body), c.words);
            const QString body = QString::fromUtf8(c.failure.response->body);
            // QString::contains finds an empty string in any text, so the check below would fail
            // for the rows with an empty body.
            if (!body.isEmpty()) {
                EXPECT_FALSE(failureWords(c.failure).contains(body));
                // The body alone has lost its status, so the exact words can differ from the
                // row's. What must hold is that no JSON brace or HTML tag gets through.
                EXPECT_FALSE(failureWords(body).contains(u'{'));
                EXPECT_FALSE(failureWords(body).contains(u'<'));
            }
        }
    }
}

// By the time a failure reaches a screen it may be only text, with one or two "Error " prefixes.
// The text is searched for Jira's JSON, a status or a known kind of failure; plain sentences are
// kept unchanged.
TEST(FailureWordsTest, theEndpointsErrorTextsAreReadAndPlainMessagesKept)
{
    // The status a text carries outranks a page title: the page titled 502 inside a failure of
    // status 500 reads as 500. With no other status the title is used, as in the 503 row. After a
    // double prefix an unknown rest such as "oops" is dropped for the general words. "Error, Try
    // Again" has a comma where the prefix has a space, so it stays whole.
    const struct {
        QString text;
        QString words;
    } cases[] = {
        {u"Error 404 "_s + QString::fromUtf8(kMessages), u"Issue does not exist or you do not have permission to see it."_s},
        {u"Error Not Found response : "_s + QString::fromUtf8(kMessages),
         u"Issue does not exist or you do not have permission to see it."_s},
        {u"Error "_s + refused(500, kHtmlPage).toText(),
         u"The site had a problem and could not do this (status 500). Try again later."_s},
        {u"Error SocketException: Connection refused"_s,
         u"The site could not be reached. Check the network connection and try again."_s},
        {u"error body is not JSON: unexpected character at 0"_s, u"The site's answer could not be read. Try again."_s},
        // The Assets calls' text for a status whose answer they do not keep.
        {u"Error occurred while Communication with Server with StatusCode: 503"_s,
         u"The site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        {u"Error occurred while Communication with Server with StatusCode: 429"_s,
         u"The site is busy (status 429). Wait a moment and try again."_s},
        // The callback chain's double prefix before a raw body: never the body.
        {u"Error Error oops"_s, u"The request failed. Try again."_s},
        {u"Error Error "_s + QString::fromUtf8(kFieldErrors),
         u"summary: You must specify a summary of the issue.\npriority: Priority is required."_s},
        {u"Error Error <html><head><title>503 Service Unavailable</title></head></html>"_s,
         u"The site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        // A status told in words already, behind the chain's prefix.
        {u"Error Error You do not have permission to do this on the site (status 403)."_s,
         u"You do not have permission to do this on the site (status 403)."_s},
        {QString(), u"The request failed. Try again."_s},
        {u"null"_s, u"The request failed. Try again."_s},
        // Already words: shown as they are.
        {u"The worklog could not be found."_s, u"The worklog could not be found."_s},
        {u"Error, Try Again"_s, u"Error, Try Again"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(failureWords(c.text), c.words);
    }
    // A bare number in the variant is taken as a status, and an invalid variant gives the general
    // words.
    EXPECT_EQ(failureWords(QVariant(404)), u"Not found on the site (status 404): it may have been deleted or moved."_s);
    EXPECT_EQ(failureWords(QVariant()), u"The request failed. Try again."_s);
}

// The reason follows the action text after one space, and an empty reason adds nothing, not even
// that space. The 403 here shows Jira's text, since the status words are only the fallback.
TEST(FailureWordsTest, aFixedActionTextKeepsItsWordsAndGainsTheReason)
{
    EXPECT_EQ(failureWithReason(u"Failed to add Comment."_s, failureWords(refused(403, kMessages))),
              u"Failed to add Comment. Issue does not exist or you do not have permission to see it."_s);
    EXPECT_EQ(failureWithReason(u"Failed to add Comment."_s, QString()), u"Failed to add Comment."_s);
}

TEST(FailureWordsTest, everyStatusOfTheTableHasItsOwnWords)
{
    // 400 and 409 differ only in the number they name; the other rows have wording of their own.
    const struct {
        int status;
        QString words;
    } table[] = {
        {400, u"The site refused the request (status 400)."_s},
        {401, u"The site refused the sign-in (status 401). Choose Sign in again to go on."_s},
        {403, u"You do not have permission to do this on the site (status 403)."_s},
        {404, u"Not found on the site (status 404): it may have been deleted or moved."_s},
        {408, u"The site did not answer in time (status 408). Try again."_s},
        {409, u"The site refused the request (status 409)."_s},
        {429, u"The site is busy (status 429). Wait a moment and try again."_s},
        {500, u"The site had a problem and could not do this (status 500). Try again later."_s},
        {502, u"A gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s},
        {503, u"The site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        {504, u"A gateway between you and the site gave up waiting for it (status 504, gateway timeout). Try again."_s},
    };
    // The page has neither Jira texts nor a title that names a status, so the words must come from
    // the status alone. The bare number, which has no body at all, must therefore read the same as
    // the other three forms.
    for (const auto &row : table) {
        SCOPED_TRACE(row.status);
        // An answer without Jira's texts, as a failure, a response, a bare status and a text.
        const ApiFailure failure = refused(row.status, "<html><body>Error</body></html>");
        EXPECT_EQ(failureWords(failure), row.words);
        EXPECT_EQ(failureWords(QVariant::fromValue(*failure.response)), row.words);
        EXPECT_EQ(failureWords(QVariant(row.status)), row.words);
        EXPECT_EQ(failureWords(failure.toText()), row.words);
        EXPECT_EQ(failureStatus(QVariant::fromValue(failure)), row.status);
        // A 401 refuses the sign-in, not the action.
        EXPECT_EQ(isPermissionRefusal(row.status), row.status == 403);
    }
}

TEST(FailureWordsTest, aTimeOutAndADroppedConnectionAreToldAsSuchNeverAsACancel)
{
    // For a time-out the kind decides and Qt's message is ignored. For a connection failure the
    // message decides: "closed" and "reset" mean that the connection had been made, "refused" that
    // it never was, and the user is told different things.
    const struct {
        const char *name;
        ApiFailure failure;
        QString words;
    } cases[] = {
        // Qt ends a transfer that timed out as "Operation canceled": nobody cancelled it.
        {"timed out", ApiFailure{ApiFailure::Kind::Timeout, u"Operation canceled"_s, std::nullopt, false},
         u"The site did not answer in time. Try again."_s},
        {"closed without an answer", ApiFailure{ApiFailure::Kind::Connection, u"Connection closed"_s, std::nullopt, false},
         u"The connection to the site closed before it answered. Try again."_s},
        {"reset", ApiFailure{ApiFailure::Kind::Connection, u"Connection reset by peer"_s, std::nullopt, false},
         u"The connection to the site closed before it answered. Try again."_s},
        {"refused", ApiFailure{ApiFailure::Kind::Connection, u"Connection refused"_s, std::nullopt, false},
         u"The site could not be reached. Check the network connection and try again."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureWords(c.failure), c.words);
        EXPECT_EQ(failureWords(c.failure.toText()), c.words);
        // The prefix the callbacks put before the text must not hide the kind of failure.
        EXPECT_EQ(failureWords(u"Error "_s + c.failure.toText()), c.words);
        // Zero stands for no status, because no answer came.
        EXPECT_EQ(failureStatus(QVariant::fromValue(c.failure)), 0);
        EXPECT_FALSE(failureWords(c.failure).contains(u"canceled"_s, Qt::CaseInsensitive));
    }
}

// Every failure text of the write journeys: the action that failed and the
// reason, the fixed permission texts only for 403.
TEST(FailureWordsTest, theWriteJourneysNameTheActionAndTheReason)
{
    // Jira's text and the status words together: 503 is one of the statuses named beside the
    // site's own text, so this reason has two lines.
    const QString down = failureWords(refused(503, R"({"errorMessages":["Down for maintenance"],"errors":{}})"));
    // Neither this failure nor the dropped one below has answerLost set, so the actions may still
    // say that nothing was done.
    const QString late = failureWords(ApiFailure{ApiFailure::Kind::Timeout, u"Operation canceled"_s, std::nullopt, false});
    const QString dropped =
        failureWords(ApiFailure{ApiFailure::Kind::Connection, u"Connection closed"_s, std::nullopt, false});
    // The calls run while the table is built, so a row holds the finished text beside the expected
    // one. An action's text is its sentence, a colon and the reason; with an empty reason the
    // colon goes too, as in the last row. The field count switches both noun and verb: "1 field
    // needs", "3 fields need".
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {commentNotSent(down), u"The comment was not sent: Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        {commentNotUpdated(down), u"The comment was not updated: Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        {commentNotDeleted(late), u"The comment was not deleted: The site did not answer in time. Try again."_s},
        {statusNotChanged(dropped),
         u"The status was not changed: The connection to the site closed before it answered. Try again."_s},
        {issueNotCreated(late), u"The issue was not created: The site did not answer in time. Try again."_s},
        {issueNotUpdated(down), u"The issue was not updated: Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        {workNotLogged(failureWords(QVariant(429))),
         u"The work was not logged: The site is busy (status 429). Wait a moment and try again."_s},
        {linkNotAdded(failureWords(QVariant(404))),
         u"The link was not added: Not found on the site (status 404): it may have been deleted or moved."_s},
        {voteNotChanged(failureWords(QVariant(403))),
         u"The vote was not changed: You do not have permission to do this on the site (status 403)."_s},
        {issueNotRanked(down), u"The issue was not ranked: Down for maintenance\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s},
        {flagNotAdded(dropped), u"The flag was not added: The connection to the site closed before it answered. Try again."_s},
        {flagNotRemoved(late), u"The flag was not removed: The site did not answer in time. Try again."_s},
        {sprintNotStarted(failureWords(refused(400, R"({"errorMessages":["The sprint has no end date"],"errors":{}})"))),
         u"The sprint was not started: The sprint has no end date"_s},
        {sprintNotDeleted(failureWords(QVariant(404))),
         u"The sprint was not deleted: Not found on the site (status 404): it may have been deleted or moved."_s},
        {worklogNotDeleted(failureWords(QVariant(403))),
         u"The work log was not deleted: You do not have permission to do this on the site (status 403)."_s},
        {sprintNotCreated(failureWords(refused(400, R"({"errorMessages":["A sprint needs a name"],"errors":{}})"))),
         u"The sprint was not created: A sprint needs a name"_s},
        {sprintNotUpdated(late), u"The sprint was not updated: The site did not answer in time. Try again."_s},
        {issueNotMoved(failureWords(QVariant(403))),
         u"The issue was not moved: You do not have permission to do this on the site (status 403)."_s},
        {assigneeNotChanged(dropped),
         u"The assignee was not changed: The connection to the site closed before it answered. Try again."_s},
        {ideaFieldNotChanged(late), u"The idea's field was not changed: The site did not answer in time. Try again."_s},
        {favouriteNotChanged(failureWords(QVariant(404))),
         u"The favourite was not changed: Not found on the site (status 404): it may have been deleted or moved."_s},
        {filterNotDeleted(dropped), u"The filter was not deleted: The connection to the site closed before it answered. Try again."_s},
        {filterNotUpdated(late), u"The filter was not updated: The site did not answer in time. Try again."_s},
        {worklogNotUpdated(failureWords(QVariant(429))),
         u"The work log was not updated: The site is busy (status 429). Wait a moment and try again."_s},
        {passwordNotChanged(failureWords(refused(400, R"({"errorMessages":["The current password is wrong"],"errors":{}})"))),
         u"The password was not changed: The current password is wrong"_s},
        {fieldsNeedAttention(1), u"1 field needs your attention."_s},
        {fieldsNeedAttention(3), u"3 fields need your attention."_s},
        {commentNotSent(QString()), u"The comment was not sent"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// A write whose answer was lost may have been made: no action's words may say
// it was not, whichever way the failure reaches them (the failure, its text
// as the callbacks pass it on, the words made of it). A refusal and a
// connection that could not be made still say what did not happen.
TEST(FailureWordsTest, aLostAnswerIsToldAsNotKnownNeverAsNotDone)
{
    // The same kind and message as an ordinary time-out; only answerLost makes the outcome
    // unknown. Not const, because the end of the test clears the mark and reads the failure again.
    ApiFailure late{ApiFailure::Kind::Timeout, u"Operation canceled"_s, std::nullopt, false};
    late.answerLost = true;
    ApiFailure dropped{ApiFailure::Kind::Connection, u"Connection closed"_s, std::nullopt, false};
    dropped.answerLost = true;
    // No mark here: a refused connection never carried the request, so the write surely did not
    // happen.
    const ApiFailure unreachable{ApiFailure::Kind::Connection, u"Connection refused"_s, std::nullopt, false};
    // The words used where no known action can be named.
    const QString general =
        u"The site did not answer, so it is not known whether the request was carried out. Look again before you try again."_s;

    // The forms in which a lost answer can arrive, from raw failure text to finished words. The
    // last row has no failure at all: a write that was sent and brought nothing back.
    const struct {
        const char *name;
        QString reason;
    } lost[] = {
        {"no answer in time", failureWords(late)},
        {"closed without an answer", failureWords(dropped)},
        {"the failure's text", late.toText()},
        {"the text as the callbacks pass it on", u"Error "_s + dropped.toText()},
        {"the words of that text", failureWords(u"Error "_s + dropped.toText())},
        {"the words of the value", failureWords(QVariant::fromValue(late))},
        {"a thrown error's text", failureError(QVariant::fromValue(dropped)).text()},
        {"a write that brought nothing back, sent", noAnswerWords(true)},
    };
    // tellsLostAnswer has to recognise both the raw text and the finished words, since callers
    // pass either one on as the reason.
    for (const auto &l : lost) {
        SCOPED_TRACE(l.name);
        EXPECT_TRUE(tellsLostAnswer(l.reason)) << l.reason.toStdString();
        // Shown alone, or after a fixed action text.
        if (!l.reason.contains(u"[the answer"_s)) {
            // Reached only for reasons that are already words. One that still holds "[the answer"
            // is the raw text form and is not meant to be shown alone.
            EXPECT_EQ(l.reason, general);
        }
        // The fixed action text is dropped, not put in front: "Cannot Edit object:" would claim
        // that the write failed when it may have been made.
        EXPECT_EQ(failureWithReason(u"Cannot Edit object:"_s, l.reason), general);
        // The same goes for an action phrase passed in by the caller; the result is the general
        // sentence and does not name the action.
        EXPECT_EQ(actionFailed(u"The request type was not changed"_s, l.reason), general);
    }

    // Pointers to the action functions, which share one signature, with the sentence each uses
    // when nothing was done. A new action is covered by the loops below only if it gets a row
    // here.
    const struct {
        const char *name;
        QString (*words)(const QString &);
        QString notDone;
    } actions[] = {
        {"commentNotSent", &commentNotSent, u"The comment was not sent"_s},
        {"commentNotUpdated", &commentNotUpdated, u"The comment was not updated"_s},
        {"commentNotDeleted", &commentNotDeleted, u"The comment was not deleted"_s},
        {"statusNotChanged", &statusNotChanged, u"The status was not changed"_s},
        {"issueNotCreated", &issueNotCreated, u"The issue was not created"_s},
        {"issueNotUpdated", &issueNotUpdated, u"The issue was not updated"_s},
        {"workNotLogged", &workNotLogged, u"The work was not logged"_s},
        {"linkNotAdded", &linkNotAdded, u"The link was not added"_s},
        {"voteNotChanged", &voteNotChanged, u"The vote was not changed"_s},
        {"issueNotRanked", &issueNotRanked, u"The issue was not ranked"_s},
        {"flagNotAdded", &flagNotAdded, u"The flag was not added"_s},
        {"flagNotRemoved", &flagNotRemoved, u"The flag was not removed"_s},
        {"sprintNotStarted", &sprintNotStarted, u"The sprint was not started"_s},
        {"sprintNotDeleted", &sprintNotDeleted, u"The sprint was not deleted"_s},
        {"worklogNotDeleted", &worklogNotDeleted, u"The work log was not deleted"_s},
        {"assigneeNotChanged", &assigneeNotChanged, u"The assignee was not changed"_s},
        {"sprintNotCreated", &sprintNotCreated, u"The sprint was not created"_s},
        {"sprintNotUpdated", &sprintNotUpdated, u"The sprint was not updated"_s},
        {"issueNotMoved", &issueNotMoved, u"The issue was not moved"_s},
        {"ideaFieldNotChanged", &ideaFieldNotChanged, u"The idea's field was not changed"_s},
        {"favouriteNotChanged", &favouriteNotChanged, u"The favourite was not changed"_s},
        {"filterNotDeleted", &filterNotDeleted, u"The filter was not deleted"_s},
        {"filterNotUpdated", &filterNotUpdated, u"The filter was not updated"_s},
        {"worklogNotUpdated", &worklogNotUpdated, u"The work log was not updated"_s},
        {"passwordNotChanged", &passwordNotChanged, u"The password was not changed"_s},
    };
    // Pairs each action with each lost form, 25 times 8, and then checks that the two failures
    // with a known outcome still give the plain "not done" sentence.
    for (const auto &a : actions) {
        SCOPED_TRACE(a.name);
        for (const auto &l : lost) {
            SCOPED_TRACE(l.name);
            // The reason goes in as it stands, raw text included, so the action itself must notice
            // the lost answer and change its sentence.
            const QString told = a.words(l.reason);
            EXPECT_TRUE(told.startsWith(u"The site did not answer, so it is not known whether "_s)) << told.toStdString();
            EXPECT_TRUE(told.endsWith(u". Look again before you try again."_s)) << told.toStdString();
            // section() returns what follows the first " not ": "The comment was not sent" gives
            // "sent", so " not sent" must be absent. The phrase "it is not known" does not trip
            // this check.
            EXPECT_FALSE(told.contains(u" not "_s + a.notDone.section(u" not "_s, 1))) << told.toStdString();
            // The comparison is case-sensitive on purpose of the wording: the closing "try again."
            // in lower case passes, while the advice "Try again." of an ordinary time-out would
            // invite sending the write twice.
            EXPECT_FALSE(told.contains(u"Try again."_s) || told.contains(u"[the answer"_s)) << told.toStdString();
        }
        // The site refused, or could not be reached: nothing was done, and the words say so.
        EXPECT_EQ(a.words(failureWords(refused(403, {}))),
                  a.notDone + u": You do not have permission to do this on the site (status 403)."_s);
        // Of the same kind as the dropped connection, but without the mark and with another
        // message, so the outcome is known.
        EXPECT_EQ(a.words(failureWords(unreachable)),
                  a.notDone + u": The site could not be reached. Check the network connection and try again."_s);
    }
    // Each says which action is not known.
    EXPECT_EQ(sprintNotCreated(failureWords(late)),
              u"The site did not answer, so it is not known whether the sprint was created. Look again before you try again."_s);
    // Given the raw text instead of the words, the action is still named.
    EXPECT_EQ(ideaFieldNotChanged(late.toText()),
              u"The site did not answer, so it is not known whether the idea's field was changed. Look again before you try again."_s);
    // Nothing back from a write that never went out: it was not made.
    EXPECT_EQ(favouriteNotChanged(noAnswerWords(false)), u"The favourite was not changed: The request failed. Try again."_s);
    // Without the mark, the same kinds of failure are a read's: told as they came.
    late.answerLost = false;
    // With the mark cleared the very same failure reads as an ordinary time-out, so the mark alone
    // makes the difference.
    EXPECT_EQ(failureWords(late), u"The site did not answer in time. Try again."_s);
    EXPECT_FALSE(tellsLostAnswer(failureWords(late)));
}

// Follows one refusal into a CallbackError, which keeps the status, the texts by field and the
// full words, so that a form can put each text at its field and show the rest separately.
TEST(FailureWordsTest, aRefusalCarriesItsStatusAndTheTextsOfEachField)
{
    // Has a general text and two fields. The words list summary before customfield_10016, which is
    // the answer's order and not the alphabetical one.
    const ApiFailure failure =
        refused(400, R"({"errorMessages":["Check the form"],"errors":{"summary":"Summary must not be empty.","customfield_10016":"Not a number"}})");
    const CallbackError error = failureError(QVariant::fromValue(failure));
    EXPECT_EQ(error.status(), 400);
    // The keys are Jira's field ids as sent, not display names, so they can be matched against a
    // form's fields.
    const FieldErrors expected{{u"summary"_s, u"Summary must not be empty."_s},
                               {u"customfield_10016"_s, u"Not a number"_s}};
    EXPECT_EQ(error.fieldErrors(), expected);
    EXPECT_EQ(error.text(), u"Check the form\nsummary: Summary must not be empty.\ncustomfield_10016: Not a number"_s);
    // The full words without the field lines: of the three lines above only "Check the form" is
    // left, so nothing already shown at a field is repeated.
    EXPECT_EQ(wordsBesideFieldErrors(error), u"Check the form"_s);
    // The failure itself can be given too, with the same result.
    EXPECT_EQ(wordsBesideFieldErrors(QVariant::fromValue(failure)), u"Check the form"_s);
    // A list of errors names no field.
    EXPECT_TRUE(jiraFieldErrors(kErrorList).isEmpty());
    // A body that is not JSON gives no field texts and is not an error.
    EXPECT_TRUE(jiraFieldErrors(kHtmlPage).isEmpty());
    // No answer: no status, the reason in words.
    const CallbackError late =
        failureError(QVariant::fromValue(ApiFailure{ApiFailure::Kind::Timeout, u"x"_s, std::nullopt, false}));
    // Without an answer the status is 0 and no field is named, so a caller has only the words to
    // show.
    EXPECT_EQ(late.status(), 0);
    EXPECT_TRUE(late.fieldErrors().isEmpty());
}

// A gateway's or a busy site's status says whether trying again helps, so it
// stands beside Jira's own text; other statuses leave Jira's text alone.
TEST(FailureWordsTest, aGatewayStatusIsNamedBesideTheSitesText)
{
    // The same body for each row, so the status alone decides whether a second line is added.
    const QByteArray jira = R"({"errorMessages":["Rate limit exceeded"],"errors":{}})";
    // The last two rows are the contrast: for 400 and 500 Jira's text stands alone, even though
    // 500 is a server error like 502 and 504.
    const struct {
        int status;
        QString words;
    } table[] = {
        {408, u"Rate limit exceeded\nThe site did not answer in time (status 408). Try again."_s},
        {413, u"Rate limit exceeded\nThis is larger than the site takes (status 413)."_s},
        {429, u"Rate limit exceeded\nThe site is busy (status 429). Wait a moment and try again."_s},
        {502, u"Rate limit exceeded\nA gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s},
        {504, u"Rate limit exceeded\nA gateway between you and the site gave up waiting for it (status 504, gateway timeout). Try again."_s},
        {400, u"Rate limit exceeded"_s},
        {500, u"Rate limit exceeded"_s},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.status);
        const ApiFailure failure = refused(row.status, jira);
        EXPECT_EQ(failureWords(failure), row.words);
        // The text form must therefore keep both the status and the site's text, or the second
        // line would be lost on the way.
        EXPECT_EQ(failureWords(failure.toText()), row.words) << "the text form of the failure reads the same";
    }
}

// Retry-After in seconds or as an HTTP date: the words say when, and the
// moment passes by itself.
TEST(FailureWordsTest, aBusyAnswerSaysWhenToTryAgain)
{
    // Fixes the time, because a wait given in seconds counts from now and the words change once it
    // is over.
    orvane::AppClock::setNow(QDateTime(QDate(2027, 1, 4), QTime(10, 0, 0), QTimeZone::utc()));
    // The words show local time, so the expected text is converted the same way and the test
    // passes in any time zone.
    const QString at = QDateTime(QDate(2027, 1, 4), QTime(10, 0, 30), QTimeZone::utc()).toLocalTime().toString(u"HH:mm:ss"_s);
    // Both headers mean the same moment: 30 seconds after 10:00:00, and 10:00:30 GMT as a date.
    // One expected text therefore serves both.
    for (const QByteArray &header : {QByteArray("30"), QByteArray("Mon, 04 Jan 2027 10:00:30 GMT")}) {
        SCOPED_TRACE(header.toStdString());
        ApiFailure failure = refused(429, "");
        // refused() always sets the response, so it can be reached here without a check.
        failure.response->headers = {{"Retry-After", header}};
        // Takes the moment from the header and keeps it outside the response, where
        // siteBusyUntil() finds it without being given the failure.
        noteRetryAfter(*failure.response);
        ASSERT_TRUE(siteBusyUntil().has_value());
        EXPECT_EQ(failureWords(failure), u"The site is busy (status 429). Try again after "_s + at + u"."_s);
        // One second past the moment: the wait ends by the clock alone, with no further answer
        // from the site, and the words go back to those without a time.
        orvane::AppClock::setNow(QDateTime(QDate(2027, 1, 4), QTime(10, 0, 31), QTimeZone::utc()));
        EXPECT_FALSE(siteBusyUntil().has_value()) << "the wait is over";
        EXPECT_EQ(failureWords(failure), u"The site is busy (status 429). Wait a moment and try again."_s);
        // Back to the start for the second header; at 10:00:31 its date would already lie in the
        // past.
        orvane::AppClock::setNow(QDateTime(QDate(2027, 1, 4), QTime(10, 0, 0), QTimeZone::utc()));
    }
    // A refusal that is no busy answer leaves the moment alone.
    ApiFailure other = refused(400, "");
    // The same header as in the first pass, but on a 400, so only the status can be the reason for
    // ignoring it.
    other.response->headers = {{"Retry-After", "30"}};
    noteRetryAfter(*other.response);
    // The clock stands at 10:00:00 again, so a moment of 10:00:30 still kept from the loop would
    // show here. The check thus also needs an expired moment to be forgotten, not merely hidden.
    EXPECT_FALSE(siteBusyUntil().has_value());
    // The clock is shared by the process, so the fixed time must not reach other tests.
    orvane::AppClock::reset();
}
