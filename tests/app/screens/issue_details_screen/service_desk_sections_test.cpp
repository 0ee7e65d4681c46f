// The service-desk sections: SLA rows and their look, the related articles
// (sharing one as a comment, copying its link), the customer request and its
// portal link, and the request-type change through the issue view's bloc
// (against the local fake Jira).

#include "tests/app/network/repositories/request_pin_support.h"

#include "app/app_util/issue_actions/clipboard_writer.h"
#include "app/bloc/app_bloc_values.h"
#include "app/config_manager/types/desktop_config_type.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/screens/issue_details_screen/bloc/issue_sections_model.h"
#include "app/screens/issue_details_screen/common_functions/sla_row.h"
#include "app/screens/issue_details_screen/view/issue_fields/service_desk_presenters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace service_desk_sections_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::issue_details;
using orvane::fake::Route;
using orvane::theme::ColorKey;
using namespace Qt::Literals::StringLiterals;
namespace sd = orvane::models::service_desk;

namespace {

template <class T>
T serviceDeskSectionsRead(const char *json)
{
    return T::fromJson(json::JsonValue::parse(QByteArray(json)).rightValue().node());
}

QVariant variant(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).toVariant();
}

class ServiceDeskSectionsRecordingClipboard : public ClipboardWriter
{
public:
    bool setText(const QString &text) override
    {
        texts << text;
        return true;
    }
    QStringList texts;
};

} // namespace

TEST(SlaRows, anOngoingCycleHidesTheCompletedOnesAndEachCompletedCycleIsARow)
{
    const auto page = serviceDeskSectionsRead<sd::SlaResponse>(R"({"values": [
        {"name": "First response", "ongoingCycle": {"breached": false, "remainingTime": {"friendly": "3h"},
         "goalDuration": {"friendly": "4h"}},
         "completedCycles": [{"breached": true}, {"breached": false}]},
        {"name": "Resolution", "completedCycles": [
            {"breached": true, "remainingTime": {"friendly": "-1h"}, "goalDuration": {"friendly": "8h"}},
            {"breached": false, "remainingTime": {"friendly": "2h"}},
            {"remainingTime": {"friendly": "5h"}, "goalDuration": {"friendly": "8h"}}]},
        {"name": "Nothing yet"},
        {"ongoingCycle": {"paused": true}}]})");
    const QList<SlaRow> rows = SlaRow::rowsOf(page);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0).name(), u"First response"_s);
    EXPECT_EQ(rows.at(0).timeText(), u"3h"_s);
    EXPECT_EQ(rows.at(0).goalText(), u"within 4h"_s);
    EXPECT_EQ(rows.at(1).timeText(), u"-1h"_s);
    EXPECT_EQ(rows.at(2).goalText(), u"within No time added"_s);
    EXPECT_EQ(rows.at(3).timeText(), u"5h"_s);
    EXPECT_TRUE(rows.at(4).name().isEmpty());
    EXPECT_TRUE(rows.at(4).timeText().isEmpty());
    EXPECT_TRUE(SlaRow::rowsOf(serviceDeskSectionsRead<sd::SlaResponse>(R"({"size": 0})")).isEmpty());
}

TEST(SlaRows, theStateChoosesTheColoursAndTheIcon)
{
    using Icon = SlaRow::Icon;
    const std::nullopt_t white = std::nullopt;
    struct Case {
        const char *name;
        std::optional<sd::OngoingCycle> ongoing;
        std::optional<sd::CompletedCycles> completed;
        SlaRow::Look look;
    };
    const QList<Case> cases{
        {"paused, whatever its breached flag", serviceDeskSectionsRead<sd::OngoingCycle>(R"({"paused": true, "breached": true})"),
         std::nullopt, {ColorKey::PausedSla, ColorKey::BreachedSla, ColorKey::GrayText, Icon::Pause, white}},
        {"running and breached", serviceDeskSectionsRead<sd::OngoingCycle>(R"({"paused": false, "breached": true})"), std::nullopt,
         {ColorKey::RedColor, ColorKey::BreachedSla, ColorKey::BreachedSlaText, Icon::Clock, ColorKey::BreachedSla}},
        {"running", serviceDeskSectionsRead<sd::OngoingCycle>(R"({})"), std::nullopt,
         {white, white, ColorKey::BreachedSlaText, Icon::Clock, ColorKey::BreachedSlaText}},
        {"completed and breached", std::nullopt, serviceDeskSectionsRead<sd::CompletedCycles>(R"({"breached": true})"),
         {white, white, ColorKey::RedColor, Icon::Cross, ColorKey::RedColor}},
        {"completed and met", std::nullopt, serviceDeskSectionsRead<sd::CompletedCycles>(R"({})"),
         {white, white, ColorKey::SlaAccepted, Icon::Check, ColorKey::SlaAccepted}},
    };
    for (const Case &c : cases) {
        const bool paused = c.ongoing && c.ongoing->paused.value_or(false);
        EXPECT_EQ(SlaRow(u"x"_s, c.completed, c.ongoing, paused).look(), c.look) << c.name;
    }
    const QVariantMap map = SlaRow(u"x"_s, std::nullopt, serviceDeskSectionsRead<sd::OngoingCycle>(R"({"paused": true})"), true).toMap();
    EXPECT_EQ(map.value(u"icon"_s).toString(), u"pause"_s);
    EXPECT_EQ(map.value(u"iconColour"_s).value<QColor>(), QColor(Qt::white));
}

