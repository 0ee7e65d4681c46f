#include "app/screens/log_work_screen/bloc/log_work_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

using log_work::DateFormatterHandler;

LogWorkBloc::LogWorkBloc(std::shared_ptr<GetTimeTrackingDataUsecase> getTimeTrackingData,
                         std::shared_ptr<LogTimeUsecase> logTime)
    : Bloc(LogWorkInitial{}), m_getTimeTrackingData(std::move(getTimeTrackingData)), m_logTime(std::move(logTime))
{
    on<InitializeLogWorkEvent>(&LogWorkBloc::onInitialize, bloc::Transformer::Restartable);
    on<AddLogWorkEvent>(&LogWorkBloc::onAdd, bloc::Transformer::Droppable);
    publishInitial();
}

void LogWorkBloc::initialize(const QString &issueKey, bool animate)
{
    InitializeLogWorkEvent event;
    if (!issueKey.isEmpty())
        event.issueKey = issueKey;
    event.animate = animate;
    add(event);
}

std::shared_ptr<const models::TimeTracking> LogWorkBloc::currentTracking() const { return m_shared; }

QCoro::Task<> LogWorkBloc::onInitialize(InitializeLogWorkEvent event, bloc::Emitter<LogWorkState> emitter)
{
    emitter(LogWorkLoading{});
    if (event.issueKey)
        m_issueKey = *event.issueKey;
    auto usecase = m_getTimeTrackingData;
    auto self = guard(this);
    const auto result = co_await usecase->call(m_issueKey);
    if (!self || emitter.isDone())
        co_return;
    if (result.isLeft()) {
        emitter(ErrorState{network::failureWords(result.leftValue().message)});
        co_return;
    }
    m_timeTracking = result.rightValue();
    m_shared = std::make_shared<const models::TimeTracking>(*m_timeTracking);
    LogWorkLoaded loaded;
    loaded.timeTracking = m_shared;
    loaded.animate = event.animate;
    emitter(loaded);
}

namespace {

// The form's input a field of Jira's refusal names ("timeSpent" for the time
// spent, however the site names it); empty for a field the form has none for.
QString logWorkInputOf(const QString &field)
{
    if (field == u"timeSpent"_s || field == u"timeSpentSeconds"_s || field == u"timeLogged"_s)
        return u"timeSpent"_s;
    if (field == u"started"_s)
        return u"started"_s;
    if (field == u"comment"_s)
        return u"comment"_s;
    return {};
}

} // namespace

QCoro::Task<> LogWorkBloc::onAdd(AddLogWorkEvent event, bloc::Emitter<LogWorkState> emitter)
{
    LogWorkLoaded submitting;
    submitting.timeTracking = m_shared;
    submitting.isSubmitting = true;
    emitter(submitting);
    const bool adjust = event.newEstimate.has_value();
    auto usecase = m_logTime;
    auto self = guard(this);
    lost_answer::WriteWatch watch(u"/issue/"_s + m_issueKey + u"/worklog"_s);
    const std::optional<models::TimeTracking> trackedBefore = m_timeTracking;
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_saveWait = wait;
    // A save that ends after the user stopped waiting: the issue's views
    // read what the site now holds.
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto saving = usecase->call(event.comment, adjust, m_issueKey, event.newEstimate, event.started,
                                event.timeSpentSeconds);
    auto answering = lost_answer::untilAnswerOrStop(std::move(saving), wait, m_issueKey);
    const auto answered = co_await std::move(answering);
    if (!self)
        co_return;
    if (m_saveWait == wait)
        m_saveWait.reset();
    if (!answered)
        watch.waitStopped();
    LogWorkLoaded outcome;
    if (!answered || (answered->isLeft() && watch.answerLost())) {
        // Whether the work went in is told only once the site was asked: its
        // time spent then holds this work log on top of what it held before.
        const qint64 spentBefore = trackedBefore ? trackedBefore->timeSpentSeconds.value_or(0) : 0;
        const QString issueKey = m_issueKey;
        const qint64 added = event.timeSpentSeconds;
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> holds = [this, issueKey, spentBefore, added]() -> QCoro::Task<bool> {
            return siteHoldsWork(issueKey, spentBefore, added);
        };
        auto reading = lost_answer::readBack(std::move(holds));
        const auto verdict = co_await std::move(reading);
        if (!self)
            co_return;
        outcome.timeTracking = m_shared;
        if (verdict == lost_answer::Verdict::Held) {
            // No answer told the views of the issue; they read it again now.
            IssueChangeHub::instance()->announce(issueKey);
            outcome.isLogged = true;
            outcome.told = lost_answer::words(lost_answer::Write::WorklogAdd, verdict, watch.waitWasStopped());
        } else {
            outcome.isFailed = true;
            outcome.failure = lost_answer::words(lost_answer::Write::WorklogAdd, verdict, watch.waitWasStopped());
        }
        emitter(outcome);
        co_return;
    }
    const auto &result = *answered;
    if (result.isLeft()) {
        outcome.timeTracking = m_shared;
        outcome.isFailed = true;
        const auto &refusal = result.leftValue();
        // The texts for the form's own inputs go under them; the rest (and
        // Jira's general texts) stay in the words of the refusal.
        QStringList elsewhere;
        for (const auto &[field, text] : refusal.fieldErrors) {
            const QString input = logWorkInputOf(field);
            if (input.isEmpty())
                continue;
            const QString before = outcome.fieldErrors.value(input).toString();
            outcome.fieldErrors.insert(input, before.isEmpty() ? text : before + u'\n' + text);
        }
        if (!outcome.fieldErrors.isEmpty()) {
            QStringList shownAtInputs;
            for (const auto &[field, text] : refusal.fieldErrors)
                if (!logWorkInputOf(field).isEmpty())
                    for (const QString &line : text.split(u'\n'))
                        shownAtInputs << field + u": "_s + line;
            for (const QString &line : refusal.message.split(u'\n'))
                if (!line.trimmed().isEmpty() && !shownAtInputs.contains(line))
                    elsewhere << line;
            outcome.attention = network::fieldsNeedAttention(int(outcome.fieldErrors.size()));
            if (!elsewhere.isEmpty())
                outcome.failure = network::workNotLogged(network::failureWords(elsewhere.join(u'\n')));
        } else {
            outcome.failure = network::workNotLogged(network::failureWords(refusal.message));
        }
        emitter(outcome);
        co_return;
    }
    if (m_timeTracking) {
        const models::TimeTracking &old = *m_timeTracking;
        const qint64 spent = old.timeSpentSeconds.value_or(0) + event.timeSpentSeconds;
        std::optional<QString> remainingText;
        std::optional<qint64> remainingSeconds;
        if (event.newEstimate) {
            remainingText = *event.newEstimate;
            const qint64 parsed = DateFormatterHandler::convertToSeconds(*event.newEstimate);
            if (parsed >= 0)
                remainingSeconds = parsed;
        } else {
            remainingSeconds = old.remainingEstimateSeconds.value_or(0) - event.timeSpentSeconds;
            remainingText = DateFormatterHandler::convertToReadableTime(*remainingSeconds);
        }
        m_timeTracking = old.copyWith(remainingText, remainingSeconds, DateFormatterHandler::convertToReadableTime(spent),
                                      spent);
        m_shared = std::make_shared<const models::TimeTracking>(*m_timeTracking);
    }
    outcome.timeTracking = m_shared;
    outcome.isLogged = true;
    emitter(outcome);
}

