#include "app/network/service_desk_responses/canned_response.h"
#include "app/network/service_desk_responses/customer_check_response.h"
#include "app/network/service_desk_responses/related_article_response.h"
#include "app/network/service_desk_responses/request_type_response.h"
#include "app/network/service_desk_responses/sla_response.h"

#include "tests/app/network/board_responses/model_test_support.h"

namespace service_desk_models_test {

using namespace orvane::models::service_desk;
using namespace orvane::test::models;
using namespace Qt::Literals::StringLiterals;
using orvane::json::JsonValue;
using orvane::json::Node;

TEST(CustomerCheck, CustomerOnlyWhenBothFlagsAreFalse)
{
    const JsonValue source = fixtureJson(u"service_desk_responses/customer_check.json"_s);
    const auto check = CustomerCheck::fromJson(source.node());
    ASSERT_TRUE(check.user.has_value());
    EXPECT_EQ(check.user->userName, u"carol"_s);
    EXPECT_TRUE(check.user->isCustomer());
    EXPECT_EQ(check.user->timezone->gmtOffset, u"(GMT+00:00)"_s);

    EXPECT_FALSE(readModel<CustomerCheck>(R"({"user": {"canAdministerJIRA": false, "agentForPortal": true}})").user->isCustomer());
    EXPECT_FALSE(readModel<CustomerCheck>(R"({"user": {"agentForPortal": false}})").user->isCustomer());
    EXPECT_EQ(readError<CustomerCheck>(R"({"user": {"agentForPortal": "false"}})")->path(), u"user.agentForPortal"_s);

    // Written back: the same keys, absent ones as null, nested objects as objects.
    const JsonValue written = check.toJson();
    EXPECT_EQ(CustomerCheck::fromJson(written.node()), check);
    const JsonValue user = memberOf(written, "user");
    EXPECT_EQ(keysOf(user).size(), 16);
    EXPECT_TRUE(memberOf(memberOf(user, "avatars"), "small").isNull());
    EXPECT_TRUE(sameJson(readModel<CustomerCheck>("{}").toJson(), R"({"xsrfToken":null,"user":null})"));
}

TEST(SlaResponse, KeepsCyclesAndChecksUnkeptKeys)
{
    const JsonValue source = fixtureJson(u"service_desk_responses/sla.json"_s);
    const auto page = SlaResponse::fromJson(source.node());
    EXPECT_EQ(page.size, 2);
    ASSERT_EQ(page.values->size(), 2);
    const auto &first = page.values->first();
    ASSERT_TRUE(first.ongoingCycle.has_value());
    EXPECT_EQ(first.ongoingCycle->remainingTime->friendly, u"3h 30m"_s);
    EXPECT_EQ(first.ongoingCycle->paused, false);
    EXPECT_EQ(first.completedCycles->size(), 1);
    EXPECT_FALSE(page.values->at(1).ongoingCycle.has_value());
    EXPECT_EQ(page.values->at(1).completedCycles->first().breached, true);

    EXPECT_TRUE(readModel<SlaResponse>(R"({"values": []})").values->isEmpty());
    EXPECT_FALSE(readModel<SlaResponse>(R"({"size": 0})").values.has_value());

    struct Case {
        const char *body;
        const char *path;
    };
    const Case cases[] = {
        {R"({"values": [{"ongoingCycle": {"goalDuration": {"millis": "3600000"}}}]})", "values[0].ongoingCycle.goalDuration.millis"},
        {R"({"values": [{"ongoingCycle": {"elapsedTime": {"millis": "1"}}}]})", "values[0].ongoingCycle.elapsedTime.millis"},
        {R"({"values": [{"completedCycles": [{"stopTime": {"epochMillis": 1.5}}]}]})",
         "values[0].completedCycles[0].stopTime.epochMillis"},
        {R"({"values": [{"_links": {"self": 3}}]})", "values[0]._links.self"},
        {R"({"isLastPage": "true"})", "isLastPage"},
        {R"({"start": 0.0})", "start"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto error = readError<SlaResponse>(c.body);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), QString::fromUtf8(c.path));
    }
}

TEST(RequestType, IconFormFollowsTheAccountKind)
{
    const char *withoutIcon = R"({"id": 25, "name": "Get IT help"})";
    EXPECT_EQ(readErrorWith(withoutIcon, [](const Node &n) { return RequestType::fromJson(n, true); })->path(), u"icon"_s);
    const auto dc = readAs(withoutIcon, [](const Node &n) { return RequestType::fromJson(n, false); });
    EXPECT_FALSE(dc.icon.has_value());
    EXPECT_EQ(dc.id, 25);

    const char *objectIcon = R"({"id": 25, "icon": {"_links": {"iconUrls": {"48x48": "u"}}}})";
    EXPECT_EQ(readErrorWith(objectIcon, [](const Node &n) { return RequestType::fromJson(n, false); })->path(), u"icon"_s);
    const auto cloud = readAs(objectIcon, [](const Node &n) { return RequestType::fromJson(n, true); });
    EXPECT_TRUE(sameJson(cloud.iconUrlsJson->value, R"({"48x48":"u"})"));

    EXPECT_EQ(readErrorWith(R"({"icon": {"_links": {}}})", [](const Node &n) { return RequestType::fromJson(n, true); })->path(),
              u"icon._links.iconUrls"_s);
}

