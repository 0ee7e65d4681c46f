/*
 * Turns what a request came to (a reply, a failure, a bare status or a text passed along a
 * callback chain) into words for the user, and holds the small helpers for headers and bodies.
 * Structured values and plain texts meet in replyWords, which prefers the site's own error text
 * and falls back on words for the status. A lost answer, where a change may or may not have been
 * made, is looked for before other causes, because its words must not say that nothing happened.
 * The moment a site asks to be left alone until is shared state: noteRetryAfter sets it, and
 * siteBusyUntil reads and clears it.
 */
#include "app/network/app_service/api_types.h"

#include "app/network/app_service/failure_words.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/app_clock.h"

#include <QLocale>
#include <QTimeZone>

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcHttp, "orvane.http")

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

// Header names match without regard to case, but the map's keys need not, so each name in over
// first removes every spelling of it from the result. With "accept: a" in base and "Accept: b" in
// over, only "Accept: b" is left; a plain insert could keep both.
HeaderMap mergeHeaders(const HeaderMap &base, const HeaderMap &over)
{
    HeaderMap out = base;
    for (auto it = over.cbegin(); it != over.cend(); ++it) {
        for (auto b = out.begin(); b != out.end();) {
            if (b.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                b = out.erase(b);
            else
                ++b;
        }
        out.insert(it.key(), it.value());
    }
    return out;
}

// Compares whole names without regard to case, so "COOKIE" matches and "Set-Cookie" does not.
bool isCredentialHeader(const QString &name)
{
    return name.compare(u"authorization"_s, Qt::CaseInsensitive) == 0 ||
           name.compare(u"cookie"_s, Qt::CaseInsensitive) == 0;
}

// JSON is serialized and text becomes UTF-8. Any other alternative of the body gives empty bytes,
// so a caller cannot tell from the result alone an empty text from no body.
QByteArray encodeBody(const RequestBody &body)
{
    if (const auto *j = std::get_if<json::JsonValue>(&body))
        return j->serialize();
    if (const auto *t = std::get_if<QString>(&body))
        return t->toUtf8();
    return {};
}

// A header may come more than once, so matching values are kept apart in the order they were
// received, duplicates included. An empty list means the header was absent, while a header sent
// without a value gives one empty entry.
QList<QByteArray> ApiResponse::headerValues(QByteArrayView name) const
{
    QList<QByteArray> out;
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            out.push_back(h.second);
    }
    return out;
}

// ApiFailure::toText adds this mark, so the fact that an answer was lost survives when a failure
// is passed on as plain text. The mark is found anywhere in the text, even after other words were
// put around it.
bool isAnswerLost(const QString &failureText)
{
    return failureText.contains(QStringView(kAnswerLostMark));
}

namespace {
// The prefixes written here are read back by wordsOfText, and the "Bad response: status N" form by
// failureStatus too. Change them together, or a failure that travelled as text is no longer
// recognized. A bad response without a reply is written with status 0 and an empty body.
QString kindText(const ApiFailure &f)
{
    using Kind = ApiFailure::Kind;
    const auto &kind = f.kind;
    const auto &message = f.message;
    const auto &response = f.response;
    switch (kind) {
    case Kind::BadResponse:
        return u"Bad response: status "_s + QString::number(response ? response->statusCode : 0) + u": "_s +
               (response ? response->toText() : QString());
    case Kind::Connection:
        return u"SocketException: "_s + message;
    case Kind::Timeout:
        return u"Timeout: "_s + message;
    case Kind::Tls:
        return u"HandshakeException: "_s + message;
    case Kind::Cancelled:
        return u"Cancelled: "_s + message;
    case Kind::Other:
        break;
    }
    return u"Request failed: "_s + message;
}
} // namespace

QString ApiFailure::toText() const
{
    QString text = kindText(*this);
    // The mark goes at the end because wordsOfText and failureStatus recognize a failure by how
    // its text starts.
    if (answerLost)
        text += QStringView(kAnswerLostMark);
    return text;
}

// Gives any value a text form that the failure readers below can parse. The two network types are
// tested by exact type before the general conversions, so that they keep their own toText form.
// What has no string form ends up as JSON, and an invalid or null value as "null", which
// wordsOfText answers with the general words.
QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return u"null"_s;
    if (value.metaType() == QMetaType::fromType<ApiResponse>())
        return value.value<ApiResponse>().toText();
    if (value.metaType() == QMetaType::fromType<ApiFailure>())
        return value.value<ApiFailure>().toText();
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromUtf8(json::JsonValue::fromVariant(value).serialize());
}

// ---- words ----

