#pragma once

// The activity timeline of one Assets object: its comments and history in
// the server's order, twenty per request, filtered by kind (comments shown,
// history hidden at first). Every object page makes its own.
//
// Each shown activity is one row map:
//   comment  {"type": "comment", "id", "actorName", "avatarUrl", "markdown",
//             "timeAgo" (fixed when the row is built), "createdText",
//             "commentedText"}
//   history  {"type": "history", "id", "actorName", "avatarUrl",
//             "historyText", "created" (the time stamp, for timeAgo() at each
//             drawing), "createdText"}
//
// A next page that fails or has no "values" keeps the timeline and clears the
// loading-more flag, so the next scroll asks again.

#include "app/core/bloc/bloc.h"
#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_event.h"
#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_state.h"
#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_text.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::object_activity {

using Activities = asset_management::object_activity::Activities;
using CommentActivity = asset_management::object_activity::CommentActivity;
using ObjectActivity = asset_management::object_activity::ObjectActivity;
using AssetObject = asset_management::object_model::AssetObject;

class ObjectActivityBloc : public bloc::Bloc<ObjectActivityEvent, ObjectActivityState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showComments READ showComments NOTIFY filterChanged)
    Q_PROPERTY(bool showHistory READ showHistory NOTIFY filterChanged)

public:
    static constexpr int kPageSize = 20;

    explicit ObjectActivityBloc(QObject *parent = nullptr);

    // ---- for the page ----
    // `objectJson` is the AssetObject's JSON text; the app's navigator.
    Q_INVOKABLE void getObjectActivity(const QString &workspaceId, const QString &objectJson);
    Q_INVOKABLE void getMoreActivities() { add(GetMoreActivities{}); }
    Q_INVOKABLE void filterActivities(bool showComments, bool showHistory)
    {
        add(FilterActivities{showComments, showHistory});
    }
    // The relative time of a time stamp now.
    Q_INVOKABLE QString timeAgo(const QString &created) const;

    bool showComments() const { return m_showComments; }
    bool showHistory() const { return m_showHistory; }
    const QList<Activities> &activities() const { return m_activities; }
    const std::optional<ObjectActivity> &firstPage() const { return m_firstPage; }
    const AssetObject &object() const { return m_object; }
    const QString &workspaceId() const { return m_workspaceId; }

    // The row of one activity.
    static QVariantMap activityRow(const Activities &activity, const asset_management::object_activity::ActivityTexts &texts,
                                   const QString &localeName = {});

signals:
    void filterChanged();

protected:
    QVariantMap toMap(const ObjectActivityState &state) const override;

private:
    using Emit = bloc::Emitter<ObjectActivityState>;
    QCoro::Task<> onGetObjectActivity(GetObjectActivity event, Emit emitter);
    QCoro::Task<> onGetMoreActivities(GetMoreActivities event, Emit emitter);
    QCoro::Task<> onFilterActivities(FilterActivities event, Emit emitter);
    QCoro::Task<> onAddCommentToList(AddCommentToList event, Emit emitter);

    // Appends the activity's row when the filter lets it through.
    void createActivitiesWidgets(const Activities &activity);
    bool shows(const Activities &activity) const;

    bool m_showComments = true;
    bool m_showHistory = false;
    std::optional<ObjectActivity> m_firstPage;
    QList<Activities> m_activities;
    QVariantList m_rows;
    QString m_workspaceId;
    AssetObject m_object;
    QPointer<AppNavigator> m_navigator;
    // Bumped by every first-page load: a next page of an older load is dropped.
    quint64 m_generation = 0;
};

} // namespace orvane::object_activity

extern template class orvane::bloc::Bloc<orvane::object_activity::ObjectActivityBloc::EventType, orvane::object_activity::ObjectActivityBloc::StateType>;
