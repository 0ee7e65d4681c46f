#include "app/screens/log_work_history_screen/bloc/log_work_history_bloc.h"

#include "app/app_localization/date_forms.h"
#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/extensions/worklogs/worklogs_api_calls.h"
#include "app/screens/log_work_screen/utils/date_formatter_handler.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QList<QList<models::WorklogItem>> groupByStartDay(const QList<models::WorklogItem> &worklogs)
{
    QList<QDate> days;
    QList<QList<models::WorklogItem>> groups;
    for (const auto &item : worklogs) {
        const qsizetype at = days.indexOf(item.started);
        if (at < 0) {
            days << item.started;
            groups << QList<models::WorklogItem>{item};
        } else {
            groups[at] << item;
        }
    }
    return groups;
}

LogWorkHistoryBloc::LogWorkHistoryBloc(QObject *parent) : Bloc(LogWorkHistoryInitial{}, parent)
{
    on<InitializeLogWorkHistory>(&LogWorkHistoryBloc::onInitialize, bloc::Transformer::Concurrent);
    // A worklog edited, deleted or added while the history is on screen (the
    // edit dialog stays open above it) is read again, so the rows and the
    // day totals show what the site now holds.
    connect(IssueChangeHub::instance(), &IssueChangeHub::issueChanged, this, &LogWorkHistoryBloc::issueChanged);
    publishInitial();
}

void LogWorkHistoryBloc::initialize(const QString &issueKey)
{
    m_issueKey = issueKey;
    add(InitializeLogWorkHistory{issueKey});
}

void LogWorkHistoryBloc::leave(const QString &issueKey)
{
    if (m_issueKey == issueKey)
        m_issueKey.clear();
}

void LogWorkHistoryBloc::issueChanged(const IssueChange &change)
{
    if (m_issueKey.isEmpty() || change.removed || !IssueChangeHub::concerns(change, m_issueKey, std::nullopt))
        return;
    add(InitializeLogWorkHistory{m_issueKey, true});
}

void LogWorkHistoryBloc::onboardingTipShown()
{
    local_data::SharedPreferenceWrapper::setShowWorkLogOnboardingTips();
    m_showOnboardingTips = false;
}

QCoro::Task<> LogWorkHistoryBloc::onInitialize(InitializeLogWorkHistory event,
                                               bloc::Emitter<LogWorkHistoryState> emitter)
{
    // Each reload starts from the initial state; the last reply decides the
    // list. One after a change heard while the list is shown keeps its rows
    // (and the dialog opened from one of them) until the answer comes.
    if (!event.inPlace || !std::holds_alternative<LogWorkHistoryLoaded>(state()))
        emitter(LogWorkHistoryInitial{});
    m_showOnboardingTips = local_data::SharedPreferenceWrapper::getShowWorkLogOnboardingTips();
    auto self = guard(this);
    const auto result = co_await network::WorklogApiCalls::getIssueLogWorkHistory(event.issueKey);
    if (!self)
        co_return;
    if (result.isLeft()) {
        emitter(LogWorkHistoryError{network::failureWords(result.leftValue().message)});
        co_return;
    }
    m_workLog = result.rightValue();
    m_worklogs = m_workLog->worklogs;
    m_groups = groupByStartDay(m_worklogs);
    emitter(LogWorkHistoryLoaded{m_groups, m_showOnboardingTips, json::skippedNames(m_workLog->skipped)});
}

QVariantMap LogWorkHistoryBloc::worklogMap(const models::WorklogItem &item)
{
    QString avatar;
    QString name;
    QString email;
    try {
        const json::Node author = item.authorJson.node();
        if (author.kind() == json::Kind::Object) {
            name = author.optText("displayName").value_or(QString());
            email = author.optText("emailAddress").value_or(QString());
            const auto url = author.optObject("avatarUrls", [](const json::Node &n) { return n.optText("48x48"); });
            if (url && *url)
                avatar = CommonFunctions::getImageUrl(**url).replace(u"xsmall"_s, u"xxxlarge"_s);
        }
    } catch (const std::exception &) {
        // an author of another shape shows as no author
    }
    QVariantMap map{
        {u"id"_s, item.id.value_or(QString())},
        {u"timeSpent"_s, item.timeSpent.value_or(QString())},
        {u"timeSpentSeconds"_s, item.timeSpentSeconds.value_or(0)},
        {u"comment"_s, item.comment.value_or(QString())},
        {u"hasComment"_s, item.comment.has_value()},
        {u"started"_s, item.started},
        {u"startedTimestamp"_s, item.startedTimestamp.value_or(QString())},
        {u"authorName"_s, name},
        {u"authorEmail"_s, email},
        {u"avatarUrl"_s, avatar},
    };
    return map;
}

QVariantMap LogWorkHistoryBloc::toMap(const LogWorkHistoryState &state) const
{
    if (std::holds_alternative<LogWorkHistoryInitial>(state))
        return {{u"kind"_s, u"initial"_s}};
    if (const auto *error = std::get_if<LogWorkHistoryError>(&state))
        return {{u"kind"_s, u"error"_s}, {u"message"_s, error->message}};
    const auto &loaded = std::get<LogWorkHistoryLoaded>(state);
    QVariantList groups;
    for (const auto &group : loaded.worklogGroups) {
        if (group.isEmpty())
            continue;
        QVariantList rows;
        bool anySeconds = false;
        qint64 total = 0;
        for (const auto &item : group) {
            rows << worklogMap(item);
            total += item.timeSpentSeconds.value_or(0);
            anySeconds = anySeconds || item.timeSpentSeconds.has_value();
        }
        groups << QVariantMap{{u"day"_s, group.first().started},
                              {u"dayText"_s, localization::weekdayDateText(group.first().started)},
                              {u"totalText"_s, anySeconds ? log_work::convertSecondsToReadableTime(total) : QString()},
                              {u"worklogs"_s, rows}};
    }
    return {{u"kind"_s, u"loaded"_s},
            {u"groups"_s, groups},
            {u"showOnboardingTips"_s, loaded.showOnboardingTips},
            {u"unreadable"_s, loaded.unreadable}};
}

} // namespace orvane

#include "moc_log_work_history_bloc.cpp"

template class orvane::bloc::Bloc<orvane::LogWorkHistoryBloc::EventType, orvane::LogWorkHistoryBloc::StateType>;
