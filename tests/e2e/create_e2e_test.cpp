// The create form on each demo site, reached through the home screen's create
// button: the project and issue-type sheets, the fields in one list or in the
// quick-create form's tabs, the create request and its success dialog; on
// Cloud the service-desk request-type switch and the customer request. The
// request-type chooser and the issue picker are shown over the page as their
// openers show them.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/item_search.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/form_steps.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::descendant;

class CreateE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    E2eDriver &startOn(DemoSite &site)
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1100, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }
    void openForm(E2eDriver &d)
    {
        d.waitFor(u"railCreate"_s);
        d.click(u"railCreate"_s);
        d.waitFor(u"createScreenHome"_s);
        d.waitFor(u"selectField_project"_s, 20000);
    }
    // The number of the key of `project` the success dialog names, 0 for none.
    static int createdNumber(E2eDriver &d, const QString &project)
    {
        const QString title = d.text(u"createSuccessTitle"_s);
        return QRegularExpression(u"\\b"_s + project + u"-(\\d+)"_s).match(title).captured(1).toInt();
    }
    // Whether the form's project row shows `name`: it does once the
    // project's issue types have reached the issue-type selector.
    static bool showsProject(E2eDriver &d, const QString &name)
    {
        const std::function<bool(QQuickItem *)> holds = [&](QQuickItem *root) {
            for (QQuickItem *child : root->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->property("text").toString() == name || holds(child))
                    return true;
            }
            return false;
        };
        QQuickItem *row = d.find(u"selectField_project"_s);
        return row && holds(row);
    }
    int count(DemoSite &site, const QString &path, const QString &pid = {}) const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            if (r.path == path && (pid.isEmpty() || r.queryValue(u"pid"_s) == pid))
                ++n;
        return n;
    }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(CreateE2eTest, dataCenterFormInOneListThenInTabsCreatesTheIssue)
{
    E2eDriver &d = startOn(dataCenter);
    const int before = count(dataCenter, u"/rest/api/2/serverInfo"_s);
    openForm(d);
    d.waitUntil([&] { return count(dataCenter, u"/rest/api/2/serverInfo"_s) > before; });

    // OPS: its quick-create form has one tab, so one list.
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 1));
    d.waitFor(u"selectField_issueType"_s);
    ASSERT_TRUE(d.waitUntil([&] { return showsProject(d, u"Operations"_s); }, 20000));
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    d.waitFor(u"textInputField_summary"_s, 20000);
    ASSERT_TRUE(d.waitGone(u"createStackLoader"_s));
    // The opening's loads are all in by the time its form is built.
    EXPECT_EQ(count(dataCenter, u"/rest/api/2/serverInfo"_s), before + 1) << "one load per opening";
    EXPECT_TRUE(d.find(u"createBody"_s));
    EXPECT_FALSE(d.find(u"appBarTab_0"_s)) << "a single tab shows no tab bar";
    EXPECT_EQ(d.find(u"createFormBar"_s)->height(), 60);
    EXPECT_TRUE(d.find(u"appBarCreate"_s)) << "create shows once the form has fields";
    d.waitForScreen(u"createForm"_s);

    // DEMO: two tabs, the selectors on the first only.
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    ASSERT_TRUE(d.waitUntil([&] { return showsProject(d, u"Demo Project"_s); }, 20000));
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    d.waitFor(u"appBarTab_1"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    EXPECT_EQ(d.find(u"createFormBar"_s)->height(), 100);
    EXPECT_EQ(count(dataCenter, u"/secure/QuickCreateIssue!default.jspa"_s, u"10000"_s), 1);
    d.waitFor(u"textInputField_summary"_s);
    d.saveScreenshot(u"tabbed_form_first_tab"_s);
    d.click(u"appBarTab_1"_s);
    d.waitFor(u"timeTrackingField"_s);
    EXPECT_FALSE(d.find(u"selectField_project"_s)) << "the selectors stand on the first tab only";
    d.saveScreenshot(u"tabbed_form_second_tab"_s);
    d.click(u"appBarTab_0"_s);

    d.typeText(u"textInputField_summary"_s, u"Order new badges"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    EXPECT_GT(createdNumber(d, u"DEMO"_s), 4) << "above every key the site shows (DEMO-4 is a board's sub-task)";
    const auto bodies = postedBodies(dataCenter, u"/rest/api/2/issue"_s);
    ASSERT_EQ(bodies.size(), 1);
    const QJsonObject fields = bodies.first().value(u"fields"_s).toObject();
    EXPECT_EQ(fields.value(u"summary"_s).toString(), u"Order new badges"_s);
    EXPECT_EQ(fields.value(u"project"_s).toObject().value(u"key"_s).toString(), u"DEMO"_s);
    EXPECT_EQ(fields.value(u"issuetype"_s).toObject().value(u"id"_s).toString(), u"10001"_s);
    EXPECT_FALSE(d.find(u"loadingIndicator"_s)) << "the indicator closed by its own route";
    // The site holds the issue the dialog names.
    const QString created = u"DEMO-"_s + QString::number(createdNumber(d, u"DEMO"_s));
    const QJsonObject held = dataCenter.read(u"/rest/api/2/issue/"_s + created).object().value(u"fields"_s).toObject();
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Order new badges"_s) << created.toStdString();
    EXPECT_EQ(held.value(u"issuetype"_s).toObject().value(u"id"_s).toString(), u"10001"_s);

    // "Create another" keeps the form, emptying the summary.
    d.click(u"createSuccessCreateAnother"_s);
    d.waitGone(u"createSuccessDialog"_s);
    EXPECT_TRUE(d.find(u"createScreenHome"_s));

    // A required field left empty: one alert, nothing sent.
    d.click(u"appBarCreate"_s);
    d.waitFor(u"alertDialog"_s);
    EXPECT_EQ(d.text(u"dialogMessage"_s), u"Field : Summary is required"_s);
    d.saveScreenshot(u"required_alert"_s);
    d.click(u"dialogSubmit"_s);
    d.waitGone(u"alertDialog"_s);
    EXPECT_FALSE(d.find(u"loadingIndicator"_s));
    EXPECT_EQ(postedBodies(dataCenter, u"/rest/api/2/issue"_s).size(), 1);

    d.click(u"createCloseButton"_s);
    d.waitGone(u"createScreenHome"_s);
    EXPECT_TRUE(d.find(u"homeScreen"_s));
}

TEST_F(CreateE2eTest, escapeClosesTheSuccessDialogAndTheFormStartsAfreshWhereItWas)
{
    E2eDriver &d = startOn(dataCenter);
    openForm(d);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    ASSERT_TRUE(d.waitUntil([&] { return showsProject(d, u"Demo Project"_s); }, 20000));
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    d.waitFor(u"textInputField_summary"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    d.typeText(u"textInputField_summary"_s, u"Escape after creating"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    const QString created = u"DEMO-"_s + QString::number(createdNumber(d, u"DEMO"_s));

    // Escape closes it; the person stays on the create page, whose form no
    // longer holds the issue sent.
    d.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(d.waitGone(u"createSuccessDialog"_s));
    d.waitForScreen(u"createScreenHome"_s);
    EXPECT_FALSE(issueViewShows(d, created)) << "the new issue does not open";
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *summary = d.find(u"textInputField_summary"_s);
        return !summary || !d.text(u"textInputField_summary"_s).contains(u"Escape after creating"_s);
    }, 20000)) << "the form still holds the issue sent";
    EXPECT_EQ(postedBodies(dataCenter, u"/rest/api/2/issue"_s).size(), 1);
    const QJsonObject held = dataCenter.read(u"/rest/api/2/issue/"_s + created).object().value(u"fields"_s).toObject();
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Escape after creating"_s) << created.toStdString();
}

