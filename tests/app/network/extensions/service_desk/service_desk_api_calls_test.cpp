// Service-desk calls: queue, request-type, SLA and article requests for Cloud
// and Data Center, and how their replies are read.

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/network/extensions/service_desk/service_desk_api_calls.h"

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using orvane::fake::Route;

namespace {

json::JsonValue serviceDeskParse(const char *text) { return json::JsonValue::parse(QByteArray(text)).rightValue(); }

class ServiceDeskApiCallsTest : public RequestPinTest
{
};

TEST_F(ServiceDeskApiCallsTest, requestsArePinned)
{
    const QList<RequestPin> pins = {
        {"Cloud queues", true, [] { return settle(QueuesApiCalls::getCloudQueues("SD")); }, "GET",
         "/rest/servicedesk/1/servicedesk/SD/queues/categories", "", ""},
        {"Data Center queues", false, [] { return settle(QueuesApiCalls::getDCQueues("SD")); }, "GET",
         "/rest/servicedesk/1/servicedesk/SD/queues/page", "", ""},
        {"Cloud counts: a bare list", true, [] { return settle(QueuesApiCalls::getCloudQueuesCount("SD", {"1", "2"})); },
         "POST", "/rest/servicedesk/1/servicedesk/SD/queues/issue-counts/refresh", "", R"(["1","2"])"},
        {"Data Center counts: an object", false, [] { return settle(QueuesApiCalls::getDCQueuesCount("SD")); }, "POST",
         "/rest/servicedesk/1/SD/webfragments/sections/sd-queues-nav,servicedesk.agent.queues,servicedesk.agent.queues.ungrouped",
         "", R"({"projectKey":"SD"})"},
        {"Data Center request types of an issue", false, [] { return settle(RequestTypesApiCalls::getDCRequestTypes("10001")); },
         "GET", "/rest/servicedesk/1/servicedesk/request/edit/10001/request-types", "", ""},
        {"Cloud request types", true, [] { return settle(RequestTypesApiCalls::getCloudRequestTypesNew()); }, "GET",
         "/rest/servicedeskapi/requesttype", "", "", R"({"values":[]})"},
        {"Cloud request types for the create form", true, [] { return settle(RequestTypesApiCalls::getCloudRequestTypes()); },
         "GET", "/rest/servicedeskapi/requesttype", "", "", R"({"values":[]})"},
        {"request type fields", true, [] { return settle(RequestTypesApiCalls::getRequestFields("SD", "10002", "4", "25")); },
         "GET", "/rest/servicedeskapi/servicedesk/4/requesttype/25/field", "", "", R"({"requestTypeFields":[]})"},
        {"create request", true, [] { return settle(RequestTypesApiCalls::createRequest(serviceDeskParse(R"({"serviceDeskId":"4"})"))); },
         "POST", "/rest/servicedeskapi/request", "", R"({"serviceDeskId":"4"})"},
        {"change request type", false,
         [] { return settle(RequestTypesApiCalls::addRequestType("10001", "25", "EditScreenBloc")); }, "POST",
         "/rest/servicedesk/1/servicedesk/request/10001/request-types", "", R"({"rtId":"25"})"},
        {"set request type", false, [] { return settle(RequestTypesApiCalls::setRequestTpeNew("10001")); }, "POST",
         "/rest/servicedesk/1/servicedesk/request/10001/request-types", "", ""},
        {"SLAs", true, [] { return settle(SlasApiCalls::getSla("SD-1")); }, "GET", "/rest/servicedeskapi/request/SD-1/sla",
         "", ""},
        {"articles", false, [] { return settle(RelatedArticlesApiCalls::getRelatedArticles("SD-1")); }, "GET",
         "/rest/servicedesk/knowledgebase/latest/articles/SD-1", "", ""},
    };
    checkPins(pins);
    EXPECT_EQ(runPin(pins.at(5)).header("x-experimentalapi"), u"opt-in"_qs);
    EXPECT_EQ(runPin(pins.at(6)).header("x-experimentalapi"), u"opt-in"_qs);
    EXPECT_EQ(runPin(pins.at(9)).header("x-experimentalapi"), u"opt-in"_qs);
}

TEST_F(ServiceDeskApiCallsTest, cloudRequestTypesAreReadFromThePageValues)
{
    useAccount(true);
    jira.setRoutes({Route::json("GET", "/rest/servicedeskapi/requesttype", 200,
                                R"({"size":2,"start":0,"isLastPage":true,"values":[
                                    {"id":"11","name":"Get IT help","icon":{"_links":{"iconUrls":{"48x48":"https://x/48"}}}},
                                    {"id":"12","name":"Fix a laptop","icon":{"_links":{"iconUrls":{}}}}]})")});
    const auto types = runTask(RequestTypesApiCalls::getCloudRequestTypesNew());
    ASSERT_TRUE(types.isRight()) << types.leftValue().message.toStdString();
    ASSERT_EQ(types.rightValue().size(), 2);
    EXPECT_EQ(types.rightValue().at(0).id, 11);
    EXPECT_EQ(types.rightValue().at(1).name, u"Fix a laptop"_qs);
    const auto forCreate = runTask(RequestTypesApiCalls::getCloudRequestTypes());
    ASSERT_TRUE(forCreate.has_value());
    EXPECT_EQ(forCreate->size(), 2);

    jira.setRoutes({Route::json("GET", "/rest/servicedeskapi/requesttype", 403, R"({"errorMessage":"no"})")});
    EXPECT_TRUE(runTask(RequestTypesApiCalls::getCloudRequestTypesNew()).isLeft());
    EXPECT_FALSE(runTask(RequestTypesApiCalls::getCloudRequestTypes()).has_value());
}

TEST_F(ServiceDeskApiCallsTest, cloudRequestTypesAndServiceDesksAreReadFromEveryPage)
{
    useAccount(true);
    auto paged = [](const char *path, const char *start, QByteArray body) {
        Route r = Route::json("GET", path, 200, std::move(body));
        if (start)
            r.queryMatch.insert(u"start"_qs, QString::fromLatin1(start));
        return r;
    };
    jira.setRoutes({
        paged("/rest/servicedeskapi/requesttype", "2", R"({"size":1,"start":2,"isLastPage":true,"values":[
            {"id":"13","name":"Order a phone","icon":{"_links":{"iconUrls":{}}}}]})"),
        paged("/rest/servicedeskapi/requesttype", nullptr, R"({"size":2,"start":0,"limit":2,"isLastPage":false,"values":[
            {"id":"11","name":"Get IT help","icon":{"_links":{"iconUrls":{}}}},{"id":"12","name":"Fix a laptop","icon":{"_links":{"iconUrls":{}}}}]})"),
        paged("/rest/servicedeskapi/servicedesk", "1", R"({"size":1,"start":1,"isLastPage":true,"values":[
            {"id":"5","projectId":"10005"}]})"),
        paged("/rest/servicedeskapi/servicedesk", nullptr, R"({"size":1,"start":0,"limit":1,"isLastPage":false,"values":[
            {"id":"4","projectId":10004}]})"),
    });
    const auto types = runTask(RequestTypesApiCalls::getCloudRequestTypes());
    ASSERT_TRUE(types.has_value());
    ASSERT_EQ(types->size(), 3);
    EXPECT_EQ(types->at(2).name, u"Order a phone"_qs);
    const auto maps = runTask(RequestTypesApiCalls::getCloudRequestTypeMaps());
    ASSERT_TRUE(maps.has_value());
    EXPECT_EQ(maps->size(), 3);
    const auto desks = runTask(RequestTypesApiCalls::getCloudServiceDesks());
    ASSERT_TRUE(desks.has_value());
    ASSERT_EQ(desks->size(), 2);
    EXPECT_EQ(desks->at(0).projectId, u"10004"_qs);
    EXPECT_EQ(desks->at(1).id, u"5"_qs);

    // A later page that fails fails the list: half a list would offer a
    // selector that silently lacks the rest.
    Route broken = Route::json("GET", "/rest/servicedeskapi/servicedesk", 500, R"({"errorMessages":["boom"]})");
    broken.queryMatch.insert(u"start"_qs, u"1"_qs);
    jira.setRoutes({broken, Route::json("GET", "/rest/servicedeskapi/servicedesk", 200,
                                        R"({"size":1,"start":0,"isLastPage":false,"values":[{"id":"4","projectId":"10004"}]})")});
    EXPECT_FALSE(runTask(RequestTypesApiCalls::getCloudServiceDesks()).has_value());
}

