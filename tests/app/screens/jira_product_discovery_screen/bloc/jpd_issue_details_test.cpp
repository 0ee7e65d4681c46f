// The idea details panel of a Product Discovery page against the local fake
// Jira serving the demo discovery project: one load of five requests per
// opening, nothing for the idea already open, a new load for another idea,
// the side panels it closes, and the decisions it makes from the card and
// the watchers (sections, the eye, where the panel stands).

#include "app/screens/jira_product_discovery_screen/bloc/issue_details_bloc/issue_details_bloc.h"

#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"
#include "tests/app/network/app_service/rest_test_support.h"
#include "tests/app/screens/jira_product_discovery_screen/bloc/jpd_board_fixture.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace jpd_issue_details_test {

using namespace orvane;
using namespace orvane::jpd_screen;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using fake::Route;

namespace {

constexpr qint64 kJpdIssueDetailsProject = 10100;
const QString kJpdIssueDetailsAccountId = u"5b10ac8d82e05b22cc7d4ef5"_s;

class NoFlows : public JpdFlows
{
public:
    QCoro::Task<> run(JiraProductDiscoveryBloc &, JpdFlowRequest) override { co_return; }
};

class JpdIssueDetailsTest : public RestTest
{
protected:
    fake::FakeJira jira;
    std::unique_ptr<JiraProductDiscoveryBloc> bloc;
    JpdIssueDetails *details = nullptr;
    int opened = 0;

    void SetUp() override
    {
        RestTest::SetUp();
        local_data::SharedPreferenceWrapper::Context context;
        context.currentUser = []() -> std::optional<User> {
            const auto &user = AppBlocValues::currentUser();
            return user ? std::optional<User>(*user) : std::nullopt;
        };
        local_data::SharedPreferenceWrapper::setContext(context);
        jira.setRoutes(Route::loadSet(fixturePath("jpd/routes.json")));
        auto account = basicAccount(jira.httpUrl());
        account.isCloud = true;
        account.accountId = kJpdIssueDetailsAccountId;
        activate(account);
        auto user = std::make_shared<User>();
        user->baseUrl = jira.httpUrl();
        user->username = u"user"_s;
        user->accountId = kJpdIssueDetailsAccountId;
        user->isCloud = true;
        AppBlocValues::setCurrentUser(user);

        JpdBlocServices services;
        services.flows = std::make_shared<NoFlows>();
        services.showToast = [](QString) {};
        services.texts = JpdBlocTexts{};
        bloc = std::make_unique<JiraProductDiscoveryBloc>(services);
        bloc->setShortestSide(800);
        JpdIssueDetails::Services panel;
        panel.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); };
        panel.logOpened = [this] { ++opened; };
        details = new JpdIssueDetails(bloc.get(), panel);