TEST_F(CreateE2eTest, cloudServiceDeskSwitchesToRequestTypeFieldsAndRaisesTheRequest)
{
    E2eDriver &d = startOn(cloud);
    openForm(d);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 1)); // ABC, the service desk
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0)); // Task: "Get IT help" follows
    d.waitFor(u"selectField_requesttype"_s, 20000);
    d.waitFor(u"requestTypeFieldsSwitch"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    d.waitForScreen(u"requestTypeSwitchRow"_s);

    d.click(u"requestTypeFieldsSwitch"_s);
    d.waitFor(u"selectField_raiseOnBehalfOf"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    d.saveScreenshot(u"request_type_fields"_s);
    d.typeText(u"textInputField_summary"_s, u"Laptop will not start"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    EXPECT_TRUE(d.text(u"createSuccessTitle"_s).contains(u"ABC-2"_s));
    const auto requests = postedBodies(cloud, u"/rest/servicedeskapi/request"_s);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().value(u"serviceDeskId"_s).toString(), u"2"_s);
    EXPECT_EQ(requests.first().value(u"requestTypeId"_s).toString(), u"21"_s);
    EXPECT_EQ(requests.first().value(u"requestFieldValues"_s).toObject().value(u"summary"_s).toString(),
              u"Laptop will not start"_s);
    EXPECT_FALSE(requests.first().value(u"raiseOnBehalfOf"_s).toString().isEmpty());
    EXPECT_TRUE(postedBodies(cloud, u"/rest/api/2/issue"_s).isEmpty()) << "a customer request, not an issue";

    // "Open issue": the form starts over and the new issue's page opens.
    d.click(u"createSuccessOpenIssue"_s);
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    EXPECT_TRUE(d.waitGone(u"createScreenHome"_s, 5000)) << "no emptied create form is left behind the issue";
}

TEST_F(CreateE2eTest, chooserAndPickerShowTheSitesLists)
{
    E2eDriver &d = startOn(dataCenter);

    // The request-type chooser of the service-desk request DEMO-7 (id 10070), in a sheet from its request-type
    // section.
    openIssueByTaps(d, u"DEMO-7"_s);
    d.scrollIntoView(u"requestTypeChip"_s);
    d.click(u"requestTypeChip"_s);
    if (!d.waitUntil([&] { return d.find(u"customerRequestRow_1"_s) != nullptr; }, 8000)) {
        d.saveScreenshot(u"chooser_missing"_s);
        for (const auto &r : dataCenter.jira().requests())
            if (r.path.contains(u"servicedesk"_s))
                ADD_FAILURE() << r.path.toStdString();
    }
    EXPECT_EQ(count(dataCenter, u"/rest/servicedesk/1/servicedesk/request/edit/10070/request-types"_s), 1);
    EXPECT_TRUE(d.find(u"customerRequestSubtitle"_s)) << "the described type has a subtitle";
    d.waitForScreen(u"customerRequestScreen"_s);
    d.pressKey(Qt::Key_Escape);
    d.waitGone(u"customerRequestScreen"_s);

    // The issue picker of the issue's link form; a tick comes back to the form.
    tapIssueAction(d, u"Link"_s);
    d.waitFor(u"issueLinkScreen"_s, 15000);
    d.waitUntil([&] { return d.property(u"issueLinkScreen"_s, "loaded").toBool(); }, 15000);
    d.click(u"pickedIssuesCard"_s);
    d.waitFor(u"issuePickerCheck_DEMO-3"_s, 20000);
    d.click(u"issuePickerCheck_DEMO-3"_s);
    d.waitUntil([&] { return d.find(u"issuePickerCheck_DEMO-3"_s) && d.property(u"issuePickerCheck_DEMO-3"_s, "checked").toBool(); });
    d.waitForScreen(u"issuePickerBottomSheet"_s);
    EXPECT_TRUE(d.find(u"issuePickerNoIssues"_s)) << "a section without issues says so";
    d.click(u"dialogClose"_s);
    d.waitGone(u"issuePickerBottomSheet"_s);
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"pickedIssue_DEMO-3"_s) != nullptr; }, 5000)) << "the tick came back";
    EXPECT_EQ(d.find(u"pickedIssue_DEMO-1"_s), nullptr);
}

