// The issue links, parent and subtasks sections: grouping under the wording
// of each link in first-occurrence order, the rows they show, and the events
// their controls send to a loaded issue view (against the local fake Jira).

#include "tests/app/network/app_service/rest_test_support.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_details_screen/bloc/issue_sections_model.h"
#include "app/screens/issue_details_screen/view/issue_fields/linked_issues_presenter.h"

#include <QColor>
#include <QJsonDocument>

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariant linksValue(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).toVariant();
}

QStringList titles(const QVariantList &groups)
{
    QStringList out;
    for (const QVariant &g : groups) {
        QStringList keys;
        for (const QVariant &r : g.toMap().value(u"rows"_s).toList())
            keys << r.toMap().value(u"key"_s).toString();
        out << g.toMap().value(u"title"_s).toString() + u":"_s + keys.join(u',');
    }
    return out;
}

} // namespace

TEST(LinkedIssuesSections, linksGroupByWordingInFirstOccurrenceOrderAndDropLinksWithoutAnEnd)
{
    // Inward ends go under the inward wording, outward ends under the outward
    // one; the same type in both directions makes two blocks.
    const QVariant value = linksValue(R"([
        {"id": "1", "type": {"id": "10000", "inward": "is blocked by", "outward": "blocks"},
         "outwardIssue": {"key": "A-2", "fields": {}}},
        {"id": "2", "type": {"id": "10000", "inward": "is blocked by", "outward": "blocks"},
         "inwardIssue": {"key": "A-3", "fields": {}}},
        {"id": "3", "type": {"id": "10001", "inward": "relates to", "outward": "relates to"}},
        {"id": "4", "type": {"id": "10000", "inward": "is blocked by", "outward": "blocks"},
         "outwardIssue": {"key": "A-4", "fields": {}}},
        {"id": "5", "type": {"id": "10001", "inward": "relates to", "outward": "relates to"},
         "inwardIssue": {"key": "A-5", "fields": {}}}
    ])");
    EXPECT_EQ(titles(LinkedIssuesPresenter::groupsFor(u"links"_s, value)),
              (QStringList{u"blocks:A-2,A-4"_s, u"is blocked by:A-3"_s, u"relates to:A-5"_s}));
    // Nothing to show: no section at all.
    EXPECT_TRUE(LinkedIssuesPresenter::groupsFor(u"links"_s, QVariant()).isEmpty());
    EXPECT_TRUE(LinkedIssuesPresenter::groupsFor(u"links"_s, linksValue("[]")).isEmpty());
    EXPECT_TRUE(LinkedIssuesPresenter::groupsFor(u"subtasks"_s, linksValue("[]")).isEmpty());
    EXPECT_TRUE(LinkedIssuesPresenter::groupsFor(u"parent"_s, QVariant()).isEmpty());
}

TEST(LinkedIssuesSections, theLinksSectionAndItsAddButtonStandForAnyLinkTheListHolds)
{
    // Only an absent or empty list leaves the section out; a list whose links
    // name no issue still shows its header and add button, with no rows.
    const struct {
        const char *name;
        QVariant value;
        bool shown;
    } cases[] = {
        {"absent", QVariant(), false},
        {"empty", linksValue("[]"), false},
        {"links without an issue", linksValue(R"([{"id": "3", "type": {"id": "10001", "inward": "relates to", "outward": "relates to"}}])"), true},
        {"a link with an issue", linksValue(R"([{"id": "1", "type": {"id": "10000", "inward": "is blocked by", "outward": "blocks"},
                                               "outwardIssue": {"key": "A-2", "fields": {}}}])"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LinkedIssuesPresenter links;
        links.setKind(u"links"_s);
        links.setField(QVariantMap{{u"value"_s, c.value}});
        EXPECT_EQ(links.shown(), c.shown);
    }
}

