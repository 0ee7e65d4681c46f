// The value, time, sprint, status and Assets sections of the issue view: what
// each shows or hides for a field value, the "Assign to me" rule, the JQL of
// every list a chip opens, and the events the taps send.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/common_functions.h"
#include "app/core/json/json.h"
#include "app/screens/issue_details_screen/view/issue_fields/value_section_presenter.h"
#include "tests/support/test_paths.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace value_sections_test {

using namespace orvane;
using namespace orvane::issue_details;
using namespace Qt::Literals::StringLiterals;
using Account = ValueSectionPresenter::Account;

namespace {

QVariant valueSectionsParse(const char *jsonText)
{
    const auto v = json::JsonValue::parse(QByteArray(jsonText));
    return v.isRight() ? v.rightValue().toVariant() : QVariant();
}

QVariantMap valueSectionsField(const char *value, QVariantMap schema = {}, const QString &name = u"Field"_s)
{
    QVariantMap f{{u"id"_s, u"f"_s}, {u"name"_s, name}, {u"schema"_s, schema}};
    f.insert(u"value"_s, value ? valueSectionsParse(value) : QVariant());
    return f;
}

Account cloudMe()
{
    Account a;
    a.cloud = true;
    a.accountId = u"acc-me"_s;
    a.displayName = u"Mia"_s;
    a.avatarUrl = u"https://x.test/me.png"_s;
    return a;
}

Account dcMe()
{
    Account a;
    a.username = u"dana"_s;
    a.key = u"JIRAUSER1"_s;
    a.displayName = u"Dana"_s;
    return a;
}

QVariantMap present(const QString &view, const QVariantMap &f, const Account &a = dcMe(), bool loading = false,
                    const QVariantMap &issue = {})
{
    return ValueSectionPresenter::present(view, f, issue, loading, a);
}

// What the next dialog closes with, and the pages asked for.
QVariant dialogAnswer;
QStringList dialogPages;
QCoro::Task<QVariant> answerDialog(QUrl page, QVariantMap properties)
{
    dialogPages << page.fileName() + u":"_s + properties.value(u"issueKey"_s).toString();
    co_return dialogAnswer;
}

QStringList chipTitles(const QVariantMap &m)
{
    QStringList out;
    for (const QVariant &c : m.value(u"chips"_s).toList())
        out << c.toMap().value(u"title"_s).toString();
    return out;
}

} // namespace

TEST(ValueSectionsTest, hiddenWhenPerView)
{
    struct Case {
        const char *view;
        const char *value;
        QVariantMap schema;
        bool hidden;
    };
    const QList<Case> cases{
        {"SingleSelectCustomFieldWidget", R"({"value":"No"})", {}, true},
        {"SingleSelectCustomFieldWidget", R"({"value":"no"})", {}, false},
        {"SingleSelectCustomFieldWidget", nullptr, {}, true},
        {"CustomStringFieldWidget", "42", {}, true},
        {"CustomStringFieldWidget", R"("text")", {}, false},
        {"LabelsFieldWidget", "[]", {}, true},
        {"ComponentsFieldWidget", "[]", {}, true},
        {"VersionsFieldWidget", "[]", {}, true},
        {"VersionsFieldWidget", R"({"id":"3","name":"1.0"})", {}, false}, // a single-version picker
        {"MultiSelectCustomFieldWidget", "[]", {}, true},
        {"UsersFieldWidget", "[]", {}, true},
        {"GroupsFieldWidget", "[]", {}, true},
        {"GroupsFieldWidget", R"([{"name":"admins","groupId":"g1"}])", {}, false},
        {"UserFieldWidget", nullptr, {{u"system"_s, u"reporter"_s}}, true},
        {"UserFieldWidget", nullptr, {{u"system"_s, u"customfield"_s}}, true},
        {"UserFieldWidget", nullptr, {{u"system"_s, u"assignee"_s}}, false},
        {"VotesFieldWidget", nullptr, {}, false},
        {"WatchesFieldWidget", nullptr, {}, false},
        {"DateFieldWidget", nullptr, {}, true},
        {"PriorityFieldWidget", nullptr, {}, true},
        {"StatusFieldWidget", nullptr, {}, true},
        {"SprintFieldWidget", nullptr, {}, true},
        {"TempoAccountFieldWidget", nullptr, {}, true},
        {"AssetFieldWidget", nullptr, {}, true},
        {"AssetFieldWidget", "[]", {}, true},
    };
    for (const auto &c : cases) {
        const auto m = present(QString::fromLatin1(c.view), valueSectionsField(c.value, c.schema));
        EXPECT_EQ(m.value(u"hidden"_s).toBool(), c.hidden) << c.view << " " << (c.value ? c.value : "(absent)");
    }
}

