#include "app/app_util/common_utils_qml.h"

#include "app/app_util/common_functions.h"

#include "app/core/coro.h"

#include <QQuickWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

bool CommonUtils::isTablet(double width, double height) const { return CommonFunctions::isTablet(width, height); }

void CommonUtils::closeKeyboard(QQuickItem *context) const { CommonFunctions::closeKeyboard(context); }

void CommonUtils::orderChildrenByPlace(QQuickItem *parent) const
{
    if (!parent)
        return;
    QList<QQuickItem *> rows = parent->childItems();
    const auto before = [](const QQuickItem *a, const QQuickItem *b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    };
    // Rows already in order are left alone: a restack redraws the list.
    if (std::is_sorted(rows.cbegin(), rows.cend(), before))
        return;
    std::stable_sort(rows.begin(), rows.end(), before);
    for (qsizetype i = 1; i < rows.size(); ++i)
        rows.at(i)->stackAfter(rows.at(i - 1));
}

void CommonUtils::showSimpleSettingsBottomsheet() const
{
    runDetached(CommonFunctions::showSimpleSettingsBottomsheet(), u"settings sheet"_s);
}

} // namespace orvane

#include "moc_common_utils_qml.cpp"
