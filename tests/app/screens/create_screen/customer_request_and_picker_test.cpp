// The request-type chooser's bloc and the issue picker's bloc against the
// local fake Jira: which list each site kind reads, the rows the views draw,
// the ticks a search keeps and a refresh clears, and a superseded search.

#include "app/screens/create_screen/customer_request_screen/bloc/customer_request_bloc.h"
#include "app/screens/create_screen/issue_picker_bottom_sheet/bloc/issue_picker_bloc.h"
#include "app/screens/create_screen/widgets/safe_rich_text.h"

#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace customer_request_and_picker_test {

using namespace orvane;
using namespace orvane::create_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;

namespace {

// Each test gets a fresh fixture and so its own fake server. A test has to call useSite before it
// makes a bloc load or search, because the active account points requests at that server and sets
// the site kind.
class ChooserAndPickerTest : public RestTest
{
protected:
    fake::FakeJira jira;

    // Makes an account on the fake server's address the active one. The flag is set before
    // activate receives the account, and a second call within one test switches the site kind
    // while the server stays the same.
    void useSite(bool cloud)
    {
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = cloud;
        activate(account);
    }
    // Polls the bloc's state for up to ten seconds, then returns whatever state it is in. A
    // timeout is not reported to the caller, so a test that goes on to read rows or sections
    // checks the kind again first. If the bloc already has the wanted kind, this returns at once
    // with the old state.
    template <class Bloc>
    QVariantMap waitForKind(Bloc &bloc, const QString &kind)
    {
        waitUntil([&] { return bloc.stateMap().value(u"kind"_s).toString() == kind; }, std::chrono::seconds(10));
        return bloc.stateMap();
    }
};

// The two entries differ on purpose. The first has a name, a description with a remote image, and
// two icon sizes; the second has neither name nor description, and its icon address already
// carries a query string.
const char *kCloudTypes = R"({"values":[
  {"id":"11","name":"Get IT help","descriptionHtml":"<p>Ask <b>us</b><img src=\"https://tracker.example/x.png\"></p>",
   "icon":{"id":"10","_links":{"iconUrls":{"48x48":"https://site/icon48.svg","24x24":"https://site/icon24.svg"}}}},
  {"id":"12","icon":{"_links":{"iconUrls":{"48x48":"https://site/icon?size=large"}}}}]})";

TEST_F(ChooserAndPickerTest, chooserReadsTheListOfTheSiteKindAndDrawsItsRows)
{
    // The lists titles, subtitles and icons run in parallel, one entry per expected row. Only the
    // length of titles is compared with the reply, so a new case must keep the other two equally
    // long or at(i) goes out of range.
    struct Case {
        const char *name;
        bool cloud;
        qint64 issueId;
        Route route;
        QString path;
        QStringList titles;
        QList<bool> subtitles;
        // The marker {site} stands for the fake server's address, which is only known at run time
        // and is filled in just before the comparison.
        QStringList icons;
    } cases[] = {
        {"Cloud: the service-desk list, no issue named", true, 10001,
         Route::json("GET", "/rest/servicedeskapi/requesttype", 200, kCloudTypes), "/rest/servicedeskapi/requesttype",
         {"Get IT help", ""}, {true, false}, {"https://site/icon48.svg?format=png", "https://site/icon?size=large&format=png"}},
        {"Data Center: the issue's list, -1 sent as it is", false, -1,
         Route::json("GET", "/rest/servicedesk/1/servicedesk/request/edit/-1/request-types", 200,
                     R"({"validRequestTypes":[{"id":3,"name":"Fix a laptop","icon":10504}]})"),
         "/rest/servicedesk/1/servicedesk/request/edit/-1/request-types",
         {"Fix a laptop"}, {false},
         {"{site}/servicedesk/customershim/secure/viewavatar?avatarType=SD_REQTYPE&avatarId=10504&format=png"}},
        {"an empty list: no rows at all", false, 7,
         Route::json("GET", "/rest/servicedesk/1/servicedesk/request/edit/7/request-types", 200, R"({})"),
         "/rest/servicedesk/1/servicedesk/request/edit/7/request-types", {}, {}, {}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        useSite(c.cloud);
        // The server outlives the loop pass, so its request log is emptied here; otherwise the
        // count of one below would include earlier cases.
        jira.clearRequests();
        jira.setRoutes({c.route});
        // A new bloc for each case, so that each starts from the initial state and cannot pass on
        // rows left by the case before.
        CustomerRequestBloc bloc;
        EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"CustomerRequestInitial"_s);
        bloc.load(c.issueId);
        const QVariantMap state = waitForKind(bloc, u"CustomerRequestTypesLoaded"_s);
        ASSERT_EQ(state.value(u"kind"_s), u"CustomerRequestTypesLoaded"_s);
        ASSERT_EQ(jira.requests().size(), 1);
        EXPECT_EQ(jira.requests().first().path, c.path);
        // The experimental header must be present for Cloud and absent for Data Center, so one
        // comparison with the flag covers both.
        EXPECT_EQ(jira.requests().first().header(u"x-experimentalapi"_s).has_value(), c.cloud);
        const QVariantList rows = state.value(u"rows"_s).toList();
        // Stops the test before the loop indexes the expected lists. For the empty reply both
        // sizes are 0 and the loop does not run.
        ASSERT_EQ(rows.size(), c.titles.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows.at(i).toMap();
            EXPECT_EQ(row.value(u"name"_s).toString(), c.titles.at(i));
            EXPECT_EQ(row.value(u"hasDescription"_s).toBool(), c.subtitles.at(i));
            QString icon = c.icons.at(i);
            icon.replace(u"{site}"_s, jira.httpUrl());
            // The 48x48 icon wins over the 24x24 one. The format parameter is joined with ? on a
            // plain address and with & when a query exists: icon?size=large becomes
            // icon?size=large&format=png.
            EXPECT_EQ(row.value(u"iconUrl"_s).toString(), icon);
        }
        if (c.cloud) {
            const QString description = rows.first().toMap().value(u"description"_s).toString();
            EXPECT_TRUE(description.contains(u"<b>us</b>"_s)) << description.toStdString();
            EXPECT_FALSE(description.contains(u"tracker.example"_s)) << "remote images are dropped";
            EXPECT_EQ(bloc.requestTypeAt(0).value(u"id"_s).toLongLong(), 11);
        }
    }
}