TEST(ValueSectionsTest, chipsAndTextsShowTheValues)
{
    EXPECT_EQ(chipTitles(present(u"GroupsFieldWidget"_s, valueSectionsField(R"([{"name":"admins"},{"name":"devs"}])"))),
              (QStringList{u"admins"_s, u"devs"_s}));
    EXPECT_EQ(chipTitles(present(u"MultiSelectCustomFieldWidget"_s, valueSectionsField(R"([{"value":"A"},{"id":"2"}])"))),
              (QStringList{u"A"_s, u""_s}));
    // Cascading select: the option, a blank, then " - " and the child when set.
    EXPECT_EQ(present(u"OptionWithChildFieldWidget"_s, valueSectionsField(R"({"value":"Hardware","child":{"value":"Laptop"}})"))
                  .value(u"text"_s),
              u"Hardware  - Laptop"_s);
    EXPECT_EQ(present(u"OptionWithChildFieldWidget"_s, valueSectionsField(R"({"value":"Hardware"})")).value(u"text"_s),
              u"Hardware "_s);
    const auto priority = present(u"PriorityFieldWidget"_s, valueSectionsField(R"({"name":"High","iconUrl":"https://x/h.svg"})"));
    EXPECT_EQ(priority.value(u"layout"_s), u"icon"_s);
    EXPECT_EQ(priority.value(u"icon"_s), u"https://x/h.svg"_s);
    const auto tempo = present(u"TempoAccountFieldWidget"_s, valueSectionsField(R"({"id":1,"key":"ACC","name":"Consulting"})"));
    EXPECT_EQ(tempo.value(u"text"_s), u"Consulting"_s);
    // Assets: "label (KEY)" shows the label with its trailing blank.
    EXPECT_EQ(chipTitles(present(u"AssetFieldWidget"_s, valueSectionsField(R"j(["Laptop 12 (ITSM-5)","Printer (ITSM-9)"])j"))),
              (QStringList{u"Laptop 12 "_s, u"Printer "_s}));
    EXPECT_EQ(ValueSectionPresenter::assetEntry(u"Laptop 12 (ITSM-5)"_s).value(u"key"_s), u"ITSM-5"_s);
    EXPECT_EQ(ValueSectionPresenter::assetEntry(u"No key"_s).value(u"title"_s), u"No key"_s);
}

TEST(ValueSectionsTest, userSectionsAndAssignToMe)
{
    const QVariantMap assigneeSchema{{u"system"_s, u"assignee"_s}};
    const QVariantMap unassignedIssue{{u"key"_s, u"DEMO-1"_s}, {u"fields"_s, QVariantMap{}}};
    auto assignedIssue = [](const char *user) {
        return QVariantMap{{u"key"_s, u"DEMO-1"_s}, {u"fields"_s, QVariantMap{{u"assignee"_s, valueSectionsParse(user)}}}};
    };
    auto offered = [](const QVariantMap &m) {
        return m.value(u"action"_s).toMap().value(u"key"_s).toString() == u"assignToMe"_s;
    };

    // Unassigned: "Unassigned" without avatar, and "Assign to me".
    const auto none = present(u"UserFieldWidget"_s, valueSectionsField(nullptr, assigneeSchema), dcMe(), false, unassignedIssue);
    EXPECT_EQ(chipTitles(none), QStringList{u"Unassigned"_s});
    EXPECT_TRUE(none.value(u"chips"_s).toList().first().toMap().value(u"avatar"_s).toString().isEmpty());
    EXPECT_TRUE(offered(none));

    struct Case {
        const char *name;
        const char *user;
        Account account;
        bool offered;
    };
    Account noId = cloudMe();
    noId.accountId.clear();
    const QList<Case> cases{
        {"cloud, same account id", R"({"accountId":"acc-me","displayName":"Mia"})", cloudMe(), false},
        {"cloud, other account id", R"({"accountId":"acc-other","displayName":"Ola"})", cloudMe(), true},
        {"cloud, names do not count", R"({"accountId":"acc-other","name":"dana"})", cloudMe(), true},
        {"cloud, signed-in id unknown", R"({"accountId":""})", noId, true},
        {"data center, same name", R"({"name":"dana","displayName":"Dana"})", dcMe(), false},
        {"data center, other name", R"({"name":"ola","accountId":"acc-me"})", dcMe(), true},
    };
    for (const auto &c : cases) {
        const auto m = present(u"UserFieldWidget"_s, valueSectionsField(c.user, assigneeSchema), c.account, false,
                               assignedIssue(c.user));
        EXPECT_EQ(offered(m), c.offered) << c.name;
    }
    // The issue map of the details state writes no assignee: once the section
    // holds the signed-in user (just assigned), the button goes.
    EXPECT_FALSE(offered(present(u"UserFieldWidget"_s, valueSectionsField(R"({"name":"dana","displayName":"Dana"})", assigneeSchema),
                                 dcMe(), false, unassignedIssue)));
    // Busy: the spinner stands in for the button.
    EXPECT_FALSE(offered(present(u"UserFieldWidget"_s, valueSectionsField(nullptr, assigneeSchema), dcMe(), true, unassignedIssue)));

    // The user the account assigns itself as.
    const QVariantMap me = ValueSectionPresenter::userOfAccount(cloudMe());
    EXPECT_EQ(me.value(u"accountId"_s), u"acc-me"_s);
    EXPECT_EQ(me.value(u"avatarUrls"_s).toMap().value(u"48x48"_s), u"https://x.test/me.png"_s);

    // The reporter's chip taps; a custom user picker's does nothing; e-mail under the name.
    const auto reporter = present(u"UserFieldWidget"_s,
                                  valueSectionsField(R"({"name":"jd","displayName":"Jane Doe","emailAddress":"j@d.test"})",
                                        {{u"system"_s, u"reporter"_s}}));
    EXPECT_TRUE(reporter.value(u"userTap"_s).toBool());
    EXPECT_EQ(reporter.value(u"chips"_s).toList().first().toMap().value(u"subtitle"_s), u"j@d.test"_s);
    EXPECT_FALSE(reporter.contains(u"action"_s));
    EXPECT_FALSE(present(u"UserFieldWidget"_s, valueSectionsField(R"({"name":"x"})", {{u"custom"_s, u"userpicker"_s}}))
                     .value(u"userTap"_s)
                     .toBool());
}

TEST(ValueSectionsTest, votesAndWatches)
{
    const auto notVoted = present(u"VotesFieldWidget"_s, valueSectionsField(R"({"votes":0,"voters":[]})"));
    EXPECT_EQ(notVoted.value(u"action"_s).toMap().value(u"key"_s), u"addVote"_s);
    EXPECT_EQ(notVoted.value(u"emptyText"_s), u"No Voters"_s);
    EXPECT_TRUE(notVoted.value(u"chips"_s).toList().isEmpty());
    const auto voted = present(u"VotesFieldWidget"_s,
                               valueSectionsField(R"({"hasVoted":true,"voters":[{"displayName":"A","avatarUrls":{"48x48":"u"}}]})"));
    EXPECT_EQ(voted.value(u"action"_s).toMap().value(u"key"_s), u"removeVote"_s);
    EXPECT_EQ(chipTitles(voted), QStringList{u"A"_s});

    const auto watches = present(u"WatchesFieldWidget"_s, valueSectionsField(nullptr));
    EXPECT_EQ(watches.value(u"action"_s).toMap().value(u"key"_s), u"addWatchers"_s);
    EXPECT_EQ(watches.value(u"emptyText"_s), u"No Watchers"_s);
    EXPECT_EQ(watches.value(u"spacing"_s).toInt(), 4);
    EXPECT_FALSE(present(u"WatchesFieldWidget"_s, valueSectionsField(nullptr), dcMe(), true).contains(u"action"_s));
}

TEST(ValueSectionsTest, everyOpenerBuildsItsJqlFromIdentities)
{
    struct Case {
        const char *name;
        QString view;
        QVariantMap field;
        Account account;
        QString title;
        QString jql;
    };
    const QList<Case> cases{
        {"label with quotes", u"LabelsFieldWidget"_s, valueSectionsField(R"(["say \"hi\" 'x'"])"), dcMe(),
         u"say \"hi\" 'x'"_s, u"labels = \"say \\\"hi\\\" 'x'\""_s},
        {"component by id", u"ComponentsFieldWidget"_s, valueSectionsField(R"([{"id":"10000","name":"Back 'end'"}])"), dcMe(),
         u"Back 'end'"_s, u"component = 10000"_s},
        {"component without id", u"ComponentsFieldWidget"_s, valueSectionsField(R"([{"name":"UI"}])"), dcMe(), u"UI"_s,
         u"component = \"UI\""_s},
        {"fix versions", u"VersionsFieldWidget"_s,
         valueSectionsField(R"([{"id":"20","name":"2.0"}])", {{u"system"_s, u"fixVersions"_s}}), dcMe(), u"2.0"_s,
         u"fixVersion = 20"_s},
        {"affected versions", u"VersionsFieldWidget"_s,
         valueSectionsField(R"([{"id":"21","name":"1.9"}])", {{u"system"_s, u"versions"_s}}), dcMe(), u"1.9"_s,
         u"affectedVersion = 21"_s},
        {"custom version field", u"VersionsFieldWidget"_s,
         valueSectionsField(R"({"id":"22","name":"3.0"})", {{u"custom"_s, u"version"_s}, {u"customId"_s, 10150}}), dcMe(),
         u"3.0"_s, u"cf[10150] = 22"_s},
        {"project by key", u"ProjectFieldWidget"_s, valueSectionsField(R"({"key":"CS","name":"Customer Support"})"), dcMe(),
         u"Customer Support"_s, u"project = \"CS\""_s},
        {"cloud sprint list", u"SprintFieldWidget"_s,
         valueSectionsField(R"([{"id":7,"name":"Sprint 7"},{"id":8,"name":"Sprint 8"}])"), cloudMe(), u"Sprint 7"_s,
         u"sprint = 7"_s},
        {"data center sprint text", u"SprintFieldWidget"_s,
         valueSectionsField(R"(["com.atlassian.greenhopper.service.sprint.Sprint@1f[id=3,rapidViewId=1,state=ACTIVE,name=Sprint 3,startDate=x]"])"),
         dcMe(), u"Sprint 3"_s, u"sprint = 3"_s},
        {"data center sprint without id", u"SprintFieldWidget"_s, valueSectionsField(R"("x[state=ACTIVE,name=It's 4,goal=]")"),
         dcMe(), u"It's 4"_s, u"sprint = \"It's 4\""_s},
    };
    for (const auto &c : cases) {
        const auto list = ValueSectionPresenter::chipList(c.view, c.field, 0, c.account);
        ASSERT_TRUE(list.has_value()) << c.name;
        EXPECT_EQ(list->value(u"title"_s), c.title) << c.name;
        EXPECT_EQ(list->value(u"jql"_s), c.jql) << c.name;
    }
    // The reporter: account id on Cloud, user name on Data Center.
    const QVariantMap jane = valueSectionsParse(R"({"accountId":"a-1","name":"jdoe","displayName":"Jane Doe"})").toMap();
    EXPECT_EQ(ValueSectionPresenter::reporterList(jane, true).value(u"jql"_s),
              u"reporter = \"a-1\" order by created DESC"_s);
    EXPECT_EQ(ValueSectionPresenter::reporterList(jane, false).value(u"jql"_s),
              u"reporter = \"jdoe\" order by created DESC"_s);
    EXPECT_EQ(ValueSectionPresenter::reporterList(jane, false).value(u"title"_s), u"Jane Doe"_s);
    // Multi-select options and Assets chips open nothing.
    EXPECT_FALSE(ValueSectionPresenter::chipList(u"MultiSelectCustomFieldWidget"_s, valueSectionsField(R"([{"value":"A"}])"), 0, dcMe()));
    EXPECT_FALSE(ValueSectionPresenter::chipList(u"AssetFieldWidget"_s, valueSectionsField(R"j(["L (K-1)"])j"), 0, dcMe()));
}

TEST(ValueSectionsTest, sprintValuesOfUnexpectedShapesHideTheSection)
{
    struct Case {
        const char *name;
        const char *value;
        bool cloud;
    };
    const QList<Case> cases{{"empty cloud list", "[]", true},
                            {"cloud text", R"("Sprint 1")", true},
                            {"data center text without name", R"("Sprint@1[id=3,state=ACTIVE]")", false},
                            {"data center object", R"({"name":"S"})", false}};
    for (const auto &c : cases) {
        Account a = c.cloud ? cloudMe() : dcMe();
        EXPECT_TRUE(present(u"SprintFieldWidget"_s, valueSectionsField(c.value), a).value(u"hidden"_s).toBool()) << c.name;
    }
}

TEST(ValueSectionsTest, nFeedShowsInlineBelowThreeEntriesElsePreview)
{
    const QVariantMap schema{{u"custom"_s, u"com.valiantys.jira.plugins.SQLFeed:nfeed-standard-customfield-type"_s}};
    QVariantMap two = valueSectionsField(R"(["a","b"])", schema);
    two.insert(u"renderedValue"_s, u"<b>a</b>, b"_s);
    const auto inline2 = present(u"LabelsFieldWidget"_s, two);
    EXPECT_EQ(inline2.value(u"layout"_s), u"html"_s);
    EXPECT_EQ(inline2.value(u"html"_s), u"<!DOCTYPE html><html><body><b>a</b>, b</body></html>"_s);
    EXPECT_FALSE(inline2.value(u"blocks"_s).toStringList().isEmpty());
    EXPECT_TRUE(chipTitles(inline2).isEmpty());
    QVariantMap three = valueSectionsField(R"(["a","b","c"])", schema);
    three.insert(u"renderedValue"_s, u"a, b, c"_s);
    EXPECT_EQ(present(u"LabelsFieldWidget"_s, three).value(u"layout"_s), u"preview"_s);
    // An ordinary string array shows chips.
    EXPECT_EQ(chipTitles(present(u"LabelsFieldWidget"_s, valueSectionsField(R"(["a","b","c"])"))),
              (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

TEST(ValueSectionsTest, timeTrackingMeasuresAndDivisor)
{
    auto fills = [](const QVariantMap &m) {
        QList<double> out;
        for (const QVariant &v : m.value(u"measures"_s).toList())
            out << v.toMap().value(u"fill"_s).toDouble();
        return out;
    };
    const QString view = u"TimetrackingFieldWidget"_s;
    const auto full = present(view, valueSectionsField(R"({"originalEstimate":"2h","remainingEstimate":"1h","timeSpent":"1h 30m",
        "originalEstimateSeconds":7200,"remainingEstimateSeconds":3600,"timeSpentSeconds":5400})"));
    EXPECT_EQ(fills(full), (QList<double>{1.0, 0.5, 0.75}));
    const auto labels = full.value(u"measures"_s).toList();
    EXPECT_EQ(labels.at(0).toMap().value(u"label"_s), u"Original Estimate: 2h"_s);
    EXPECT_EQ(labels.at(2).toMap().value(u"label"_s), u"Worked: 1h 30m"_s);
    EXPECT_EQ(labels.at(1).toMap().value(u"color"_s).value<QColor>(), QColor(0xFF4CAF50u));
    // An original estimate of 0 divides by 1: a full bar.
    EXPECT_EQ(fills(present(view, valueSectionsField(R"({"originalEstimateSeconds":0,"remainingEstimateSeconds":3600})"))),
              (QList<double>{1.0, 1.0}));
    // Only the time worked: that measure alone, divided by 1.
    const auto spentOnly = present(view, valueSectionsField(R"({"timeSpent":"1m","timeSpentSeconds":60})"));
    EXPECT_EQ(fills(spentOnly), QList<double>{1.0});
    EXPECT_EQ(spentOnly.value(u"action"_s).toMap().value(u"key"_s), u"logTime"_s);
    // Texts without second counts: no section at all.
    EXPECT_TRUE(present(view, valueSectionsField(R"({"timeSpent":"1h"})")).value(u"hidden"_s).toBool());
    // An empty object or no value: "No time tracking" under the header.
    for (const char *v : {"{}", static_cast<const char *>(nullptr)}) {
        const auto empty = present(view, valueSectionsField(v));
        EXPECT_FALSE(empty.value(u"hidden"_s).toBool());
        EXPECT_EQ(empty.value(u"emptyText"_s), u"No time tracking"_s);
        EXPECT_TRUE(empty.value(u"measures"_s).toList().isEmpty());
    }
    // Busy: no "Log time".
    EXPECT_FALSE(present(view, valueSectionsField("{}"), dcMe(), true).contains(u"action"_s));
}

TEST(ValueSectionsTest, statusChipColoursFollowTheCategoryId)
{
    struct Case {
        const char *value;
        int category;
    };
    const QList<Case> cases{{R"({"name":"To Do","statusCategory":{"id":2}})", 2},
                            {R"({"name":"Done","statusCategory":{"id":3}})", 3},
                            {R"({"name":"In Progress","statusCategory":{"id":4}})", 4},
                            {R"({"name":"Odd"})", -1}};
    for (const auto &c : cases) {
        const auto status = present(u"StatusFieldWidget"_s, valueSectionsField(c.value)).value(u"status"_s).toMap();
        EXPECT_EQ(status.value(u"background"_s).value<QColor>(), CommonFunctions::getStatusColorBackground(c.category))
            << c.value;
        EXPECT_EQ(status.value(u"foreground"_s).value<QColor>(), CommonFunctions::getStatusColorForeground(c.category))
            << c.value;
    }
    EXPECT_NE(CommonFunctions::getStatusColorBackground(2), CommonFunctions::getStatusColorBackground(3));
}

TEST(ValueSectionsTest, datesAndTheirCopyMenu)
{
    const auto date = present(u"DateFieldWidget"_s, valueSectionsField(R"("2024-03-05")"));
    EXPECT_EQ(date.value(u"text"_s).toString(), u"3/5/2024"_s) << "the date form of the app's language";
    EXPECT_TRUE(date.value(u"copyable"_s).toBool());
    EXPECT_FALSE(present(u"DateTimeFieldWidget"_s, valueSectionsField(R"("2020-03-05T10:00:00.000+0000")", {{u"type"_s, u"DateTime"_s}}))
                     .value(u"copyable"_s)
                     .toBool());
    EXPECT_TRUE(present(u"DateTimeFieldWidget"_s, valueSectionsField(R"("2020-03-05T10:00:00.000+0000")", {{u"type"_s, u"datetime"_s}}))
                    .value(u"copyable"_s)
                    .toBool());
}

// A section already on screen is written anew when the user switches the language:
// its action, its empty text and its date in the new language's table and form.
TEST(ValueSectionsTest, aShownSectionFollowsASwitchOfLanguage)
{
    AssetBundle::setRoot(orvane::test::sourceDir() + u"/assets"_s);
    const auto useLanguage = [](const QString &code) {
        localization::AppLocalization::setLanguageSource(
            [code] { return localization::LanguageSource{code, std::nullopt}; });
        localization::AppLocalization::reload();
    };
    useLanguage(u"en"_s);
    ValueSectionPresenter votes;
    votes.setField(valueSectionsField(R"({"votes":0,"voters":[]})"));
    votes.setView(u"VotesFieldWidget"_s);
    ValueSectionPresenter due;
    due.setField(valueSectionsField(R"("2024-03-05")"));
    due.setView(u"DateFieldWidget"_s);
    EXPECT_EQ(votes.model().value(u"emptyText"_s), u"No Voters"_s);
    EXPECT_EQ(due.model().value(u"text"_s), u"3/5/2024"_s);

    useLanguage(u"de"_s);
    EXPECT_EQ(votes.model().value(u"action"_s).toMap().value(u"text"_s), u"Stimme abgeben"_s);
    EXPECT_EQ(votes.model().value(u"emptyText"_s), u"Keine Abstimmenden"_s);
    EXPECT_EQ(due.model().value(u"text"_s), u"05.03.2024"_s);

    localization::AppLocalization::setLanguageSource({});
    localization::AppLocalization::reload();
}

TEST(ValueSectionsTest, tapsSendOneEventEach)
{
    QStringList events;
    ValueSectionPresenter::setEventSinkForTests([&](const QString &name, const QVariant &) { events << name; });
    ValueSectionPresenter votes;
    votes.setView(u"VotesFieldWidget"_s);
    votes.setField(valueSectionsField(R"({"hasVoted":false,"voters":[]})"));
    votes.actionTapped();
    EXPECT_EQ(events, QStringList{u"VoteFieldRequest"_s});

    events.clear();
    ValueSectionPresenter assignee;
    assignee.setView(u"UserFieldWidget"_s);
    assignee.setField(valueSectionsField(nullptr, {{u"system"_s, u"assignee"_s}}));
    assignee.setIssue({{u"key"_s, u"DEMO-1"_s}});
    ASSERT_EQ(assignee.model().value(u"action"_s).toMap().value(u"key"_s), u"assignToMe"_s);
    assignee.actionTapped();
    EXPECT_EQ(events, QStringList{u"UpdateAssignee"_s});

    // The watchers dialog: a list sends UpdateWatchers, closing without one nothing.
    ValueSectionPresenter::setDialogForTests(&answerDialog);
    ValueSectionPresenter watches;
    watches.setView(u"WatchesFieldWidget"_s);
    watches.setIssue({{u"key"_s, u"DEMO-1"_s}});
    events.clear();
    dialogAnswer = QVariant();
    watches.actionTapped();
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty());
    dialogAnswer = QVariantList{QVariantMap{{u"name"_s, u"u1"_s}, {u"displayName"_s, u"U 1"_s}}};
    watches.actionTapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList{u"UpdateWatchers"_s});
    EXPECT_EQ(dialogPages, (QStringList{u"WatchersScreen.qml:DEMO-1"_s, u"WatchersScreen.qml:DEMO-1"_s}));

    // "Log time": UpdateLogwork whether or not the page returned a time.
    ValueSectionPresenter tracking;
    tracking.setView(u"TimetrackingFieldWidget"_s);
    tracking.setField(valueSectionsField("{}"));
    tracking.setIssue({{u"key"_s, u"DEMO-1"_s}});
    events.clear();
    dialogAnswer = QVariant();
    tracking.actionTapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList{u"UpdateLogwork"_s});

    ValueSectionPresenter::setDialogForTests({});
    ValueSectionPresenter::setEventSinkForTests({});
}

} // namespace value_sections_test