TEST_F(CreateE2eTest, theDescriptionMentionsTheProjectsUsersAndCreateAnotherEmptiesIt)
{
    // DEMO / Task with a summary and a description.
    auto order = fake::Route::json(u"GET"_s, u"/secure/QuickCreateIssue!default.jspa"_s, 200, R"({"fields":[
        {"id":"summary","label":"Summary","required":true,"editHtml":"","tab":{"label":"Field Tab","position":0}},
        {"id":"description","label":"Description","required":false,"editHtml":"","tab":{"label":"Field Tab","position":0}}],
        "sortedTabs":[{"label":"Field Tab","fields":[{"id":"summary","label":"Summary"},{"id":"description","label":"Description"}]}]})");
    order.queryMatch = {{u"pid"_s, u"10000"_s}};
    auto meta = fake::Route::json(u"GET"_s, u"/rest/api/2/issue/createmeta/DEMO/issuetypes/10001"_s, 200, R"({"values":[
        {"required":true,"schema":{"type":"string","system":"summary"},"name":"Summary","fieldId":"summary","key":"summary","operations":["set"]},
        {"required":false,"schema":{"type":"string","system":"description"},"name":"Description","fieldId":"description","key":"description","operations":["set"]}]})");
    auto users = fake::Route::json(u"GET"_s, u"/rest/api/2/user/viewissue/search"_s, 200, R"([
        {"name":"dana","key":"dana","displayName":"Dana Mercer","emailAddress":"dana@example.com","avatarUrls":{"32x32":""}},
        {"name":"li","key":"li","displayName":"Li Wen","emailAddress":"li@example.com","avatarUrls":{"32x32":""}}])");
    dataCenter.jira().setRoutes(QList<fake::Route>{order, meta, users} + dataCenter.routes());
    E2eDriver &d = startOn(dataCenter);
    openForm(d);
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    ASSERT_TRUE(d.waitUntil([&] { return showsProject(d, u"Demo Project"_s); }, 20000));
    ASSERT_TRUE(pickSheetRow(d, u"selectField_issueType"_s, 0));
    QQuickItem *field = d.waitFor(u"markdownField_description"_s, 20000);
    d.waitGone(u"createStackLoader"_s);
    field = d.waitFor(u"markdownField_description"_s);
    QQuickItem *edit = descendant(field, u"quillTextEdit"_s);
    ASSERT_NE(edit, nullptr);
    edit->forceActiveFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 3000));
    for (const char c : QByteArray("Ask "))
        QTest::keyClick(app.view(), c);
    QTest::keyClick(app.view(), '@');

    // "@" lists the users of the project chosen in the form.
    d.waitFor(u"mentionRow0"_s, 10000);
    EXPECT_EQ(d.text(u"mentionTitle"_s), u"Dana Mercer"_s);
    bool asked = false;
    for (const auto &r : dataCenter.jira().requests())
        asked = asked || (r.path == u"/rest/api/2/user/viewissue/search"_s && r.queryValue(u"projectKey"_s) == u"DEMO"_s);
    EXPECT_TRUE(asked);
    d.saveScreenshot(u"create_description_mention"_s);
    d.click(u"mentionRow0"_s);
    d.waitGone(u"mentionSuggestions"_s);

    d.typeText(u"textInputField_summary"_s, u"Ask Dana"_s);
    // Create writes back what the description's editor holds after its pause.
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    auto bodies = postedBodies(dataCenter, u"/rest/api/2/issue"_s);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies.first().value(u"fields"_s).toObject().value(u"description"_s).toString().contains(u"[~dana]"_s))
        << QJsonDocument(bodies.first()).toJson().toStdString();
    const QString first = u"DEMO-"_s + QString::number(createdNumber(d, u"DEMO"_s));
    EXPECT_TRUE(dataCenter.read(u"/rest/api/2/issue/"_s + first).object()[u"fields"_s][u"description"_s].toString()
                    .contains(u"[~dana]"_s))
        << "the site holds the mention";

    // "Create another": the next issue starts with an empty description, in the editor too.
    d.click(u"createSuccessCreateAnother"_s);
    d.waitGone(u"createSuccessDialog"_s);
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *e = descendant(d.find(u"markdownField_description"_s), u"quillTextEdit"_s);
        return e && e->property("length").toInt() <= 1;
    }, 10000));
    d.saveScreenshot(u"create_another_empty_description"_s);
    d.typeText(u"textInputField_summary"_s, u"Second"_s);
    d.click(u"appBarCreate"_s);
    d.waitForScreen(u"createSuccessDialog"_s, 20000);
    bodies = postedBodies(dataCenter, u"/rest/api/2/issue"_s);
    ASSERT_EQ(bodies.size(), 2);
    const QJsonObject second = bodies.last().value(u"fields"_s).toObject();
    EXPECT_EQ(second.value(u"summary"_s).toString(), u"Second"_s);
    EXPECT_FALSE(second.contains(u"description"_s)) << QJsonDocument(second).toJson().toStdString();
    const QString next = u"DEMO-"_s + QString::number(createdNumber(d, u"DEMO"_s));
    EXPECT_NE(next, first);
    const QJsonObject held = dataCenter.read(u"/rest/api/2/issue/"_s + next).object().value(u"fields"_s).toObject();
    EXPECT_EQ(held.value(u"summary"_s).toString(), u"Second"_s);
    EXPECT_TRUE(held.value(u"description"_s).toString().isEmpty()) << "no description on the site either";
}