namespace {

// The English text beside each key is what is handed over as the fallback for a lookup in the
// current language.
QString localized(const char *key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(QString::fromUtf8(key), fallback);
}

QString noConnectionWords()
{
    return localized("failureNoConnection", u"The site could not be reached. Check the network connection and try again."_s);
}

QString droppedWords()
{
    return localized("failureDropped", u"The connection to the site closed before it answered. Try again."_s);
}

// A connection that was made and then closed without an answer, told apart
// from one that could not be made.
bool isDropped(const QString &message)
{
    // Tells the cases apart by the wording of the message, without regard to case: "Connection
    // reset by peer" counts as dropped, "Host not found" does not.
    return message.contains(u"closed"_s, Qt::CaseInsensitive) || message.contains(u"reset"_s, Qt::CaseInsensitive);
}

QString timedOutWords()
{
    return localized("failureTimedOut", u"The site did not answer in time. Try again."_s);
}

QString certificateWords()
{
    return localized("failureCertificate",
                     u"The secure connection was refused: the site's certificate (or this computer's client certificate) was not accepted."_s);
}

QString cancelledWords()
{
    return localized("failureCancelled", u"The request was stopped before it finished."_s);
}

// A write whose request may have reached the site, and no answer came back:
// whether the site made the change is not known, so nothing here says it
// was not made, nor asks for it again before the site is looked at.
QString lostAnswerWords()
{
    return localized("failureAnswerLost",
                     u"The site did not answer, so it is not known whether the request was carried out. Look again before you try again."_s);
}

QString generalWords()
{
    return localized("failureGeneral", u"The request failed. Try again."_s);
}

QString unreadableWords()
{
    return localized("failureUnreadable", u"The site's answer could not be read. Try again."_s);
}

// The moment a site asked to be left alone until (its Retry-After), while it lies ahead.
std::optional<QDateTime> &busyUntil()
{
    // One moment serves the whole process, whichever reply set it. Read it through siteBusyUntil,
    // which drops a moment that has passed; this reference may still hold an old one.
    static std::optional<QDateTime> moment;
    return moment;
}

QString waitWords()
{
    // The moment is read once and kept, so it cannot expire between the test and its use. It is
    // shown in the computer's local time, for example "Try again after 14:05:00."
    const auto until = siteBusyUntil();
    if (!until)
        return localized("failureWaitMoment", u"Wait a moment and try again."_s);
    return localized("failureTryAgainAfter", u"Try again after %1."_s).arg(until->toLocalTime().toString(u"HH:mm:ss"_s));
}

// Exact codes are tested before the ranges, so 503 gets its own words while 500 or 505 falls to
// the general site error, and 409 to the plain refusal. Below 400, as with 302 or 0, the general
// words are given without a number. isStatusWords compares texts against this result, so the words
// must stay reproducible from the status alone.
QString statusWords(int status)
{
    const QString code = QString::number(status);
    if (status == 401)
        return localized("failureSignInRefused", u"The site refused the sign-in (status %1). Choose Sign in again to go on."_s).arg(code);
    if (status == 403)
        return localized("failureNoPermission", u"You do not have permission to do this on the site (status %1)."_s).arg(code);
    if (status == 404)
        return localized("failureNotFound", u"Not found on the site (status %1): it may have been deleted or moved."_s).arg(code);
    if (status == 408)
        return localized("failureSiteTimedOut", u"The site did not answer in time (status %1). Try again."_s).arg(code);
    if (status == 413)
        return localized("failureTooLarge", u"This is larger than the site takes (status %1)."_s).arg(code);
    // Both places are filled by one call of arg. A second chained call would search the text
    // already put in for place markers as well.
    if (status == 429)
        return localized("failureTooManyRequests", u"The site is busy (status %1). %2"_s).arg(code, waitWords());
    if (status == 502)
        return localized("failureBadGateway", u"A gateway between you and the site got no usable answer from it (status %1, bad gateway). Try again later."_s).arg(code);
    if (status == 503)
        return localized("failureUnavailable", u"The site is unavailable for now (status %1, service unavailable). %2"_s)
            .arg(code, waitWords());
    if (status == 504)
        return localized("failureGatewayTimeout", u"A gateway between you and the site gave up waiting for it (status %1, gateway timeout). Try again."_s).arg(code);
    if (status >= 500)
        return localized("failureSiteError", u"The site had a problem and could not do this (status %1). Try again later."_s).arg(code);
    if (status >= 400)
        return localized("failureRefused", u"The site refused the request (status %1)."_s).arg(code);
    return generalWords();
}

void logRaw(const QString &what, const QString &raw)
{
    // Only the first 2000 characters are logged, which keeps a whole error page from filling the
    // log. Without noquote the line breaks and quotes of the raw text would be escaped.
    qCInfo(lcHttp).noquote() << what << raw.left(2000);
}

// Walks a piece of an error answer and adds each non-empty text to out, with "field: " before it
// when a field is given. The field is handed down through lists, so "summary" with ["Too long",
// "Required"] gives "summary: Too long" and "summary: Required". Numbers, booleans and nulls add
// nothing.
void collectTexts(const json::Node &node, QStringList &out, const QString &field = QString())
{
    if (node.isText()) {
        const QString text = node.toText().trimmed();
        if (!text.isEmpty())
            out << (field.isEmpty() ? text : field + u": "_s + text);
    } else if (node.isList()) {
        node.items([&](const json::Node &item) {
            collectTexts(item, out, field);
            return 0;
        });
    } else if (node.isObject()) {
        // An entry of a list of errors: its own message.
        for (const char *key : {"message", "errorMessage", "title", "detail"}) {
            // The first of these keys that is present decides and the later ones are not looked
            // at, so one entry with both a message and a title is not told twice.
            if (node.present(key)) {
                collectTexts(node.with(key, [](const json::Node &n) { return n; }), out, field);
                return;
            }
        }
    }
}

} // namespace

