// The issue view after a signed-in start on each demo site: a recorded issue
// of the site's shape (Data Center v2 with wiki markup and rendered HTML;
// Cloud with ADF bodies and account ids) is opened by its key in the shell's
// search, shown through the view's own bloc and REST calls, and closed.

#include "app/app_util/navigation/app_navigator.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray recorded(const QString &name, const QString &siteUrl)
{
    QFile f((orvane::test::sourceDir() + QStringLiteral("/tests/fixtures/issue_details/")) + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray body = f.readAll();
    body.replace("{{baseUrl}}", siteUrl.toUtf8());
    return body;
}

class IssueDetailsE2eTest : public ::testing::TestWithParam<DemoShape>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    DemoSite &own() { return GetParam() == DemoShape::Cloud ? cloud : dataCenter; }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

} // namespace

TEST_P(IssueDetailsE2eTest, anIssueOpenedByKeyShowsItsSectionsAndClosesWithIt)
{
    DemoSite &site = own();
    const bool isCloud = GetParam() == DemoShape::Cloud;
    const QString key = isCloud ? u"WEB-12"_s : u"SHOP-7"_s;
    const QString body = isCloud ? u"cloud_issue.json"_s : u"dc_issue.json"_s;
    const QString api = isCloud ? u"3"_s : u"2"_s;
    QList<fake::Route> routes{
        fake::Route::json(u"GET"_s, u"/rest/api/2/issue/"_s + key, 200, recorded(body, site.url())),
        fake::Route::json(u"GET"_s, u"/rest/api/"_s + api + u"/issue/"_s + key + u"/watchers"_s, 200,
                          recorded(isCloud ? u"cloud_watchers.json"_s : u"dc_watchers.json"_s, site.url())),
        fake::Route::json(u"GET"_s, u"/rest/api/"_s + api + u"/issue/"_s + key + u"/votes"_s, 200,
                          recorded(isCloud ? u"cloud_voters.json"_s : u"dc_voters.json"_s, site.url())),
        fake::Route::json(u"POST"_s, u"/plugins/servlet/orn/viewissuefields"_s, 200,
                          R"({"data":["customfield_10100","summary","labels","environment"]})"),
    };
    site.jira().setRoutes(routes + site.routes());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    // The site's lists do not hold it: the search finds it by its key.
    openIssueByTaps(d, key);
    NavigatorRoute *route = AppNavigator::instance()->topRoute();
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(AppNavigator::pageOf(route), d.find(u"issueDetailsScreen"_s)) << "the issue view is pushed";
    QVariant result;
    bool finished = false;
    QObject::connect(route, &NavigatorRoute::finished, route, [&](const QVariant &v) {
        result = v;
        finished = true;
    });
    d.waitForScreen(u"issueDetailsScreen"_s);
    EXPECT_EQ(d.text(u"issueTitle"_s), key);
    ASSERT_NE(d.find(u"section_description"_s), nullptr);
    if (isCloud) {
        // The Cloud document reads as its text, never as JSON.
        QQuickItem *bodyItem = d.find(u"section_description"_s)->findChild<QQuickItem *>(u"sectionBody"_s);
        ASSERT_NE(bodyItem, nullptr);
        const QString text = bodyItem->property("text").toString();
        EXPECT_TRUE(text.startsWith(u"Checkout fails\nThe order page stops at payment."_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"\"type\""_s));
    } else {
        ASSERT_NE(d.find(u"descriptionBlock0"_s), nullptr);
        EXPECT_TRUE(d.property(u"descriptionBlock0"_s, "text").toString().contains(u"order.pay(total);"_s));
    }

    // The issue call carried the signed-in account's credential.
    bool asked = false;
    for (const auto &r : site.jira().requests()) {
        if (r.path == u"/rest/api/2/issue/"_s + key) {
            asked = true;
            EXPECT_EQ(r.header(u"authorization"_s).value_or(QString()), site.authorization());
        }
    }
    EXPECT_TRUE(asked);

    d.click(u"backButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return finished; }, 5000));
    EXPECT_EQ(result.toMap().value(u"key"_s).toString(), key);
    d.waitForScreen(u"homeScreen"_s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IssueDetailsE2eTest, ::testing::Values(DemoShape::DataCenter, DemoShape::Cloud),
                         shapeName);
