#include "tests/e2e/support/test_seams.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/bloc_registry.h"
#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/home_screen/bloc/home_screen_bloc.h"

#include "app/app_util/navigation/app_navigator.h"

#include <QUrl>

#include <stdexcept>

namespace orvane::e2e::testSeam {

void showTempoMenu()
{
    const auto menu = home::HomePageBuilder::build(home::HomePageBuilder::tempoMenuKind());
    if (!menu)
        throw std::runtime_error("this build registers no Tempo menu");
    BlocRegistry::instance()->homeScreenBloc()->setHomeScreen(menu->toMap());
}

void showToast(const QString &message) { CommonFunctions::showToast(message); }

void openPlanEditPage(const QVariantMap &allocation)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        throw std::runtime_error("no navigator to open the plan page on");
    navigator->pushRoute(QUrl(QStringLiteral("qrc:/Orvane/screens/tempo_time_sheets_screen/plan_time/view/PlanTempoTimeScreen.qml")),
                         {{QStringLiteral("allocation"), allocation}});
}

} // namespace orvane::e2e::testSeam