// Gathers the texts of a JSON error answer, one per line. Empty means that the body is not JSON,
// or holds no text in a known place; callers then choose words of their own, so a body must not be
// passed through here as it is.
QString jiraErrorText(const QByteArray &body)
{
    auto parsed = json::JsonValue::parse(body);
    if (parsed.isLeft())
        return {};
    const json::JsonValue value = std::move(parsed).rightValue();
    const json::Node root = value.node();
    QStringList out;
    // A bare list is read as a list of errors: [{"message":"A"},{"message":"B"}] gives "A" and "B"
    // on two lines.
    if (root.isList()) {
        collectTexts(root, out);
        return out.join(u'\n');
    }
    if (!root.isObject())
        return {};
    root.with("errorMessages", [&](const json::Node &n) { collectTexts(n, out); return 0; });
    root.with("errors", [&](const json::Node &errors) {
        // An errors object with a "message" member is one error, not a map of fields. Without this
        // test {"message":"No access"} would be told as "message: No access".
        if (errors.isObject() && !errors.present("message")) {
            // {"field": "text"}: the field's name stays, so the user knows which one.
            errors.forEachMember([&](std::string_view key, const json::Node &n) {
                collectTexts(n, out, QString::fromUtf8(key.data(), qsizetype(key.size())));
            });
        } else {
            collectTexts(errors, out);
        }
        return 0;
    });
    // These single texts are a last resort, used only when errorMessages and errors gave nothing,
    // and the first key that yields a text ends the search.
    if (out.isEmpty()) {
        for (const char *key : {"errorMessage", "message", "error_description"}) {
            root.with(key, [&](const json::Node &n) { collectTexts(n, out); return 0; });
            if (!out.isEmpty())
                break;
        }
    }
    out.removeDuplicates();
    return out.join(u'\n');
}

QString unreadableAnswerWords() { return unreadableWords(); }

// The statuses for which replyWords adds the status words even though the site sent a text of its
// own. Others, such as 400 or 500, are told by the site's text alone.
bool isGatewayStatus(int status)
{
    return status == 408 || status == 413 || status == 429 || status == 502 || status == 503 || status == 504;
}

QString replyWords(int statusCode, const QByteArray &body)
{
    // A 400 with {"errorMessages":["Bad JQL"]} gives just "Bad JQL", while a 503 with the same
    // body gives that line followed by the unavailable words. Without a Jira text, status 0 means
    // no status is known, so the answer is called unreadable.
    const QString jira = jiraErrorText(body);
    if (!jira.isEmpty()) {
        // Jira's own text says what, the status says whether waiting helps.
        if (isGatewayStatus(statusCode))
            return jira + u'\n' + statusWords(statusCode);
        return jira;
    }
    return statusCode > 0 ? statusWords(statusCode) : unreadableWords();
}

