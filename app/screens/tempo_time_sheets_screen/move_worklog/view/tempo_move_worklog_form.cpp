/*
 * Builds the sentence, date and description of a worklog about to move, and sends the move to
 * Tempo. The display texts are computed on demand from the bloc's loaded state, so one changed()
 * signal refreshes them all. confirm() starts move(), a coroutine that builds the body with
 * moveBody(), sends it, and then either reports the answer or, when the answer was lost, asks
 * Tempo which issue holds the worklog. Since the form can be destroyed or the wait stopped while
 * move() is suspended, it works on local copies, checks a guarded pointer after each co_await, and
 * shares a flag with the late-answer callback.
 */
#include "app/screens/tempo_time_sheets_screen/move_worklog/view/tempo_move_worklog_form.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/current_user_key.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/log_time/tempo_time_conversions.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_LOGGING_CATEGORY(lcTempoMove)

namespace orvane::tempo {

namespace {

QString tempoMoveWorklogFormText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// Text is refused even when it holds digits: 42 gives 42, but "42" gives nothing. Callers then
// fall back to another member or leave the value out.
std::optional<qint64> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A key that is present but null counts as absent, so the next key gets its turn. An empty string
// or a 0 is a value and ends the search.
QVariant tempoMoveWorklogFormFirstOf(const QVariantMap &m, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const QVariant v = m.value(QString::fromLatin1(k));
        if (v.isValid() && !v.isNull())
            return v;
    }
    return {};
}

// One language's sentence, put together as lead, duration, optional blank, before, issue key,
// after. In Hungarian blank is false because "-et a " is a suffix that must touch the duration.
struct SentenceRow {
    const char *code;
    const char *lead;
    bool blank;
    const char *before;
    const char *after;
};

// The order matters for the second row only: sentence() takes index 1 as its English fallback, so
// a row inserted above it would change the fallback language.
const SentenceRow kSentences[] = {
    {"ar", "أنت تنقل ", true, "من المهمة ", " الى المهمة التالية:"},
    {"en", "You are moving ", true, "from issue ", " to the following issue:"},
    {"ch", "您正在將 ", true, "從問題 ", " 移至以下問題"},
    {"cs", "Přesouváte x ", true, "z vydání ", " do následujícího vydání:"},
    {"de", "Sie verschieben ", true, "von der Ausgabe ", " in die folgende Ausgabe:"},
    {"fr", "Vous déplacez ", true, "du numéro ", " vers le numéro suivant :"},
    {"es", "Estás moviendo ", true, "del problema ", " al siguiente problema:"},
    {"hu", "Ön áthelyezi az ", false, "-et a ", " kiadásból a következő kiadásba:"},
    {"lv", "Jūs pārvietojat ", true, "no izdevuma ", " uz šo problēmu:"},
    {"pt", "Você está movendo ", true, "do problema ", " para o seguinte problema:"},
    {"ru", "Вы перемещаете ", true, "из выпуска ", " в следующий выпуск:"},
    {"sv", "Du flyttar ", true, "från nummer ", " till följande nummer:"},
    {"tr", "", true, "'i ", " sayısından aşağıdaki sayıya taşıyorsunuz:"},
};

// Whether Tempo (its own service, with its own token on Cloud) holds the
// worklog on the issue `issueId`; a read that fails throws.
QCoro::Task<bool> tempoWorklogIsOn(QString worklogId, QString issueId)
{
    // The worklog is read fresh from Tempo, because the copy in the bloc still describes the state
    // before the move.
    const network::TempoApiCalls::Reply read = co_await network::TempoApiCalls::getTempoLogTime(worklogId);
    // A failed read must not return false, which would claim that the worklog is not on the target
    // issue. Throwing keeps "not known" apart from "no".
    if (!read || read->statusCode != 200)
        throw std::runtime_error(read ? "Tempo answered the worklog's read with status " + std::to_string(read->statusCode)
                                      : std::string("Tempo did not answer the worklog's read"));
    // A body that is not a JSON object parses to an empty one, which ends in the throw for a
    // missing issue below.
    const QJsonObject held = QJsonDocument::fromJson(read->body).object();
    const QJsonObject issue = held.value(u"issue"_s).toObject();
    // The nested issue's id wins. The flat originTaskId is read only when the issue object has no
    // id member.
    const QJsonValue on = issue.contains(u"id"_s) ? issue.value(u"id"_s) : held.value(u"originTaskId"_s);
    if (on.isUndefined() || on.isNull())
        throw std::runtime_error("Tempo's worklog names no issue");
    // Compared as text, so an id sent as the number 10001 matches the target "10001".
    co_return on.toVariant().toString() == issueId;
}

} // namespace

