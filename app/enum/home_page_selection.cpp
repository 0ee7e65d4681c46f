#include "app/enum/home_page_selection.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {
// In declaration order; the last entry also serves every position out of range.
constexpr std::array<QStringView, 19> kStoredKeys = {
    u"Dynamic",       u"dashboards",      u"boards",        u"projects",     u"filters",
    u"assignedToMe",  u"reportedByMe",    u"recentlyViewed", u"watchedByMe", u"SingleBoard",
    u"SingleBacklog", u"SingleDashboard", u"SingleFilter",  u"SingleProject", u"JQL",
    u"tempoTimesheets", u"assets",        u"SingleSchema",  u"ObjectsList",
};
} // namespace

QString homePageStoredKeyAt(int position)
{
    if (position < 0 || position >= int(kStoredKeys.size()) - 1)
        return kStoredKeys.back().toString();
    return kStoredKeys[std::size_t(position)].toString();
}

QString storedKey(HomePageSelection selection) { return homePageStoredKeyAt(static_cast<int>(selection)); }

std::optional<HomePageSelection> homePageSelectionFromStoredKey(QStringView key)
{
    for (std::size_t i = 0; i < kStoredKeys.size(); ++i)
        if (kStoredKeys[i] == key)
            return static_cast<HomePageSelection>(i);
    return std::nullopt;
}

} // namespace orvane

#include "moc_home_page_selection.cpp"