// Remembers the wait for waitWords and siteBusyUntil. It has to run before the words for the same
// reply are made, or they say only to wait a moment. A header that can't be read leaves the
// earlier moment in place, and a valid one replaces it even when it is sooner.
void noteRetryAfter(const ApiResponse &response)
{
    if (response.statusCode != 429 && response.statusCode != 503)
        return;
    const QList<QByteArray> values = response.headerValues("Retry-After");
    if (values.isEmpty())
        return;
    const QString text = QString::fromLatin1(values.first()).trimmed();
    bool isNumber = false;
    const qint64 seconds = text.toLongLong(&isNumber);
    QDateTime until;
    // The seconds are capped at one day before they are added: 120 means two minutes from now, and
    // 172800 is taken as 86400. A negative number, or one too large for 64 bits, goes on to the
    // date reader, which does not accept it.
    if (isNumber && seconds >= 0) {
        until = AppClock::nowUtc().addSecs(std::min<qint64>(seconds, 24 * 3600));
    } else {
        // An HTTP date: "Wed, 21 Oct 2015 07:28:00 GMT".
        until = QLocale::c().toDateTime(text, u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
        until.setTimeZone(QTimeZone::utc());
    }
    if (until.isValid())
        busyUntil() = until;
}

std::optional<QDateTime> siteBusyUntil()
{
    auto &until = busyUntil();
    // A moment equal to now counts as passed. Clearing it here means that a caller gets either
    // nothing or a moment still ahead, and no timer is needed.
    if (until && *until <= AppClock::nowUtc())
        until.reset();
    return until;
}

// Two flags are asked before the kind. A certificate failure is told as such whatever kind it came
// under, and a lost answer must not reach the words for its kind, since those for a timeout or a
// dropped connection invite the user to try again. The raw text is logged first because the words
// leave out its details.
QString failureWords(const ApiFailure &failure)
{
    logRaw(u"request failed:"_s, failure.toText());
    if (failure.certificateFailure)
        return certificateWords();
    if (failure.answerLost)
        return lostAnswerWords();
    switch (failure.kind) {
    case ApiFailure::Kind::BadResponse:
        return failure.response ? replyWords(failure.response->statusCode, failure.response->body) : generalWords();
    case ApiFailure::Kind::Connection:
        return isDropped(failure.message) ? droppedWords() : noConnectionWords();
    case ApiFailure::Kind::Timeout:
        return timedOutWords();
    case ApiFailure::Kind::Tls:
        return certificateWords();
    case ApiFailure::Kind::Cancelled:
        return cancelledWords();
    case ApiFailure::Kind::Other:
        break;
    }
    // A failure of kind Other may still carry a reply, and that reply then supplies the words.
    return failure.response ? replyWords(failure.response->statusCode, failure.response->body) : generalWords();
}

namespace {

// A status told in words already (an answer without Jira's texts), behind
// the "Error " the callback chain puts before what a call threw.
bool isStatusWords(const QString &text)
{
    // Each three-digit number in the text is tried: its status words are made anew and must equal
    // the whole text. "You do not have permission to do this on the site (status 403)." passes
    // through 403, while a sentence that merely mentions 403 does not.
    static const QRegularExpression code(u"\\b(\\d{3})\\b"_s);
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const int status = it.next().captured(1).toInt();
        if (status >= 400 && text == statusWords(status))
            return true;
    }
    return false;
}

// Recognizes a failure by the start of its text and unwraps it layer by layer. The tests are
// ordered from exact shapes to loose ones, so a new one must go before any looser pattern that
// would also match it. The depth counts the layers already taken off.
QString wordsOfText(QString text, int depth)
{
    text = text.trimmed();
    if (text.isEmpty() || text == u"null"_s || text == u"Error"_s || text == u"Error:"_s)
        return generalWords();
    static const QRegularExpression errorPrefix(u"^(?:Error:? )+"_s);
    // Words that are finished already lose only the "Error " in front, even when it is repeated.
    // This has to come before the looser patterns below, which would not take the lead off a plain
    // sentence.
    if (const auto m = errorPrefix.match(text); m.hasMatch() && isStatusWords(text.mid(m.capturedLength())))
        return text.mid(m.capturedLength());
    static const QRegularExpression badResponse(u"^Bad response: status (\\d+): ?(.*)$"_s,
                                                QRegularExpression::DotMatchesEverythingOption);
    // Undoes what kindText wrote: "Bad response: status 404: {...}" goes to replyWords as 404 and
    // the body. The dot matches line breaks too, because a body may run over several lines.
    if (const auto m = badResponse.match(text); m.hasMatch())
        return replyWords(m.captured(1).toInt(), m.captured(2).toUtf8());
    if (text.startsWith(u"SocketException"_s))
        return isDropped(text) ? droppedWords() : noConnectionWords();
    if (text.startsWith(u"HandshakeException"_s))
        return certificateWords();
    if (text.startsWith(u"Timeout:"_s))
        return timedOutWords();
    if (text.startsWith(u"Cancelled:"_s))
        return cancelledWords();
    if (text.startsWith(u"Request failed:"_s))
        return generalWords();
    // The Assets calls' text for a status they do not keep the answer of.
    static const QRegularExpression communication(u"^Error occurred while Communication with Server with StatusCode: (\\d{3})$"_s);
    if (const auto m = communication.match(text); m.hasMatch())
        return statusWords(m.captured(1).toInt());
    // A site's answer for a path it has no resource for (the address of the
    // page is not what is wrong).
    if (text.startsWith(u"No route for "_s))
        return statusWords(404);
    // A bare JSON body brings no status with it, so without a Jira text in it the answer can only
    // be called unreadable.
    if (text.startsWith(u'{') || text.startsWith(u'[')) {
        const QString jira = jiraErrorText(text.toUtf8());
        return jira.isEmpty() ? unreadableWords() : jira;
    }
    if (text.startsWith(u'<')) {
        // An error page names its status in its title ("502 Bad Gateway").
        static const QRegularExpression title(u"<title>\\s*(\\d{3})\\b"_s, QRegularExpression::CaseInsensitiveOption);
        // The title must begin with the number, and it must be 400 or more: "<title>502 Bad
        // Gateway" gives the words for 502, while "<title>200 OK" counts as unreadable.
        if (const auto m = title.match(text); m.hasMatch() && m.captured(1).toInt() >= 400)
            return statusWords(m.captured(1).toInt());
        return unreadableWords();
    }
    // The callback chain's "Error Error <body>": what follows is the reply's
    // body as it came, words only when it holds Jira's texts.
    if (text.startsWith(u"Error Error "_s)) {
        // 12 is the length of "Error Error " with its last space. Bodies of a known shape go
        // through the whole function again; other bodies are not shown to the user unless they
        // hold Jira's texts.
        const QString body = text.mid(12).trimmed();
        if (body.startsWith(u'<') || body.startsWith(u"Bad response"_s) || body.startsWith(u"SocketException"_s) ||
            body.startsWith(u"HandshakeException"_s) || body.startsWith(u"Timeout:"_s))
            return wordsOfText(body, depth + 1);
        const QString jira = jiraErrorText(body.toUtf8());
        return jira.isEmpty() ? generalWords() : jira;
    }
    // The "Error …" texts of the endpoint functions: "Error 404 {body}",
    // "Error Not Found response : {body}", "Error Bad response: …".
    static const QRegularExpression prefixed(u"^Error:? (?:(\\d{3}) )?(?:[^{<\\[]*? response : )?(.*)$"_s,
                                             QRegularExpression::DotMatchesEverythingOption);
    // Stops the unwrapping after four layers, so a text with a long run of prefixes cannot recurse
    // without end. A text still wrapped at that depth is not taken apart further.
    if (depth < 4) {
        if (const auto m = prefixed.match(text); m.hasMatch()) {
            const QString rest = m.captured(2).trimmed();
            // A status in the prefix settles it: "Error 404 {...}" goes to replyWords as 404 and
            // the body, and a body that is not JSON then gives the status words.
            if (!m.captured(1).isEmpty()) {
                return replyWords(m.captured(1).toInt(), rest.toUtf8());
            }
            // The prefix is taken off only when a known shape follows it. "Error Not Found
            // response : {...}" goes on with the JSON, but "Error saving the page" stays whole, as
            // its first word may belong to the sentence.
            if (rest != text && !rest.isEmpty() &&
                (rest.startsWith(u'{') || rest.startsWith(u'[') || rest.startsWith(u'<') || rest.startsWith(u"Error"_s) ||
                 rest.startsWith(u"Bad response"_s) || rest.startsWith(u"SocketException"_s) ||
                 rest.startsWith(u"HandshakeException"_s) || rest.startsWith(u"Timeout:"_s) ||
                 rest.startsWith(u"Cancelled:"_s) || rest.startsWith(u"Request failed:"_s)))
                return wordsOfText(rest, depth + 1);
        }
    }
    // A body that a JSON reader refused is named by the reader's own message,
    // which is no help to a user.
    if (text.contains(u"is not JSON"_s) || text.startsWith(u"JsonError"_s))
        return unreadableWords();
    // A text of no known shape is taken to be words already and comes back trimmed, so a reason
    // that has been through here before is not replaced by a vaguer one.
    return text;
}

} // namespace