TEST(LinkedIssuesSections, rowsCarryTheLinkIdAndStatusColoursAndSurviveMissingParts)
{
    const QVariant value = linksValue(R"([
        {"id": "20001", "type": {"inward": "is blocked by", "outward": "blocks"},
         "inwardIssue": {"id": "10002", "key": "A-2", "fields": {
            "summary": "Outage", "status": {"name": "Done", "statusCategory": {"id": 3}},
            "priority": {"iconUrl": "https://s.test/p/high.svg"},
            "issuetype": {"iconUrl": "https://s.test/t/bug.png"}}}},
        {"type": {"inward": "is blocked by", "outward": "blocks"},
         "inwardIssue": {"key": "A-3", "fields": {}}}
    ])");
    const QVariantList rows = LinkedIssuesPresenter::groupsFor(u"links"_s, value).at(0).toMap().value(u"rows"_s).toList();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap full = rows.at(0).toMap();
    EXPECT_EQ(full.value(u"linkId"_s), u"20001"_s);
    EXPECT_EQ(full.value(u"id"_s), u"10002"_s);
    EXPECT_EQ(full.value(u"statusName"_s), u"Done"_s);
    EXPECT_EQ(full.value(u"statusBackground"_s).value<QColor>(), CommonFunctions::getStatusColorBackground(3));
    EXPECT_EQ(full.value(u"priorityIconUrl"_s), CommonFunctions::getImageUrl(u"https://s.test/p/high.svg"_s));
    // No id, status, priority or type: the row still shows, the chip in the "other" colours.
    const QVariantMap bare = rows.at(1).toMap();
    EXPECT_EQ(bare.value(u"linkId"_s), QString());
    EXPECT_EQ(bare.value(u"statusCategoryId"_s).toInt(), -1);
    EXPECT_EQ(bare.value(u"statusForeground"_s).value<QColor>(), CommonFunctions::getStatusColorForeground(-1));
}

namespace {

class LinkedIssuesBlocTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
        IssueDetailsScreenBloc::setRecentSinkForTests([](local_data::RecentlyViewed) {});
        network::ActiveAccount a = basicAccount(jira.httpUrl());
        a.isCloud = false;
        activate(a);
        QByteArray body = readFixture(u"issue_relatives/dc_issue_relatives.json"_s);
        body.replace("{{baseUrl}}", jira.httpUrl().toUtf8());
        routes = {Route::json("POST", "/plugins/servlet/orn/viewissuefields", 200, R"({"data":[]})"),
                  Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, body),
                  Route::json("GET", "/rest/api/2/issue/SHOP-7/watchers", 200, R"({"watchCount":0,"watchers":[]})"),
                  Route::json("GET", "/rest/api/2/issue/SHOP-7/votes", 200, R"({"votes":0,"hasVoted":false,"voters":[]})")};
        jira.setRoutes(routes);
        bloc.loadDetails({{u"key"_s, u"SHOP-7"_s}}, false);
        ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"loaded"_s; }, std::chrono::seconds(20)));
    }
    void TearDown() override
    {
        IssueDetailsScreenBloc::setRecentSinkForTests({});
        AppBlocValues::setActiveConfig(std::nullopt);
        RestTest::TearDown();
    }
    QVariantMap section(const QString &id) const
    {
        for (const auto &s : bloc.stateSections())
            if (s.field.id == id)
                return IssueSectionsModel::fieldMap(s.field);
        return {};
    }
    fake::FakeJira jira;
    QList<Route> routes;
    IssueDetailsScreenBloc bloc;
};

} // namespace

TEST_F(LinkedIssuesBlocTest, theSectionsOfALoadedIssueShowItsLinksParentAndSubtasks)
{
    LinkedIssuesPresenter links;
    links.setKind(u"links"_s);
    links.setField(section(u"issuelinks"_s));
    EXPECT_EQ(titles(links.groups()),
              (QStringList{u"is blocked by:SHOP-2,SHOP-3"_s, u"blocks:SHOP-9"_s, u"relates to:SHOP-11"_s}));

    LinkedIssuesPresenter parent;
    parent.setKind(u"parent"_s);
    parent.setField(section(u"parent"_s));
    ASSERT_TRUE(parent.shown());
    const QVariantMap parentRow = parent.groups().at(0).toMap().value(u"rows"_s).toList().at(0).toMap();
    EXPECT_EQ(parentRow.value(u"key"_s), u"SHOP-1"_s);
    // The parent opens with everything read of it, not only its key.
    EXPECT_EQ(parentRow.value(u"issue"_s).toMap().value(u"fields"_s).toMap().value(u"summary"_s), u"Checkout redesign"_s);

    LinkedIssuesPresenter subtasks;
    subtasks.setKind(u"subtasks"_s);
    subtasks.setField(section(u"subtasks"_s));
    EXPECT_EQ(titles(subtasks.groups()), QStringList{u":SHOP-20,SHOP-21"_s});
}

