// The rows of an idea's details: comment days, a history line, insight
// snippets, the delivery bar and status of delivery counts, a delivery
// ticket, and the linked page's summary (read and fetched from a local site).

#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_details_rows.h"
#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_page_summary.h"

#include "app/app_util/common_functions.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace jpd_details_rows_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
namespace details = orvane::responses::jpd_issue_details_response;
namespace insights = orvane::responses::jpd_issue_insights;

namespace {

// A parse gives either a failure on the left or a value on the right. A malformed fixture throws
// with its own JSON as the message, so the test fails on the text that is wrong and never reads a
// right value that is not there.
json::JsonValue jpdDetailsRowsParse(const char *text)
{
    auto p = json::JsonValue::parse(QByteArray(text));
    if (p.isLeft())
        throw std::runtime_error(text);
    return p.rightValue();
}

AdfRenderContext adf()
{
    AdfRenderContext c;
    c.localeName = u"en"_s;
    return c;
}

// Built without a zone, so it is local time. The tests pass it in instead of reading the clock,
// which keeps the fallback day fixed at 14 December 2026.
const QDateTime kNow(QDate(2026, 12, 14), QTime(15, 0));

} // namespace

TEST(JpdDetailsRowsTest, commentDaysFollowTheirZone)
{
    // 23:30 at five hours behind UTC is 04:30 UTC on the next day, so the day moves on to 1
    // February. The same clock time with a Z, or with no offset at all, stays on 31 January.
    EXPECT_EQ(jpdDayText(u"2024-01-31T23:30:00.000-0500"_s, kNow, u"en"_s), u"01 February 2024"_s);
    EXPECT_EQ(jpdDayText(u"2024-01-31T23:30:00.000Z"_s, kNow, u"en"_s), u"31 January 2024"_s);
    EXPECT_EQ(jpdDayText(u"2024-01-31T23:30:00.000"_s, kNow, u"en"_s), u"31 January 2024"_s);
    // An absent date falls back to the day of the passed now instead of giving an empty text.
    EXPECT_EQ(jpdDayText(std::nullopt, kNow, u"en"_s), u"14 December 2026"_s);

    // Just the body is set, so the row must fill in the rest: a placeholder name and an empty
    // avatar address. The body is itself a JSON document held in a string, and its one paragraph
    // becomes one block.
    details::JPDIssueComment comment;
    comment.body = uR"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"hi"}]}]})"_s;
    const QVariantMap row = commentRow(comment, std::nullopt, kNow, adf());
    EXPECT_EQ(row.value(u"authorName"_s), u"username"_s);
    EXPECT_EQ(row.value(u"avatarUrl"_s), QString());
    EXPECT_EQ(row.value(u"blocks"_s).toList().size(), 1);
}

TEST(JpdDetailsRowsTest, aHistoryLineNamesTheActorTheFieldAndBothValues)
{
    auto node = orvane::responses::jpd_history_response::JPDHistoryNode::fromJson(jpdDetailsRowsParse(R"({
        "fieldDisplayName":"Status","timestamp":1765717200000,
        "actor":{"displayName":"Avery Quinn","avatarUrls":{"large":"https://a/l.png"}},
        "from":{"displayValue":"Discovery"},"to":{"displayValue":"Done"}})").node());
    // Three hours and 5 ms after the entry's timestamp. The text counts whole hours, so the
    // remainder is dropped and "3 hour/s ago" is expected.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1765717200000 + 3 * 3600 * 1000 + 5);
    QVariantMap row = historyRow(node, now);
    EXPECT_EQ(row.value(u"firstLine"_s), u"Avery Quinn changed the Status "_s);
    EXPECT_EQ(row.value(u"timeAgo"_s), u"3 hour/s ago"_s);
    EXPECT_EQ(row.value(u"from"_s), u"Discovery"_s);
    EXPECT_EQ(row.value(u"to"_s), u"Done"_s);
    EXPECT_EQ(row.value(u"avatarUrl"_s), u"https://a/l.png"_s);

    // Both optional parts are emptied on the same node. A missing old value becomes an empty text,
    // and a missing timestamp still yields an age: from -1 ms to day 2 is 172,800,001 ms, which is
    // two whole days.
    node.from.reset();
    node.timestamp.reset();
    row = historyRow(node, QDateTime::fromMSecsSinceEpoch(86400000LL * 2));
    EXPECT_EQ(row.value(u"from"_s), QString());
    EXPECT_EQ(row.value(u"timeAgo"_s), u"2 day/s ago"_s); // one millisecond before the epoch
}

