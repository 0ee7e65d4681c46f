#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

namespace HomePageSelectionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(HomePageSelection)

// The kind of the user's home page. Kept per account in the preference store
// by its stored key (storedKey), never by position.
enum class HomePageSelection {
    Dynamic,
    Dashboards,
    Boards,
    Projects,
    Filters,
    AssignedToMe,
    ReportedByMe,
    RecentlyViewedItems,
    WatchedByMe,
    SingleBoard,
    SingleBacklog,
    SingleDashboard,
    SingleSavedFilter,
    SingleProject,
    JQL,
    Tempo,
    AssetManagement,
    SingleSchema,
    ObjectsList,
};
Q_ENUM_NS(HomePageSelection)

} // namespace HomePageSelectionNs

using HomePageSelection = HomePageSelectionNs::HomePageSelection;

// The key the preference store keeps ("Dynamic", "dashboards", …, "tempoTimesheets",
// "assets", …). Stored preferences carry these keys, so they never change.
QString storedKey(HomePageSelection selection);

// The stored key of the value at `position`; any position outside 0 to 17
// gives "ObjectsList".
QString homePageStoredKeyAt(int position);

// The value whose stored key is exactly `key`; absent for any other text.
std::optional<HomePageSelection> homePageSelectionFromStoredKey(QStringView key);

} // namespace orvane
