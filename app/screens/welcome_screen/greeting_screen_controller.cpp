#include "app/screens/welcome_screen/greeting_screen_controller.h"

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/local_data/local_database/tables/home_page_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"
#include "app/screens/login/login_common_functions.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcGreeting, "orvane.login.greeting")

namespace orvane {

bool GreetingScreenController::showAssets() const
{
    const auto &config = AppBlocValues::activeConfig();
    const auto &user = AppBlocValues::currentUser();
    return config && config->isAssetsEnabled && user && user->isCloud;
}

bool GreetingScreenController::showTempo() const
{
    const auto &config = AppBlocValues::activeConfig();
    return config && config->isTempoEnabled;
}

QCoro::Task<> GreetingScreenController::saveHomePage(HomePageSelection selection)
{
    const QString id = storedKey(selection);
    local_data::HomePageItem item;
    item.userId = AppBlocValues::currentUserId();
    item.homePageId = id;
    item.homePageTitle = id;
    local_data::HomePageSelectionArgs values;
    if (selection == HomePageSelection::AssignedToMe) {
        values.title = u"assignedToMe"_s;
        values.jql = u"assignee = currentUser() order by created DESC"_s;
    }
    // Both writes are started before either is awaited.
    QCoro::Task<> row = AppBloc::setHomePageSelection(std::move(item));
    std::exception_ptr preferenceError;
    try {
        local_data::SharedPreferenceWrapper::setHomePageSelections(id, values);
    } catch (...) {
        preferenceError = std::current_exception();
    }
    co_await std::move(row);
    if (preferenceError)
        std::rethrow_exception(preferenceError);
}

void GreetingScreenController::saveAndGoToHomeScreen(HomePageSelection selection)
{
    runDetached(run(selection), u"saving the first home page"_s);
}

QCoro::Task<> GreetingScreenController::run(HomePageSelection selection)
{
    m_saving = true;
    Q_EMIT savingChanged();
    bool saved = false;
    auto self = guard(this);
    try {
        co_await saveHomePage(selection);
        saved = true;
    } catch (const std::exception &e) {
        qCWarning(lcGreeting).noquote() << "the home page could not be saved:" << e.what();
    }
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT savingChanged();
    if (!saved) {
        Q_EMIT saveFailed();
        co_return;
    }
    // The app-wide home bloc still shows the page of the account used before
    // this sign-in: the new shell must not build that page (an issue list would
    // store itself as this account's home over the choice just saved), so it
    // starts from the loading state until the stored home page is read.
    BlocRegistry::instance()->homeScreenBloc()->add(home::GetHomePageSelection{true});
    QObject *appBloc = BlocRegistry::instance()->appBloc();
    AppNavigator::instance()->pushAndRemoveAllRoute(LoginCommonFunctions::appHome(),
                                                    {{u"appBloc"_s, QVariant::fromValue(appBloc)}});
}

} // namespace orvane

#include "moc_greeting_screen_controller.cpp"