QString failureWords(const QString &text)
{
    // The mark is looked for first because wordsOfText does not know it and would choose words by
    // the prefix, such as those of a timeout, which tell the user to try again.
    const QString words = isAnswerLost(text) ? lostAnswerWords() : wordsOfText(text, 0);
    // Logged only when the words differ from the text given, since the raw text would otherwise be
    // lost. Finished words that pass through unchanged are not logged here.
    if (words != text.trimmed())
        logRaw(u"request failed:"_s, text);
    return words;
}

// Typed values are answered from their own fields, so nothing is lost by a detour through text. A
// bare number is taken as a status: 403 gives the permission words. What is left is turned into
// text and read by the overload above.
QString failureWords(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ApiFailure>())
        return failureWords(value.value<ApiFailure>());
    if (value.metaType() == QMetaType::fromType<ApiResponse>()) {
        const auto response = value.value<ApiResponse>();
        logRaw(u"request refused:"_s, QString::number(response.statusCode) + u' ' + response.toText());
        return replyWords(response.statusCode, response.body);
    }
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return statusWords(value.toInt());
    if (!value.isValid() || value.isNull())
        return generalWords();
    return failureWords(valueText(value));
}

QString answerLostWords() { return lostAnswerWords(); }

// Pass true when the request may have reached the site. The general words say "Try again", which
// could repeat a change that was already made.
QString noAnswerWords(bool requestMayHaveArrived)
{
    return requestMayHaveArrived ? lostAnswerWords() : generalWords();
}

