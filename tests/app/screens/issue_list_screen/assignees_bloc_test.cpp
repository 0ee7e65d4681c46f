// The assignee picker's bloc and the assign request against the fake site:
// "Unassigned" first and gone while searching, the Cloud search text, a
// superseded request dropped, a failure showing the last list that came, the
// debounce of the view's controller and the bodies that assign and unassign.

#include "app/bloc/bloc_registry.h"
#include "app/network/extensions/users/users_api_calls.h"
#include "app/screens/issue_list_screen/assignee_picker/assignee_picker.h"
#include "app/screens/issue_list_screen/assignee_picker/assignees_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>

namespace assignees_bloc_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kUsers = R"([{"self":"s/lee","name":"lee.okafor","displayName":"Lee Okafor","accountId":"a-lee"},
                              {"self":"s/emma","displayName":"Emma Richards","emailAddress":"emma@x.example","accountId":"a-emma"}])";
const QByteArray kAssigneesOne = R"([{"self":"s/lee","name":"lee.okafor","displayName":"Lee Okafor","accountId":"a-lee"}])";

class AssigneesBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        bloc = std::make_unique<AssigneesBloc>();
        tester = std::make_unique<QAbstractItemModelTester>(bloc->users(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        tester.reset();
        bloc.reset();
        FakeSiteTest::TearDown();
    }
    QStringList shown()
    {
        QStringList out;
        for (int r = 0; r < bloc->users()->rowCount(); ++r)
            out << bloc->users()->index(r).data(AssigneeListModel::DisplayNameRole).toString();
        return out;
    }
    bool loadedWith(const QStringList &names)
    {
        return waitUntil([&] { return std::holds_alternative<AssigneesLoaded>(bloc->state()) && shown() == names; });
    }
    std::unique_ptr<AssigneesBloc> bloc;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

fake::Route assignable(const QString &path, const QByteArray &body, QMap<QString, QString> query = {}, int delay = 0)
{
    auto r = fake::Route::json(u"GET"_s, path, 200, body);
    r.queryMatch = query;
    r.delayMs = delay;
    return r;
}

} // namespace

TEST_F(AssigneesBlocTest, unassignedComesFirstOnlyWithoutSearchText)
{
    const QString path = u"/rest/api/latest/user/assignable/search"_s;
    jira.setRoutes({assignable(path, kAssigneesOne, {{u"username"_s, u"lee"_s}}), assignable(path, kUsers)});
    bloc->getAssignees(u"DEMO-1"_s, u"DEMO"_s, QVariant());
    ASSERT_TRUE(loadedWith({u"Unassigned"_s, u"Lee Okafor"_s, u"Emma Richards"_s}));
    // "Unassigned" has no second line (its name is the site's "-1"); a user without a name shows the e-mail.
    EXPECT_EQ(bloc->users()->index(0).data(AssigneeListModel::SecondLineRole).toString(), QString());
    EXPECT_EQ(bloc->users()->index(2).data(AssigneeListModel::SecondLineRole).toString(), u"emma@x.example"_s);

    bloc->getAssignees(u"DEMO-1"_s, u"DEMO"_s, u"lee"_s);
    ASSERT_TRUE(loadedWith({u"Lee Okafor"_s}));
    const auto last = jira.requests().last();
    EXPECT_EQ(last.queryValue(u"username"_s), u"lee"_s);
    EXPECT_EQ(last.queryValue(u"projectKeys"_s), u"DEMO"_s);
    EXPECT_EQ(last.queryValue(u"issueKey"_s), u"DEMO-1"_s);
}

TEST_F(AssigneesBlocTest, cloudSendsTheSearchTextAsQuery)
{
    useSite(true);
    const QString path = u"/rest/api/3/user/assignable/search"_s;
    jira.setRoutes({assignable(path, kUsers)});
    bloc->getAssignees(u"EX-1"_s, u"EX"_s, u"emma"_s);
    ASSERT_TRUE(loadedWith({u"Lee Okafor"_s, u"Emma Richards"_s}));
    EXPECT_EQ(jira.requests().last().queryValue(u"query"_s), u"emma"_s);
    EXPECT_EQ(jira.requests().last().queryValue(u"issueKey"_s), u"EX-1"_s);
    jira.clearRequests();
    bloc->getAssignees(u"EX-1"_s, u"EX"_s, QVariant());
    ASSERT_TRUE(loadedWith({u"Unassigned"_s, u"Lee Okafor"_s, u"Emma Richards"_s}));
    EXPECT_FALSE(jira.requests().last().query.contains(u"query="_s));
}