TEST(CustomerRequest, readsWithoutStatusOrChannelAndBuildsThePortalUrl)
{
    CustomerRequestPresenter p;
    p.setProperties(QVariantMap());
    p.setIssue({{u"key"_s, u"SD-4"_s}, {u"id"_s, u"10070"_s}});
    p.setField({{u"value"_s, variant(R"({"requestType": {"id": "21", "name": "Get IT help", "serviceDeskId": "2",
        "icon": {"_links": {"iconUrls": {"48x48": "https://jira.example.test/icon.png"}}}}})")}});
    ASSERT_TRUE(p.shown());
    EXPECT_EQ(p.name(), u"Get IT help"_s);
    EXPECT_FALSE(p.hasStatus());
    EXPECT_FALSE(p.hasChannel());
    EXPECT_FALSE(p.iconUrl().isEmpty());
    EXPECT_EQ(p.chooserIssueId(), 10070);
    EXPECT_EQ(CustomerRequestPresenter::portalUrlFor(u"https://jira.example.test"_s, u"2"_s, u"SD-4"_s),
              u"https://jira.example.test/servicedesk/customer/portal/2/SD-4"_s);

    p.setProperties(QVariantMap{{u"request.channel.type"_s, QVariantMap{{u"value"_s, u"email"_s}}}});
    p.setField({{u"value"_s, variant(R"({"requestType": {}, "currentStatus": {"status": "Waiting for support"}})")}});
    EXPECT_EQ(p.name(), u"No data found"_s);
    EXPECT_TRUE(p.hasStatus());
    EXPECT_EQ(p.status(), u"Waiting for support"_s);
    EXPECT_TRUE(p.hasChannel());
    EXPECT_EQ(p.channel(), u"email"_s);

    p.setIssue({{u"key"_s, u"SD-4"_s}});
    EXPECT_EQ(p.chooserIssueId(), -1);
    for (const char *none : {"null", "\"text\"", "{}"}) {
        p.setField({{u"value"_s, variant(none)}});
        EXPECT_FALSE(p.shown()) << none;
    }
}

class ServiceDeskSectionsTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        useAccount(false);
        ClipboardWriter::install(&clipboard);
        RelatedArticlesPresenter::setToastSinkForTests([this](const QString &t) { toasts << t; });
    }
    void TearDown() override
    {
        RelatedArticlesPresenter::setToastSinkForTests({});
        ClipboardWriter::install(nullptr);
        RequestPinTest::TearDown();
    }
    ServiceDeskSectionsRecordingClipboard clipboard;
    QStringList toasts;
};

TEST_F(ServiceDeskSectionsTest, theRequestsOfTheSectionsArePinned)
{
    const QList<RequestPin> pins{
        {"change the request type", false,
         [] { return settle(network::RequestTypesApiCalls::setRequestTpeNew(u"10070"_s, u"22"_s)); }, "POST",
         "/rest/servicedesk/1/servicedesk/request/10070/request-types", "", R"({"rtId":"22"})",
         R"({"requestType":{"id":"22"},"currentStatus":{}})"},
    };
    checkPins(pins);
    EXPECT_EQ(runPin(pins.at(0)).header(u"x-experimentalapi"_s), u"opt-in"_s);
}