        LoadJiraProductDiscovery e;
        e.projectId = kJpdIssueDetailsProject;
        e.projectTitle = u"Roadmap"_s;
        bloc->add(e);
        ASSERT_TRUE(waitUntil([&] { return bloc->isProjectLoaded() && !bloc->board().shownCards.isEmpty(); },
                              std::chrono::seconds(15)));
        spin(200);
    }
    void TearDown() override
    {
        bloc.reset();
        AppBlocValues::setCurrentUser(nullptr);
        local_data::SharedPreferenceWrapper::setContext({});
        RestTest::TearDown();
    }

    void open(const QString &key, bool insights = false)
    {
        runTask(details->showIssueDetails(key, insights), std::chrono::seconds(15));
    }

    // The requests of one load, by what they ask.
    QStringList detailRequests(qsizetype from) const
    {
        QStringList out;
        const auto all = jira.requests();
        for (qsizetype i = from; i < all.size(); ++i) {
            const auto &r = all.at(i);
            if (r.path == u"/gateway/api/graphql")
                out << u"insights"_s;
            else if (r.path == u"/rest/polaris/issues/get")
                out << u"details"_s;
            else if (r.path == u"/rest/gira/1/")
                out << u"history"_s;
            else if (r.path.endsWith(u"/watchers"))
                out << u"watchers"_s;
            else if (r.path == u"/rest/polaris/delivery-data/data")
                out << u"delivery"_s;
            else
                out << r.path;
        }
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(JpdIssueDetailsTest, oneOpeningLoadsOnceAndTheSameIdeaAgainDoesNothing)
{
    const qsizetype before = jira.requests().size();
    open(u"IDEA-7"_s);
    EXPECT_TRUE(details->isOpen());
    EXPECT_FALSE(details->isLoading());
    EXPECT_EQ(bloc->openIdeaKey(), u"IDEA-7"_s);
    EXPECT_TRUE(bloc->isIdeaDetailsOpen());
    EXPECT_EQ(detailRequests(before),
              (QStringList{u"delivery"_s, u"details"_s, u"history"_s, u"insights"_s, u"watchers"_s}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(details->contentIndex(), int(JpdDetailsTab::Overview));

    // What the load brought: the description, comments newest first, the
    // watchers (the account among them), insights, history and delivery.
    EXPECT_EQ(details->summary(), u"Saved filters shared across views"_s);
    ASSERT_EQ(details->descriptionBlocks().size(), 1);
    ASSERT_EQ(details->comments().size(), 2);
    EXPECT_EQ(details->comments().first().toMap().value(u"date"_s), u"18 November 2026"_s);
    EXPECT_EQ(details->watcherCount(), 2);
    EXPECT_TRUE(details->watched());
    EXPECT_FALSE(details->insights().isEmpty());
    EXPECT_FALSE(details->history().isEmpty());
    ASSERT_TRUE(details->deliveryData());
    EXPECT_EQ(details->deliverySegments().size(), 3); // [2, 1, 1]
    EXPECT_EQ(details->deliveryTickets().size(), 1);

    const qsizetype afterFirst = jira.requests().size();
    open(u"IDEA-7"_s, true);
    EXPECT_EQ(jira.requests().size(), afterFirst);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(details->contentIndex(), int(JpdDetailsTab::Overview));

    // Another idea replaces the panel with one new load.
    open(u"IDEA-1"_s, true);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(details->ideaKey(), u"IDEA-1"_s);
    EXPECT_EQ(bloc->openIdeaKey(), u"IDEA-1"_s);
    EXPECT_EQ(details->contentIndex(), int(JpdDetailsTab::Insights));
    EXPECT_EQ(detailRequests(afterFirst),
              (QStringList{u"delivery"_s, u"details"_s, u"history"_s, u"insights"_s, u"watchers"_s}));
    // IDEA-1's watchers are not served: the eye is grey and the count 0.
    EXPECT_EQ(details->watcherCount(), 0);
    EXPECT_FALSE(details->watched());

    // Closing keeps the key; the same idea opens again afterwards.
    details->close();
    EXPECT_FALSE(bloc->isIdeaDetailsOpen());
    EXPECT_EQ(bloc->openIdeaKey(), u"IDEA-1"_s);
    open(u"IDEA-1"_s);
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(details->isOpen());
}

TEST_F(JpdIssueDetailsTest, anUnknownIdeaOpensNothing)
{
    const qsizetype before = jira.requests().size();
    open(u"IDEA-404"_s);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(details->isOpen());
    EXPECT_EQ(jira.requests().size(), before);
    EXPECT_EQ(bloc->openIdeaKey(), QString());
}

TEST_F(JpdIssueDetailsTest, openingClosesTheSortGroupByAndFieldsPanelsButNotTheFilter)
{
    const auto make = [](JiraProductDiscoveryBloc *b) -> JpdSheet * { return new JpdSheet(b); };
    for (JpdSidePanel kind : {JpdSidePanel::Sort, JpdSidePanel::GroupBy, JpdSidePanel::Fields, JpdSidePanel::Filter}) {
        details->close();
        runTask(bloc->panels()->open(kind, make));
        ASSERT_EQ(bloc->panels()->kind(), kind);
        open(u"IDEA-7"_s);
        EXPECT_EQ(bloc->panels()->kind(), kind == JpdSidePanel::Filter ? JpdSidePanel::Filter : JpdSidePanel::None)
            << int(kind);
        bloc->panels()->close();
    }
}

TEST(JpdIssueDetailsDecisionsTest, theEyeLightsOnlyForTheAccountsOwnWatcherAddress)
{
    const auto watcher = [](std::optional<QString> self) {
        orvane::responses::watchers::Watcher w;
        w.self = std::move(self);
        return w;
    };
    const QString me = u"5b10"_s;
    struct Case {
        QList<std::optional<QString>> selves;
        bool watching;
    };
    const QList<Case> cases{
        {{u"https://s/rest/api/3/user?accountId=5b10"_s}, true},
        {{std::nullopt, u"https://s/user?username=me"_s, u"https://s/user?accountId=5b10"_s}, true},
        {{u"https://s/user?accountId=5b10x"_s}, false},
        {{u"https://s/user?username=5b10"_s}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        QList<orvane::responses::watchers::Watcher> watchers;
        for (const auto &s : c.selves)
            watchers << watcher(s);
        EXPECT_EQ(isWatchingIdea(watchers, me), c.watching) << watchers.size();
    }
}

TEST(JpdIssueDetailsDecisionsTest, eachCardFieldGoesToOneSection)
{
    using namespace orvane::jpd_screen::test;
    auto summary = field(R"({"key":"summary","name":"Summary","type":"summary"})");
    auto type = field(R"({"key":"issuetype","name":"Type","type":"issuetype"})");
    auto status = field(R"({"key":"status","name":"Status","type":"status"})");
    auto impact = field(R"({"key":"cf1","name":"Impact","type":"jira.polaris:rating"})");
    auto effort = field(R"({"key":"cf2","name":"Effort","type":"jira.polaris:slider"})");
    auto notes = field(R"({"key":"cf3","name":"Notes","type":"com.atlassian.jira.plugin.system.customfieldtypes:textfield"})");
    summary->isInView = true;
    impact->isInView = true; // in the idea view and in this view
    effort->isInView = true; // in this view only
    status->isInView = false;
    const CardPtr c = card(u"IDEA-1"_s, u""_s,
                           {{summary, R"("S")"}, {type, R"("https://s/i?size=medium")"}, {status, R"("10001")"},
                            {impact, "3"}, {effort, "2"}, {notes, R"("n")"}});
    // The idea view holds the summary, status and impact (a copy equal by key).
    auto impactCopy = field(R"({"key":"cf1","name":"Impact","type":"jira.polaris:rating"})");
    const JpdDetailsFieldViews views = detailsFieldViews({summary, status, impactCopy}, *c);
    const auto keys = [](const QList<JpdFieldEntry> &entries) {
        QStringList out;
        for (const auto &e : entries) {
            out << e.field->key.value_or(QString());
            EXPECT_TRUE(e.isInIdeaDetails.value_or(false));
            EXPECT_FALSE(e.ideaKey.has_value());
        }
        return out;
    };
    EXPECT_EQ(keys(views.pinned), (QStringList{u"status"_s, u"cf1"_s}));
    EXPECT_EQ(keys(views.inView), (QStringList{u"cf2"_s}));
    EXPECT_EQ(keys(views.available), (QStringList{u"cf3"_s}));
}

TEST(JpdIssueDetailsDecisionsTest, everyFieldOfTheViewIsListedThoughTheIdeaHoldsNoValueOfIt)
{
    using namespace orvane::jpd_screen::test;
    auto summary = field(R"({"key":"summary","name":"Summary","type":"summary"})");
    auto key = field(R"({"key":"issuekey","name":"Key","type":"issuekey"})");
    auto score = field(R"({"key":"cf9","name":"Value score","type":"jira.polaris:formula"})");
    auto effort = field(R"({"key":"cf2","name":"Effort","type":"jira.polaris:slider"})");
    auto pinnedOnly = field(R"({"key":"cf4","name":"Goal","type":"jira.polaris:slider"})");
    for (const auto &f : {summary, key, score, effort, pinnedOnly})
        f->isInView = true;
    CardPtr c = card(u"IDEA-1"_s, u""_s, {{summary, R"("S")"}, {effort, "2"}});
    c->identityKey = u"IDEA-1"_s;
    // The view: summary, key, the formula, effort (held), the pinned field and a field the project lacks.
    auto unknown = std::make_shared<orvane::responses::jira_product_discovery_responses::JiraProductDiscoveryField>();
    const JpdDetailsFieldViews views = detailsFieldViews({summary, pinnedOnly}, *c, {summary, key, score, effort, pinnedOnly, unknown});
    QStringList keys;
    for (const auto &e : views.inView) {
        keys << e.field->key.value_or(QString());
        EXPECT_TRUE(e.isInIdeaDetails.value_or(false));
    }
    EXPECT_EQ(keys, (QStringList{u"cf2"_s, u"issuekey"_s, u"cf9"_s}));
    ASSERT_TRUE(views.inView.at(1).value);
    EXPECT_EQ(views.inView.at(1).value->node().toText(), u"IDEA-1"_s);
    EXPECT_FALSE(views.inView.at(2).value) << "a formula the site did not send has no value";
    EXPECT_TRUE(views.pinned.isEmpty()) << "a pinned field without a value is not made up";
}

TEST(JpdIssueDetailsDecisionsTest, thePanelIsWideOnlyOverSixHundred)
{
    JpdDetailsPanelGeometry g = detailsPanelGeometry(1000, 600, false);
    EXPECT_EQ(g.width, 1000);
    EXPECT_TRUE(g.backArrow);
    EXPECT_FALSE(g.closeButton);
    g = detailsPanelGeometry(1000, 601, false);
    EXPECT_EQ(g.width, 550);
    EXPECT_EQ(g.x, 450);
    EXPECT_FALSE(g.backArrow);
    EXPECT_TRUE(g.closeButton);
    EXPECT_EQ(detailsPanelGeometry(1000, 700, true).x, 0);
}

} // namespace jpd_issue_details_test