TEST_F(AssigneesBlocTest, aSupersededAnswerIsDroppedAndAFailureShowsTheLastListThatCame)
{
    const QString path = u"/rest/api/latest/user/assignable/search"_s;
    const fake::Route failing = fake::Route::json(u"GET"_s, path, 500, R"({"errorMessages":["boom"]})");
    // Before any answer came, a failure shows an empty list, "Unassigned" included.
    jira.setRoutes({failing});
    bloc->getAssignees(u"DEMO-1"_s, u"DEMO"_s, QVariant());
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AssigneesLoaded>(bloc->state()); }));
    EXPECT_TRUE(shown().isEmpty());

    jira.setRoutes({assignable(path, kUsers, {{u"username"_s, u"slow"_s}}, 800),
                    assignable(path, kAssigneesOne, {{u"username"_s, u"lee"_s}})});
    bloc->getAssignees(u"DEMO-1"_s, u"DEMO"_s, u"slow"_s);
    spin(100);
    bloc->getAssignees(u"DEMO-1"_s, u"DEMO"_s, u"lee"_s);
    ASSERT_TRUE(loadedWith({u"Lee Okafor"_s}));
    spin(1200);
    EXPECT_EQ(shown(), QStringList{u"Lee Okafor"_s}) << "the slower, older answer never shows";

    // Later failures, with or without search text, show that last list as it came.
    jira.setRoutes({failing});
    for (const QVariant &text : {QVariant(), QVariant(u"x"_s)}) {
        int states = 0;
        const auto counting = QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [&] { ++states; });
        bloc->getAssignees(u"OPS-1"_s, u"OPS"_s, text);
        ASSERT_TRUE(waitUntil([&] { return states == 2; })) << "loading, then the answer";
        QObject::disconnect(counting);
        EXPECT_EQ(shown(), QStringList{u"Lee Okafor"_s}) << text.toString().toStdString();
    }
}

TEST_F(AssigneesBlocTest, theViewSearchesOnceFiveHundredMillisecondsAfterTheLastKeystroke)
{
    const QString path = u"/rest/api/latest/user/assignable/search"_s;
    jira.setRoutes({assignable(path, kUsers)});
    AssigneePickerController controller;
    controller.setProperty("issueKey", u"DEMO-2"_s);
    controller.setProperty("projectKey", u"DEMO"_s);
    controller.componentComplete();
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() == 1; }));
    for (const QString &t : {u"l"_s, u"le"_s, u"  lee "_s}) {
        controller.searchChanged(t);
        spin(100);
    }
    spin(300);
    EXPECT_EQ(jira.requests().size(), 1) << "nothing before the quiet period";
    ASSERT_TRUE(waitUntil([&] { return jira.requests().size() == 2; }));
    spin(700);
    EXPECT_EQ(jira.requests().size(), 2);
    EXPECT_EQ(jira.requests().last().queryValue(u"username"_s), u"lee"_s);
    BlocRegistry::instance()->resetForTests();
}

TEST_F(AssigneesBlocTest, assigningSendsTheUserAndUnassigningSendsNull)
{
    struct Case {
        bool cloud;
        orvane::responses::jira_user::JiraUser user;
        QByteArray body;
    };
    orvane::responses::jira_user::JiraUser lee;
    lee.name = u"lee.okafor"_s;
    lee.accountId = u"a-lee"_s;
    const QList<Case> cases{{false, lee, R"({"name":"lee.okafor"})"},
                            {true, lee, R"({"accountId":"a-lee"})"},
                            {false, orvane::responses::jira_user::JiraUser::empty(), R"({"name":null})"},
                            {true, orvane::responses::jira_user::JiraUser::empty(), R"({"accountId":null})"}};
    for (const auto &c : cases) {
        useSite(c.cloud);
        jira.setRoutes({fake::Route::json(u"PUT"_s, c.cloud ? u"/rest/api/3/issue/OPS-7/assignee"_s
                                                              : u"/rest/api/2/issue/OPS-7/assignee"_s,
                                          204, {})});
        const auto request = only([&] { return sendOnly(network::UsersApiCalls::setIssueAssignee(c.user, u"OPS-7"_s)); });
        EXPECT_EQ(request.method, u"PUT"_s);
        EXPECT_TRUE(sameJson(request.body, c.body)) << request.body.constData();
    }
}

} // namespace assignees_bloc_test