TempoMoveWorklogForm::TempoMoveWorklogForm(QObject *parent) : QObject(parent) {}

void TempoMoveWorklogForm::setBloc(TempoMoveWorklogBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    // Without this the previous bloc would go on triggering changed() for a worklog the form no
    // longer shows.
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (m_bloc)
        connect(m_bloc, &bloc::BlocBase::stateChanged, this, &TempoMoveWorklogForm::changed);
    Q_EMIT changed();
}

MoveSentence TempoMoveWorklogForm::sentence(const QString &languageCode, qint64 seconds, const QString &sourceIssueKey)
{
    // Starts at English, so an unknown or empty code keeps that row.
    const SentenceRow *row = &kSentences[1];
    for (const SentenceRow &r : kSentences)
        if (languageCode == QString::fromLatin1(r.code))
            row = &r;
    // The locale comes from the chosen row and not from languageCode, so an unknown code gets an
    // English duration inside the English sentence.
    const QString tag = CommonFunctions::tempoLocaleForLanguage(QString::fromLatin1(row->code));
    QString duration = CommonFunctions::calculateTimeSpent(seconds, tag);
    if (row->blank)
        duration += u' ';
    return {QString::fromUtf8(row->lead), duration,
            QString::fromUtf8(row->before) + sourceIssueKey + QString::fromUtf8(row->after)};
}

Either<QString, json::JsonValue> TempoMoveWorklogForm::moveBody(const QVariantMap &worklog,
                                                               const std::optional<QString> &remainingEstimate,
                                                               const QString &userKey)
{
    const QVariantMap issue = worklog.value(u"issue"_s).toMap();
    // Optional in the body: without a number here the member is left out, whereas a missing origin
    // task stops the move.
    const std::optional<qint64> originId = numberOf(tempoMoveWorklogFormFirstOf(worklog, {"originId", "tempoWorklogId"}));
    // A numeric originTaskId wins over the issue's id. With originTaskId "10001" as text and
    // issue.id 10002 as a number, the result is 10002.
    const std::optional<qint64> originTask = numberOf(tempoMoveWorklogFormFirstOf(worklog, {"originTaskId"})).has_value()
                                                 ? numberOf(worklog.value(u"originTaskId"_s))
                                                 : numberOf(issue.value(u"id"_s));
    if (!originTask)
        return Left(u"the worklog has neither an origin task nor an issue"_s);
    json::ObjectWriter w;
    const QVariant attributes = worklog.value(u"attributes"_s);
    // The member is sent in either case, as an empty object when the worklog has no attribute map.
    if (attributes.typeId() == QMetaType::QVariantMap)
        w.add("attributes", json::JsonValue::fromVariant(attributes));
    else
        w.add("attributes", json::JsonValue::fromVariant(QVariantMap()));
    // Left out when no number is known. A billable time of 0 is a number and is sent.
    if (const auto billable = numberOf(tempoMoveWorklogFormFirstOf(worklog, {"billableSeconds", "billedSeconds"})))
        w.add("billableSeconds", *billable);
    w.add("comment", tempoMoveWorklogFormFirstOf(worklog, {"comment", "description"}).toString());
    if (originId)
        w.add("originId", *originId);
    w.add("originTaskId", *originTask);
    // Three cases: a typed text wins, then the issue's own remaining seconds, then an explicit
    // null. A text of blanks only counts as not typed.
    if (remainingEstimate && !remainingEstimate->trimmed().isEmpty()) {
        // A typed estimate is sent as seconds, and only when it is a duration
        // ("1h 30m") or a plain number of hours.
        const QString typed = remainingEstimate->trimmed();
        if (!isStrictDuration(typed) && !tryParseDouble(typed))
            return Left(u"the remaining estimate is no duration"_s);
        w.add("remainingEstimate", convertTimeStringToSeconds(typed));
    } else if (const auto remaining = numberOf(issue.value(u"estimatedRemainingSeconds"_s))) {
        w.add("remainingEstimate", *remaining);
    } else {
        w.addNull("remainingEstimate");
    }
    w.add("started", tempoMoveWorklogFormFirstOf(worklog, {"started", "dateStarted"}).toString());
    if (const auto spent = numberOf(worklog.value(u"timeSpentSeconds"_s)))
        w.add("timeSpentSeconds", *spent);
    w.add("worker", userKey);
    return Right(std::move(w).build());
}