TEST_F(ChooserAndPickerTest, aFailedChooserLoadShowsTheErrorState)
{
    useSite(true);
    jira.setRoutes({Route::json("GET", "/rest/servicedeskapi/requesttype", 403, R"({"errorMessages":["No access"]})")});
    CustomerRequestBloc bloc;
    bloc.load(1);
    const QVariantMap state = waitForKind(bloc, u"CustomerRequestLoadFailed"_s);
    EXPECT_EQ(state.value(u"kind"_s), u"CustomerRequestLoadFailed"_s);
    EXPECT_EQ(state.value(u"message"_s).toString(), u"No access"_s) << "Jira's reason, not the reply";
    // With no list loaded, asking for the first type gives an empty map instead of failing on the
    // index.
    EXPECT_TRUE(bloc.requestTypeAt(0).isEmpty());

    // Retry reads the same list again.
    jira.setRoutes({Route::json("GET", "/rest/servicedeskapi/requesttype", 200, kCloudTypes)});
    bloc.reload();
    EXPECT_EQ(waitForKind(bloc, u"CustomerRequestTypesLoaded"_s).value(u"rows"_s).toList().size(), 2);
}

TEST_F(ChooserAndPickerTest, richTextKeepsMarkupAndDropsWhatLoadsFromElsewhere)
{
    // The expected text shows the rules: the event handler and the style go but their tags stay,
    // img and iframe go whole, and the link keeps its href. The &amp; entity stays escaped.
    const QString out = safeRichText(
        u"<p onclick=\"x()\">a &amp; b<br><img src=\"http://e/x.png\"><iframe src=\"http://e\"></iframe>"
        u"<span style=\"background:url(http://e/y)\">s</span><a href=\"https://site/browse/A-1\">A-1</a></p>"_s);
    EXPECT_EQ(out, u"<p>a &amp; b<br><span>s</span><a href=\"https://site/browse/A-1\">A-1</a></p>"_s);
}

// Builds a picker reply from short strings: "hs:History:OPS-1,OPS-2" becomes section hs, labelled
// History, with two issues. The label is required, while missing or empty keys give a section with
// no issues. Values are not JSON-escaped, so they must not contain quotes, and colons or commas
// would split them.
QByteArray pickerBody(const QStringList &sections)
{
    // Each entry: "id:label:KEY1,KEY2".
    QByteArray out = "{\"sections\":[";
    for (int i = 0; i < sections.size(); ++i) {
        const QStringList parts = sections.at(i).split(u':');
        QByteArray issues;
        for (const QString &key : parts.value(2).split(u',', Qt::SkipEmptyParts)) {
            if (!issues.isEmpty())
                issues += ',';
            issues += "{\"key\":\"" + key.toUtf8() + "\",\"summaryText\":\"About " + key.toUtf8() +
                      "\",\"img\":\"/images/icons/task.svg\"}";
        }
        if (i)
            out += ',';
        out += "{\"id\":\"" + parts.at(0).toUtf8() + "\",\"label\":\"" + parts.at(1).toUtf8() + "\",\"issues\":[" +
               issues + "]}";
    }
    return out + "]}";
}

