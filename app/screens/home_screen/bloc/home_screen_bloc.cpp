#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/app_util/app_clock.h"

#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"

#include <QLoggingCategory>

#include <algorithm>
#include <climits>

Q_DECLARE_LOGGING_CATEGORY(lcHomePage)

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

HomeScreenBloc::HomeScreenBloc(QObject *parent) : Bloc(HomeScreenInitial{}, parent)
{
    on<MakeNotificationCountZero>(&HomeScreenBloc::onMakeNotificationCountZero);
    on<AddNotificationCountByOne>(&HomeScreenBloc::onAddNotificationCountByOne);
    on<GetHomePageSelection>(&HomeScreenBloc::onGetHomePageSelection);
    on<SetHomeScreen>(&HomeScreenBloc::onSetHomeScreen);
    on<ShowHomeBottomSheet>(&HomeScreenBloc::onShowHomeBottomSheet);
    on<StartIssueTracking>(&HomeScreenBloc::onStartIssueTracking);
    on<PauseIssueTracking>(&HomeScreenBloc::onPauseIssueTracking);
    on<DeleteIssueTracking>(&HomeScreenBloc::onNothing);
    on<ResumeIssueTracking>(&HomeScreenBloc::onNothingEither);
    publishInitial();
}

QString HomeScreenBloc::badgeTextFor(int count) { return count < 10 ? QString::number(count) : u"9+"_s; }

HomeScreenLoadedState HomeScreenBloc::loaded(const HomePage &page) const
{
    HomeScreenLoadedState s;
    s.homePage = page;
    s.badgeText = badgeTextFor(m_notificationCount);
    return s;
}

void HomeScreenBloc::withTracker(HomeScreenLoadedState &state, int index) const
{
    if (index < 0 || index >= m_trackers.size())
        return;
    state.tracker = m_trackers.at(index);
    state.isTrackerRunning = m_trackers.at(index)->isRunning();
    state.trackerIssueKey = m_trackedIssueKeys.at(index);
    state.trackerDescription = m_trackerDescriptions.at(index);
}

QCoro::Task<> HomeScreenBloc::onGetHomePageSelection(GetHomePageSelection event, Emit emitter)
{
    if (event.loadingOnly) {
        emitter(HomeScreenInitial{});
        co_return;
    }
    const quint64 generation = m_pageGeneration;
    m_currentHomePage = HomePage{};
    auto self = guard(this);
    co_await updateNotificationCount();
    // A page set while the count loaded stays (it is not wiped by the initial state).
    if (!self || generation != m_pageGeneration)
        co_return;
    emitter(HomeScreenInitial{});

    std::optional<HomePage> page;
    try {
        const auto values = local_data::SharedPreferenceWrapper::getHomePageSelection();
        qCDebug(lcHomePage).noquote() << u"value[homePageSelection] : "_s + values.homePageSelection;
        page = HomePageBuilder::restore(values);
    } catch (const std::exception &e) {
        qCWarning(lcHomePage) << "the stored home page could not be read:" << e.what();
    }
    // A page set while the restore ran stays.
    if (generation != m_pageGeneration)
        co_return;
    if (page) {
        m_currentHomePage = *page;
        emitter(loaded(*page));
        co_return;
    }
    if (!std::holds_alternative<HomeScreenLoadedState>(state())) {
        m_currentHomePage = HomePageBuilder::fallback();
        emitter(loaded(m_currentHomePage));
    }
}

QCoro::Task<> HomeScreenBloc::updateNotificationCount()
{
    try {
        const QString stored = local_data::SharedPreferenceWrapper::getNotificationCount();
        if (stored.isEmpty()) {
            const auto account = network::CurrentAccount::get();
            if (!account)
                co_return;
            // Cloud answers 0 without a request; the fetched count is not stored.
            auto self = guard(this);
            const qint64 fetched = co_await network::NotificationsApiCalls::getNotificationCount(account->username);
            if (!self)
                co_return;
            m_notificationCount = int(std::clamp<qint64>(fetched, 0, INT_MAX));
            co_return;
        }
        bool ok = false;
        const int count = stored.toInt(&ok);
        if (!ok)
            co_return; // an unreadable count leaves the one in memory
        m_notificationCount = count;
        local_data::SharedPreferenceWrapper::setNotificationCount(QString::number(count));
    } catch (const std::exception &e) {
        qCDebug(lcHomePage) << "the notification count was left as it was:" << e.what();
    }
}

QCoro::Task<> HomeScreenBloc::onMakeNotificationCountZero(MakeNotificationCountZero, Emit emitter)
{
    m_notificationCount = 0;
    try {
        local_data::SharedPreferenceWrapper::setNotificationCount(u"0"_s);
    } catch (const std::exception &e) {
        qCDebug(lcHomePage) << "the notification count was not stored:" << e.what();
    }
    emitter(loaded(m_currentHomePage));
    co_return;
}

