// The prefill map of the edit and transition forms, from recorded Data Center
// and Cloud issues, with the epic and Assets look-ups against the fake site.

#include "tests/app/network/app_service/rest_test_support.h"

#include "app/app_util/parse_issues_values/parse_issues_values.h"

#include <QFile>

#include <algorithm>
#include <QLocale>
#include "tests/support/test_paths.h"

namespace parse_issues_values_test {

using namespace orvane;
using namespace orvane::app_util;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

using responses::issues_details_response::IssuesDetailsResponse;

json::JsonValue parseIssuesValuesParsed(const QByteArray &text)
{
    auto p = json::JsonValue::parse(text);
    if (p.isLeft())
        throw std::runtime_error("not JSON: " + text.toStdString());
    return p.rightValue();
}

IssuesDetailsResponse details(const QByteArray &body)
{
    return json::parseWith(body, IssuesDetailsResponse::fromJson).rightValue();
}

QByteArray fixture(const char *name)
{
    QFile f((orvane::test::fixturesDir() + QStringLiteral("/prefill/")) + QString::fromUtf8(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("no fixture ") + name);
    return f.readAll();
}

// An entry as JSON, keys in a fixed order: a record's keys that were written,
// or {"raw": value}.
json::JsonValue asJson(const PrefillEntry &entry)
{
    if (const auto *raw = std::get_if<json::JsonValue>(&entry))
    {
        json::ObjectWriter w;
        w.add("raw", *raw);
        return std::move(w).build();
    }
    const auto &r = std::get<PrefillRecord>(entry);
    json::ObjectWriter w;
    w.addIfPresent("value", r.value);
    w.addIfPresent("image", r.image);
    w.addIfPresent("wantedValue", r.wantedValue);
    w.addIfPresent("needRoundedImage", r.needRoundedImage);
    return std::move(w).build();
}

struct Expected {
    const char *fieldId;
    const char *entry; // JSON as asJson writes it; nullptr: no entry
};

void expectEntries(const PrefillMap &map, const QList<Expected> &table)
{
    qsizetype present = 0;
    for (const auto &row : table) {
        SCOPED_TRACE(row.fieldId);
        const auto *entry = map.entry(QString::fromUtf8(row.fieldId));
        if (!row.entry) {
            EXPECT_EQ(entry, nullptr) << asJson(*entry).serialize().toStdString();
            continue;
        }
        ++present;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(asJson(*entry), parseIssuesValuesParsed(row.entry)) << asJson(*entry).serialize().toStdString();
    }
    EXPECT_EQ(map.size(), present) << QStringList(map.keys()).join(u' ').toStdString();
}

const QByteArray kEpic = R"j({"id":"10007","key":"OPS-7",
  "fields":{"summary":"Printer fleet","customfield_10011":"Printer fleet 2024","customfield_10012":"Epic Name"},
  "names":{"summary":"Summary","customfield_10012":"Epic Colour","customfield_10011":"Epic Name","customfield_10013":"Epic Name"}})j";

class ParseIssueValuesTest : public RestTest
{
protected:
    static void SetUpTestSuite() { jira = std::make_unique<fake::FakeJira>(); }
    static void TearDownTestSuite() { jira.reset(); }

    void SetUp() override
    {
        RestTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        jira->setRoutes({});
        jira->clearRequests();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        RestTest::TearDown();
    }

    static void useSite(bool cloud)
    {
        network::ActiveAccount a = basicAccount(jira->httpUrl());
        a.isCloud = cloud;
        activate(a);
    }

    static PrefillMap parse(const QString &issueKey, const QByteArray &body)
    {
        return runTask(ParseIssueValues(issueKey, details(body)).parseValues(), std::chrono::seconds(20));
    }

    static inline std::unique_ptr<fake::FakeJira> jira;
};

