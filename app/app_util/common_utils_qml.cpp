#include "app/app_util/common_utils_qml.h"

#include "app/app_util/common_functions.h"

#include "app/core/coro.h"

#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

bool CommonUtils::isTablet(double width, double height) const { return CommonFunctions::isTablet(width, height); }

void CommonUtils::closeKeyboard(QQuickItem *context) const { CommonFunctions::closeKeyboard(context); }

void CommonUtils::showSimpleSettingsBottomsheet(QQuickItem *context) const
{
    runDetached(CommonFunctions::showSimpleSettingsBottomsheet(context), u"settings sheet"_s);
}

void CommonUtils::contactSupport(QQuickItem *context, bool isLogin) const
{
    Q_UNUSED(context);
    Q_UNUSED(isLogin);
}

QQuickItem *CommonUtils::windowItem(QQuickItem *context, const QString &objectName) const
{
    if (!context || !context->window())
        return nullptr;
    QQuickItem *root = context->window()->contentItem();
    // Breadth first: the root's own navigator before any nested one.
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == objectName)
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

} // namespace orvane
