#include "app/app_util/common_utils_qml.h"

#include "app/app_util/common_functions.h"

#include "app/core/coro.h"

#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

bool CommonUtils::isTablet(double width, double height) const { return CommonFunctions::isTablet(width, height); }

void CommonUtils::closeKeyboard(QQuickItem *context) const { CommonFunctions::closeKeyboard(context); }

void CommonUtils::showSimpleSettingsBottomsheet() const
{
    runDetached(CommonFunctions::showSimpleSettingsBottomsheet(), u"settings sheet"_s);
}

} // namespace orvane

#include "moc_common_utils_qml.cpp"
