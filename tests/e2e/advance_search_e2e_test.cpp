// The advanced search after a signed-in start on the Cloud demo site: the
// shell's Search entry shows the form with the site's projects, types and
// statuses; a form search and a JQL search show their list beside the form
// on a wide window and as a pushed page on a narrow one; an issue key alone
// opens the issue. A pushed list is left by its back arrow or Escape.

#include "app/app_util/navigation/app_navigator.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kContainText = u"textInputField_Key, summary or description"_s;

class AdvanceSearchE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    QList<fake::RecordedRequest> requests(const QString &path)
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : cloud.jira().requests())
            if (r.path == path)
                out << r;
        return out;
    }
    // The JQL of the last issue search the site received.
    QString lastSearchJql()
    {
        const auto all = requests(u"/rest/api/3/search/jql"_s);
        if (all.isEmpty())
            return {};
        return QJsonDocument::fromJson(all.last().body).object().value(u"jql"_s).toString();
    }
    // Waits until the item stops moving or growing (a form laid out anew).
    void settle(E2eDriver &d, const QString &name)
    {
        QRectF last;
        int still = 0;
        d.waitUntil([&] {
            QQuickItem *item = d.find(name);
            const QRectF now = item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            still = (item && now == last) ? still + 1 : 0;
            last = now;
            return still >= 30;
        }, 5000);
    }
    // Empties the contain-text field as a person does, then types the text.
    void setContainText(E2eDriver &d, const QString &text)
    {
        // A choice in a sheet rebuilds the form: the field comes back with it.
        d.waitFor(kContainText);
        settle(d, kContainText);
        d.typeText(kContainText, u"x"_s);
        d.pressKey(Qt::Key_End);
        for (int i = 0; i < 24; ++i)
            d.pressKey(Qt::Key_Backspace);
        d.typeText(kContainText, text);
    }

    // Empties the JQL field with the keys (all selected, then deleted) and types the query.
    void typeJql(E2eDriver &d, const QString &jql)
    {
        d.typeText(u"advancedSearchJqlInput"_s, QString());
        d.pressKey(Qt::Key_A, Qt::ControlModifier);
        d.pressKey(Qt::Key_Backspace);
        ASSERT_TRUE(d.waitUntil([&] { return d.text(u"advancedSearchJqlInput"_s).isEmpty(); }, 2000))
            << "the JQL field still holds " << d.text(u"advancedSearchJqlInput"_s).toStdString();
        d.typeText(u"advancedSearchJqlInput"_s, jql);
    }

    PictureOrigin pictures;
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_F(AdvanceSearchE2eTest, formAndJqlSearchesShowTheirListsAndAKeyOpensTheIssue)
{
    profile.seedAccount(QCoreApplication::applicationFilePath(), cloud.signedInAccount());
    app.start();
    app.view()->resize(1280, 800);
    E2eDriver &d = app.driver();
    d.waitFor(u"railSearch"_s, 20000);
    d.click(u"railSearch"_s);
    d.waitFor(u"advancedSearchForm"_s, 20000);
    d.waitFor(u"multiBoxSelect_project"_s);
    d.waitForScreen(u"advancedSearchScreen"_s);
    EXPECT_EQ(d.find(u"advancedSearchAddField"_s) != nullptr, true);
    for (const char *path : {"/rest/api/2/project", "/rest/api/2/issuetype", "/rest/api/2/status",
                             "/rest/api/2/field", "/rest/api/2/jql/autocompletedata"})
        EXPECT_FALSE(requests(QString::fromLatin1(path)).isEmpty()) << path;

    // The site's projects in the project sheet; EX chosen.
    d.click(u"multiBoxSelect_project"_s);
    d.waitFor(u"multiBoxSearchBottomSheet"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"multiSheetRow_1"_s) != nullptr; }));
    d.saveScreenshot(u"project_sheet"_s);
    QString exRow;
    for (int i = 0; i < 6 && exRow.isEmpty(); ++i) {
        const QString row = u"multiSheetRow_%1"_s.arg(i);
        if (d.find(row) && d.property(row, "text").toString().contains(u"Example"_s))
            exRow = row;
    }
    ASSERT_FALSE(exRow.isEmpty());
    d.click(exRow);
    d.click(u"multiSheetDone"_s);
    d.waitGone(u"multiBoxSearchBottomSheet"_s);

    // A form search: the list beside the form.
    setContainText(d, u"site"_s);
    d.click(u"advancedSearchButton"_s);
    d.waitFor(u"issueListAndIssueDetailsScreen"_s, 20000);
    d.waitFor(u"issueCard_EX-1"_s, 20000);
    EXPECT_EQ(lastSearchJql(),
              u"(summary ~ \"site\" OR description ~ \"site\" OR text ~ \"site\") AND project in (\"EX\")"_s);
    auto *screen = d.find(u"advancedSearchScreen"_s);
    auto *start = d.find(u"advancedSearchStartPane"_s);
    ASSERT_TRUE(screen && start);
    EXPECT_NEAR(start->width() / screen->width(), 0.25, 0.01);
    d.waitUntilStill();
    d.saveScreenshot(u"form_search_beside_the_form"_s);
    EXPECT_EQ(d.find(u"issueListBack"_s), nullptr) << "the list beside the form is no pushed page";

    // The JQL tab opens with the form's JQL; a JQL search replaces the list.
    d.click(u"advancedSearchTab1"_s);
    d.waitFor(u"advancedSearchJqlInput"_s);
    EXPECT_EQ(d.text(u"advancedSearchJqlInput"_s), lastSearchJql());
    d.waitFor(u"advancedSearchJqlInput"_s);
    typeJql(d, u"project = EX ORDER BY created DESC"_s);
    d.click(u"advancedSearchButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return lastSearchJql() == u"project = EX ORDER BY created DESC"_s; }, 20000));
    d.waitFor(u"issueCard_EX-1"_s, 20000);
    // EX's issues in the order the site gives them for the query; ABC's not among them.
    {
        const QJsonArray found = cloud.read(u"/rest/api/3/search/jql?fields=summary&jql="_s +
                                            QString::fromUtf8(QUrl::toPercentEncoding(u"project = EX ORDER BY created DESC"_s)))
                                     .object().value("issues").toArray();
        ASSERT_EQ(found.size(), 3);
        qreal above = -1;
        for (const auto &issue : found) {
            const QString card = u"issueCard_"_s + issue.toObject().value("key").toString();
            ASSERT_TRUE(d.waitUntil([&] { return d.find(card) != nullptr; }, 20000)) << card.toStdString();
            const qreal y = d.find(card)->mapToScene(QPointF(0, 0)).y();
            EXPECT_GT(y, above) << card.toStdString() << " is out of the site's order";
            above = y;
        }
        EXPECT_FALSE(d.find(u"issueCard_ABC-1"_s));
    }
    d.waitUntilStill();
    d.saveScreenshot(u"jql_search_beside_the_form"_s);

    // A key alone opens the issue beside the form.
    d.click(u"advancedSearchTab0"_s);
    d.waitFor(u"advancedSearchForm"_s);
    d.waitFor(u"multiBoxChip_0"_s); // the chosen project is back before the row is tapped
    d.click(u"multiBoxSelect_project"_s);
    d.waitFor(u"multiBoxSearchBottomSheet"_s);
    d.click(exRow);
    d.click(u"multiSheetDone"_s);
    d.waitGone(u"multiBoxSearchBottomSheet"_s);
    setContainText(d, u"ex-1"_s);
    d.click(u"advancedSearchButton"_s);
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, u"EX-1"_s); }, 20000));
    EXPECT_FALSE(requests(u"/rest/api/2/issue/EX-1"_s).isEmpty());
    d.waitUntilStill();
    d.saveScreenshot(u"key_opens_the_issue_beside_the_form"_s);

    // Narrow: the form alone, results pushed.
    app.view()->resize(520, 900);
    EXPECT_TRUE(d.waitGone(u"advancedSearchEndPane"_s, 5000)) << "a narrow window shows the form alone";
    AppNavigator *navigator = AppNavigator::instance();
    ASSERT_TRUE(navigator);
    ASSERT_FALSE(navigator->canPop());
    d.click(u"advancedSearchButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return navigator->canPop(); }, 20000)) << "the issue is pushed";
    d.waitFor(u"issueDetailsScreen"_s, 20000);
    d.waitUntilStill();
    d.saveScreenshot(u"key_opens_the_issue_pushed"_s);
    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return !navigator->canPop(); }));

    setContainText(d, u"site"_s);
    d.click(u"advancedSearchButton"_s);
    d.waitFor(u"issueListScreen"_s, 20000);
    d.waitFor(u"issueCard_EX-1"_s, 20000);
    EXPECT_TRUE(navigator->canPop());
    d.waitUntilStill();
    d.saveScreenshot(u"form_search_pushed"_s);
    d.click(u"issueListBack"_s); // the pushed list's back arrow
    ASSERT_TRUE(d.waitUntil([&] { return !navigator->canPop(); }));
    d.waitFor(u"advancedSearchForm"_s);

    d.click(u"advancedSearchTab1"_s);
    d.waitFor(u"advancedSearchJqlInput"_s);
    typeJql(d, u"project = ABC"_s);
    d.click(u"advancedSearchButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return lastSearchJql() == u"project = ABC"_s; }, 20000));
    d.waitFor(u"issueListScreen"_s, 20000);
    // The list shows what the query selects on the site: ABC's issue, none of EX.
    EXPECT_TRUE(d.waitUntil([&] { return d.find(u"issueCard_ABC-1"_s) != nullptr; }, 20000));
    EXPECT_FALSE(d.find(u"issueCard_EX-1"_s));
    d.waitUntilStill();
    d.saveScreenshot(u"jql_search_pushed"_s);
    EXPECT_NE(d.find(u"issueListBack"_s), nullptr);
    d.pressKey(Qt::Key_Escape); // Escape leaves it as well
    ASSERT_TRUE(d.waitUntil([&] { return !navigator->canPop(); }));
    d.waitFor(u"advancedSearchJqlInput"_s);
}
