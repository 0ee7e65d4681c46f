// The epic-link and issues-in-epic sections: the epic colour, the searches
// they send, what they show for each answer, paging of the "View all" page
// and a child's status change (against the local fake Jira).

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/screens/issue_details_screen/view/issue_fields/epic_sections_presenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray children(int first, int count, const QString &extra = {})
{
    QStringList issues;
    for (int i = first; i < first + count; ++i)
        issues << QString::fromUtf8(R"({"id":"%1","key":"DEMO-%2","fields":{"summary":"Child %2",
            "status":{"name":"To Do","id":"1","statusCategory":{"id":2}}}})")
                      .arg(10000 + i)
                      .arg(i);
    const QString body = u"{"_s + extra + u"\"issues\":["_s + issues.join(u',') + u"]}"_s;
    return body.toUtf8();
}

QJsonObject epicSectionsBodyOf(const fake::RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

} // namespace

TEST(EpicColour, isTheOneAtATimeHashCutTo30Bits)
{
    // The first three are the published examples of the colour rule; the
    // others are the public one-at-a-time vectors ("a" 0xCA2E9442, "The quick
    // brown fox jumps over the lazy dog" 0x519E91F5) cut to 30 bits.
    const QList<std::pair<QString, quint32>> cases{
        {u"ghx-label-1"_s, 0xFF7E0EC1u},
        {u"ghx-label-14"_s, 0xFF252FE6u},
        {QString(), 0xFF000001u},
        {u"a"_s, 0xFF000000u | (0xCA2E9442u & 0x3FFFFFFFu & 0xFFFFFFu)},
        {u"The quick brown fox jumps over the lazy dog"_s, 0xFF000000u | (0x519E91F5u & 0x3FFFFFFFu & 0xFFFFFFu)},
    };
    for (const auto &[text, argb] : cases)
        EXPECT_EQ(epicColor(text), argb) << text.toStdString();
    EXPECT_EQ(epicColorHash(u"ghx-label-1"_s), 0x177E0EC1u);
    EXPECT_EQ(epicColorHash(u"a"_s), 0xCA2E9442u & 0x3FFFFFFFu);
}

class EpicSectionsTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        useAccount(false);
    }
    QList<fake::RecordedRequest> searches()
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.path == u"/rest/api/2/search"_s)
                out << r;
        return out;
    }
};