TEST_F(ServiceDeskApiCallsTest, requestFieldsAndCreateFollowTheReply)
{
    useAccount(true);
    jira.setRoutes({
        Route::json("GET", "/rest/servicedeskapi/servicedesk/4/requesttype/25/field", 200,
                    R"({"canRaiseOnBehalfOf":true,"requestTypeFields":[{"fieldId":"summary","name":"Summary","required":true,"jiraSchema":{"type":"string","system":"summary"}}]})"),
        Route::json("POST", "/rest/servicedeskapi/request", 400, R"({"errorMessage":"summary missing"})"),
    });
    const auto meta = runTask(RequestTypesApiCalls::getRequestFields("SD", "10002", "4", "25"));
    ASSERT_TRUE(meta.projects.has_value());
    ASSERT_EQ(meta.projects->size(), 1);
    EXPECT_EQ(meta.projects->first().key, u"SD"_qs);
    const auto fields = meta.projects->first().issuetypes->first().fields->toList();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.first().fieldId, u"raiseOnBehalfOf"_qs);
    try {
        runTask(RequestTypesApiCalls::createRequest(serviceDeskParse("{}")));
        ADD_FAILURE() << "no failure";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().contains(u"summary missing"_qs)) << e.text().toStdString();
    }
    // A success other than 200 or 201 is not taken for a created request.
    jira.setRoutes({Route::json("POST", "/rest/servicedeskapi/request", 202, R"({"queued":true})")});
    try {
        runTask(RequestTypesApiCalls::createRequest(serviceDeskParse("{}")));
        ADD_FAILURE() << "no failure";
    } catch (const CallbackError &e) {
        EXPECT_TRUE(e.text().startsWith(u"Error "_qs));
        EXPECT_TRUE(e.text().contains(u" response : {\"queued\":true}"_qs)) << e.text().toStdString();
    }
}

} // namespace
