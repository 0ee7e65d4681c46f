// Assets meet the demo sites' failure switches. On Cloud an object edit that
// the site fails (503, no answer, a dropped connection) says the edit did not
// happen and why, keeps the form with what was typed, and the same button
// saves once the switch is cleared (the site then holds the new name). On Data
// Center the Insight object page read through the same switches names what
// did not load and why, tells "no access" only for a refusal of rights, and
// Retry shows the object once the site answers again.

#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"
#include "tests/e2e/support/item_search.h"

#include "app/network/app_service/api_service.h"
#include "app/update_manager/update_manager.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace assets_failures {

const QString kWs = u"/gateway/api/jsm/assets/workspace/demo-ws-1/v1"_s;

enum class Fault { Outage, Refusal, NoAnswer, Drop };

struct FaultCase {
    const char *name;
    Fault fault;
    const char *cause; // what the words must say of it
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

void switchOn(DemoSite &site, Fault fault, const QString &method, const QString &path)
{
    switch (fault) {
    case Fault::Outage:
        site.refuse(method, path, 503, u"Down for maintenance"_s);
        break;
    case Fault::Refusal:
        site.refuse(method, path, 403, u"You may not see this object"_s);
        break;
    case Fault::NoAnswer:
        site.neverAnswer(method, path);
        break;
    case Fault::Drop:
        site.dropConnection(method, path);
        break;
    }
}

// Words no failure text may hold: a raw answer, the endpoint's own texts.
void expectNoRawText(const QString &shown)
{
    EXPECT_FALSE(shown.contains(u'{') || shown.contains(u"StatusCode"_s) || shown.contains(u"Error occurred"_s) ||
                 shown.contains(u"canceled"_s) || shown.contains(u"request failed"_s))
        << shown.toStdString();
}

template <DemoShape Shape>
class AssetsFailuresTest : public ::testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
        // A site that never answers is given up after a few seconds, not a minute.
        network::ApiService::setTimeouts(std::chrono::milliseconds(4000), std::chrono::milliseconds(4000));
    }

    PictureOrigin pictures;
    DemoSite site{Shape, pictures};
    AppProfile profile;
    AppHarness app;
};

// ---- Cloud: an object edit ----

class CloudObjectEditFailuresTest : public AssetsFailuresTest<DemoShape::Cloud>
{
protected:
    static QString shownName(E2eDriver &d)
    {
        QQuickItem *input = test::descendant(d.find(u"objectCreateField_140_0"_s), u"textInput"_s);
        return input ? input->property("text").toString() : QString();
    }
    int puts() const
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == u"PUT"_s && r.path == kWs + u"/object/101"_s;
        return n;
    }
};

