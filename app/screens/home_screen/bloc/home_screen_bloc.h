#pragma once

// The app-wide state of the home tab: which page fills it (restored from the
// user's stored home-page selection, or put there by any screen with
// SetHomeScreen), and the Tempo stop-watch trackers the bottom bar shows.

#include "app/core/bloc/bloc.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/home_screen/bloc/tracker_stopwatch.h"

#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::home {

struct MakeNotificationCountZero {};
struct AddNotificationCountByOne {};
struct GetHomePageSelection {
    bool loadingOnly = false;
};
struct SetHomeScreen {
    HomePage screen;
};
struct ShowHomeBottomSheet {
    QPointer<QObject> context;
};
struct StartIssueTracking {
    QString issueKey;
    std::optional<QString> description;
    QDateTime startTime;
};
struct PauseIssueTracking {
    QString issueKey;
    QString description;
    QDateTime time;
};
struct DeleteIssueTracking {};
struct ResumeIssueTracking {};
using HomeScreenEvent = std::variant<MakeNotificationCountZero, AddNotificationCountByOne, GetHomePageSelection, SetHomeScreen, ShowHomeBottomSheet, StartIssueTracking,
                                     PauseIssueTracking, DeleteIssueTracking, ResumeIssueTracking>;

struct HomeScreenInitial {
    friend bool operator==(const HomeScreenInitial &, const HomeScreenInitial &) { return true; }
};
struct HomeScreenLoadedState {
    HomePage homePage;
    QString badgeText;
    QPointer<TrackerStopwatch> tracker;
    std::optional<bool> isTrackerRunning;
    std::optional<QString> trackerIssueKey;
    std::optional<QString> trackerDescription;

    // The tracker fields take no part.
    friend bool operator==(const HomeScreenLoadedState &a, const HomeScreenLoadedState &b)
    {
        return a.homePage == b.homePage && a.badgeText == b.badgeText;
    }
};
using HomeScreenBlocState = std::variant<HomeScreenInitial, HomeScreenLoadedState>;

class HomeScreenBloc : public bloc::Bloc<HomeScreenEvent, HomeScreenBlocState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("HomeScreenBloc comes from the bloc registry")

public:
    explicit HomeScreenBloc(QObject *parent = nullptr);

    // For views.
    Q_INVOKABLE void getHomePageSelection(bool loadingOnly = false) { add(GetHomePageSelection{loadingOnly}); }
    Q_INVOKABLE void makeNotificationCountZero() { add(MakeNotificationCountZero{}); }
    Q_INVOKABLE void addNotificationCountByOne() { add(AddNotificationCountByOne{}); }
    int notificationCount() const { return m_notificationCount; }
    // A page map: {kind, source, properties, key}.
    Q_INVOKABLE void setHomeScreen(const QVariantMap &page);
    Q_INVOKABLE void showHomeBottomSheet(QObject *context) { add(ShowHomeBottomSheet{context}); }
    Q_INVOKABLE void startIssueTracking(const QString &issueKey, const QVariant &description);
    Q_INVOKABLE void pauseIssueTracking(const QString &issueKey, const QString &description);

    Q_INVOKABLE static QString formatElapsed(qint64 elapsedMs) { return TrackerStopwatch::format(elapsedMs); }

    // "9+" from 10 on.
    static QString badgeTextFor(int count);

    const HomePage &currentHomePage() const { return m_currentHomePage; }
    int currentTrackerIndex() const { return m_currentTrackerIndex; }
    int trackerCount() const { return int(m_trackers.size()); }

Q_SIGNALS:
    // A home page's title asks for the quick-actions sheet over its context.
    void homeBottomSheetRequested(QObject *context);

protected:
    QVariantMap toMap(const HomeScreenBlocState &state) const override;

private:
    using Emit = bloc::Emitter<HomeScreenBlocState>;
    QCoro::Task<> onMakeNotificationCountZero(MakeNotificationCountZero event, Emit emitter);
    QCoro::Task<> onAddNotificationCountByOne(AddNotificationCountByOne event, Emit emitter);
    // The stored count of the account, or the add-on's when none is stored.
    QCoro::Task<> updateNotificationCount();
    QCoro::Task<> onGetHomePageSelection(GetHomePageSelection event, Emit emitter);
    QCoro::Task<> onSetHomeScreen(SetHomeScreen event, Emit emitter);
    QCoro::Task<> onShowHomeBottomSheet(ShowHomeBottomSheet event, Emit emitter);
    QCoro::Task<> onStartIssueTracking(StartIssueTracking event, Emit emitter);
    QCoro::Task<> onPauseIssueTracking(PauseIssueTracking event, Emit emitter);
    QCoro::Task<> onNothing(DeleteIssueTracking, Emit) { co_return; }
    QCoro::Task<> onNothingEither(ResumeIssueTracking, Emit) { co_return; }

    HomeScreenLoadedState loaded(const HomePage &page) const;
    void withTracker(HomeScreenLoadedState &state, int index) const;

    HomePage m_currentHomePage;
    QList<TrackerStopwatch *> m_trackers;
    QStringList m_trackedIssueKeys;
    QStringList m_trackerDescriptions;
    QList<QDateTime> m_trackerStartTimes;
    int m_currentTrackerIndex = -1;
    int m_notificationCount = 0;
    quint64 m_pageGeneration = 0; // grows with every SetHomeScreen
};

} // namespace orvane::home

extern template class orvane::bloc::Bloc<orvane::home::HomeScreenBloc::EventType, orvane::home::HomeScreenBloc::StateType>;
