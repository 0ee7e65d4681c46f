// The issue view's actions button: nothing before the issue is loaded, a
// dismissed menu sends nothing, and a chosen action reaches the issue view's
// bloc in details mode.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_details_screen/view/details_speed_dial.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QVariantMap> nextChoice;
QList<QPointF> menuAt;

QCoro::Task<std::optional<QVariantMap>> menu(QPointF at)
{
    menuAt << at;
    co_return nextChoice;
}

class DetailsSpeedDialTest : public RestTest
{
protected:
    void SetUp() override
    {
        RestTest::SetUp();
        network::ActiveAccount a = basicAccount(jira.httpUrl());
        activate(a);
        IssueDetailsScreenBloc::setRecentSinkForTests([](local_data::RecentlyViewed) {});
        DetailsSpeedDialActions::setForTests(&menu, [this](const QString &name, const QVariant &) { events << name; });
        menuAt.clear();
    }
    void TearDown() override
    {
        DetailsSpeedDialActions::setForTests({}, {});
        IssueDetailsScreenBloc::setRecentSinkForTests({});
        RestTest::TearDown();
    }
    QByteArray fixture(const QString &name) const
    {
        QByteArray body = readFixture(u"issue_details/"_s + name);
        body.replace("{{baseUrl}}", jira.httpUrl().toUtf8());
        return body;
    }

    fake::FakeJira jira;
    QStringList events;
};

} // namespace

TEST_F(DetailsSpeedDialTest, opensTheMenuOnlyWhenLoadedAndSendsOnlyAChosenAction)
{
    Route slow = Route::json("GET", "/rest/api/2/issue/SHOP-7", 200, fixture(u"dc_issue.json"_s));
    slow.delayMs = 800;
    jira.setRoutes({Route::json("POST", "/plugins/servlet/orn/viewissuefields", 200, R"({"data":["summary"]})"), slow,
                    Route::json("GET", "/rest/api/2/issue/SHOP-7/watchers", 200, fixture(u"dc_watchers.json"_s)),
                    Route::json("GET", "/rest/api/2/issue/SHOP-7/votes", 200, fixture(u"dc_voters.json"_s))});
    IssueDetailsScreenBloc bloc;
    DetailsSpeedDialActions dial;
    bloc.loadDetails({{u"key"_s, u"SHOP-7"_s}}, false);
    // While loading there is no menu.
    dial.pressed(10, 20, &bloc);
    QCoreApplication::processEvents();
    EXPECT_TRUE(menuAt.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"loaded"_s; }, std::chrono::seconds(10)));

    // Dismissed: nothing.
    nextChoice.reset();
    dial.pressed(10, 20, &bloc);
    ASSERT_TRUE(waitUntil([&] { return menuAt.size() == 1; }));
    EXPECT_EQ(menuAt.first(), QPointF(10, 20));
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());

    // Chosen: the details-mode event, once.
    struct Case {
        const char *action;
        QString event;
    };
    for (const Case &c : {Case{"addVote", u"VoteFieldRequest"_s}, Case{"watchIssue", u"UpdateWatch"_s}}) {
        events.clear();
        nextChoice = QVariantMap{{u"result"_s, QString::fromLatin1(c.action)}};
        dial.pressed(0, 0, &bloc);
        ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); })) << c.action;
        EXPECT_EQ(events, QStringList{c.event});
    }
}