// A reason may arrive raw, with the mark, or already turned into words, where the mark is gone.
// The second test finds the finished sentence, and does so in the language now in use.
bool tellsLostAnswer(const QString &reason)
{
    return isAnswerLost(reason) || reason.contains(lostAnswerWords());
}

// Joins two sentences with a space, whereas actionFailed joins an action and its cause with a
// colon. If one of the two is empty, the other stands alone.
QString failureWithReason(const QString &action, const QString &reason)
{
    // The action's text says it did not happen, which a lost answer does not tell.
    if (tellsLostAnswer(reason))
        return lostAnswerWords();
    const QString words = reason.trimmed();
    if (words.isEmpty())
        return action;
    if (action.isEmpty())
        return words;
    return action + u' ' + words;
}

// Reads the same "errors" map as jiraErrorText but keeps the field's id apart from its text, so a
// form can put each text beside its field. {"errors":{"summary":"Required"}} gives the pair
// summary and Required. Several texts of one field are joined by line breaks, and a field without
// text is left out.
FieldErrors jiraFieldErrors(const QByteArray &body)
{
    FieldErrors out;
    auto parsed = json::JsonValue::parse(body);
    if (parsed.isLeft())
        return out;
    const json::JsonValue value = std::move(parsed).rightValue();
    const json::Node root = value.node();
    if (!root.isObject())
        return out;
    root.with("errors", [&](const json::Node &errors) {
        // As in jiraErrorText, a "message" member marks a single error, which belongs to no field.
        if (!errors.isObject() || errors.present("message"))
            return 0;
        errors.forEachMember([&](std::string_view key, const json::Node &n) {
            QStringList texts;
            collectTexts(n, texts);
            if (!texts.isEmpty())
                out.append({QString::fromUtf8(key.data(), qsizetype(key.size())), texts.join(u'\n')});
        });
        return 0;
    });
    return out;
}

// Gives the reply whether it came by itself or inside a failure. Empty means that the value holds
// none, which is also so for a failure that got no reply.
std::optional<ApiResponse> responseIn(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ApiResponse>())
        return value.value<ApiResponse>();
    if (value.metaType() == QMetaType::fromType<ApiFailure>())
        return value.value<ApiFailure>().response;
    return std::nullopt;
}

// 0 means that no status is known. A reply is asked first, then a bare number, then the start of a
// text: "Error Bad response: status 404: ..." and "Error 404 {...}" both give 404. Finished words
// such as "... (status 403)." give 0, because the number is not at their start.
int failureStatus(const QVariant &value)
{
    if (const auto response = responseIn(value))
        return response->statusCode;
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return value.toInt();
    // A failure without a reply has no status, so its text is not searched for one.
    if (value.metaType() == QMetaType::fromType<ApiFailure>())
        return 0;
    static const QRegularExpression status(u"^(?:Error:? )*(?:Bad response: status |)(\\d{3})\\b"_s);
    if (const auto m = status.match(valueText(value).trimmed()); m.hasMatch())
        return m.captured(1).toInt();
    return 0;
}

// 401 is not included: it means that the sign-in was refused, and statusWords answers it
// differently.
bool isPermissionRefusal(int status) { return status == 403; }

// For a form that shows field errors beside the fields. The result may be empty when the reply
// holds field errors only, which means that there is nothing more to say. Without field errors
// these are the full failure words.
QString wordsBesideFieldErrors(const QVariant &value)
{
    const auto response = responseIn(value);
    if (!response || jiraFieldErrors(response->body).isEmpty())
        return failureWords(value);
    // The answer's general texts ("errorMessages") without the per-field ones.
    QStringList out;
    auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isRight()) {
        const json::JsonValue body = std::move(parsed).rightValue();
        body.node().with("errorMessages", [&](const json::Node &n) { collectTexts(n, out); return 0; });
    }
    out.removeDuplicates();
    return out.join(u'\n');
}

// Packs the words, the status and the field errors into one error, so that a receiver can do
// without the reply. The words still include the field lines; the overload below takes them out.
CallbackError failureError(const QVariant &value)
{
    const auto response = responseIn(value);
    FieldErrors fields = response ? jiraFieldErrors(response->body) : FieldErrors{};
    return CallbackError(failureWords(value), failureStatus(value), std::move(fields));
}