TEST(JpdDetailsRowsTest, insightSnippets)
{
    // One snippet with an address: the address, whatever its properties.
    auto one = insights::JPDIssuePolarisInsight::fromJson(jpdDetailsRowsParse(R"({
        "account":{"name":"Jordan"},"created":"2026-11-03T08:00:00.000Z",
        "snippets":[{"url":"https://feedback.example/7","properties":{"impact":{"value":4}}}]})").node());
    QVariantMap row = insightRow(one, kNow, adf());
    EXPECT_EQ(row.value(u"snippetMode"_s), u"single"_s);
    EXPECT_EQ(row.value(u"url"_s), u"https://feedback.example/7"_s);
    EXPECT_EQ(row.value(u"date"_s), u"03 November 2026"_s);

    // An address and an impact of 3: the address, three filled dots, no labels.
    auto two = insights::JPDIssuePolarisInsight::fromJson(jpdDetailsRowsParse(R"({
        "snippets":[{"url":"https://feedback.example/8"},{"properties":{"impact":{"value":3}}}]})").node());
    row = insightRow(two, kNow, adf());
    // Two snippets switch the row from one address to a list that keeps the order of the input.
    // The mode and the sizes are asserted, not just expected, because the at() calls below need
    // those entries to exist.
    ASSERT_EQ(row.value(u"snippetMode"_s), u"multi"_s);
    const QVariantList snippets = row.value(u"snippets"_s).toList();
    ASSERT_EQ(snippets.size(), 2);
    EXPECT_EQ(snippets.at(0).toMap().value(u"url"_s), u"https://feedback.example/8"_s);
    const QVariantList rows = snippets.at(1).toMap().value(u"rows"_s).toList();
    // A snippet without an address gets two rows, impact first and labels second. The labels row
    // is there even though this snippet has no labels, so its list is empty rather than the row
    // missing.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toMap().value(u"kind"_s), u"impact"_s);
    EXPECT_EQ(rows.at(0).toMap().value(u"filled"_s), 3);
    EXPECT_EQ(rows.at(1).toMap().value(u"kind"_s), u"labels"_s);
    EXPECT_TRUE(rows.at(1).toMap().value(u"labels"_s).toStringList().isEmpty());

    // Impacts of 7 and 0 fill all and none; no snippets leave nothing.
    auto extremes = insights::JPDIssuePolarisInsight::fromJson(jpdDetailsRowsParse(R"({
        "snippets":[{"properties":{"impact":{"value":7},"labels":{"value":["a","b"]}}},{"properties":{}}]})").node());
    // There are five dots, so an impact of 7 is cut to 5. The second snippet has no impact
    // property at all, and that counts as 0 filled dots.
    const QVariantList s = insightRow(extremes, kNow, adf()).value(u"snippets"_s).toList();
    EXPECT_EQ(s.at(0).toMap().value(u"rows"_s).toList().at(0).toMap().value(u"filled"_s), 5);
    EXPECT_EQ(s.at(0).toMap().value(u"rows"_s).toList().at(1).toMap().value(u"labels"_s).toStringList(),
              (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(s.at(1).toMap().value(u"rows"_s).toList().at(0).toMap().value(u"filled"_s), 0);
    EXPECT_EQ(insightRow(insights::JPDIssuePolarisInsight{}, kNow, adf()).value(u"snippetMode"_s), u"none"_s);
}

namespace {

// (flex, position) of each segment.
QList<QPair<qint64, int>> segments(const QList<double> &counts)
{
    // Flattens the variant maps into plain pairs, so that a whole bar can be compared with one
    // EXPECT_EQ and a failure concerns the complete list, including its order.
    QList<QPair<qint64, int>> out;
    for (const QVariant &s : deliveryProgressSegments(counts))
        out << qMakePair(s.toMap().value(u"flex"_s).toLongLong(), s.toMap().value(u"position"_s).toInt());
    return out;
}

// Gives the counts in the order the status lists them. A status without a counters entry yields an
// empty list.
QList<qint64> counters(const QVariantMap &status)
{
    QList<qint64> out;
    for (const QVariant &c : status.value(u"counters"_s).toList())
        out << c.toMap().value(u"count"_s).toLongLong();
    return out;
}

} // namespace

TEST(JpdDetailsRowsTest, deliveryCountsGiveTheBarAndTheStatus)
{
    // The categories stand in the same order as the counts below: to do, in progress, done. The
    // chip takes its text from the name at the counted place, so changing one order without the
    // other would give the wrong text.
    QList<orvane::responses::issue_parts::StatusCategory> categories(3);
    categories[0].key = u"new"_s;
    categories[0].name = u"To Do"_s;
    categories[1].key = u"indeterminate"_s;
    categories[1].name = u"In Progress"_s;
    categories[2].key = u"done"_s;
    categories[2].name = u"Done"_s;

    struct Case {
        QList<double> counts;
        QList<QPair<qint64, int>> bar;
        std::optional<QString> chip; // the single ticket's chip, else counters
        // Compared when there is no chip; for a single ticket the list stays empty and is not
        // looked at.
        QList<qint64> counters;
    };
    // Counts come in as to do, in progress, done, but the bar and the counters run the other way.
    // {2, 1, 3} gives done 3 at position 0, in progress 1 at position 1 and to do 2 at position 2.
    // A zero count drops its segment while the others keep their positions, as {1, 1, 0} shows
    // with positions 1 and 2; the counters keep the zero. A total of exactly one gives the chip
    // with the category name in capitals.
    const QList<Case> cases{
        {{2, 1, 3}, {{3, 0}, {1, 1}, {2, 2}}, std::nullopt, {3, 1, 2}},
        {{0, 0, 1}, {{1, 0}}, u"DONE"_s, {}},
        {{0, 1, 0}, {{1, 1}}, u"IN PROGRESS"_s, {}},
        {{0, 0, 0}, {}, std::nullopt, {0, 0, 0}},
        {{1, 1, 0}, {{1, 1}, {1, 2}}, std::nullopt, {0, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(u"%1 %2 %3"_s).arg(c.counts.value(0)).arg(c.counts.value(1)).arg(c.counts.value(2)).toStdString());
        EXPECT_EQ(segments(c.counts), c.bar);
        const QVariantMap status = deliveryStatus(c.counts, categories);
        EXPECT_EQ(status.value(u"single"_s).toBool(), c.chip.has_value());
        if (c.chip) {
            EXPECT_EQ(status.value(u"text"_s), *c.chip);
        } else {
            EXPECT_EQ(counters(status), c.counters);
        }
    }
    // The done segment is in the done colour at 60 %.
    QColor done = CommonFunctions::getStatusColorForeground(3);
    // The expected alpha is scaled from the colour's own alpha instead of being written as a fixed
    // number, so the check still holds if the status colour changes.
    done.setAlphaF(done.alphaF() * 0.6f);
    EXPECT_EQ(deliveryProgressSegments({0, 0, 1}).first().toMap().value(u"color"_s).value<QColor>(), done);
    // Without categories the chip has no text.
    EXPECT_EQ(deliveryStatus({0, 0, 1}, {}).value(u"text"_s), QString());
}

TEST(JpdDetailsRowsTest, aTicketStandingOutwardShowsAnEmptyRow)
{
    // The first link joins through two tables: statusId 3 finds "In review", whose category id 4
    // picks the colours, and issueTypeId 1 finds the icon. The second link has just an outward
    // issue, which the row does not read.
    const auto response = details::JPDIssueDetailsResponse::fromJson(jpdDetailsRowsParse(R"({
        "issue":{"meta":{"issueLinks":{"links":[
            {"inwardIssue":{"key":"DEV-1","summary":"Store","issueTypeId":"1","statusId":"3"}},
            {"outwardIssue":{"key":"DEV-2"}}]}}},
        "statuses":{"3":{"name":"In review","statusCategory":{"id":4}}},
        "issueTypes":{"1":{"iconUrl":"https://s/icon?size=medium"}}})").node());
    const auto &links = response.issue.meta.issueLinks.links;
    ASSERT_EQ(links.size(), 2);
    QVariantMap row = deliveryTicketRow(links.at(0), response.issueTypes, response.statuses);
    EXPECT_EQ(row.value(u"key"_s), u"DEV-1"_s);
    // The icon address gains a format parameter asking for a PNG, appended with & because the
    // address already has a query.
    EXPECT_EQ(row.value(u"iconUrl"_s), u"https://s/icon?size=medium&format=png"_s);
    EXPECT_EQ(row.value(u"statusText"_s), u"IN REVIEW"_s);
    EXPECT_EQ(row.value(u"background"_s).value<QColor>(), CommonFunctions::getStatusColorBackground(4));
    row = deliveryTicketRow(links.at(1), response.issueTypes, response.statuses);
    EXPECT_EQ(row.value(u"key"_s), QString());
    EXPECT_EQ(row.value(u"statusText"_s), QString());
    // With no ticket to read, the category falls back to -1, and the row still carries the
    // background colour for that value.
    EXPECT_EQ(row.value(u"background"_s).value<QColor>(), CommonFunctions::getStatusColorBackground(-1));
}

TEST(JpdPageSummaryTest, readsTheTitleAndTheIconLink)
{
    // A page lacking both parts still gives a summary, with fixed placeholder texts rather than
    // empty ones.
    EXPECT_EQ(parsePageSummary(u"<html><head></head><body>x</body></html>"_s),
              (JpdPageSummary{u"No title found"_s, u"No favicon found"_s}));
    // The parser keeps the spaces around the title. Trimming happens later, in the view, as the
    // documents view test shows.
    EXPECT_EQ(parsePageSummary(u"<title> Spec </title><link rel=\"shortcut icon\" href=\"https://s/f.ico\">"_s),
              (JpdPageSummary{u" Spec "_s, u"https://s/f.ico"_s}));
    // With both kinds of link present, the "icon" one supplies the address although "shortcut
    // icon" comes first.
    EXPECT_EQ(parsePageSummary(u"<title>T</title><link rel=\"shortcut icon\" href=\"/a.ico\"><link rel=\"icon\" href=\"/b.png\">"_s)
                  .favicon,
              u"/b.png"_s);
    // An icon link without an address gives an empty text, unlike a page with no icon link, which
    // gives the placeholder.
    EXPECT_EQ(parsePageSummary(u"<title>T</title><link rel=\"icon\">"_s).favicon, QString());
    // A relative icon is kept as it is, and not shown.
    EXPECT_EQ(parsePageSummary(u"<link rel=\"icon\" href=\"/favicon.ico\">"_s).favicon, u"/favicon.ico"_s);
    EXPECT_FALSE(isShownFavicon(u"/favicon.ico"_s));
    EXPECT_TRUE(isShownFavicon(u"https://s/favicon.ico"_s));
    EXPECT_FALSE(isShownFavicon(u"javascript:alert(1)"_s));
}

// Googletest builds a new fixture for each test, so every test starts with its own site and an
// empty list of requests, and the request counts below need no reset. The site is a member of the
// derived class and is therefore destroyed before the RestTest part.
class JpdPageFetchTest : public RestTest
{
protected:
    fake::FakeJira site;
};

TEST_F(JpdPageFetchTest, fetchesWebPagesOnlyAndWithoutTheCredential)
{
    fake::Route page;
    page.method = u"GET"_s;
    page.path = u"/doc"_s;
    page.status = 200;
    page.headers = {{u"Content-Type"_s, u"text/html; charset=utf-8"_s}};
    page.body = "<html><head><title>Design doc</title><link rel=\"icon\" href=\"/favicon.ico\"></head></html>";
    fake::Route missing;
    // The error page has a title that could be read, so an empty result must come from the 404
    // status and not from the parsing.
    missing.method = u"GET"_s;
    missing.path = u"/gone"_s;
    missing.status = 404;
    missing.body = "<title>Not here</title>";
    // Copied from the good page, so status and content type are fine and the size alone differs:
    // 16 bytes of title plus 307,200 of filler. The title comes first, so the refusal is not
    // caused by a title out of reach.
    fake::Route big = page;
    big.path = u"/big"_s;
    big.body = "<title>x</title>" + QByteArray(300 * 1024, 'a');
    site.setRoutes({page, missing, big});
    // An active account must exist before the fetches. Without a credential that could be sent,
    // the check for a missing authorization header would prove nothing.
    auto account = basicAccount(site.httpUrl());
    activate(account);

    const auto summary = runTask(fetchUrlData(site.httpUrl() + u"/doc"_s));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->title, u"Design doc"_s);
    EXPECT_EQ(summary->favicon, u"/favicon.ico"_s);
    EXPECT_EQ(runTask(fetchUrlData(site.httpUrl() + u"/gone"_s)), std::nullopt);
    EXPECT_EQ(runTask(fetchUrlData(site.httpUrl() + u"/big"_s)), std::nullopt);
    EXPECT_EQ(runTask(fetchUrlData(u"file:///etc/passwd"_s)), std::nullopt);

    // Only the three web pages were asked for, none with the account's credential,
    // and the relative icon was not loaded.
    const auto requests = site.requests();
    // The three are /doc, /gone and /big. The file address gave no result and does not appear
    // here, and a load of the icon would have made a fourth.
    ASSERT_EQ(requests.size(), 3);
    for (const auto &r : requests) {
        EXPECT_FALSE(r.header(u"authorization"_s)) << r.path.toStdString();
        EXPECT_NE(r.path, u"/favicon.ico"_s);
    }
}

// Every documents view reads its page itself: two views of one address ask
// twice, and a view whose address changes shows only the newest page.
TEST_F(JpdPageFetchTest, eachDocumentsViewFetchesItsOwnPageAndFollowsItsNewestAddress)
{
    fake::Route page;
    page.method = u"GET"_s;
    page.path = u"/doc"_s;
    page.status = 200;
    page.headers = {{u"Content-Type"_s, u"text/html"_s}};
    page.body = "<title> Design doc </title>";
    fake::Route slow = page;
    slow.path = u"/slow"_s;
    slow.body = "<title>Old plan</title>";
    // Long enough for the answer to /doc to overtake this one, which puts the two answers in the
    // reverse order of their requests.
    slow.delayMs = 600;
    site.setRoutes({page, slow});
    activate(basicAccount(site.httpUrl()));
    // Reads the site's request list afresh on each call, so the same path can be counted at
    // several points of the test. Each match adds 1 through the bool.
    auto asked = [&](const QString &path) {
        int n = 0;
        for (const auto &r : site.requests())
            n += r.path == path;
        return n;
    };

    // This view is never made active, so setting its address starts nothing, and "failed" is also
    // the state it rests in. It lives to the end of the test to show that it stays so.
    JpdPageSummaryView idle;
    idle.setUrl(site.httpUrl() + u"/doc"_s);
    EXPECT_EQ(idle.state(), u"failed"_s) << "a view that is not shown fetches nothing";

    JpdPageSummaryView first;
    JpdPageSummaryView second;
    for (JpdPageSummaryView *view : {&first, &second}) {
        view->setActive(true);
        view->setUrl(site.httpUrl() + u"/doc"_s);
        // Checked before the event loop runs again, so the loading state must be set by setUrl
        // itself and not by the answer.
        EXPECT_EQ(view->state(), u"loading"_s);
    }
    ASSERT_TRUE(waitUntil([&] { return first.state() == u"ok" && second.state() == u"ok"; }));
    EXPECT_EQ(first.title(), u"Design doc"_s);
    EXPECT_FALSE(first.showFavicon());
    EXPECT_EQ(asked(u"/doc"_s), 2) << "nothing is kept between views";

    JpdPageSummaryView moving;
    moving.setActive(true);
    moving.setUrl(site.httpUrl() + u"/slow"_s);
    moving.setUrl(site.httpUrl() + u"/doc"_s);
    ASSERT_TRUE(waitUntil([&] { return moving.state() == u"ok"; }));
    // Waits past the 600 ms delay. Stopping at the first "ok" would end the test before the old
    // answer had a chance to replace the title.
    spin(900); // the older, slower answer arrives
    EXPECT_EQ(moving.title(), u"Design doc"_s);
    // The slow page really was asked for, so the title above proves that a late answer is dropped,
    // not that the first request was never sent.
    EXPECT_EQ(asked(u"/slow"_s), 1);
    EXPECT_EQ(idle.state(), u"failed"_s);
    // Two from the first pair of views and one from the moving view; the idle view adds none.
    EXPECT_EQ(asked(u"/doc"_s), 3);
}

} // namespace jpd_details_rows_test