// Ties a reply to one search text, so several routes can share the path and each search gets its
// own body. The text is passed unencoded, and delayMs holds the reply back.
Route pickerRoute(const QString &query, const QByteArray &body, int delayMs = 0)
{
    Route r = Route::json("GET", "/rest/api/2/issue/picker", 200, body);
    r.queryMatch = {{u"query"_s, query}};
    r.delayMs = delayMs;
    return r;
}

// Lists the keys of the selected tickets in the order the bloc returns them; a ticket without a
// key shows up as an empty string.
QStringList ticked(const IssuePickerBloc &bloc)
{
    QStringList out;
    for (const auto &t : bloc.selectedTickets())
        out << t.key.value_or(QString());
    return out;
}

TEST_F(ChooserAndPickerTest, pickerUrlSendsTheCloudFilterVerbatimAndTheQueryEncoded)
{
    for (bool cloud : {true, false}) {
        SCOPED_TRACE(cloud ? "Cloud" : "Data Center");
        useSite(cloud);
        jira.clearRequests();
        jira.setRoutes({pickerRoute(u"a b&c"_s, pickerBody({}))});
        IssuePickerBloc bloc;
        bloc.search(u"OPS-2"_s, u"a b&c"_s);
        waitForKind(bloc, u"IssuePickerLoaded"_s);
        ASSERT_EQ(jira.requests().size(), 1);
        // The filter is written already encoded, and its commas stay bare. Encoding it a second
        // time would turn %20 into %2520 and break the match. Data Center sends no such parameter.
        const QString jql =
            cloud ? u"&currentJQL=project%20IN%20projectsWhereUserHasPermission%28%22Link%20Issues%22%29%20AND%20%28"
                    u"resolution%20%3D%20Unresolved%20OR%20statusCategory%20%21%3D%20Done%29%20ORDER%20BY%20priority"
                    u"%20DESC,%20updated%20DESC"_s
                  : QString();
        const QString expected = u"currentProjectId=&showSubTaskParent=true&showSubTasks=true&currentIssueKey=OPS-2"_s +
                                 jql + u"&query=a%20b%26c"_s;
        // The whole query is compared as one string, so the order of the parameters matters as
        // well as their values.
        EXPECT_EQ(jira.requests().first().query.toStdString(), expected.toStdString());
    }
}