TEST(RequestType, CloudTextIdsAndDataCenterListParse)
{
    const JsonValue cloud = fixtureJson(u"service_desk_responses/cloud_request_types.json"_s);
    const auto types = cloud.node().list("values", [](const Node &n) { return RequestType::fromJson(n, true); });
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0].id, 25);
    EXPECT_EQ(types[0].name, u"Get IT help"_s);
    EXPECT_EQ(memberOf(types[0].iconUrlsJson->value, "48x48"),
              JsonValue::fromText(u"https://example.atlassian.net/rest/api/2/universal_avatar/view/type/SD_REQTYPE/avatar/12345?size=large"_s));

    const JsonValue dc = fixtureJson(u"service_desk_responses/dc_request_types.json"_s);
    const auto list = RequestTypesResponse::fromJson(dc.node(), false).validRequestTypes;
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].icon, 10512);
    EXPECT_EQ(list[0].descriptionHtml, u"<p>General IT problems</p>"_s);
    EXPECT_EQ(list[1].key, u"laptop"_s);
    EXPECT_TRUE(RequestTypesResponse::fromJson(parseJson("{}").node(), false).validRequestTypes.isEmpty());

    for (const char *bad : {R"({"id": "twenty"})", R"({"portalId": true})", R"({"issueType": "x"})", R"({"cvId": "1"})",
                            R"({"projectId": "10200"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(readErrorWith(bad, [](const Node &n) { return RequestType::fromJson(n, false); }).has_value());
    }
}

TEST(CustomerRequestType, ReadsNestedValuesAndWritesAShapeThatReadsBack)
{
    const JsonValue source = fixtureJson(u"service_desk_responses/customer_request_type.json"_s);
    const auto value = CustomerRequestType::fromJson(source.node());
    EXPECT_EQ(value.web, u"https://example.atlassian.net/servicedesk/customer/portal/2/SUP-20"_s);
    EXPECT_EQ(value.id, u"25"_s);
    EXPECT_EQ(value.self, u"https://example.atlassian.net/rest/servicedeskapi/servicedesk/28/requesttype/25"_s);
    EXPECT_EQ(value.serviceDeskId, u"28"_s);
    EXPECT_EQ(value.status, u"Waiting for support"_s);
    EXPECT_EQ(memberOf(value.iconUrlsJson->value, "48x48"), JsonValue::fromText(u"https://example.atlassian.net/avatar/12345?size=large"_s));

    const auto same = [](const CustomerRequestType &a, const CustomerRequestType &b) {
        return a.web == b.web && a.id == b.id && a.self == b.self && a.name == b.name && a.description == b.description &&
               a.helpText == b.helpText && a.serviceDeskId == b.serviceDeskId && a.iconUrlsJson == b.iconUrlsJson &&
               a.status == b.status;
    };
    EXPECT_TRUE(same(CustomerRequestType::fromJson(value.toJson().node()), value));

    const auto bare = readModel<CustomerRequestType>(R"({"_links": {}, "requestType": {}, "currentStatus": {}})");
    EXPECT_EQ(bare.web, u""_s);
    EXPECT_FALSE(bare.status.has_value());
    EXPECT_FALSE(bare.iconUrlsJson.has_value());
    EXPECT_TRUE(same(CustomerRequestType::fromJson(bare.toJson().node()), bare));
    EXPECT_EQ(readModel<CustomerRequestType>(R"({"requestType": {}, "currentStatus": {}})").web, u""_s);

    EXPECT_EQ(readError<CustomerRequestType>(R"({"requestType": {}})")->path(), u"currentStatus"_s);
    EXPECT_EQ(readError<CustomerRequestType>(R"({"currentStatus": {}})")->path(), u"requestType"_s);
    EXPECT_EQ(readError<CustomerRequestType>(R"({"requestType": {"id": 25}, "currentStatus": {}})")->path(), u"requestType.id"_s);
}

TEST(CannedResponse, ReadsWritesAndRefusesTextIds)
{
    const JsonValue source = fixtureJson(u"service_desk_responses/canned_responses.json"_s);
    const auto list = source.node().list("cannedResponses", [](const Node &n) { return CannedResponse::fromJson(n); });
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].content->html, u"<p>Hi ${reporter.name}, your password was reset.</p>"_s);
    EXPECT_FALSE(list[1].content.has_value());
    EXPECT_TRUE(sameJson(memberOf(list[1].toJson(), "content"), "null"));
    EXPECT_EQ(CannedResponse::fromJson(list[0].toJson().node()), list[0]);
    EXPECT_EQ(keysOf(list[0].toJson()).size(), 8);

    const auto error = readErrorWith(R"({"cannedResponses": [{"id": "3"}]})", [](const Node &n) {
        return n.list("cannedResponses", [](const Node &e) { return CannedResponse::fromJson(e); });
    });
    EXPECT_EQ(error->path(), u"cannedResponses[0].id"_s);
}

TEST(RelatedArticles, ReadsResultsAndChecksUnkeptKeys)
{
    const JsonValue source = fixtureJson(u"service_desk_responses/related_articles.json"_s);
    const auto results = RelatedArticlesResponse::fromJson(source.node()).results;
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].title, u"Reset your VPN token"_s);
    EXPECT_EQ(results[0].url, u"https://wiki.example.test/display/IT/Reset+your+VPN+token"_s);
    EXPECT_TRUE(readModel<RelatedArticlesResponse>("{}").results.isEmpty());
    EXPECT_EQ(readError<RelatedArticlesResponse>(R"({"results": [{"shareable": "true"}]})")->path(), u"results[0].shareable"_s);
    EXPECT_EQ(readError<RelatedArticlesResponse>(R"({"results": ["a"]})")->path(), u"results[0]"_s);
}

} // namespace service_desk_models_test