namespace {

// The second project (OPS on Data Center, ABC on Cloud) offers one issue type of its own, "Incident",
// none of the first project's; Data Center 9 sends a project's types on their own request, and this one
// takes its time.
void giveTheSecondProjectItsOwnTypes(DemoSite &site)
{
    QJsonObject incident;
    incident.insert(u"id"_s, u"10009"_s);
    incident.insert(u"name"_s, u"Incident"_s);
    incident.insert(u"subtask"_s, false);
    incident.insert(u"iconUrl"_s, QString(site.url() + u"/images/icons/issuetypes/bug.png"_s));
    QJsonObject page;
    page.insert(u"startAt"_s, 0);
    page.insert(u"total"_s, 1);
    page.insert(u"isLast"_s, true);
    page.insert(u"values"_s, QJsonArray{incident});
    QList<fake::Route> routes = site.routes();
    for (fake::Route &r : routes) {
        if (r.path == u"/rest/api/2/issue/createmeta/10001/issuetypes"_s) {
            r.body = QJsonDocument(page).toJson();
            r.delayMs = 3000;
        } else if (r.path == u"/rest/api/2/issue/createmeta"_s) {
            // Cloud: the types come with the project list.
            QJsonObject list = QJsonDocument::fromJson(r.body).object();
            QJsonArray projects = list.value(u"projects"_s).toArray();
            if (projects.size() < 2)
                continue;
            QJsonObject second = projects.at(1).toObject();
            second.insert(u"issuetypes"_s, QJsonArray{incident});
            projects.replace(1, second);
            list.insert(u"projects"_s, projects);
            r.body = QJsonDocument(list).toJson();
        }
    }
    site.jira().setRoutes(routes);
}

// The issue-type row tapped at once after another project was picked, while that project's types are
// still on their way: the sheet offers the new project's types, never the previous project's.
void tapTheTypeRightAfterSwitchingProject(E2eDriver &d)
{
    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 0));
    d.waitFor(u"selectField_issueType"_s, 20000);
    // The first project's types, once they are in.
    d.click(u"selectField_issueType"_s);
    ASSERT_FALSE(sheetRow(d, 0).isEmpty());
    ASSERT_TRUE(d.waitUntil([&] { return d.shows(u"Bug"_s, u"baseSearchBottomSheet"_s); }, 10000));
    d.pressKey(Qt::Key_Escape);
    d.waitGone(u"baseSearchBottomSheet"_s);

    ASSERT_TRUE(pickSheetRow(d, u"selectField_project"_s, 1));
    d.click(u"selectField_issueType"_s);
    const bool offersItsOwn = d.waitUntil([&] { return d.shows(u"Incident"_s, u"baseSearchBottomSheet"_s); }, 10000);
    d.saveScreenshot(u"types_after_switching_project"_s);
    EXPECT_TRUE(offersItsOwn) << "the sheet does not offer the new project's type";
    EXPECT_FALSE(d.shows(u"Bug"_s, u"baseSearchBottomSheet"_s)) << "the sheet offers the previous project's types";
}

} // namespace

TEST_F(CreateE2eTest, dataCenterTypeSheetTappedRightAfterSwitchingProjectOffersTheNewProjectsTypes)
{
    giveTheSecondProjectItsOwnTypes(dataCenter);
    E2eDriver &d = startOn(dataCenter);
    openForm(d);
    tapTheTypeRightAfterSwitchingProject(d);
}

TEST_F(CreateE2eTest, cloudTypeSheetTappedRightAfterSwitchingProjectOffersTheNewProjectsTypes)
{
    giveTheSecondProjectItsOwnTypes(cloud);
    E2eDriver &d = startOn(cloud);
    openForm(d);
    tapTheTypeRightAfterSwitchingProject(d);
}