QString wordsBesideFieldErrors(const CallbackError &error)
{
    if (error.fieldErrors().isEmpty())
        return error.text();
    // Rebuilds the lines as collectTexts wrote them, "id: text", and drops those from the error's
    // text. With "Form is invalid" and "summary: Required" as lines and Required for summary, only
    // "Form is invalid" is left. The two formats must stay the same, or field errors are shown
    // twice.
    QStringList fieldLines;
    for (const auto &[id, text] : error.fieldErrors())
        for (const QString &line : text.split(u'\n'))
            fieldLines << id + u": "_s + line;
    QStringList out;
    for (const QString &line : error.text().split(u'\n'))
        if (!fieldLines.contains(line))
            out << line;
    return out.join(u'\n');
}

// The action must not end in a full stop, since ": " and the reason follow it. An empty reason
// leaves the action alone, without the colon.
QString actionFailed(const QString &action, const QString &reason)
{
    if (tellsLostAnswer(reason))
        return lostAnswerWords();
    const QString why = reason.trimmed();
    return why.isEmpty() ? action : action + u": "_s + why;
}

namespace {

// The words of a named action: "<it was not done>: <why>", or, when its
// answer was lost, that it is not known whether it was done.
QString actionText(const char *key, const QString &fallback, const QString &reason, const char *unknownKey,
                   const QString &unknown)
{
    // Asked here before actionFailed, which would also notice a lost answer but give the general
    // sentence instead of the one that names this action.
    if (tellsLostAnswer(reason))
        return localized(unknownKey, unknown);
    return actionFailed(localized(key, fallback), reason);
}

} // namespace

// With the reason "The request failed. Try again." this reads "The comment was not sent: The
// request failed. Try again."; with a lost answer only the second sentence is used. The functions
// that follow work the same way, each with its own pair of keys.
QString commentNotSent(const QString &reason)
{
    return actionText("commentNotSent", u"The comment was not sent"_s, reason, "commentSentNotKnown",
                      u"The site did not answer, so it is not known whether the comment was sent. Look again before you try again."_s);
}

QString commentNotUpdated(const QString &reason)
{
    return actionText("commentNotUpdated", u"The comment was not updated"_s, reason, "commentUpdatedNotKnown",
                      u"The site did not answer, so it is not known whether the comment was updated. Look again before you try again."_s);
}

QString commentNotDeleted(const QString &reason)
{
    return actionText("commentNotDeleted", u"The comment was not deleted"_s, reason, "commentDeletedNotKnown",
                      u"The site did not answer, so it is not known whether the comment was deleted. Look again before you try again."_s);
}

QString statusNotChanged(const QString &reason)
{
    return actionText("statusNotChanged", u"The status was not changed"_s, reason, "statusChangedNotKnown",
                      u"The site did not answer, so it is not known whether the status was changed. Look again before you try again."_s);
}

QString issueNotCreated(const QString &reason)
{
    return actionText("issueNotCreated", u"The issue was not created"_s, reason, "issueCreatedNotKnown",
                      u"The site did not answer, so it is not known whether the issue was created. Look again before you try again."_s);
}

QString issueNotUpdated(const QString &reason)
{
    return actionText("issueNotUpdated", u"The issue was not updated"_s, reason, "issueUpdatedNotKnown",
                      u"The site did not answer, so it is not known whether the issue was updated. Look again before you try again."_s);
}

QString workNotLogged(const QString &reason)
{
    return actionText("workNotLogged", u"The work was not logged"_s, reason, "workLoggedNotKnown",
                      u"The site did not answer, so it is not known whether the work was logged. Look again before you try again."_s);
}

QString linkNotAdded(const QString &reason)
{
    return actionText("linkNotAdded", u"The link was not added"_s, reason, "linkAddedNotKnown",
                      u"The site did not answer, so it is not known whether the link was added. Look again before you try again."_s);
}

QString voteNotChanged(const QString &reason)
{
    return actionText("voteNotChanged", u"The vote was not changed"_s, reason, "voteChangedNotKnown",
                      u"The site did not answer, so it is not known whether the vote was changed. Look again before you try again."_s);
}

QString issueNotRanked(const QString &reason)
{
    return actionText("issueNotRanked", u"The issue was not ranked"_s, reason, "issueRankedNotKnown",
                      u"The site did not answer, so it is not known whether the issue was ranked. Look again before you try again."_s);
}

QString flagNotAdded(const QString &reason)
{
    return actionText("flagNotAdded", u"The flag was not added"_s, reason, "flagAddedNotKnown",
                      u"The site did not answer, so it is not known whether the flag was added. Look again before you try again."_s);
}

QString flagNotRemoved(const QString &reason)
{
    return actionText("flagNotRemoved", u"The flag was not removed"_s, reason, "flagRemovedNotKnown",
                      u"The site did not answer, so it is not known whether the flag was removed. Look again before you try again."_s);
}