TEST_F(EpicSectionsTest, theEpicLinkFindsTheEpicByAQuotedKeyAndColoursItFromItsColourField)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, R"({"issues":[{"id":"10080","key":"DEMO-8",
                                    "fields":{"summary":"Offline mode"}}]})"),
                    Route::json("GET", "/rest/api/2/issue/DEMO-8", 200, R"({"id":"10080","key":"DEMO-8",
                                    "fields":{"customfield_10017":"ghx-label-14"},
                                    "schema":{"customfield_10017":{"type":"string",
                                    "custom":"com.pyxis.greenhopper.jira:gh-epic-color","customId":10017}}})")});
    EpicLinkPresenter p;
    EXPECT_TRUE(p.loading());
    p.setField({{u"id"_s, u"customfield_10014"_s}, {u"value"_s, u"DEMO-8"_s}});
    ASSERT_TRUE(waitUntil([&] { return !p.loading(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(p.shown());
    EXPECT_TRUE(p.hasEpic());
    EXPECT_EQ(p.summary(), u"Offline mode"_s);
    EXPECT_EQ(p.chipColor().rgba(), 0xFF252FE6u);
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(epicSectionsBodyOf(searches().at(0)).value(u"jql"_s).toString(), u"key in (\"DEMO-8\")"_s);
    // A later field (a redraw) does not search again.
    p.setField({{u"id"_s, u"customfield_10014"_s}, {u"value"_s, u"DEMO-8"_s}});
    EXPECT_EQ(searches().size(), 1);
}

TEST_F(EpicSectionsTest, theEpicLinkEndsItsPlaceholderOnEveryFailure)
{
    struct Case {
        const char *name;
        QList<Route> routes;
        bool hasEpic;
        quint32 colour;
        QString failure; // the words shown under the header
    };
    const QList<Case> cases{
        {"the search fails", {Route::json("POST", "/rest/api/2/search", 400, R"({"errorMessages":["bad"]})")}, false, 0,
         u"bad"_s},
        {"no such epic", {Route::json("POST", "/rest/api/2/search", 200, R"({"issues":[]})")}, false, 0, {}},
        {"the epic's details fail (the chip keeps the plain colour)",
         {Route::json("POST", "/rest/api/2/search", 200, R"({"issues":[{"id":"1","key":"DEMO-8","fields":{"summary":"E"}}]})"),
          Route::json("GET", "/rest/api/2/issue/DEMO-8", 500, "{}")},
         true, 0xFF000001u, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        jira.setRoutes(c.routes);
        EpicLinkPresenter p;
        p.setField({{u"value"_s, u"DEMO-8"_s}});
        ASSERT_TRUE(waitUntil([&] { return !p.loading(); }, std::chrono::seconds(10)));
        EXPECT_TRUE(p.shown()); // the header stays
        EXPECT_EQ(p.hasEpic(), c.hasEpic);
        EXPECT_EQ(p.failure(), c.failure);
        if (c.hasEpic) {
            EXPECT_EQ(p.chipColor().rgba(), c.colour);
        }
    }

    // Without a value nothing shows and nothing is asked.
    jira.clearRequests();
    EpicLinkPresenter none;
    none.setField({{u"value"_s, QVariant()}});
    EXPECT_FALSE(none.shown());
    EXPECT_FALSE(none.started());
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(EpicSectionsTest, theSectionShowsFiveCardsAndViewAllOnlyForMore)
{
    struct Case {
        int count;
        int cards;
        bool viewAll;
    };
    for (const Case &c : QList<Case>{{0, 0, false}, {5, 5, false}, {6, 5, true}}) {
        SCOPED_TRACE(c.count);
        jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, children(1, c.count, u"\"total\":%1,"_s.arg(c.count)))});
        jira.clearRequests();
        IssuesInEpicPresenter p;
        p.setEpicKey(u"DEMO-8"_s);
        ASSERT_TRUE(waitUntil([&] { return p.shown(); }, std::chrono::seconds(10)));
        EXPECT_EQ(p.sectionRows().size(), c.cards);
        EXPECT_EQ(p.rows().size(), c.count);
        EXPECT_EQ(p.showViewAll(), c.viewAll);
        ASSERT_EQ(searches().size(), 1);
        EXPECT_EQ(epicSectionsBodyOf(searches().at(0)).value(u"jql"_s).toString(), u"'Epic Link' = \"DEMO-8\""_s);
    }

    // A failed search shows the section with the reason instead of cards.
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 400, R"({"errorMessages":["no"]})")});
    IssuesInEpicPresenter failed;
    failed.setEpicKey(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return !failed.fetching(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(failed.shown());
    EXPECT_EQ(failed.failure(), u"no"_s);
    EXPECT_TRUE(failed.sectionRows().isEmpty());
}

TEST_F(EpicSectionsTest, aFailedSearchSaysWhyInWordsAndRetrySearchesAgain)
{
    const Route down = Route::json("POST", "/rest/api/2/search", 503, "<html><title>Service Unavailable</title></html>");
    const Route refused = Route::json("POST", "/rest/api/2/search", 403,
                                      R"({"errorMessages":["You may not browse this project."],"errors":{}})");

    // The epic link: the reason, then the placeholder while Retry reads, then the chip.
    jira.setRoutes({refused});
    EpicLinkPresenter link;
    link.setField({{u"value"_s, u"DEMO-8"_s}});
    ASSERT_TRUE(waitUntil([&] { return !link.loading(); }, std::chrono::seconds(10)));
    EXPECT_EQ(link.failure(), u"You may not browse this project."_s);
    EXPECT_FALSE(link.hasEpic());
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200,
                                R"({"issues":[{"id":"1","key":"DEMO-8","fields":{"summary":"Offline mode"}}]})")});
    jira.clearRequests();
    link.retry();
    EXPECT_TRUE(link.loading());
    EXPECT_TRUE(link.failure().isEmpty());
    link.retry(); // a second tap while it reads asks nothing more
    ASSERT_TRUE(waitUntil([&] { return !link.loading(); }, std::chrono::seconds(10)));
    EXPECT_EQ(searches().size(), 1);
    EXPECT_TRUE(link.hasEpic());
    EXPECT_EQ(link.summary(), u"Offline mode"_s);
    EXPECT_TRUE(link.failure().isEmpty());
    link.retry(); // nothing failed: nothing is read
    EXPECT_EQ(searches().size(), 1);

    // The children: an error page gives its status in words, never its markup;
    // Retry reads the first page again and the cards replace the reason.
    jira.setRoutes({down});
    IssuesInEpicPresenter section;
    section.setEpicKey(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return !section.fetching(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(section.shown());
    EXPECT_FALSE(section.failure().isEmpty());
    EXPECT_FALSE(section.failure().contains(u"<"_s)) << section.failure().toStdString();
    EXPECT_TRUE(section.failure().contains(u"503"_s)) << section.failure().toStdString();
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, children(1, 2, u"\"total\":2,"_s))});
    jira.clearRequests();
    section.retry();
    ASSERT_TRUE(waitUntil([&] { return !section.fetching() && section.rows().size() == 2; }, std::chrono::seconds(10)));
    EXPECT_TRUE(section.failure().isEmpty());
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(epicSectionsBodyOf(searches().at(0)).value(u"startAt"_s).toInt(), 0);

    // A further page of "View all" that fails keeps the cards it has; Retry
    // asks for that page again.
    Route first = Route::json("POST", "/rest/api/2/search", 200, children(1, 20, u"\"startAt\":0,\"total\":23,"_s));
    Route second = Route::json("POST", "/rest/api/2/search", 502, R"({"errorMessages":["Bad gateway"]})");
    second.bodyMatch = QJsonObject{{u"startAt"_s, 20}};
    jira.setRoutes({second, first});
    IssuesInEpicPresenter paged;
    paged.setEpicKey(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return paged.rows().size() == 20; }, std::chrono::seconds(10)));
    paged.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return !paged.fetching() && !paged.failure().isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(paged.failure(), u"Bad gateway\nA gateway between you and the site got no usable answer from it (status 502, bad gateway). Try again later."_s);
    EXPECT_EQ(paged.rows().size(), 20);
    second = Route::json("POST", "/rest/api/2/search", 200, children(21, 3, u"\"startAt\":20,\"total\":23,"_s));
    second.bodyMatch = QJsonObject{{u"startAt"_s, 20}};
    jira.setRoutes({second, first});
    paged.retry();
    ASSERT_TRUE(waitUntil([&] { return !paged.fetching() && paged.rows().size() == 23; }, std::chrono::seconds(10)));
    EXPECT_TRUE(paged.failure().isEmpty());
}