QCoro::Task<bool> LogWorkBloc::siteHoldsWork(QString issueKey, qint64 spentBefore, qint64 added)
{
    auto usecase = m_getTimeTrackingData;
    auto self = guard(this);
    const auto result = co_await usecase->call(issueKey);
    if (result.isLeft())
        throw std::runtime_error(result.leftValue().message.toStdString());
    if (self && issueKey == m_issueKey) {
        // The figures shown are what the site now holds.
        m_timeTracking = result.rightValue();
        m_shared = std::make_shared<const models::TimeTracking>(*m_timeTracking);
    }
    co_return result.rightValue().timeSpentSeconds.value_or(0) >= spentBefore + added;
}

QVariantMap LogWorkBloc::timeTrackingMap(const std::optional<models::TimeTracking> &t)
{
    if (!t)
        return {};
    QVariantMap map;
    const auto put = [&map](const QString &key, const auto &value) {
        if (value)
            map.insert(key, QVariant::fromValue(*value));
    };
    put(u"originalEstimate"_s, t->originalEstimate);
    put(u"remainingEstimate"_s, t->remainingEstimate);
    put(u"timeSpent"_s, t->timeSpent);
    put(u"originalEstimateSeconds"_s, t->originalEstimateSeconds);
    put(u"remainingEstimateSeconds"_s, t->remainingEstimateSeconds);
    put(u"timeSpentSeconds"_s, t->timeSpentSeconds);
    return map;
}

QVariantMap LogWorkBloc::toMap(const LogWorkState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, LogWorkInitial>) {
                return {{u"kind"_s, u"initial"_s}};
            } else if constexpr (std::is_same_v<S, LogWorkLoading>) {
                return {{u"kind"_s, u"loading"_s}};
            } else if constexpr (std::is_same_v<S, ErrorState>) {
                return {{u"kind"_s, u"error"_s}, {u"message"_s, s.message}};
            } else {
                std::optional<models::TimeTracking> tracking;
                if (s.timeTracking)
                    tracking = *s.timeTracking;
                return {{u"kind"_s, u"loaded"_s},
                        {u"hasTimeTracking"_s, s.timeTracking != nullptr},
                        {u"timeTracking"_s, timeTrackingMap(tracking)},
                        {u"isSubmitting"_s, s.isSubmitting},
                        {u"isLogged"_s, s.isLogged},
                        {u"isFailed"_s, s.isFailed},
                        {u"failure"_s, s.failure},
                        {u"told"_s, s.told},
                        {u"fieldErrors"_s, s.fieldErrors},
                        {u"attention"_s, s.attention},
                        {u"animate"_s, s.animate}};
            }
        },
        state);
}

void addLogWorkEvent(LogWorkEvent event)
{
    if (auto *bloc = BlocRegistry::instance()->logWorkBloc())
        bloc->add(std::move(event));
}

} // namespace orvane

#include "moc_log_work_bloc.cpp"

template class orvane::bloc::Bloc<orvane::LogWorkBloc::EventType, orvane::LogWorkBloc::StateType>;
