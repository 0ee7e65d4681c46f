#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/time_ago.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/extensions/asset/asset_api_calls.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcObjectActivity, "orvane.assets.activity")

namespace orvane::object_activity {

namespace {

using asset_management::object_activity::ActivityTexts;
using asset_management::object_activity::createdOnText;
using asset_management::object_activity::parseCommentActivity;
using asset_management::object_activity::parseCreated;
using asset_management::object_activity::parseHistoryActivity;
using network::AssetApiCalls;

// A failure in words (the raw reply goes to the log).
QString errorText(const std::exception &e)
{
    if (const auto *callback = dynamic_cast<const network::CallbackError *>(&e))
        return network::failureWords(callback->text());
    return network::failureWords(QString::fromUtf8(e.what()));
}

QString noActivitiesText()
{
    return localization::AppLocalization::current()->text(u"noActivities"_s, u"No activities"_s);
}

} // namespace

ObjectActivityBloc::ObjectActivityBloc(QObject *parent) : Bloc(ObjectActivityInitial{}, parent)
{
    on(&ObjectActivityBloc::onGetObjectActivity, bloc::Transformer::Restartable);
    on(&ObjectActivityBloc::onGetMoreActivities, bloc::Transformer::Concurrent);
    on(&ObjectActivityBloc::onFilterActivities, bloc::Transformer::Sequential);
    on(&ObjectActivityBloc::onAddCommentToList, bloc::Transformer::Sequential);
    publishInitial();
}

void ObjectActivityBloc::getObjectActivity(const QString &workspaceId, const QString &objectJson)
{
    const auto parsed = json::parseWith(objectJson.toUtf8(), &AssetObject::fromJson);
    if (parsed.isLeft()) {
        qCWarning(lcObjectActivity) << "the object could not be read:" << parsed.leftValue().toString();
        setState(ObjectActivityLoadingError{parsed.leftValue().toString()});
        return;
    }
    add(GetObjectActivity{workspaceId, parsed.rightValue(), AppNavigator::instance()});
}

QString ObjectActivityBloc::timeAgo(const QString &created) const
{
    const QDateTime moment = parseCreated(created);
    return moment.isValid() ? calculateTimeAgo(moment) : QString();
}

QVariantMap ObjectActivityBloc::activityRow(const Activities &activity, const ActivityTexts &texts,
                                            const QString &localeName)
{
    QVariantMap row;
    const asset_management::object_activity::Actor *actor = nullptr;
    QString created;
    if (const auto *comment = activity.comment()) {
        actor = comment->actor ? &*comment->actor : nullptr;
        created = comment->created.value_or(QString());
        row.insert(u"type"_s, u"comment"_s);
        row.insert(u"id"_s, comment->id.value_or(QString()));
        row.insert(u"markdown"_s, parseCommentActivity(activity));
        const QDateTime moment = parseCreated(created);
        row.insert(u"timeAgo"_s, moment.isValid() ? calculateTimeAgo(moment) : QString());
        row.insert(u"createdText"_s, createdOnText(created, u": "_s, localeName, texts));
        row.insert(u"commentedText"_s, QString(texts.commented + u" :"_s));
    } else if (const auto *history = activity.history()) {
        actor = history->actor ? &*history->actor : nullptr;
        created = history->created.value_or(QString());
        row.insert(u"type"_s, u"history"_s);
        row.insert(u"id"_s, history->id.value_or(QString()));
        row.insert(u"historyText"_s, parseHistoryActivity(activity, texts));
        row.insert(u"created"_s, created);
        row.insert(u"createdText"_s, createdOnText(created, u" : "_s, localeName, texts));
    }
    row.insert(u"actorName"_s, actor ? actor->displayName.value_or(QString()) : QString());
    row.insert(u"avatarUrl"_s, actor ? actor->avatarUrl.value_or(QString()) : QString());
    return row;
}

bool ObjectActivityBloc::shows(const Activities &activity) const
{
    if (activity.activityType == u"comment"_s)
        return m_showComments && activity.comment();
    if (activity.activityType == u"history"_s)
        return m_showHistory && activity.history();
    return false;
}

void ObjectActivityBloc::createActivitiesWidgets(const Activities &activity)
{
    if (shows(activity))
        m_rows << activityRow(activity, ActivityTexts::localized());
}

QVariantMap ObjectActivityBloc::toMap(const ObjectActivityState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, ObjectActivityInitial>)
                return {{u"kind"_s, u"ObjectActivityInitial"_s}};
            else if constexpr (std::is_same_v<S, ObjectActivityLoading>)
                return {{u"kind"_s, u"ObjectActivityLoading"_s}};
            else if constexpr (std::is_same_v<S, ObjectActivityLoaded>)
                return {{u"kind"_s, u"ObjectActivityLoaded"_s},
                        {u"rows"_s, s.rows},
                        {u"isLoadingMore"_s, s.isLoadingMore}};
            else
                return {{u"kind"_s, u"ObjectActivityLoadingError"_s}, {u"message"_s, s.message}};
        },
        state);
}