TEST_F(EpicSectionsTest, viewAllPagesOnWithStartAtOnDataCenterAndTheTokenOnCloud)
{
    Route first = Route::json("POST", "/rest/api/2/search", 200, children(1, 20, u"\"startAt\":0,\"total\":23,"_s));
    Route second = Route::json("POST", "/rest/api/2/search", 200, children(21, 3, u"\"startAt\":20,\"total\":23,"_s));
    second.bodyMatch = QJsonObject{{u"startAt"_s, 20}};
    jira.setRoutes({second, first});
    IssuesInEpicPresenter dc;
    dc.setEpicKey(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return dc.shown(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(dc.hasMore());
    dc.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return dc.rows().size() == 23; }, std::chrono::seconds(10)));
    EXPECT_FALSE(dc.hasMore());
    dc.fetchMore(); // nothing left to ask for
    EXPECT_EQ(searches().size(), 2);

    jira.clearRequests();
    useAccount(true);
    Route cloudFirst = Route::json("POST", "/rest/api/3/search/jql", 200, children(1, 20, u"\"nextPageToken\":\"p2\","_s));
    Route cloudSecond = Route::json("POST", "/rest/api/3/search/jql", 200, children(21, 1, u"\"isLast\":true,"_s));
    cloudSecond.bodyMatch = QJsonObject{{u"nextPageToken"_s, u"p2"_s}};
    jira.setRoutes({cloudSecond, cloudFirst});
    IssuesInEpicPresenter cloud;
    cloud.setEpicKey(u"EX-8"_s);
    ASSERT_TRUE(waitUntil([&] { return cloud.shown(); }, std::chrono::seconds(10)));
    cloud.fetchMore();
    ASSERT_TRUE(waitUntil([&] { return cloud.rows().size() == 21; }, std::chrono::seconds(10)));
    EXPECT_FALSE(cloud.hasMore());
}