TEST_F(LinkedIssuesBlocTest, aTransitionOnALinkedIssueUpdatesThatLinkByItsIdAndOnlyForAnAppliedStatus)
{
    LinkedIssuesPresenter links;
    links.setKind(u"links"_s);
    links.setDetailsBloc(&bloc);
    links.setField(section(u"issuelinks"_s));
    // SHOP-2 and SHOP-3 share the wording; the row of SHOP-3 carries link 20004.
    const QVariantMap row = links.groups().at(0).toMap().value(u"rows"_s).toList().at(1).toMap();
    ASSERT_EQ(row.value(u"linkId"_s), u"20004"_s);
    const QVariantMap done{{u"name"_s, u"Done"_s}, {u"id"_s, u"10001"_s},
                           {u"statusCategory"_s, QVariantMap{{u"id"_s, 3}}}, {u"result"_s, 204}};

    // A refused transition changes nothing.
    QVariantMap refused = done;
    refused.insert(u"result"_s, 400);
    EXPECT_FALSE(links.applyTransition(row, refused));

    ASSERT_TRUE(links.applyTransition(row, done));
    ASSERT_TRUE(waitUntil([&] {
        links.setField(section(u"issuelinks"_s));
        const QVariantList rows = links.groups().at(0).toMap().value(u"rows"_s).toList();
        return rows.at(1).toMap().value(u"statusName"_s) == u"Done"_s;
    }));
    // Only that link moved: its neighbour under the same wording kept its status.
    EXPECT_EQ(links.groups().at(0).toMap().value(u"rows"_s).toList().at(0).toMap().value(u"statusName"_s),
              u"In Progress"_s);

    LinkedIssuesPresenter parent;
    parent.setKind(u"parent"_s);
    parent.setDetailsBloc(&bloc);
    parent.setField(section(u"parent"_s));
    ASSERT_TRUE(parent.applyTransition(parent.groups().at(0).toMap().value(u"rows"_s).toList().at(0).toMap(), done));
    EXPECT_TRUE(waitUntil([&] {
        parent.setField(section(u"parent"_s));
        return parent.groups().at(0).toMap().value(u"rows"_s).toList().at(0).toMap().value(u"statusName"_s) == u"Done"_s;
    }));
}

TEST_F(LinkedIssuesBlocTest, aConfirmedDeleteRemovesTheLinkByItsIdNotTheIssueKey)
{
    QList<Route> withDelete = routes;
    withDelete << Route::json("DELETE", "/rest/api/2/issueLink/20002", 204, "");
    jira.setRoutes(withDelete);
    LinkedIssuesPresenter links;
    links.setKind(u"links"_s);
    links.setDetailsBloc(&bloc);
    links.setField(section(u"issuelinks"_s));
    links.deleteLink(u"20002"_s);
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &r : jira.requests())
            if (r.method == u"DELETE"_s)
                return true;
        return false;
    }, std::chrono::seconds(10)));
    for (const auto &r : jira.requests())
        if (r.method == u"DELETE"_s) {
            EXPECT_EQ(r.path, u"/rest/api/2/issueLink/20002"_s);
        }
    EXPECT_TRUE(waitUntil([&] {
        links.setField(section(u"issuelinks"_s));
        return titles(links.groups()) == QStringList{u"is blocked by:SHOP-2,SHOP-3"_s, u"relates to:SHOP-11"_s};
    }));
}
