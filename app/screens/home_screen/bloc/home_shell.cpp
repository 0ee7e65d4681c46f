#include "app/screens/home_screen/bloc/home_shell.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"
#include "app/window_manager/desktop_window_manager.h"

#include <QFile>

#include <algorithm>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHomePage)

using namespace Qt::Literals::StringLiterals;

namespace orvane::home {

namespace {

std::function<void()> &leaveHandler()
{
    static std::function<void()> handler = [] { window_manager::DesktopWindowManager::requestClose(); };
    return handler;
}

QCoro::Task<> showCreateForm(QUrl page, QVariantMap properties)
{
    CommonFunctions::ScreenOptions options;
    co_await CommonFunctions::openScreen(QVariant(page), properties, options);
}

} // namespace

bool HomeShell::isWide(qreal width, qreal height) { return std::min(width, height) > 600; }

int HomeShell::fromPageToIndex(int page)
{
    switch (page) {
    case AdvancedSearch:
        return 1;
    case Settings:
        return 2;
    default:
        return 0;
    }
}

int HomeShell::itemTapped(int index)
{
    const int page = fromIndexToPage(index);
    switch (page) {
    case AdvancedSearch:
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::SearchPage);
        break;
    case Settings:
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::settingsPage);
        break;
    default:
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::homepage);
        break;
    }
    return page;
}

int HomeShell::fromIndexToPage(int index)
{
    switch (index) {
    case 0:
        return Home;
    case 1:
        return AdvancedSearch;
    case 2:
    case 3:
    case 4:
        return Settings;
    default:
        return Home;
    }
}

int HomeShell::back(int page)
{
    if (page != Home)
        return Home;
    if (leaveHandler())
        leaveHandler()();
    return Home;
}

void HomeShell::checkTimezone()
{
    runDetached(AppBloc::checkTimezone(), u"the time-zone check"_s);
}

void HomeShell::openCreateForm()
{
    const QUrl page = createFormPage();
    if (!pageExists(page)) {
        qCWarning(lcHomePage) << "the create form is not part of this build";
        return;
    }
    auto *bloc = BlocRegistry::instance()->createScreenBloc();
    bloc->add(create_screen::InitCall{});
    QVariantMap properties{{u"bloc"_s, QVariant::fromValue<QObject *>(bloc)}};
    runDetached(showCreateForm(page, properties), u"create form"_s);
}

bool HomeShell::pageExists(const QUrl &page)
{
    if (page.scheme() == u"qrc"_s)
        return QFile::exists(u":"_s + page.path());
    if (page.isLocalFile())
        return QFile::exists(page.toLocalFile());
    return false;
}

QUrl HomeShell::advancedSearchPage()
{
    return QUrl(u"qrc:/Orvane/screens/advance_search_screen/view/AdvancedSearchScreen.qml"_s);
}

QUrl HomeShell::settingsPage() { return QUrl(u"qrc:/Orvane/screens/settings_screen/view/SettingsScreen.qml"_s); }

void HomeShell::openTrackers()
{
    const QUrl page = trackersPage();
    if (!pageExists(page)) {
        qCWarning(lcHomePage) << "the tracker list is not part of this build";
        return;
    }
    if (AppNavigator *navigator = AppNavigator::instance())
        navigator->pushRoute(page);
}

QUrl HomeShell::trackersPage() { return QUrl(u"qrc:/Orvane/screens/tempo_time_sheets_screen/tracker/TempoTrackersListScreen.qml"_s); }

QUrl HomeShell::createFormPage() { return QUrl(u"qrc:/Orvane/screens/create_screen/view/CreateScreenHome.qml"_s); }

void HomeShell::setLeaveHandler(std::function<void()> handler) { leaveHandler() = std::move(handler); }

} // namespace orvane::home

#include "moc_home_shell.cpp"