TEST_F(ParseIssueValuesTest, dataCenterIssue)
{
    useSite(false);
    jira->setRoutes({Route::json("GET", "/rest/api/2/issue/OPS-7", 200, kEpic)});
    const PrefillMap map = parse(u"OPS-12"_s, fixture("dc_issue.json"));

    expectEntries(map, {
        {"summary", R"j({"value":"Printer on floor 3 jams","wantedValue":"Printer on floor 3 jams"})j"},
        {"description", R"j({"value":"<p><b>Steps</b></p><ol><li>Print a page</li></ol>","wantedValue":"*Steps*\n# Print a page"})j"},
        {"environment", nullptr},
        {"issuetype", R"j({"value":"Task","image":"https://jira.example.org/secure/viewavatar?size=xsmall&avatarId=10318&avatarType=issuetype&format=png","needRoundedImage":false})j"},
        {"project", R"j({"value":{"self":"https://jira.example.org/rest/api/2/project/10000","id":"10000","key":"OPS","name":"Operations","projectTypeKey":"software"}})j"},
        {"priority", R"j({"value":"Medium","image":"https://jira.example.org/images/icons/priorities/medium.svg?format=png","wantedValue":{"id":"3"}})j"},
        {"status", R"j({"value":"In Progress","wantedValue":{"id":"3"}})j"},
        {"resolution", nullptr},
        {"security", R"j({"value":"Internal","image":"","wantedValue":{"id":"10000"}})j"},
        {"assignee", R"j({"value":"John Smith","image":"https://jira.example.org/secure/useravatar?ownerId=jsmith&avatarId=10122&format=png","wantedValue":{"name":"jsmith"},"needRoundedImage":true})j"},
        {"created", R"j({"value":"5/1/2024 9:05 AM","wantedValue":"2024-05-01T09:05:59.000-0700"})j"},
        {"duedate", R"j({"value":"2024-05-10","wantedValue":"2024-05-10"})j"},
        {"labels", R"j({"wantedValue":["printer","floor-3"]})j"},
        {"components", R"j({"wantedValue":[{"self":"https://jira.example.org/rest/api/2/component/10001","id":"10001","name":"Hardware"}]})j"},
        {"timetracking", R"j({"raw":{"originalEstimate":"2h","remainingEstimate":"1h 30m","originalEstimateSeconds":7200,"remainingEstimateSeconds":5400}})j"},
        {"comment", nullptr},
        {"watches", nullptr},
        {"customfield_10100", R"j({"raw":{"self":"https://jira.example.org/rest/api/2/customFieldOption/10300","value":"Europe","id":"10300","child":{"self":"https://jira.example.org/rest/api/2/customFieldOption/10301","value":"Berlin","id":"10301"}}})j"},
        {"customfield_10101", R"j({"value":"Hardware","image":"","wantedValue":{"id":"10200"}})j"},
        {"customfield_10102", R"j({"value":"jira-developers","image":"","wantedValue":{"name":"jira-developers"},"needRoundedImage":true})j"},
        {"customfield_10103", R"j({"value":"Sprint 4","wantedValue":"12"})j"},
        {"customfield_10104", R"j({"value":"Printer fleet 2024","wantedValue":"OPS-7"})j"},
        {"customfield_10105", R"j({"value":"Acme support(ACME)","wantedValue":"3"})j"},
        {"customfield_10106", R"j({"value":["Server"],"wantedValue":[{"key":"SRV-1"}]})j"},
        {"customfield_10107", R"j({"value":["12","14"],"wantedValue":["12","14"]})j"},
        {"customfield_10108", nullptr},
        {"customfield_10109", R"j({"value":12.0,"wantedValue":12.0})j"},
        {"customfield_10110", nullptr},
        {"customfield_10111", R"j({"value":"Rack 4","wantedValue":"Rack 4"})j"},
        {"customfield_10112", nullptr},
    });

    // The epic is looked up, and the user list for the Tempo account.
    const auto sent = jira->requests();
    ASSERT_EQ(sent.size(), 2);
    const auto epic = std::find_if(sent.begin(), sent.end(), [](const auto &r) { return r.path == u"/rest/api/2/issue/OPS-7"_s; });
    ASSERT_NE(epic, sent.end());
    EXPECT_EQ(epic->queryValue(u"expand"_s), u"names"_s);
    EXPECT_EQ(epic->queryValue(u"fields"_s), u"*all"_s);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const auto &r) { return r.path == u"/rest/api/1.0/users/picker"_s; }));
}

TEST_F(ParseIssueValuesTest, dataCenterTempoAccountIsLookedUpInTheUserList)
{
    useSite(false);
    const auto issue = [](const char *account) -> QByteArray {
        return QByteArray(R"j({"fields":{"customfield_1":)j") + account +
               R"j(},"schema":{"customfield_1":{"custom":"com.tempoplugin.tempo-accounts:accounts.customfield"}}})j";
    };
    const char *list = R"j({"users":[{"name":"other","key":"OTH","id":9,"accountId":"9"},
        {"name":"Acme support","key":"ACME","id":3,"accountId":"3"},{"name":"Second","key":"SEC","id":4,"accountId":"3"}]})j";
    struct Case {
        const char *name;
        const char *account;
        Route users;
        const char *entry;
    };
    const QList<Case> cases = {
        {"the first record of the id", R"j({"id":3})j", Route::json("GET", "/rest/api/1.0/users/picker", 200, list),
         R"j({"value":"Acme support(ACME)","wantedValue":"3"})j"},
        {"the list's record over the value's", R"j({"id":"3","name":"Old","key":"OLD"})j",
         Route::json("GET", "/rest/api/1.0/users/picker", 200, list), R"j({"value":"Acme support(ACME)","wantedValue":"3"})j"},
        {"not in the list: the value's own", R"j({"id":7,"name":"Seven","key":"SEV"})j",
         Route::json("GET", "/rest/api/1.0/users/picker", 200, list), R"j({"value":"Seven(SEV)","wantedValue":"7"})j"},
        {"no list: the value's own", R"j({"id":7,"name":"Seven","key":"SEV"})j",
         Route::json("GET", "/rest/api/1.0/users/picker", 500, "{}"), R"j({"value":"Seven(SEV)","wantedValue":"7"})j"},
        {"neither", R"j({"id":7})j", Route::json("GET", "/rest/api/1.0/users/picker", 200, list), nullptr},
        {"a record without its key", R"j({"id":5})j",
         Route::json("GET", "/rest/api/1.0/users/picker", 200, R"j({"users":[{"name":"N","id":5,"accountId":"5"}]})j"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira->setRoutes({c.users});
        jira->clearRequests();
        expectEntries(parse(QString(), issue(c.account)), {{"customfield_1", c.entry}});
        EXPECT_EQ(jira->requests().size(), 1);
    }
}

TEST_F(ParseIssueValuesTest, cloudIssue)
{
    useSite(true);
    jira->setRoutes({Route::json("POST", "/rest/graphql/1", 200, fixture("cloud_assets_answer.json"))});
    const PrefillMap map = parse(u"KAN-4"_s, fixture("cloud_issue.json"));

    expectEntries(map, {
        {"summary", R"j({"value":"Laptop for the new hire","wantedValue":"Laptop for the new hire"})j"},
        {"issuetype", R"j({"value":"Task","image":"https://acme.atlassian.net/rest/api/2/universal_avatar/view/type/issuetype/avatar/10318?size=medium&format=png","needRoundedImage":false})j"},
        {"assignee", R"j({"value":"Jane Doe","image":"https://avatar-management--avatars.us-west-2.prod.public.atl-paas.net/5b10ac8d82e05b22cc7d4ef5/48.png","wantedValue":{"accountId":"5b10ac8d82e05b22cc7d4ef5"},"needRoundedImage":true})j"},
        {"reporter", R"j({"value":"Ola Nordmann","image":"https://secure.gravatar.com/avatar/9f1c?d=https%3A%2F%2Favatar-management.png","wantedValue":{"accountId":"557058:f58131cb"},"needRoundedImage":true})j"},
        {"customfield_10020", R"j({"value":"Sprint 4","wantedValue":37})j"},
        {"customfield_10030", R"j({"value":"Acme support","image":"","wantedValue":12})j"},
        {"customfield_10031", R"j({"value":"Hardware issues","image":"","wantedValue":"77"})j"},
        {"customfield_10040", R"j({"value":["MacBook 14 (A)","ThinkPad X1"],"wantedValue":[{"key":"IT-41"},{"key":"IT-42"}]})j"},
        {"customfield_10050", R"j({"value":"High","image":"","wantedValue":{"id":"10050"}})j"},
    });

    const auto sent = jira->requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, u"POST"_s);
    EXPECT_EQ(parseIssuesValuesParsed(sent.first().body).node().object("variables", [](const json::Node &n) { return n.text("issueKey"); }),
              u"KAN-4"_s);
}

TEST_F(ParseIssueValuesTest, epicLinkByTheEpicsAnswer)
{
    const QByteArray issue = R"j({"key":"OPS-12","fields":{"customfield_10104":"OPS-7","summary":"S"},
        "schema":{"customfield_10104":{"type":"any","custom":"com.pyxis.greenhopper.jira:gh-epic-link"},
                  "summary":{"type":"string","system":"summary"}}})j";
    struct Case {
        const char *name;
        Route route;
        const char *entry;
    };
    const QList<Case> cases = {
        {"name found", Route::json("GET", "/rest/api/2/issue/OPS-7", 200, kEpic),
         R"j({"value":"Printer fleet 2024","wantedValue":"OPS-7"})j"},
        {"no value under the name", Route::json("GET", "/rest/api/2/issue/OPS-7", 200,
                                                R"j({"key":"OPS-7","fields":{"summary":"x"},"names":{"customfield_10011":"Epic Name"}})j"),
         R"j({"value":"OPS-7","wantedValue":"OPS-7"})j"},
        {"no names at all", Route::json("GET", "/rest/api/2/issue/OPS-7", 200, R"j({"key":"OPS-7","fields":{}})j"),
         R"j({"value":"OPS-7","wantedValue":"OPS-7"})j"},
        {"names without Epic Name", Route::json("GET", "/rest/api/2/issue/OPS-7", 200,
                                                R"j({"key":"OPS-7","fields":{"summary":"x"},"names":{"summary":"Summary"}})j"),
         nullptr},
        {"failed request", Route::json("GET", "/rest/api/2/issue/OPS-7", 404, R"j({"errorMessages":["Issue does not exist"]})j"),
         nullptr},
    };
    useSite(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira->setRoutes({c.route});
        const PrefillMap map = parse(u"OPS-12"_s, issue);
        expectEntries(map, {{"summary", R"j({"value":"S","wantedValue":"S"})j"}, {"customfield_10104", c.entry}});
    }
}

TEST_F(ParseIssueValuesTest, cloudAssetsWithoutAUsableAnswer)
{
    // One label text and one chosen object: the text always counts, the object
    // only through the answer.
    const QByteArray issue = R"j({"key":"KAN-4","fields":{"customfield_10040":["Server (SRV-1)",{"objectId":"41"}]},
        "schema":{"customfield_10040":{"type":"array","custom":"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype"}}})j";
    struct Case {
        const char *name;
        Route route;
        const char *entry;
    };
    Route dropped = Route::json("POST", "/rest/graphql/1", 200, "{}");
    dropped.drop = true;
    const QList<Case> cases = {
        {"no answer", dropped, R"j({"value":["Server"],"wantedValue":[{"key":"SRV-1"}]})j"},
        {"fields not readable", Route::json("POST", "/rest/graphql/1", 200, R"j({"data":{"issue":{"fields":[{"key":"customfield_10040"}]}}})j"),
         R"j({"value":["Server"],"wantedValue":[{"key":"SRV-1"}]})j"},
        {"error answer", Route::json("POST", "/rest/graphql/1", 400, R"j({"errors":[{"message":"denied"}]})j"), nullptr},
        {"empty field list", Route::json("POST", "/rest/graphql/1", 200, R"j({"data":{"issue":{"fields":[]}}})j"), nullptr},
        {"answer lists it", Route::json("POST", "/rest/graphql/1", 200, fixture("cloud_assets_answer.json")),
         R"j({"value":["Server","MacBook 14 (A)","ThinkPad X1"],"wantedValue":[{"key":"SRV-1"},{"key":"IT-41"},{"key":"IT-42"}]})j"},
    };
    useSite(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        jira->setRoutes({c.route});
        expectEntries(parse(u"KAN-4"_s, issue), {{"customfield_10040", c.entry}});
    }
}

TEST_F(ParseIssueValuesTest, valuesOfAnUnexpectedShapeLeaveOnlyTheirField)
{
    useSite(false);
    const QByteArray issue = R"j({"fields":{
          "summary":"kept",
          "created":"2024-05-01",
          "customfield_1":["Sprint@1[rapidViewId=3,state=ACTIVE]"],
          "customfield_2":"not a list",
          "customfield_3":{"key":"ACME","name":"Acme"},
          "assignee":"jsmith",
          "customfield_4":["Broken (KEY"]},
        "schema":{"summary":{"system":"summary"},"created":{"system":"created"},
          "customfield_1":{"custom":"com.pyxis.greenhopper.jira:gh-sprint"},
          "customfield_2":{"custom":"com.pyxis.greenhopper.jira:gh-sprint"},
          "customfield_3":{"custom":"com.tempoplugin.tempo-accounts:accounts.customfield"},
          "assignee":{"system":"assignee"},
          "customfield_4":{"custom":"com.riadalabs.jira.plugins.insight:rlabs-customfield-object"}}})j";
    expectEntries(parse(QString(), issue), {{"summary", R"j({"value":"kept","wantedValue":"kept"})j"}});
    EXPECT_TRUE(jira->requests().isEmpty());
}

