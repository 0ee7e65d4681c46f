// Opening an issue from the home list reads each of its resources from the
// site once: the issue, its comments, watchers, votes and web links. Counted
// from the requests the demo site received, after the view has settled, with
// the issue beside the list (a wide window) and as a page of its own (narrow).

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

struct OpenCase {
    DemoShape shape;
    bool wide;
};

std::string openCaseName(const ::testing::TestParamInfo<OpenCase> &info)
{
    return std::string(info.param.shape == DemoShape::Cloud ? "Cloud" : "DataCenter")
           + (info.param.wide ? "Wide" : "Narrow");
}

class IssueOpenRequestsE2eTest : public ::testing::TestWithParam<OpenCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }
    DemoSite &own() { return GetParam().shape == DemoShape::Cloud ? cloud : dataCenter; }

    PictureOrigin pictures;
    DemoSite dataCenter{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

// The GET requests for the issue's own resources, by resource, from the
// requests the site received since `from`.
QMap<QString, int> resourceReads(const QList<fake::RecordedRequest> &requests, qsizetype from, const QString &key)
{
    static const QRegularExpression issuePath(u"^/rest/api/[23]/issue/([A-Z]+-[0-9]+|[0-9]+)(/[a-z]+)?$"_s);
    QMap<QString, int> reads;
    for (qsizetype i = from; i < requests.size(); ++i) {
        const auto &r = requests.at(i);
        if (r.method != u"GET"_s)
            continue;
        const auto m = issuePath.match(r.path);
        if (!m.hasMatch())
            continue;
        const QString resource = m.captured(2).isEmpty() ? u"issue"_s : m.captured(2).mid(1);
        // The issue is asked for by key (or by its id, which the key names the same way).
        if (m.captured(1) != key && !m.captured(1).front().isDigit())
            continue;
        if (resource == u"issue"_s || resource == u"comment"_s || resource == u"watchers"_s
            || resource == u"votes"_s || resource == u"remotelink"_s)
            reads[resource] += 1;
    }
    return reads;
}

} // namespace

TEST_P(IssueOpenRequestsE2eTest, anIssueOpenReadsEachOfItsResourcesOnce)
{
    DemoSite &site = own();
    // Not the list's first issue, which a wide window shows beside the list at once.
    const QString key = GetParam().shape == DemoShape::Cloud ? u"EX-2"_s : u"DEMO-2"_s;
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    if (GetParam().wide)
        app.view()->resize(1400, 900);
    else
        app.view()->resize(600, 900);
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    ASSERT_TRUE(d.waitUntilStill(10000));

    const qsizetype before = site.jira().requests().size();
    openIssueByTaps(d, key);
    d.waitForScreen(u"issueDetailsScreen"_s);
    // Whatever the view reads late (after its sections, after the comments
    // badge) has been asked for by now.
    ASSERT_TRUE(d.waitUntilStill(10000));
    // A read the view makes late comes within a moment: the second read of
    // any resource is waited for that long, and ends the wait when it comes.
    const auto readTwice = [&] {
        const QMap<QString, int> now = resourceReads(site.jira().requests(), before, key);
        for (const QString &resource : {u"issue"_s, u"comment"_s, u"watchers"_s, u"votes"_s, u"remotelink"_s})
            if (now.value(resource) > 1)
                return true;
        return false;
    };
    d.waitUntil(readTwice, 1500);

    const QMap<QString, int> reads = resourceReads(site.jira().requests(), before, key);
    for (const QString &resource : {u"issue"_s, u"comment"_s, u"watchers"_s, u"votes"_s}) {
        EXPECT_EQ(reads.value(resource), 1) << resource.toStdString() << " was read "
                                            << reads.value(resource) << " times";
    }
    EXPECT_LE(reads.value(u"remotelink"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, IssueOpenRequestsE2eTest,
                         ::testing::Values(OpenCase{DemoShape::DataCenter, true}, OpenCase{DemoShape::DataCenter, false},
                                           OpenCase{DemoShape::Cloud, true}, OpenCase{DemoShape::Cloud, false}),
                         openCaseName);
