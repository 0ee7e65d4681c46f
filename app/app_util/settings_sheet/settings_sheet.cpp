#include "app/app_util/common_functions.h"

#include "app/app_util/navigation/app_navigator.h"

#include <QUrl>

namespace orvane {

QCoro::Task<> CommonFunctions::showSimpleSettingsBottomsheet()
{
    const QUrl sheet(QStringLiteral("qrc:/Orvane/app_util/settings_sheet/SimpleSettingsBottomsheet.qml"));
    co_await AppNavigator::instance()->showOverlay(sheet);
}

} // namespace orvane