TEST_F(ParseIssueValuesTest, withoutSchemaOrFields)
{
    useSite(false);
    EXPECT_TRUE(parse(QString(), R"j({"fields":{"summary":"x"}})j").isEmpty());
    EXPECT_THROW(parse(QString(), R"j({"key":"OPS-1","schema":{}})j"), json::JsonError);
}

TEST_F(ParseIssueValuesTest, dateTimeShowsTheLanguagesDateTimeForm)
{
    EXPECT_EQ(ParseIssueValues::dateTimeDisplay(u"2024-05-01T09:05:59.000-0700"_s), u"5/1/2024 9:05 AM"_s);
    EXPECT_EQ(ParseIssueValues::dateTimeDisplay(u"2024-12-31T23:59:00+0100"_s), u"12/31/2024 11:59 PM"_s);
    // The system's locale does not choose the form: the app's language does.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ParseIssueValues::dateTimeDisplay(u"2024-05-01T09:05:59.000-0700"_s), u"5/1/2024 9:05 AM"_s);
    for (const QString &bad : {u"2024-05-01"_s, u"2024-05-01T9"_s, u"2024-05-01Tab:cd"_s, u"2024-05-01T25:00:00"_s})
        EXPECT_THROW(ParseIssueValues::dateTimeDisplay(bad), json::JsonError) << bad.toStdString();
}

} // namespace

} // namespace parse_issues_values_test
