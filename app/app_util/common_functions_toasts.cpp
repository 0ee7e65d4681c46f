// The standard toast.

#include "app/app_util/common_functions.h"

#include "app/app_util/delight_toast/delight_toast_bar.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void CommonFunctions::showToast(const std::optional<QString> &message)
{
    DelightToastBar::Options options;
    options.displayDuration = std::chrono::seconds(4);
    options.position = DelightSnackbarPosition::bottom;
    options.autoDismiss = true;
    options.animationDuration = std::chrono::milliseconds(500);
    options.animationCurve = QEasingCurve::OutQuad;
    options.content = QUrl(u"qrc:/Orvane/app_util/delight_toast/StandardToastContent.qml"_s);
    options.contentProperties = {{u"message"_s, message.value_or(QString())}};
    auto *bar = new DelightToastBar(std::move(options), DelightToastBarList::instance());
    QObject::connect(bar, &DelightToastBar::removed, bar, &QObject::deleteLater);
    if (!bar->show(true))
        bar->deleteLater();
}

qreal CommonFunctions::toastWidth(qreal windowWidth)
{
    // The larger of 0.3 of the window and 400, but never wider than the
    // window: a narrow window would cut the card off.
    return std::max<qreal>(0, std::min<qreal>(std::max<qreal>(0.3 * windowWidth, 400), windowWidth));
}

} // namespace orvane
