// The quick-actions sheet's rows and what each does: the sections with and
// without recents, five of eight recent issues, the Assets row off Cloud, the
// built-in lists' JQL, and the page each recent item or list page opens.

#include "app/screens/home_screen/bloc/home_page.h"
#include "app/screens/home_screen/bloc/quick_actions_sheet_model.h"

#include <gtest/gtest.h>

namespace quick_actions_sheet_test {

using namespace orvane;
using namespace orvane::home;
using namespace Qt::Literals::StringLiterals;
using Row = QuickActionsSheetModel::Row;
using Kind = QuickAction::Kind;

namespace {

local_data::RecentlyViewed quickActionsSheetItem(const QString &type, const QString &keys, const QString &name = u"Item"_s)
{
    local_data::RecentlyViewed r;
    r.itemType = type;
    r.itemKeys = keys;
    r.itemName = name;
    r.itemURL = keys;
    return r;
}

QStringList outline(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.kind + u':' + (r.kind == u"dynamic"_s ? r.name : r.titleKey);
    return out;
}

const QStringList kPages{u"dashboards"_s, u"boards"_s, u"projects"_s, u"filters"_s, u"assets"_s};

Row rowOf(const QList<Row> &rows, const QString &kind, const QString &key)
{
    for (const Row &r : rows)
        if (r.kind == kind && (r.titleKey == key || r.name == key))
            return r;
    ADD_FAILURE() << "no row " << key.toStdString();
    return {};
}

} // namespace

// The built-in filters have a heading of their own; without recent items
// there is no "Recently Viewed" heading over nothing.
TEST(QuickActionsRows, withoutRecentsTheRecentIssuesSectionIsLeftOut)
{
    EXPECT_EQ(outline(QuickActionsSheetModel::buildRows({}, {}, kPages, true)),
              (QStringList{u"header:predefinedFilters"_s, u"gap:"_s, u"predefined:assignedToMe"_s,
                           u"predefined:reportedByMe"_s, u"predefined:recentlyViewed"_s, u"predefined:watchedByMe"_s,
                           u"header:others"_s, u"gap:"_s, u"static:dashboards"_s, u"static:boards"_s,
                           u"static:projects"_s, u"static:filters"_s, u"static:assets"_s}));
}

TEST(QuickActionsRows, fiveOfEightRecentIssuesAndItemsAfterTheBuiltInLists)
{
    QList<local_data::RecentlyViewed> issues, items;
    for (int i = 1; i <= 8; ++i) {
        issues << quickActionsSheetItem(u"issue"_s, u"DEMO-%1"_s.arg(i), u"Issue %1"_s.arg(i));
        items << quickActionsSheetItem(u"board"_s, QString::number(i), u"Board %1"_s.arg(i));
    }
    const QStringList rows = outline(QuickActionsSheetModel::buildRows(issues, items, kPages, true));
    EXPECT_EQ(rows.mid(0, 7), (QStringList{u"header:recentIssues"_s, u"dynamic:Issue 1"_s, u"dynamic:Issue 2"_s,
                                           u"dynamic:Issue 3"_s, u"dynamic:Issue 4"_s, u"dynamic:Issue 5"_s,
                                           u"header:predefinedFilters"_s}));
    // The recently viewed items under their own heading, after the built-in filters.
    EXPECT_EQ(rows.mid(12, 3), (QStringList{u"header:viewedRecently"_s, u"gap:"_s, u"dynamic:Board 1"_s}));
    EXPECT_EQ(rows.at(18), u"dynamic:Board 5"_s);
    EXPECT_EQ(rows.at(19), u"header:others"_s);
}

TEST(QuickActionsRows, assetsOffCloudIsComingSoonAndInert)
{
    const auto dc = QuickActionsSheetModel::buildRows({}, {}, kPages, false);
    const Row assets = rowOf(dc, u"static"_s, u"assets"_s);
    EXPECT_TRUE(assets.comingSoon);
    const QuickAction a = QuickActionsSheetModel::actionForRow(assets, false);
    EXPECT_FALSE(a.closeSheet);
    EXPECT_EQ(a.kind, Kind::None);
    EXPECT_TRUE(a.storeSelection.isEmpty());
    EXPECT_FALSE(rowOf(QuickActionsSheetModel::buildRows({}, {}, kPages, true), u"static"_s, u"assets"_s).comingSoon);
}

TEST(QuickActionsRows, builtInListsSetTheirIssueList)
{
    const auto rows = QuickActionsSheetModel::buildRows({}, {}, kPages, true);
    const QuickAction watched = QuickActionsSheetModel::actionForRow(rowOf(rows, u"predefined"_s, u"watchedByMe"_s), true);
    ASSERT_EQ(watched.kind, Kind::SetHome);
    EXPECT_EQ(watched.page.kind, HomePageBuilder::issueListKind());
    EXPECT_EQ(watched.page.properties.value(u"title"_s), u"watchedByMe"_s);
    EXPECT_EQ(watched.page.properties.value(u"jql"_s), u"watcher = currentUser()  order by created DESC"_s);
    EXPECT_EQ(watched.page.properties.value(u"skipHomePageSave"_s), false);
    EXPECT_EQ(watched.page.key, watched.page.properties.value(u"jql"_s));
    EXPECT_EQ(watched.analyticsEvent, u"watchedByMeBottomSheetButton"_s);
}

TEST(QuickActionsRows, listPagesStoreTheirSelectionAndSetTheRegisteredPage)
{
    HomePageBuilder::registerKind(u"filters"_s, [](const HomePageBuilder::Values &) {
        HomePage p;
        p.kind = u"filters"_s;
        p.source = QUrl(u"qrc:/x/FilterScreenList.qml"_s);
        p.key = u"f"_s;
        return p;
    });
    const auto rows = QuickActionsSheetModel::buildRows({}, {}, kPages, true);
    const QuickAction filters = QuickActionsSheetModel::actionForRow(rowOf(rows, u"static"_s, u"filters"_s), true);
    EXPECT_EQ(filters.kind, Kind::SetHome);
    EXPECT_EQ(filters.page.kind, u"filters"_s);
    EXPECT_EQ(filters.storeSelection, u"filters"_s);
    EXPECT_EQ(filters.analyticsEvent, u"filterBottomSheetButton"_s);
    HomePageBuilder::unregisterKind(u"filters"_s);
    // A page no area registered closes the sheet, sets nothing and stores nothing.
    const QuickAction missing = QuickActionsSheetModel::actionForRow(rowOf(rows, u"static"_s, u"filters"_s), true);
    EXPECT_EQ(missing.kind, Kind::None);
    EXPECT_TRUE(missing.storeSelection.isEmpty());
}

struct DynamicCase {
    const char *name;
    local_data::RecentlyViewed item;
    Kind kind;
    QString jql;     // SetHome issue lists
    QString pushKey; // Push
};

void PrintTo(const DynamicCase &c, std::ostream *os) { *os << c.name; }

class QuickActionsDynamic : public ::testing::TestWithParam<DynamicCase>
{
};

TEST_P(QuickActionsDynamic, opensThePageOfTheItemType)
{
    const DynamicCase &c = GetParam();
    const auto rows = QuickActionsSheetModel::buildRows({}, {c.item}, kPages, true);
    const QuickAction a = QuickActionsSheetModel::actionForRow(rowOf(rows, u"dynamic"_s, c.item.itemName.value()), true);
    EXPECT_TRUE(a.closeSheet);
    EXPECT_EQ(a.kind, c.kind);
    if (!c.jql.isEmpty()) {
        EXPECT_EQ(a.page.properties.value(u"jql"_s), c.jql);
    }
    if (!c.pushKey.isEmpty()) {
        EXPECT_EQ(a.pushProperties.value(u"issue"_s).toMap().value(u"key"_s), c.pushKey);
    }
}

local_data::RecentlyViewed discovery()
{
    auto r = quickActionsSheetItem(u"project"_s, u"project=IDEA"_s, u"Ideas"_s);
    r.projectType = u"product_discovery"_s;
    r.projectID = 10002;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Types, QuickActionsDynamic,
    ::testing::Values(
        DynamicCase{"filter", quickActionsSheetItem(u"filter"_s, u"10100"_s), Kind::SetHome, u"filter = 10100"_s, {}},
        DynamicCase{"filterIdNotDigits", quickActionsSheetItem(u"filter"_s, u"1 OR x"_s), Kind::None, {}, {}},
        DynamicCase{"project", quickActionsSheetItem(u"project"_s, u"project=ABC"_s), Kind::SetHome, u"project = \"ABC\""_s, {}},
        DynamicCase{"projectWithoutKey", quickActionsSheetItem(u"project"_s, u"ABC"_s), Kind::None, {}, {}},
        DynamicCase{"discovery", discovery(), Kind::SetHome, {}, {}},
        DynamicCase{"jql", quickActionsSheetItem(u"jql"_s, u"status = Done"_s), Kind::SetHome, u"status = Done"_s, {}},
        DynamicCase{"issue", quickActionsSheetItem(u"issue"_s, u"DEMO-7"_s), Kind::Push, {}, u"DEMO-7"_s},
        DynamicCase{"support", quickActionsSheetItem(u"support"_s, u"OPS-2"_s), Kind::Push, {}, u"OPS-2"_s},
        DynamicCase{"dashboard", quickActionsSheetItem(u"dashboard"_s, u"/jira/dashboards/1"_s), Kind::Browser, {}, {}},
        DynamicCase{"unknown", quickActionsSheetItem(u"thing"_s, u"x"_s), Kind::None, {}, {}}),
    [](const ::testing::TestParamInfo<DynamicCase> &info) { return std::string(info.param.name); });

} // namespace quick_actions_sheet_test