TEST_F(EpicSectionsTest, aChildsNewStatusGoesToTheBlocAndIntoTheSectionsOwnCard)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200,
                                R"({"total":2,"issues":[{"key":"DEMO-20","fields":{"summary":"No id",
                                    "status":{"name":"To Do","statusCategory":{"id":2}}}},
                                    {"id":"10021","key":"DEMO-21","fields":{"summary":"With id"}}]})")});
    IssueDetailsScreenBloc bloc;
    IssuesInEpicPresenter p;
    p.setDetailsBloc(&bloc);
    p.setField({{u"id"_s, u"issues_in_epic"_s}, {u"name"_s, u"Issues in Epic"_s}});
    p.setEpicKey(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return p.shown(); }, std::chrono::seconds(10)));
    const QVariantMap noId = p.rows().at(0).toMap();
    const QVariantMap withId = p.rows().at(1).toMap();
    EXPECT_EQ(IssuesInEpicPresenter::chooserId(noId), 0);
    EXPECT_EQ(IssuesInEpicPresenter::chooserId(withId), 10021);

    QSignalSpy sent(&p, &IssuesInEpicPresenter::eventSent);
    // A transition the site refused changes nothing.
    EXPECT_FALSE(p.applyTransition(noId, {{u"name"_s, u"Done"_s}, {u"result"_s, 400}}));
    EXPECT_EQ(sent.count(), 0);
    const QVariantMap done{{u"name"_s, u"Done"_s}, {u"id"_s, u"3"_s}, {u"statusCategory"_s, QVariantMap{{u"id"_s, 3}}},
                           {u"result"_s, 204}};
    EXPECT_TRUE(p.applyTransition(noId, done));
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toString(), u"UpdateEpicIssueLinkStatus"_s);
    EXPECT_EQ(sent.at(0).at(1).toString(), u"0"_s);
    EXPECT_EQ(p.rows().at(0).toMap().value(u"statusName"_s).toString(), u"Done"_s);
    EXPECT_EQ(p.rows().at(0).toMap().value(u"statusCategoryId"_s).toInt(), 3);
    EXPECT_EQ(p.rows().at(1).toMap().value(u"statusName"_s).toString(), QString());
    EXPECT_FALSE(p.rows().at(0).toMap().value(u"hasId"_s).toBool());
}

// The sections follow the site: a change heard for one of the children (or a
// new issue, which may be one) reads the children again; a change of the epic
// looks it up again; a change of any other issue reads nothing.
TEST_F(EpicSectionsTest, theSectionsReadAgainWhenTheirIssuesChangeOnTheSite)
{
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, children(1, 2, u"\"total\":2,"_s))});
    IssuesInEpicPresenter p;
    p.setEpicKey(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return p.shown() && !p.fetching(); }, std::chrono::seconds(10)));
    ASSERT_EQ(p.rows().size(), 2);

    struct Case {
        const char *name;
        QString key;
        bool created;
        bool readsAgain;
    };
    const QList<Case> cases{
        {"a child", u"DEMO-2"_s, false, true},
        {"a child named by its id", u"10001"_s, false, true},
        {"a new issue", u"DEMO-40"_s, true, true},
        {"another issue", u"DEMO-77"_s, false, false},
    };
    int count = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++count;
        jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200, children(1, count, u"\"total\":%1,"_s.arg(count)))});
        jira.clearRequests();
        IssueChangeHub::instance()->announce(c.key, c.created);
        if (c.readsAgain) {
            ASSERT_TRUE(waitUntil([&] { return p.rows().size() == count; }, std::chrono::seconds(10)));
            EXPECT_EQ(searches().size(), 1);
        } else {
            spin(100);
            EXPECT_TRUE(searches().isEmpty());
            --count;
        }
    }

    // The epic link: the epic is looked up again when it changes.
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200,
                                R"({"issues":[{"id":"10008","key":"DEMO-8","fields":{"summary":"Launch"}}]})")});
    EpicLinkPresenter link;
    link.setField({{u"value"_s, u"DEMO-8"_s}});
    ASSERT_TRUE(waitUntil([&] { return link.hasEpic() && !link.loading(); }, std::chrono::seconds(10)));
    EXPECT_EQ(link.summary(), u"Launch"_s);
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200,
                                R"({"issues":[{"id":"10008","key":"DEMO-8","fields":{"summary":"Launch day"}}]})")});
    IssueChangeHub::instance()->announce(u"DEMO-8"_s);
    EXPECT_TRUE(waitUntil([&] { return link.summary() == u"Launch day"_s; }, std::chrono::seconds(10)));

    // A change heard while the epic is being looked up: the answer on its way
    // predates it, so one more look-up follows.
    Route slow = Route::json("POST", "/rest/api/2/search", 200,
                             R"({"issues":[{"id":"10008","key":"DEMO-8","fields":{"summary":"Launch delayed"}}]})");
    slow.delayMs = 400;
    jira.setRoutes({slow});
    jira.clearRequests();
    IssueChangeHub::instance()->announce(u"DEMO-8"_s);
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 1; }, std::chrono::seconds(10)));
    jira.setRoutes({Route::json("POST", "/rest/api/2/search", 200,
                                R"({"issues":[{"id":"10008","key":"DEMO-8","fields":{"summary":"Launch week"}}]})")});
    IssueChangeHub::instance()->announce(u"DEMO-8"_s);
    EXPECT_TRUE(waitUntil([&] { return link.summary() == u"Launch week"_s; }, std::chrono::seconds(10)))
        << "the chip reads \"" << link.summary().toStdString() << "\"";
    EXPECT_EQ(searches().size(), 2);
}