TEST_F(ChooserAndPickerTest, ticksFollowTheirIssueAcrossSearchesAndARefreshClearsThem)
{
    useSite(false);
    jira.setRoutes({pickerRoute(u"o"_s, pickerBody({u"hs:History:OPS-1,OPS-2"_s, u"cs:Current:OPS-1,OPS-3"_s})),
                    pickerRoute(u"op"_s, pickerBody({u"cs:Current:OPS-2"_s, u"hs:History:OPS-2,OPS-4"_s})),
                    pickerRoute(u""_s, pickerBody({u"hs:History:OPS-2"_s, u"empty:Nothing:"_s}))});
    IssuePickerBloc bloc;
    bloc.search(u"OPS-9"_s, u"o"_s);
    ASSERT_EQ(waitForKind(bloc, u"IssuePickerLoaded"_s).value(u"kind"_s), u"IssuePickerLoaded"_s);

    // OPS-1 stands in two sections: the tick goes to the first only.
    bloc.toggle(1, 0); // Current / OPS-1
    bloc.toggle(0, 1); // History / OPS-2
    waitUntil([&] { return ticked(bloc).size() == 2; });
    EXPECT_EQ(ticked(bloc), (QStringList{u"OPS-1"_s, u"OPS-2"_s}));
    EXPECT_TRUE(bloc.issuePicker()->sections.at(0).issues.at(0).isSelected) << "first section holding OPS-1";
    EXPECT_FALSE(bloc.issuePicker()->sections.at(1).issues.at(0).isSelected);

    // A new search: OPS-2 keeps its tick in the section of the same id; OPS-1 is gone.
    bloc.search(u"OPS-9"_s, u"op"_s);
    // The first search already left the bloc in the loaded state, so the kind alone would end the
    // wait too early. The change in ticks shows that the second reply has arrived.
    waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"IssuePickerLoaded"_s && ticked(bloc) != QStringList{u"OPS-1"_s, u"OPS-2"_s}; });
    EXPECT_EQ(ticked(bloc), QStringList{u"OPS-2"_s});
    // OPS-2 was ticked under hs. The new reply lists it under cs first and hs second, and only the
    // hs copy stays ticked, so position does not decide.
    EXPECT_FALSE(bloc.issuePicker()->sections.at(0).issues.at(0).isSelected) << "another section id keeps no tick";

    // Unticking a ticket that no section holds changes nothing and shows the result again.
    IssuePickerTicket stranger;
    stranger.key = u"NOPE-1"_s;
    bloc.add(SelectUnSelectTicket{stranger});
    EXPECT_EQ(ticked(bloc), QStringList{u"OPS-2"_s});
    EXPECT_EQ(bloc.stateMap().value(u"kind"_s), u"IssuePickerLoaded"_s);

    // The last argument asks for a refresh. The reply again holds OPS-2 under hs, where an
    // ordinary search would have kept its tick, so an empty selection can only come from the
    // refresh.
    bloc.search(u"OPS-9"_s, QString(), true);
    waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"IssuePickerLoaded"_s && ticked(bloc).isEmpty(); });
    EXPECT_TRUE(ticked(bloc).isEmpty()) << "a refresh clears every tick";
    const QVariantList sections = bloc.stateMap().value(u"sections"_s).toList();
    // A section without issues still counts, so both sections reach the view and the second has an
    // empty ticket list.
    ASSERT_EQ(sections.size(), 2);
    EXPECT_TRUE(sections.at(1).toMap().value(u"tickets"_s).toList().isEmpty());
    // The reply gives the image as a path on the site; the row must hold the full address with the
    // format parameter added.
    EXPECT_EQ(sections.at(0).toMap().value(u"tickets"_s).toList().first().toMap().value(u"imageUrl"_s).toString(),
              jira.httpUrl() + u"/images/icons/task.svg?format=png"_s);
}

TEST_F(ChooserAndPickerTest, onlyTheReplyToTheLatestSearchIsShown)
{
    useSite(false);
    // The first search is answered after 600 ms and the second without delay, so the replies
    // arrive in the reverse order of the searches.
    jira.setRoutes({pickerRoute(u"s"_s, pickerBody({u"a:Slow:OPS-1"_s}), 600),
                    pickerRoute(u"sf"_s, pickerBody({u"a:Fast:OPS-2"_s}))});
    IssuePickerBloc bloc;
    bloc.search(u"OPS-9"_s, u"s"_s);
    bloc.search(u"OPS-9"_s, u"sf"_s);
    waitForKind(bloc, u"IssuePickerLoaded"_s);
    // Waiting 900 ms outlasts the 600 ms delay, giving the older reply time to arrive and
    // overwrite the newer one if the bloc let it.
    spin(900);
    ASSERT_TRUE(bloc.issuePicker());
    EXPECT_EQ(bloc.issuePicker()->sections.first().label, u"Fast"_s);
    EXPECT_EQ(jira.requests().size(), 2) << "each keystroke searches at once";

    // This route has no query condition, so it answers any search text with status 500.
    jira.setRoutes({Route::json("GET", "/rest/api/2/issue/picker", 500, "{}")});
    bloc.search(u"OPS-9"_s, u"x"_s);
    const QVariantMap failed = waitForKind(bloc, u"IssuePickerLoadFailed"_s);
    EXPECT_EQ(failed.value(u"kind"_s), u"IssuePickerLoadFailed"_s);
    const QString words = failed.value(u"message"_s).toString();
    // The message must name the status code but not repeat the body, which here is just an empty
    // JSON object.
    EXPECT_TRUE(words.contains(u"500"_s)) << words.toStdString();
    EXPECT_FALSE(words.contains(u"{}"_s)) << "never the raw reply";

    // Retry runs the same search again.
    jira.clearRequests();
    jira.setRoutes({pickerRoute(u"x"_s, pickerBody({u"a:Again:OPS-3"_s}))});
    bloc.retry();
    ASSERT_TRUE(waitForKind(bloc, u"IssuePickerLoaded"_s).value(u"kind"_s) == u"IssuePickerLoaded"_s);
    EXPECT_EQ(bloc.issuePicker()->sections.first().label, u"Again"_s) << "the route answers only the same query";
}

} // namespace

} // namespace customer_request_and_picker_test
