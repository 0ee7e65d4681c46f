#include "app/app_util/common_utils_qml.h"

#include "app/app_util/common_functions.h"

namespace orvane {

bool CommonUtils::isTablet(double width, double height) const { return CommonFunctions::isTablet(width, height); }

void CommonUtils::closeKeyboard(QQuickItem *context) const { CommonFunctions::closeKeyboard(context); }

} // namespace orvane
