// Failed reads inside the issue view, on the Data Center demo site, reached by
// taps from the home shell: each of the epic, issues-in-epic, SLA and
// related-article sections whose read the site refuses says why in Jira's own
// words (never the raw reply) and, once the site answers again, Retry shows its
// data; the status chip's transition chooser and the transition page do the
// same for a refused read of the transitions and of the issue, and the page's
// Close leaves it.

#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace issue_section_failures {

const QString kRefusal = u"The server is being upgraded; try again in a minute."_s;

// A refusal of one read, with Jira's error body; `jql`, when given, picks the
// one search among the others on the same path.
fake::Route refusal(const QString &method, const QString &path, const QString &jql = {})
{
    fake::Route r = fake::Route::json(
        method, path, 503,
        QJsonDocument(QJsonObject{{u"errorMessages"_s, QJsonArray{kRefusal}}, {u"errors"_s, QJsonObject{}}})
            .toJson(QJsonDocument::Compact));
    if (!jql.isEmpty())
        r.bodyMatch = QJsonObject{{u"jql"_s, jql}};
    return r;
}

struct SectionCase {
    const char *name;
    QString issueKey;
    QString method;
    QString path;
    QString jql;
    // The section's failure state is "<prefix>Message", "<prefix>Retry".
    QString prefix;
    // An item of the section's data, shown once Retry has read it.
    QString data;
};

void PrintTo(const SectionCase &c, std::ostream *os) { *os << c.name; }

class IssueSectionFailuresE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.apply();
        profile.setCloudDomainSuffix(cloud.host());
        updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    }

    E2eDriver &start()
    {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.start();
        app.view()->resize(1280, 820);
        E2eDriver &d = app.driver();
        d.waitForScreen(u"homeScreen"_s);
        return d;
    }
    // The issue, found with the advanced search's JQL and opened from its card.
    void openBySearch(E2eDriver &d, const QString &key)
    {
        d.waitFor(u"railSearch"_s, 20000);
        d.click(u"railSearch"_s);
        d.waitFor(u"advancedSearchForm"_s, 20000);
        d.click(u"advancedSearchTab1"_s);
        d.waitFor(u"advancedSearchJqlInput"_s);
        d.typeText(u"advancedSearchJqlInput"_s, u"key = "_s + key);
        d.click(u"advancedSearchButton"_s);
        d.waitFor(u"issueCardTap_"_s + key, 20000);
        d.click(u"issueCardTap_"_s + key);
        ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    }
    // Moves down the issue view's sections until the item is made, then
    // brings the whole of it into view.
    void reveal(E2eDriver &d, const QString &name)
    {
        QQuickItem *list = d.waitFor(u"sectionList"_s, 20000);
        // The mouse wheel over the list, down to its end and back up.
        bool down = true;
        const bool found = d.waitUntil([&] {
            if (d.find(name))
                return true;
            if (list->property("moving").toBool())
                return false;
            if (down && list->property("atYEnd").toBool())
                down = false;
            else if (!down && list->property("atYBeginning").toBool())
                down = true;
            wheel(list, down);
            return false;
        }, 20000);
        ASSERT_TRUE(found) << name.toStdString();
        d.scrollIntoView(name);
    }
    // One notch of the mouse wheel over the list, as a person turns it.
    void wheel(QQuickItem *list, bool down)
    {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        const QPointF over = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        QWheelEvent event(over, app.view()->mapToGlobal(over), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Lists judge a wheel's speed by the time between notches.
        event.setTimestamp(quint64(clock.elapsed()) + 1000);
        QCoreApplication::sendEvent(app.view(), &event);
    }
    int requests(const QString &method, const QString &path)
    {
        int n = 0;
        for (const auto &r : site.jira().requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Jira's words, as they are (no part of the reply's JSON), with the
    // status named: a 503 is a site out of service for now.
    void expectTheWords(E2eDriver &d, const QString &messageItem)
    {
        const QString shown = d.text(messageItem);
        EXPECT_EQ(shown, kRefusal + u"\nThe site is unavailable for now (status 503, service unavailable). Wait a moment and try again."_s)
            << messageItem.toStdString();
        EXPECT_FALSE(shown.contains(u"errorMessages"_s) || shown.contains(u"{"_s)) << shown.toStdString();
    }

    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    DemoSite cloud{DemoShape::Cloud, pictures};
    AppProfile profile;
    AppHarness app;
};

class IssueSectionFailureCases : public IssueSectionFailuresE2eTest, public ::testing::WithParamInterface<SectionCase>
{
};

} // namespace issue_section_failures

using namespace issue_section_failures;