QString sprintNotStarted(const QString &reason)
{
    return actionText("sprintNotStarted", u"The sprint was not started"_s, reason, "sprintStartedNotKnown",
                      u"The site did not answer, so it is not known whether the sprint was started. Look again before you try again."_s);
}

QString sprintNotDeleted(const QString &reason)
{
    return actionText("sprintNotDeleted", u"The sprint was not deleted"_s, reason, "sprintDeletedNotKnown",
                      u"The site did not answer, so it is not known whether the sprint was deleted. Look again before you try again."_s);
}

QString worklogNotDeleted(const QString &reason)
{
    return actionText("worklogNotDeleted", u"The work log was not deleted"_s, reason, "worklogDeletedNotKnown",
                      u"The site did not answer, so it is not known whether the work log was deleted. Look again before you try again."_s);
}

QString assigneeNotChanged(const QString &reason)
{
    return actionText("assigneeNotChanged", u"The assignee was not changed"_s, reason, "assigneeChangedNotKnown",
                      u"The site did not answer, so it is not known whether the assignee was changed. Look again before you try again."_s);
}

// The key is not the function's name here, nor in some of the functions below. Texts are looked up
// by the key, so renaming one to match would miss its translations.
QString sprintNotCreated(const QString &reason)
{
    return actionText("sprintWasNotCreated", u"The sprint was not created"_s, reason, "sprintCreatedNotKnown",
                      u"The site did not answer, so it is not known whether the sprint was created. Look again before you try again."_s);
}

QString sprintNotUpdated(const QString &reason)
{
    return actionText("sprintWasNotUpdated", u"The sprint was not updated"_s, reason, "sprintUpdatedNotKnown",
                      u"The site did not answer, so it is not known whether the sprint was updated. Look again before you try again."_s);
}

QString issueNotMoved(const QString &reason)
{
    return actionText("issueWasNotMoved", u"The issue was not moved"_s, reason, "issueMovedNotKnown",
                      u"The site did not answer, so it is not known whether the issue was moved. Look again before you try again."_s);
}

QString ideaFieldNotChanged(const QString &reason)
{
    return actionText("ideaFieldWasNotChanged", u"The idea's field was not changed"_s, reason, "ideaFieldChangedNotKnown",
                      u"The site did not answer, so it is not known whether the idea's field was changed. Look again before you try again."_s);
}

QString favouriteNotChanged(const QString &reason)
{
    return actionText("favouriteNotChanged", u"The favourite was not changed"_s, reason, "favouriteChangedNotKnown",
                      u"The site did not answer, so it is not known whether the favourite was changed. Look again before you try again."_s);
}

QString filterNotDeleted(const QString &reason)
{
    return actionText("filterNotDeleted", u"The filter was not deleted"_s, reason, "filterDeletedNotKnown",
                      u"The site did not answer, so it is not known whether the filter was deleted. Look again before you try again."_s);
}

QString filterNotUpdated(const QString &reason)
{
    return actionText("filterNotUpdated", u"The filter was not updated"_s, reason, "filterUpdatedNotKnown",
                      u"The site did not answer, so it is not known whether the filter was updated. Look again before you try again."_s);
}

QString worklogNotUpdated(const QString &reason)
{
    return actionText("worklogNotUpdated", u"The work log was not updated"_s, reason, "worklogUpdatedNotKnown",
                      u"The site did not answer, so it is not known whether the work log was updated. Look again before you try again."_s);
}

// The reason is shown after the action as it stands, so pass finished words rather than a raw
// reply.
QString passwordNotChanged(const QString &reason)
{
    return actionText("passwordNotChanged", u"The password was not changed"_s, reason, "passwordChangedNotKnown",
                      u"The site did not answer, so it is not known whether the password was changed. Look again before you try again."_s);
}

// Handles 413 apart because statusWords speaks only of "this" being too large, while here it is
// known to be a file. The site's own text, if any, comes first, as it may name the limit. The
// status may also come from a bare number or a text, and then there is no reply to read.
QString uploadFailureWords(const QVariant &failure)
{
    if (failureStatus(failure) != 413)
        return failureWords(failure);
    const auto response = responseIn(failure);
    const QString site = response ? jiraErrorText(response->body) : QString();
    const QString words = localized("fileTooLargeForSite", u"The file is larger than the site takes (status 413)."_s);
    return site.isEmpty() ? words : site + u'\n' + words;
}

// One has an entry of its own, as its sentence differs in more than the number. Any other count, 0
// included, uses the plural text.
QString fieldsNeedAttention(int count)
{
    if (count == 1)
        return localized("oneFieldNeedsAttention", u"1 field needs your attention."_s);
    return localized("fieldsNeedAttention", u"%1 fields need your attention."_s).arg(count);
}

} // namespace orvane::network