QCoro::Task<> ObjectActivityBloc::onGetObjectActivity(GetObjectActivity event, Emit emitter)
{
    QPointer<ObjectActivityBloc> self(this);
    const quint64 generation = ++m_generation;
    m_rows.clear();
    m_activities.clear();
    m_firstPage.reset();
    m_workspaceId = event.workspaceId;
    m_object = event.object;
    m_navigator = event.navigator;
    emitter(ObjectActivityLoading{});

    std::optional<ObjectActivity> page;
    try {
        auto call = AssetApiCalls::getAssetActivity(m_workspaceId, m_object.id.value_or(QString()), 0);
        page = co_await std::move(call);
    } catch (const std::exception &e) {
        const QString message = errorText(e);
        if (self && !emitter.isDone() && generation == m_generation)
            emitter(ObjectActivityLoadingError{message});
        co_return;
    }
    if (!self || emitter.isDone() || generation != m_generation)
        co_return;
    if (!page || !page->values) {
        emitter(ObjectActivityLoadingError{noActivitiesText()});
        co_return;
    }
    try {
        m_firstPage = page;
        m_activities = *page->values;
        for (const auto &a : std::as_const(m_activities))
            createActivitiesWidgets(a);
    } catch (const std::exception &e) {
        emitter(ObjectActivityLoadingError{errorText(e)});
        co_return;
    }
    emitter(ObjectActivityLoaded{m_rows, false});
}

QCoro::Task<> ObjectActivityBloc::onGetMoreActivities(GetMoreActivities, Emit emitter)
{
    const auto *loaded = std::get_if<ObjectActivityLoaded>(&state());
    if (!loaded || loaded->isLoadingMore || !m_firstPage ||
        m_activities.size() >= m_firstPage->total.value_or(0))
        co_return;
    QPointer<ObjectActivityBloc> self(this);
    const quint64 generation = m_generation;
    emitter(ObjectActivityLoaded{m_rows, true});

    std::optional<ObjectActivity> page;
    try {
        auto call = AssetApiCalls::getAssetActivity(m_workspaceId, m_object.id.value_or(QString()),
                                                    qint64(m_activities.size()));
        page = co_await std::move(call);
    } catch (const std::exception &e) {
        qCInfo(lcObjectActivity) << "the next activity page could not be loaded:" << errorText(e);
    }
    if (!self || emitter.isDone() || generation != m_generation)
        co_return;
    if (page && page->values) {
        for (const auto &a : std::as_const(*page->values)) {
            m_activities << a;
            createActivitiesWidgets(a);
        }
    } else {
        // A later page that fails keeps what is shown: replacing the loaded
        // comments and history by "No activities" would hide entries the
        // site did send; the next scroll to the end asks for the page again.
        qCInfo(lcObjectActivity) << "the next activity page brought no activities";
    }
    emitter(ObjectActivityLoaded{m_rows, false});
}

QCoro::Task<> ObjectActivityBloc::onFilterActivities(FilterActivities event, Emit emitter)
{
    m_showComments = event.showComments;
    m_showHistory = event.showHistory;
    Q_EMIT filterChanged();
    m_rows.clear();
    for (const auto &a : std::as_const(m_activities))
        createActivitiesWidgets(a);
    emitter(ObjectActivityLoaded{m_rows, false});
    co_return;
}

QCoro::Task<> ObjectActivityBloc::onAddCommentToList(AddCommentToList event, Emit emitter)
{
    emitter(ObjectActivityLoaded{m_rows, true});
    Activities activity;
    activity.activityType = u"comment"_s;
    activity.activity = Activities::Activity(event.comment);
    m_activities.prepend(activity);
    m_rows.prepend(activityRow(activity, ActivityTexts::localized()));
    emitter(ObjectActivityLoaded{m_rows, false});
    co_return;
}

} // namespace orvane::object_activity

#include "moc_object_activity_bloc.cpp"

template class orvane::bloc::Bloc<orvane::object_activity::ObjectActivityBloc::EventType, orvane::object_activity::ObjectActivityBloc::StateType>;