TEST_F(ServiceDeskSectionsTest, slasAndArticlesFetchOnceAndStayHiddenWithoutData)
{
    jira.setRoutes({Route::json("GET", "/rest/servicedeskapi/request/SD-4/sla", 200,
                                R"({"values":[{"name":"First response","ongoingCycle":{"breached":false}}]})"),
                    Route::json("GET", "/rest/servicedesk/knowledgebase/latest/articles/SD-4", 200, R"({"results":[]})")});
    SlasPresenter slas;
    RelatedArticlesPresenter articles;
    slas.setIssueKey(u"SD-4"_s);
    articles.setIssueKey(u"SD-4"_s);
    ASSERT_TRUE(waitUntil([&] { return slas.shown() && jira.requests().size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(slas.rows().size(), 1);
    EXPECT_FALSE(articles.shown()); // no articles: no section at all
    slas.setIssueKey(u"SD-4"_s);
    articles.setIssueKey(u"SD-4"_s);
    EXPECT_EQ(jira.requests().size(), 2);

}

TEST_F(ServiceDeskSectionsTest, aFailedReadSaysWhyInWordsAndRetryReadsAgain)
{
    const QString slaPath = u"/rest/servicedeskapi/request/SD-5/sla"_s;
    const QString articlesPath = u"/rest/servicedesk/knowledgebase/latest/articles/SD-5"_s;
    jira.setRoutes({Route::json("GET", slaPath, 404, R"({"errorMessages":["Issue does not exist."],"errors":{}})"),
                    Route::json("GET", articlesPath, 500, R"({"stack":"java.lang.NullPointerException at ..."})")});
    SlasPresenter slas;
    RelatedArticlesPresenter articles;
    slas.setIssueKey(u"SD-5"_s);
    articles.setIssueKey(u"SD-5"_s);
    ASSERT_TRUE(waitUntil([&] { return !slas.loading() && !articles.loading(); }, std::chrono::seconds(10)));
    // The sections show, with the reason instead of their data.
    EXPECT_TRUE(slas.shown());
    EXPECT_EQ(slas.failure(), u"Issue does not exist."_s);
    EXPECT_TRUE(slas.rows().isEmpty());
    EXPECT_TRUE(articles.shown());
    EXPECT_FALSE(articles.failure().isEmpty());
    EXPECT_FALSE(articles.failure().contains(u"java"_s)) << articles.failure().toStdString();
    EXPECT_TRUE(articles.failure().contains(u"500"_s)) << articles.failure().toStdString();

    jira.setRoutes({Route::json("GET", slaPath, 200, R"({"values":[{"name":"First response","ongoingCycle":{}}]})"),
                    Route::json("GET", articlesPath, 200, R"({"results":[{"title":"VPN","url":"https://wiki.example.test/1"}]})")});
    jira.clearRequests();
    slas.retry();
    articles.retry();
    EXPECT_TRUE(slas.loading());
    slas.retry(); // a second tap while it reads asks nothing more
    ASSERT_TRUE(waitUntil([&] { return !slas.loading() && !articles.loading(); }, std::chrono::seconds(10)));
    EXPECT_EQ(jira.requests().size(), 2);
    EXPECT_TRUE(slas.failure().isEmpty());
    EXPECT_EQ(slas.rows().size(), 1);
    EXPECT_TRUE(articles.failure().isEmpty());
    ASSERT_EQ(articles.articleMaps().size(), 1);
    EXPECT_EQ(articles.articleMaps().at(0).toMap().value(u"title"_s).toString(), u"VPN"_s);
    slas.retry(); // nothing failed: nothing is read
    articles.retry();
    EXPECT_EQ(jira.requests().size(), 2);
}

TEST_F(ServiceDeskSectionsTest, anArticleIsSharedAsOneWikiLinkAndItsLinkCopiedEvenWhenMissing)
{
    Route added = Route::json("POST", "/rest/api/2/issue/SD-4/comment", 201,
                              R"({"self":"https://jira.example.test/rest/api/2/issue/10070/comment/1","id":"1",
                                  "author":{"name":"demo.admin","displayName":"Dana Mercer"},"body":"x",
                                  "created":"2026-12-15T10:00:00.000+0100","updated":"2026-12-15T10:00:00.000+0100"})");
    jira.setRoutes({added});
    RelatedArticlesPresenter p;
    p.setIssueKey(QString()); // no fetch; the articles are set below
    p.setArticles({serviceDeskSectionsRead<sd::RelatedArticle>(R"({"title": "VPN [Windows | macOS]", "url": "https://wiki.example.test/1"})"),
                   serviceDeskSectionsRead<sd::RelatedArticle>(R"({"title": "No link"})")});
    // The key is set afterwards the way the section does; its fetch answers 404 and changes nothing.
    p.setIssueKey(u"SD-4"_s);
    ASSERT_TRUE(waitUntil([&] { return !jira.requests().isEmpty(); }, std::chrono::seconds(10)));
    jira.clearRequests();

    network::CommentsApiCalls::setSignatureProvider(nullptr);
    runTask(p.share(0), std::chrono::seconds(10));
    ASSERT_EQ(jira.requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(jira.requests().at(0).body).object();
    // One wiki link, followed by the (here empty) signature block every added comment carries.
    EXPECT_EQ(body.value(u"body"_s).toString(),
              network::CommentsApiCalls::withSignature(u"[VPN \\[Windows \\| macOS\\]| https://wiki.example.test/1]"_s,
                                                       QString()));
    EXPECT_EQ(toasts.value(0), u"Comment added successfully"_s);

    jira.setRoutes({Route::json("POST", "/rest/api/2/issue/SD-4/comment", 400,
                                R"({"errorMessages":["You do not have the permission to comment on this issue."]})")});
    runTask(p.share(0), std::chrono::seconds(10));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_NE(toasts.at(1), u"Comment added successfully"_s);
    EXPECT_FALSE(toasts.at(1).isEmpty());

    p.copyLink(1);
    EXPECT_EQ(clipboard.texts, QStringList{QString()});
    EXPECT_EQ(toasts.value(2), u"Link copied to clipboard"_s);
}

TEST_F(ServiceDeskSectionsTest, aChosenRequestTypeChangesTheFieldThroughTheBloc)
{
    AppBlocValues::setActiveConfig(DesktopConfigType::instance().getConfiguration());
    IssueDetailsScreenBloc::setRecentSinkForTests([](local_data::RecentlyViewed) {});
    const QByteArray issue = R"({"id":"10070","key":"SD-4","fields":{
        "summary":"VPN","project":{"id":"1","key":"SD","projectTypeKey":"service_desk"},
        "customfield_10010":{"requestType":{"id":"21","name":"Get IT help","serviceDeskId":"2"},"currentStatus":{"status":"Open"}}},
        "names":{"customfield_10010":"Request Type"},
        "schema":{"customfield_10010":{"type":"sd-customerrequesttype","custom":"com.atlassian.servicedesk:vp-origin","customId":10010}}})";
    jira.setRoutes({Route::json("POST", "/plugins/servlet/orn/viewissuefields", 200, R"({"data":["customfield_10010"]})"),
                    Route::json("GET", "/rest/api/2/issue/SD-4", 200, issue),
                    Route::json("GET", "/rest/api/2/issue/SD-4/watchers", 200, R"({"watchCount":0,"watchers":[]})"),
                    Route::json("GET", "/rest/api/2/issue/SD-4/votes", 200, R"({"votes":0,"hasVoted":false})"),
                    Route::json("POST", "/rest/servicedesk/1/servicedesk/request/10070/request-types", 200,
                                R"({"requestType":{"id":"22","name":"Report a problem","serviceDeskId":"2"},
                                    "currentStatus":{"status":"Open"}})")});
    IssueDetailsScreenBloc bloc;
    bloc.loadDetails({{u"key"_s, u"SD-4"_s}}, false);
    ASSERT_TRUE(waitUntil([&] { return bloc.stateMap().value(u"kind"_s) == u"loaded"_s; }, std::chrono::seconds(20)));
    const auto requestField = [&]() -> QVariantMap {
        for (const auto &s : bloc.stateSections())
            if (s.field.id == u"customfield_10010"_s)
                return IssueSectionsModel::fieldMap(s.field);
        return {};
    };
    ASSERT_FALSE(requestField().isEmpty());

    CustomerRequestPresenter p;
    p.setDetailsBloc(&bloc);
    p.setField(requestField());
    EXPECT_EQ(p.name(), u"Get IT help"_s);
    QSignalSpy sent(&p, &CustomerRequestPresenter::eventSent);
    EXPECT_FALSE(p.requestTypeChosen({})); // the sheet closed without a choice
    EXPECT_FALSE(p.requestTypeChosen({{u"name"_s, u"no id"_s}}));
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(p.requestTypeChosen({{u"id"_s, 22}, {u"name"_s, u"Report a problem"_s}}));
    ASSERT_TRUE(waitUntil([&] {
        return CustomerRequestPresenter::readValue(requestField().value(u"value"_s))
                   .value_or(sd::CustomerRequestType())
                   .name == u"Report a problem"_s;
    }, std::chrono::seconds(10)));
    fake::RecordedRequest post;
    for (const auto &r : jira.requests())
        if (r.method == u"POST"_s && r.path.endsWith(u"/request-types"_s))
            post = r;
    EXPECT_EQ(QJsonDocument::fromJson(post.body).object().value(u"rtId"_s).toString(), u"22"_s);
    IssueDetailsScreenBloc::setRecentSinkForTests({});
    AppBlocValues::setActiveConfig(std::nullopt);
}

} // namespace service_desk_sections_test