QCoro::Task<> HomeScreenBloc::onAddNotificationCountByOne(AddNotificationCountByOne, Emit emitter)
{
    ++m_notificationCount;
    try {
        local_data::SharedPreferenceWrapper::setNotificationCount(QString::number(m_notificationCount));
    } catch (const std::exception &e) {
        qCDebug(lcHomePage) << "the notification count was not stored:" << e.what();
    }
    emitter(loaded(m_currentHomePage));
    co_return;
}

QCoro::Task<> HomeScreenBloc::onSetHomeScreen(SetHomeScreen event, Emit emitter)
{
    if (!HomePageBuilder::isRegistered(event.screen.kind)) {
        qCWarning(lcHomePage).noquote() << u"a home page of the unknown kind \""_s + event.screen.kind +
                                               u"\" was ignored"_s;
        co_return;
    }
    ++m_pageGeneration;
    m_currentHomePage = event.screen;
    HomeScreenLoadedState s = loaded(m_currentHomePage);
    withTracker(s, m_currentTrackerIndex);
    emitter(s);
}

QCoro::Task<> HomeScreenBloc::onShowHomeBottomSheet(ShowHomeBottomSheet event, Emit)
{
    Q_EMIT homeBottomSheetRequested(event.context);
    co_return;
}

QCoro::Task<> HomeScreenBloc::onStartIssueTracking(StartIssueTracking event, Emit emitter)
{
    if (m_trackedIssueKeys.contains(event.issueKey))
        co_return;
    qCDebug(lcHomePage) << "I AM IN ISSUE TRACKING";
    auto *watch = new TrackerStopwatch(this);
    watch->start();
    m_trackers.push_back(watch);
    m_trackedIssueKeys.push_back(event.issueKey);
    m_trackerStartTimes.push_back(event.startTime);
    m_trackerDescriptions.push_back(event.description.value_or(QString()));
    m_currentTrackerIndex = int(m_trackers.size()) - 1;

    emitter(HomeScreenInitial{});
    // The Tempo menu when its area is built; until then the page stays.
    const HomePage page = HomePageBuilder::build(HomePageBuilder::tempoMenuKind()).value_or(m_currentHomePage);
    HomeScreenLoadedState s = loaded(page);
    withTracker(s, m_currentTrackerIndex);
    s.trackerDescription = event.description;
    emitter(s);
}

QCoro::Task<> HomeScreenBloc::onPauseIssueTracking(PauseIssueTracking event, Emit emitter)
{
    const qsizetype at = m_trackedIssueKeys.indexOf(event.issueKey);
    if (at < 0)
        co_return;
    m_trackers.at(at)->stop();
    qCDebug(lcHomePage).noquote() << u"DATE : "_s + event.time.toString(Qt::ISODateWithMs);

    emitter(HomeScreenInitial{});
    const HomePage page = HomePageBuilder::build(HomePageBuilder::logTempoTimeKind()).value_or(m_currentHomePage);
    HomeScreenLoadedState s = loaded(page);
    withTracker(s, int(at));
    s.isTrackerRunning = false;
    s.trackerDescription = event.description;
    emitter(s);
}

void HomeScreenBloc::setHomeScreen(const QVariantMap &page)
{
    if (auto p = HomePage::fromMap(page))
        add(SetHomeScreen{*p});
    else
        qCWarning(lcHomePage) << "a home page without kind or source was ignored";
}

void HomeScreenBloc::startIssueTracking(const QString &issueKey, const QVariant &description)
{
    StartIssueTracking e;
    e.issueKey = issueKey;
    if (description.isValid() && !description.isNull())
        e.description = description.toString();
    e.startTime = AppClock::now();
    add(e);
}

void HomeScreenBloc::pauseIssueTracking(const QString &issueKey, const QString &description)
{
    add(PauseIssueTracking{issueKey, description, AppClock::now()});
}

QVariantMap HomeScreenBloc::toMap(const HomeScreenBlocState &state) const
{
    if (std::holds_alternative<HomeScreenInitial>(state))
        return {{u"kind"_s, u"HomeScreenInitial"_s}};
    const auto &s = std::get<HomeScreenLoadedState>(state);
    return {{u"kind"_s, u"HomeScreenLoadedState"_s},
            {u"homePage"_s, s.homePage.toMap()},
            {u"badgeText"_s, s.badgeText},
            {u"tracker"_s, QVariant::fromValue<QObject *>(s.tracker.data())},
            {u"isTrackerRunning"_s, s.isTrackerRunning ? QVariant(*s.isTrackerRunning) : QVariant()},
            {u"trackerIssueKey"_s, s.trackerIssueKey ? QVariant(*s.trackerIssueKey) : QVariant()},
            {u"trackerDescription"_s, s.trackerDescription ? QVariant(*s.trackerDescription) : QVariant()}};
}

} // namespace orvane::home

#include "moc_home_screen_bloc.cpp"

template class orvane::bloc::Bloc<orvane::home::HomeScreenBloc::EventType, orvane::home::HomeScreenBloc::StateType>;