TEST_P(CloudObjectEditFailuresTest, theFormSaysWhyKeepsTheInputAndSavesOnceTheSiteAnswers)
{
    const FaultCase &c = GetParam();
    // The desktop flavour offers no Assets; the branded flavours do.
    app.setFlavor(u"vlm"_s);
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    app.view()->resize(QSize(1280, 800));
    E2eDriver &d = app.driver();

    // Home shell → quick actions → Assets → IT Assets → Laptops → ITA-101 → Edit.
    d.waitForScreen(u"homeScreen"_s);
    d.waitFor(u"issueListTitleTap"_s, 20000);
    d.click(u"issueListTitleTap"_s);
    d.waitFor(u"quickActionsPage_assets"_s, 10000);
    d.click(u"quickActionsPage_assets"_s);
    d.waitGone(u"quickActionsSheet"_s, 10000);
    d.waitFor(u"objectSchemaRow_0"_s, 20000);
    d.click(u"objectSchemaRow_0"_s);
    d.waitFor(u"objecttypeRowTap_23"_s, 20000);
    d.click(u"objecttypeRowTap_23"_s);
    d.waitFor(u"objectWidget_ITA-101"_s, 20000);
    d.click(u"objectWidget_ITA-101"_s);
    d.waitFor(u"objectDetailsRows"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return d.property(u"objectDetailsEdit"_s, "enabled").toBool(); }, 20000));
    d.click(u"objectDetailsEdit"_s);
    d.waitFor(u"objectCreateField_140_0"_s, 20000);
    d.waitFor(u"objectCreateAction"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] { return shownName(d) == u"MacBook Pro 14"_s; }, 5000)) << shownName(d).toStdString();
    d.typeText(u"objectCreateField_140_0"_s, u" (2023)"_s);
    const QString typed = u"MacBook Pro 14 (2023)"_s;
    ASSERT_EQ(shownName(d), typed);

    switchOn(site, c.fault, u"PUT"_s, kWs + u"/object/101"_s);
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"toastMessage"_s) != nullptr; }, 30000)) << "no failure shown";
    const QString shown = d.text(u"toastMessage"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"object_edit_failed"_s);
    // An edit whose answer was lost may be held by the site: not told as not made.
    const bool lost = c.fault == Fault::NoAnswer || c.fault == Fault::Drop;
    EXPECT_EQ(shown.startsWith(u"Cannot Edit object: "_s), !lost) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.cause))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"permission"_s) || shown.contains(u"not allowed"_s)) << shown.toStdString();
    expectNoRawText(shown);
    EXPECT_GE(puts(), 1) << "the edit reached the site";
    EXPECT_TRUE(d.find(u"objectCreateScreen"_s)) << "the form stays";
    EXPECT_EQ(shownName(d), typed);

    // The same button, once the site answers: saved, and the site holds it.
    site.clearFailures();
    d.waitGone(u"toastMessage"_s, 15000);
    d.click(u"objectCreateAction"_s);
    ASSERT_TRUE(d.waitGone(u"objectCreateScreen"_s, 20000));
    EXPECT_TRUE(d.waitUntil([&] { return d.text(u"objectDetailsTitle"_s) == typed; }, 20000))
        << d.text(u"objectDetailsTitle"_s).toStdString();
    EXPECT_EQ(site.read(kWs + u"/object/101"_s).object().value(u"label"_s).toString(), typed);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, CloudObjectEditFailuresTest,
    ::testing::Values(FaultCase{"outage", Fault::Outage, "The site is unavailable for now (status 503"},
                      FaultCase{"no_answer", Fault::NoAnswer, "not known whether the request was carried out"},
                      FaultCase{"drop", Fault::Drop, "not known whether the request was carried out"}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

// ---- Data Center: the Insight object page ----

class InsightObjectFailuresTest : public AssetsFailuresTest<DemoShape::DataCenter>
{
};

TEST_P(InsightObjectFailuresTest, thePageNamesWhatDidNotLoadAndWhyAndRetryShowsTheObject)
{
    const FaultCase &c = GetParam();
    const QString object = u"/rest/insight/1.0/object/ITSM-5"_s;
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, u"DEMO-5"_s);

    switchOn(site, c.fault, u"GET"_s, object);
    d.scrollIntoView(u"chip_customfield_10600_0"_s);
    d.click(u"chip_customfield_10600_0"_s);
    d.waitFor(u"insightDetailsError"_s, 30000);
    d.waitFor(u"insightDetailsErrorMessage"_s, 10000);
    d.waitForScreen(u"insightDetailsScreen"_s);
    const QString headline = d.text(u"messageEntry"_s);
    const QString reason = d.text(u"insightDetailsErrorMessage"_s);
    if (c.fault == Fault::Refusal)
        EXPECT_EQ(headline, u"You have no access to the details of this object"_s);
    else
        EXPECT_EQ(headline, u"The object's details could not be loaded"_s);
    EXPECT_TRUE(reason.contains(QString::fromUtf8(c.cause))) << reason.toStdString();
    expectNoRawText(reason);

    site.clearFailures();
    d.click(u"insightDetailsErrorRetry"_s);
    d.waitFor(u"insightDetailsRows"_s, 20000);
    d.waitFor(u"insightRow_5"_s, 10000);
    EXPECT_EQ(d.text(u"insightDetailsTitle"_s), u"ITSM-5"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, InsightObjectFailuresTest,
    ::testing::Values(FaultCase{"outage", Fault::Outage, "Down for maintenance"},
                      FaultCase{"refusal", Fault::Refusal, "You may not see this object"},
                      FaultCase{"no_answer", Fault::NoAnswer, "did not answer in time"}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

} // namespace assets_failures
