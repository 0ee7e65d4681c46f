// A signed-in start lands on the home list of the demo site's issues; the
// list pages on as it is scrolled. Pages of 45 issues go in front of the
// site's own search route: by "startAt" on Data Center, by token on Cloud.

#include "tests/app/screens/issue_list_screen/issue_pages.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

class HomeListTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }

    // 45 issues for any JQL, in pages of 20.
    QList<fake::Route> pagedSearch()
    {
        const bool isCloud = GetParam() == DemoShape::Cloud;
        QList<fake::Route> out;
        for (int p = 2; p >= 0; --p) {
            const int count = std::min(20, 45 - p * 20);
            auto r = fake::Route::json(u"POST"_s, isCloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s,
                                       200,
                                       isCloud ? test::issuePage(p * 20 + 1, count, std::nullopt,
                                                                 p < 2 ? std::optional(u"t%1"_s.arg(p + 1)) : std::nullopt)
                                               : test::issuePage(p * 20 + 1, count, 45, std::nullopt, p * 20));
            if (isCloud && p > 0)
                r.bodyMatch = QJsonObject{{"nextPageToken", u"t%1"_s.arg(p)}};
            if (!isCloud)
                r.bodyMatch = QJsonObject{{"startAt", p * 20}};
            out.push_back(r);
        }
        return out;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(HomeListTest, aSignedInStartShowsTheListAndScrollingLoadsTheNextPage)
{
    own().jira().setRoutes(pagedSearch() + own().routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_DEMO-1"_s, 20000);
    d.saveScreenshot(u"home_list"_s);

    auto *list = qobject_cast<QQuickItem *>(d.find(u"issueList"_s));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 20);
    // The wheel turned down the list: at its end the next page comes.
    for (int notch = 0; notch < 200 && list->property("count").toInt() < 40; ++notch) {
        d.wheel(u"issueList"_s, 3);
        d.waitUntil([&] { return !list->property("moving").toBool(); }, 3000);
    }
    ASSERT_TRUE(d.waitUntil([&] { return list->property("count").toInt() == 40; }, 20000));
    d.saveScreenshot(u"home_list_page_two"_s);

    int searches = 0;
    for (const auto &r : own().jira().requests())
        searches += r.method == u"POST"_s && r.path.contains(u"/search"_s);
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(d.find(u"issueListCounter"_s) != nullptr, GetParam() == DemoShape::DataCenter);
}

TEST_P(HomeListTest, anIssueThatCannotBeReadIsNamedUnderTheListAndTheRestShows)
{
    // One page of 20: DEMO-3's sub-task comes without a priority (Jira leaves
    // it out when the field is hidden), DEMO-5's status in another form.
    const bool isCloud = GetParam() == DemoShape::Cloud;
    QJsonObject page = QJsonDocument::fromJson(test::issuePage(1, 20, isCloud ? std::nullopt : std::optional(20)))
                           .object();
    QJsonArray issues = page.value("issues").toArray();
    const auto setField = [&](int at, const char *member, const QJsonValue &value) {
        QJsonObject issue = issues[at].toObject();
        QJsonObject fields = issue.value("fields").toObject();
        fields.insert(QString::fromUtf8(member), value);
        issue.insert("fields", fields);
        issues[at] = issue;
    };
    setField(2, "subtasks",
             QJsonArray{QJsonObject{{"id", "20003"}, {"key", "DEMO-33"},
                                    {"fields", QJsonObject{{"summary", "Part"},
                                                           {"status", QJsonObject{{"name", "Open"}, {"id", "1"}}}}}}});
    setField(4, "status", "In Progress");
    page.insert("issues", issues);
    const auto search = fake::Route::json(u"POST"_s, isCloud ? u"/rest/api/3/search/jql"_s : u"/rest/api/2/search"_s, 200,
                                          QJsonDocument(page).toJson(QJsonDocument::Compact));
    own().jira().setRoutes(QList<fake::Route>{search} + own().routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueCard_DEMO-3"_s, 20000);

    auto *list = qobject_cast<QQuickItem *>(d.find(u"issueList"_s));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 19);
    EXPECT_EQ(d.find(u"issueCard_DEMO-5"_s), nullptr);
    auto *line = qobject_cast<QQuickItem *>(d.find(u"issueListUnreadable"_s));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->property("shownText").toString(), u"1 issue could not be shown: DEMO-5"_s);
    d.saveScreenshot(u"home_list_unreadable_issue"_s);
}

TEST_P(HomeListTest, aProjectThatCannotBeReadIsNamedUnderTheProjectList)
{
    // The site's project list, one project with its lead given as a bare name.
    const QByteArray projects = R"([
        {"id":"10000","key":"DEMO","name":"Demo project","projectTypeKey":"software","lead":{"displayName":"Dana Mercer"}},
        {"id":"10001","key":"OPS","name":"Operations","projectTypeKey":"service_desk","lead":"Lee"},
        {"id":"10002","key":"WEB","name":"Web shop","projectTypeKey":"software","lead":{"displayName":"Kai"}}])";
    own().jira().setRoutes(QList<fake::Route>{fake::Route::json(u"GET"_s, u"/rest/api/2/project"_s, 200, projects),
                                              fake::Route::json(u"GET"_s, u"/rest/api/2/project/type"_s, 200, "[]")} +
                           own().routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), own().signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    chooseQuickAction(d, u"quickActionsPage_projects"_s);
    d.waitFor(u"projectScreen"_s);
    d.waitFor(u"projectRow_WEB"_s, 20000);
    EXPECT_NE(d.find(u"projectRow_DEMO"_s), nullptr);
    EXPECT_EQ(d.find(u"projectRow_OPS"_s), nullptr);
    QQuickItem *line = d.waitFor(u"projectUnreadable"_s);
    ASSERT_TRUE(d.waitUntil([&] { return line->isVisible(); }, 5000));
    EXPECT_EQ(line->property("shownText").toString(), u"1 project could not be shown: OPS"_s);
    d.saveScreenshot(u"project_list_unreadable"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeListTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud), shapeName);