TEST_P(IssueSectionFailureCases, aRefusedSectionReadSaysWhyAndRetryShowsItsData)
{
    const SectionCase &c = GetParam();
    site.addFailures({refusal(c.method, c.path, c.jql)});
    E2eDriver &d = start();
    openBySearch(d, c.issueKey);
    reveal(d, c.prefix + u"Message"_s);
    expectTheWords(d, c.prefix + u"Message"_s);
    EXPECT_EQ(d.find(c.data), nullptr);
    d.saveScreenshot(c.prefix + u"_refused"_s);

    // The site answers again: Retry reads once more and the data replaces the reason.
    site.clearFailures();
    reveal(d, c.prefix + u"Retry"_s);
    d.click(c.prefix + u"Retry"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(c.data) != nullptr; }, 20000)) << c.data.toStdString();
    EXPECT_TRUE(d.waitGone(c.prefix + u"Message"_s, 5000));
    d.scrollIntoView(c.data);
    d.saveScreenshot(c.prefix + u"_after_retry"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, IssueSectionFailureCases,
    ::testing::Values(
        SectionCase{"slas", u"DEMO-7"_s, u"GET"_s, u"/rest/servicedeskapi/request/DEMO-7/sla"_s, {}, u"slasFailure"_s,
                    u"slaRow_0"_s},
        SectionCase{"relatedArticles", u"DEMO-7"_s, u"GET"_s, u"/rest/servicedesk/knowledgebase/latest/articles/DEMO-7"_s,
                    {}, u"relatedArticlesFailure"_s, u"relatedArticle_0"_s},
        SectionCase{"epicLink", u"DEMO-9"_s, u"POST"_s, u"/rest/api/2/search"_s, u"key in (\"DEMO-8\")"_s,
                    u"epicLinkFailure"_s, u"epicChip"_s},
        SectionCase{"issuesInEpic", u"DEMO-8"_s, u"POST"_s, u"/rest/api/2/search"_s, u"'Epic Link' = \"DEMO-8\""_s,
                    u"epicChildrenFailure"_s, u"epicChild_DEMO-13"_s}),
    [](const ::testing::TestParamInfo<SectionCase> &info) { return std::string(info.param.name); });

// The status chip of DEMO-3 offers "Resolve", a transition with a screen of
// its own: a refused read of the transitions, then of the issue the page
// fills in, each says why and recovers on Retry; Close leaves the page.
TEST_F(IssueSectionFailuresE2eTest, aRefusedTransitionReadSaysWhyAndRetryOrCloseTakeItOn)
{
    const QString key = u"DEMO-3"_s;
    const QString transitionsPath = u"/rest/api/2/issue/10102/transitions"_s;
    // The site's list of DEMO-3's transitions that holds "Resolve" answers
    // ahead of the board's shorter one.
    QList<fake::Route> base = site.routes();
    for (const auto &r : site.routes()) {
        if (r.method == u"GET"_s && r.path == transitionsPath && r.body.contains("\"Resolve\"")) {
            base.prepend(r);
            break;
        }
    }
    ASSERT_EQ(base.size(), site.routes().size() + 1);
    const auto refuse = [&](const fake::Route &r) { site.jira().setRoutes(QList<fake::Route>{r} + base); };
    const auto answerAgain = [&] { site.jira().setRoutes(base); };
    answerAgain();
    E2eDriver &d = start();
    d.waitFor(u"issueCardTap_"_s + key, 20000);
    d.click(u"issueCardTap_"_s + key);
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 20000));
    reveal(d, u"statusChipTap"_s);

    // The chooser: the transitions cannot be read.
    refuse(refusal(u"GET"_s, transitionsPath));
    d.click(u"statusChipTap"_s);
    d.waitFor(u"transitionSheetFailureMessage"_s, 15000);
    expectTheWords(d, u"transitionSheetFailureMessage"_s);
    EXPECT_EQ(d.find(u"transitionRowButton0"_s), nullptr);
    d.saveScreenshot(u"transition_sheet_refused"_s);
    answerAgain();
    d.click(u"transitionSheetFailureRetry"_s);
    d.waitFor(u"transitionRowButton1"_s, 15000);
    EXPECT_TRUE(d.waitGone(u"transitionSheetFailureMessage"_s, 5000));
    EXPECT_EQ(requests(u"GET"_s, transitionsPath), 2);

    // The page: the issue it fills in cannot be read; Close leaves it.
    refuse(refusal(u"GET"_s, u"/rest/api/2/issue/"_s + key));
    d.click(u"transitionRowButton1"_s); // "Resolve"
    d.waitFor(u"transitionScreen"_s, 15000);
    d.waitFor(u"transitionErrorMessage"_s, 15000);
    expectTheWords(d, u"transitionErrorMessage"_s);
    EXPECT_EQ(d.find(u"transitionApplyButton"_s), nullptr);
    d.saveScreenshot(u"transition_page_refused"_s);
    d.click(u"transitionErrorClose"_s);
    ASSERT_TRUE(d.waitGone(u"transitionScreen"_s, 15000));
    ASSERT_TRUE(d.waitUntil([&] { return issueViewShows(d, key); }, 15000));

    // Again, and this time Retry once the site answers: the form is there.
    reveal(d, u"statusChipTap"_s);
    d.click(u"statusChipTap"_s);
    d.waitFor(u"transitionRowButton1"_s, 15000);
    d.click(u"transitionRowButton1"_s);
    d.waitFor(u"transitionErrorMessage"_s, 15000);
    expectTheWords(d, u"transitionErrorMessage"_s);
    answerAgain();
    d.click(u"transitionErrorRetry"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.find(u"transitionApplyButton"_s) != nullptr; }, 20000));
    EXPECT_EQ(d.text(u"transitionApplyButton"_s), u"Resolve"_s);
    EXPECT_TRUE(d.waitGone(u"transitionErrorMessage"_s, 5000));
    d.waitForScreen(u"transitionScreen"_s);
    EXPECT_EQ(requests(u"POST"_s, u"/rest/api/2/issue/DEMO-3/transitions"_s), 0) << "nothing was performed";
}