QVariantMap TempoMoveWorklogForm::worklog() const
{
    if (!m_bloc)
        return {};
    // Empty in any state other than loaded, so the texts built from it come out empty and the
    // duration is that of 0 seconds.
    const auto *loaded = std::get_if<TempoMoveWorklogLoaded>(&m_bloc->state());
    return loaded ? loaded->worklog : QVariantMap();
}

MoveSentence TempoMoveWorklogForm::current() const
{
    return sentence(m_languageCode, numberOf(worklog().value(u"timeSpentSeconds"_s)).value_or(0), m_sourceIssueKey);
}

QString TempoMoveWorklogForm::dateText() const
{
    const QString started = tempoMoveWorklogFormFirstOf(worklog(), {"started", "dateStarted"}).toString();
    // Each later format is tried only when the one before failed. The second cuts the text to 19
    // characters, the length of "2024-03-05 09:30:00", and so drops a fraction. The last reads
    // just the first 10, so the day still shows when the time is unreadable.
    QDateTime t = QDateTime::fromString(started, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(started.left(19), u"yyyy-MM-dd HH:mm:ss"_s);
    if (!t.isValid())
        t = QDate::fromString(started.left(10), Qt::ISODate).startOfDay();
    if (!t.isValid())
        return {};
    // The app uses "ch" for Traditional Chinese, but as an ISO 639 code it means Chamorro, so it
    // can't be passed to QLocale as it is.
    const QLocale locale = m_languageCode == u"ch"_s ? QLocale(QLocale::Chinese, QLocale::Taiwan)
                         : m_languageCode.isEmpty() ? localization::languageLocale()
                                                    : QLocale(m_languageCode);
    return localization::dateText(t.date(), locale);
}

QString TempoMoveWorklogForm::descriptionText() const { return tempoMoveWorklogFormFirstOf(worklog(), {"comment", "description"}).toString(); }

void TempoMoveWorklogForm::chooseIssue(const QVariant &issue)
{
    // The picker's move variant hands over the issue's id; a whole issue map
    // is taken too.
    m_selectedIssueId = issue.typeId() == QMetaType::QVariantMap ? issue.toMap().value(u"id"_s).toString()
                                                                 : issue.toString();
    Q_EMIT changed();
}

void TempoMoveWorklogForm::clearIssue()
{
    m_selectedIssueId.clear();
    Q_EMIT changed();
}

void TempoMoveWorklogForm::confirm()
{
    // This is the only guard against a second move at the same time; move() itself does not check
    // m_moving.
    if (m_moving)
        return;
    runDetached(move(), u"moving a worklog"_s);
}

QCoro::Task<> TempoMoveWorklogForm::move()
{
    // The early exits come before m_moving is set, so the user can correct the input and confirm
    // again at once.
    if (m_selectedIssueId.isEmpty()) {
        tell(tempoMoveWorklogFormText(u"pleaseChooseATicket"_s, u"Please choose an issue"_s));
        co_return;
    }
    QPointer<TempoMoveWorklogForm> self(this);
    const QString failed = tempoMoveWorklogFormText(u"failedToMoveWorklog"_s, u"The worklog could not be moved."_s);
    const QVariantMap item = worklog();
    const auto account = network::CurrentAccount::get().value_or(network::ActiveAccount{});
    auto body = moveBody(item, m_remaining, network::CurrentUserKey::orUserName(account.username));
    if (body.isLeft()) {
        qCDebug(lcTempoMove).noquote() << u"the move was not sent: "_s + body.leftValue();
        tell(failed);
        co_return;
    }
    m_moving = true;
    Q_EMIT changed();
    // Worklogs without a tempoWorklogId are addressed by their plain id.
    QString worklogId = item.value(u"tempoWorklogId"_s).toString();
    if (worklogId.isEmpty())
        worklogId = item.value(u"id"_s).toString();
    // A copy, because chooseIssue() or clearIssue() may change the selection during the wait, and
    // the read-back must ask about the issue that was really sent.
    const QString target = m_selectedIssueId;
    network::TempoApiCalls::Reply reply;
    lost_answer::WriteWatch watch(u"/worklogs/"_s + worklogId + u"/issue/"_s);
    // The coroutine keeps its own reference next to m_wait, so it can tell later whether the
    // member still belongs to this move.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_wait = wait;
    Q_EMIT changed();
    // Set once the user was told that the worklog is moved.
    const auto told = std::make_shared<bool>(false);
    try {
        // A move that Tempo answers after the user stopped waiting: a taken
        // move is told (unless the read-back told it already) and closes the
        // screen, whose timesheet then reads the week again.
        std::function<void(const network::TempoApiCalls::Reply *)> late =
            [self, told](const network::TempoApiCalls::Reply *answer) {
                // A late answer other than 200 is dropped silently. The flag is shared by pointer
                // since this callback can run after the coroutine has ended, and it keeps success
                // from being told twice.
                if (!self || *told || !answer || !*answer || (*answer)->statusCode != 200)
                    return;
                *told = true;
                self->tell(tempoMoveWorklogFormText(u"worklogMovedSuccessfully"_s, u"Worklog moved successfully."_s));
                Q_EMIT self->finished();
            };
        json::JsonValue payload = std::move(body).rightValue();
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto call = network::TempoApiCalls::moveWorklog(std::move(payload), target, worklogId);
        auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, std::move(late));
        // An empty result means that the user stopped waiting, not that the move failed. The watch
        // is told so, and the callback still handles an answer that comes later.
        const auto answered = co_await std::move(answering);
        if (answered)
            reply = *answered;
        else
            watch.waitStopped();
    } catch (const std::exception &e) {
        // The error is turned into an empty reply, so it takes the same path below as a request
        // without an answer.
        qCDebug(lcTempoMove) << "the move request failed:" << e.what();
        reply.reset();
    }
    // The form may have been destroyed during the co_await. No member may be touched before this
    // check.
    if (!self)
        co_return;
    // Cleared only if it is still this move's wait, so that a newer one stored meanwhile survives.
    if (m_wait == wait)
        m_wait.reset();
    Q_EMIT changed();
    if (!reply && watch.answerLost()) {
        // The move may have reached Tempo: which issue the worklog is on is
        // told only once Tempo was asked. The screen stays busy meanwhile.
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> holds = [worklogId, target] { return tempoWorklogIsOn(worklogId, target); };
        auto reading = lost_answer::readBack(std::move(holds));
        // m_moving is still true here while m_wait is already empty: confirm() stays blocked, but
        // waiting() is false, as there is nothing left to stop.
        const lost_answer::Verdict verdict = co_await std::move(reading);
        if (!self)
            co_return;
        m_moving = false;
        Q_EMIT changed();
        // The late answer may have arrived during the read-back and already told the user and
        // closed the screen. A second message would follow without this check.
        if (*told)
            co_return;
        tell(lost_answer::words(lost_answer::Write::WorklogMove, verdict, watch.waitWasStopped()));
        // Only a confirmed move closes the screen. With any other verdict the form stays open with
        // its selection.
        if (verdict == lost_answer::Verdict::Held) {
            *told = true;
            Q_EMIT finished();
        }
        co_return;
    }
    m_moving = false;
    Q_EMIT changed();
    // No answer, and the watch does not count it as lost: the failure is told and the form stays
    // open for another try.
    if (!reply) {
        tell(failed);
        co_return;
    }
    // Any answer closes the screen, even a refusal. A status other than 200 changes only the text.
    tell(reply->statusCode == 200
                                   ? tempoMoveWorklogFormText(u"worklogMovedSuccessfully"_s, u"Worklog moved successfully."_s)
                                   : failed);
    Q_EMIT finished();
}

void TempoMoveWorklogForm::tell(const QString &text)
{
    Q_EMIT message(text);
    CommonFunctions::showToast(text);
}

void TempoMoveWorklogForm::stopWaiting()
{
    // Does nothing when no move is waiting. m_wait is not reset here; move() does that once it
    // resumes.
    if (m_wait)
        m_wait->stop();
}

} // namespace orvane::tempo

#include "moc_tempo_move_worklog_form.cpp"
