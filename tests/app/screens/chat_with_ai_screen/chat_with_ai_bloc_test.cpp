// The AI chat's bloc over the stand-in backend: send, stream and end; stop
// before and after text; errors; the stored history per account, site and
// issue; regenerate; and answers that become a comment or the description on
// the fake Jira site through the real comments and edit blocs.

#include "tests/app/screens/transition_screen/issue_form_test_support.h"
#include "tests/fake_ai/fake_ai.h"
#include "tests/support/test_support.h"

#include "app/local_data/shared_preference_wrapper.h"
#include "app/screens/chat_with_ai_screen/bloc/chat_with_ai_bloc.h"
#include "app/screens/comments_screen/bloc/comments_bloc.h"
#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/web_socket_manager/ai_service.h"
#include "app/web_socket_manager/ai_settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gtest/gtest.h>

namespace chat_with_ai_bloc_test {

using namespace orvane;
using namespace orvane::chat_with_ai;
using namespace orvane::fake;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const char *kChatWithAiIssue = R"({"id":"10007","key":"DEMO-7",
  "fields":{"summary":"Printer jams","description":"Old",
            "project":{"id":"10000","key":"DEMO","projectTypeKey":"software"},
            "issuetype":{"id":"10001","name":"Task"}},
  "schema":{"summary":{"type":"string","system":"summary"}}})";
const char *kEditMeta = R"({"fields":{
  "summary":{"required":true,"schema":{"type":"string","system":"summary"},"name":"Summary","key":"summary"}}})";
const char *kQuickEdit = R"({"fields":[
  {"id":"summary","label":"Summary","required":true,"editHtml":"","tab":{"label":"Field Tab","position":0}}],
  "sortedTabs":[{"label":"Field Tab","fields":[{"id":"summary","label":"Summary"}]}]})";

class ChatWithAiBlocTest : public IssueFormTest
{
protected:
    static void SetUpTestSuite() { certificates = std::make_unique<TestCertificates>(); }
    static void TearDownTestSuite() { certificates.reset(); }
    void SetUp() override
    {
        IssueFormTest::SetUp();
        trust = std::make_unique<TrustTestCa>(*certificates);
        ai = std::make_unique<FakeAi>(*certificates);
        QSettings().setValue(ai::AiSettings::kHostKey, ai->host());
    }
    void TearDown() override
    {
        ai.reset();
        trust.reset();
        IssueFormTest::TearDown();
    }
    std::unique_ptr<ChatWithAiBloc> makeBloc(const QString &issueKey = u"DEMO-7"_s)
    {
        auto bloc = std::make_unique<ChatWithAiBloc>(
            issueKey, ai::AIService::create({{u"JIRA_URL"_s, jira.httpUrl()}}));
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, bloc.get(),
                         [this, b = bloc.get()] { kinds << kind(*b); });
        return bloc;
    }
    static QString kind(const ChatWithAiBloc &b) { return b.stateMap().value(u"kind"_s).toString(); }
    static QStringList shown(const ChatWithAiBloc &b) { return b.stateMap().value(u"messages"_s).toStringList(); }
    static QStringList stored(const QString &issueKey = u"DEMO-7"_s)
    {
        return local_data::SharedPreferenceWrapper::getMessages().value(*ChatWithAiBloc::historyKey(issueKey),
                                                                          {u"<none>"_s});
    }
    QString lastUserInput() const
    {
        return QJsonDocument::fromJson(ai->frames().last().toUtf8()).object().value(u"userInput"_s).toString();
    }
    bool atRest(const ChatWithAiBloc &b) const
    {
        return waitUntil([&] { return kind(b) == u"ChatMessageReceived"_s; });
    }

    bool reloadedAfterUpdate() const
    {
        bool updated = false;
        for (const auto &r : jira.requests()) {
            if (r.method == u"PUT"_s && r.path == u"/rest/api/2/issue/DEMO-7"_s)
                updated = true;
            else if (updated && r.method == u"GET"_s && r.path == u"/rest/api/2/issue/DEMO-7"_s)
                return true;
        }
        return false;
    }

    static inline std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<TrustTestCa> trust;
    std::unique_ptr<FakeAi> ai;
    QStringList kinds;
};

TEST_F(ChatWithAiBlocTest, sendsStreamsAndEndsAnAnswer)
{
    auto bloc = makeBloc();
    ai->setScript(aiAnswer({u"Hel"_s, u"lo"_s}, 10));
    bloc->add(SendMessageEvent{u"Hi and here the issue data: {}"_s, u"Hi"_s});
    EXPECT_EQ(kind(*bloc), u"ChatStreamingMessage"_s);
    EXPECT_EQ(shown(*bloc), QStringList{u"Hi"_s});
    EXPECT_EQ(stored(), QStringList{u"<none>"_s}); // nothing stored before the answer ends
    ASSERT_TRUE(atRest(*bloc));
    EXPECT_EQ(shown(*bloc), (QStringList{u"Hi"_s, u"Hello"_s}));
    EXPECT_EQ(kinds, (QStringList{u"ChatStreamingMessage"_s, u"ChatStreamingMessage"_s, u"ChatStreamingMessage"_s,
                                  u"ChatMessageReceived"_s}));
    EXPECT_EQ(lastUserInput(), u"newMessage: Hi and here the issue data: {}\n"_s);
    EXPECT_EQ(stored(), (QStringList{u"Hi"_s, u"Hello"_s}));
}

TEST_F(ChatWithAiBlocTest, stopBeforeAnyTextDropsThePromptButItIsStillSentLater)
{
    auto bloc = makeBloc();
    ai->setScript(aiAnswer({u"late"_s}, 300));
    bloc->add(SendMessageEvent{u"P1"_s, u"first"_s});
    ASSERT_TRUE(waitUntil([&] { return ai->frames().size() == 1; }));
    bloc->stopMessage(QString());
    ASSERT_TRUE(atRest(*bloc));
    EXPECT_TRUE(shown(*bloc).isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    spin(700); // the rest of the stopped answer arrives and is ignored
    EXPECT_TRUE(shown(*bloc).isEmpty());

    ai->setScript(aiAnswer({u"ok"_s}));
    bloc->add(SendMessageEvent{u"P2"_s, u"second"_s});
    ASSERT_TRUE(atRest(*bloc));
    EXPECT_EQ(lastUserInput(), u"oldMessage: P1\nnewMessage: P2\n"_s);
    EXPECT_EQ(shown(*bloc), (QStringList{u"second"_s, u"ok"_s}));
}

TEST_F(ChatWithAiBlocTest, stopAfterSomeTextKeepsItAsTheAnswer)
{
    auto bloc = makeBloc();
    ai->setScript({AiStep::text(aiChunk(u"part"_s)), AiStep::text(aiChunk(u" rest"_s), 400),
                   AiStep::text(aiChunk({}, true))});
    bloc->add(SendMessageEvent{u"P"_s, u"ask"_s});
    ASSERT_TRUE(waitUntil([&] { return bloc->stateMap().value(u"text"_s) == u"part"_s; }));
    bloc->stopMessage(u"part"_s);
    ASSERT_TRUE(atRest(*bloc));
    spin(600);
    EXPECT_EQ(shown(*bloc), (QStringList{u"ask"_s, u"part"_s}));
    EXPECT_EQ(stored(), (QStringList{u"ask"_s, u"part"_s}));
}

TEST_F(ChatWithAiBlocTest, anErrorRemovesOnlyTheUnansweredPrompt)
{
    auto bloc = makeBloc();
    ai->queueScript(aiAnswer({u"fine"_s}));
    ai->queueScript({AiStep::text("API key is missing")});
    bloc->add(SendMessageEvent{u"P1"_s, u"one"_s});
    ASSERT_TRUE(atRest(*bloc));
    bloc->add(SendMessageEvent{u"P2"_s, u"two"_s});
    ASSERT_TRUE(waitUntil([&] { return kind(*bloc) == u"ChatErrorState"_s; }));
    EXPECT_EQ(bloc->stateMap().value(u"error"_s), u"API key is missing"_s);
    EXPECT_EQ(bloc->messages(), (QStringList{u"one"_s, u"fine"_s}));
    EXPECT_EQ(stored(), (QStringList{u"one"_s, u"fine"_s}));

    // With no answer awaited an error changes nothing shown or stored.
    ai->setScript(aiAnswer({u"x"_s}) + QList{AiStep::text("late failure", 100)});
    bloc->add(SendMessageEvent{u"P3"_s, u"three"_s});
    ASSERT_TRUE(atRest(*bloc));
    ASSERT_TRUE(waitUntil([&] { return bloc->stateMap().value(u"error"_s) == u"late failure"_s; }));
    const QStringList all{u"one"_s, u"fine"_s, u"three"_s, u"x"_s};
    EXPECT_EQ(bloc->messages(), all);
    EXPECT_EQ(stored(), all);
}

TEST_F(ChatWithAiBlocTest, clearStoresAnEmptyConversation)
{
    auto bloc = makeBloc();
    ai->setScript(aiAnswer({u"A"_s}));
    bloc->add(SendMessageEvent{u"P"_s, u"Q"_s});
    ASSERT_TRUE(atRest(*bloc));
    bloc->clearChat();
    ASSERT_TRUE(waitUntil([&] { return shown(*bloc).isEmpty(); }));
    EXPECT_EQ(stored(), QStringList{});
    EXPECT_TRUE(bloc->payloads().isEmpty());
}

TEST_F(ChatWithAiBlocTest, reopeningShowsTheHistoryOfKeysWithUnderscoresAndSendsNoOldPrompts)
{
    auto account = basicAccount(u"https://acme_site.example"_s);
    account.username = u"mia_k"_s;
    network::CurrentAccount::set(account);
    ASSERT_EQ(*ChatWithAiBloc::historyKey(u"DEMO_X-7"_s), u"mia_k_https://acme_site.example_DEMO_X-7"_s);
    local_data::SharedPreferenceWrapper::setMessages(
        {{u"mia_k_https://acme_site.example_DEMO_X-7"_s, {u"Q"_s, u"A"_s}},
         {u"mia_k_https://acme_site.example_DEMO_X-8"_s, {u"other"_s, u"issue"_s}}});
    auto bloc = makeBloc(u"DEMO_X-7"_s);
    bloc->add(ChatInitialEvent{});
    ASSERT_TRUE(atRest(*bloc));
    EXPECT_EQ(shown(*bloc), (QStringList{u"Q"_s, u"A"_s}));

    ai->setScript(aiAnswer({u"B"_s}));
    bloc->add(SendMessageEvent{u"P"_s, u"R"_s});
    ASSERT_TRUE(waitUntil([&] { return shown(*bloc).size() == 4; }));
    EXPECT_EQ(lastUserInput(), u"newMessage: P\n"_s);
    EXPECT_EQ(stored(u"DEMO_X-8"_s), (QStringList{u"other"_s, u"issue"_s}));
}

TEST_F(ChatWithAiBlocTest, regenerateAsksTheAnswersPromptAgain)
{
    // After reopening nothing was sent: the user's message before the answer is asked.
    local_data::SharedPreferenceWrapper::setMessages({{*ChatWithAiBloc::historyKey(u"DEMO-7"_s), {u"Q"_s, u"A"_s}}});
    auto bloc = makeBloc();
    bloc->add(ChatInitialEvent{});
    ASSERT_TRUE(atRest(*bloc));
    ai->setScript(aiAnswer({u"A2"_s}));
    bloc->regenerate(1);
    ASSERT_TRUE(waitUntil([&] { return shown(*bloc) == QStringList{u"Q"_s, u"A2"_s}; }));
    EXPECT_EQ(lastUserInput(), u"newMessage: Q\n"_s);

    // Within the chat the newest payload (the prompt with the issue data) goes again.
    ai->setScript(aiAnswer({u"A3"_s}));
    bloc->add(SendMessageEvent{u"P with data"_s, u"P"_s});
    ASSERT_TRUE(waitUntil([&] { return shown(*bloc).size() == 4; }));
    ai->setScript(aiAnswer({u"A4"_s}));
    bloc->regenerate(3);
    ASSERT_TRUE(waitUntil([&] { return shown(*bloc).value(3) == u"A4"_s; }));
    EXPECT_EQ(lastUserInput(), u"oldMessage: Q\nnewMessage: P with data\n"_s);

    bloc->regenerate(4);
    ASSERT_TRUE(waitUntil([&] { return kind(*bloc) == u"ChatErrorState"_s; }));
    EXPECT_EQ(bloc->stateMap().value(u"error"_s), u"Invalid message index"_s);
    EXPECT_EQ(bloc->messages().size(), 4);

    // A replaced answer never becomes a prompt: the next send carries the
    // prompts alone as its earlier lines.
    ai->setScript(aiAnswer({u"A5"_s}));
    bloc->add(SendMessageEvent{u"N"_s, u"N"_s});
    ASSERT_TRUE(waitUntil([&] { return shown(*bloc).size() == 6; }));
    EXPECT_EQ(lastUserInput(), u"oldMessage: Q\noldMessage: P with data\nnewMessage: N\n"_s);
}

TEST_F(ChatWithAiBlocTest, anAnswerBecomesACommentThenTheIssueReloads)
{
    jira.setRoutes({fake::Route::json("POST", "/rest/api/2/issue/DEMO-7/comment", 201, R"({"id":"3","body":"x"})"),
                    fake::Route::json("GET", "/rest/api/2/issue/DEMO-7/comment", 200,
                                      R"({"startAt":0,"maxResults":50,"total":0,"comments":[]})")});
    comments::CommentsBloc comments;
    issue_details::IssueDetailsScreenBloc details;
    auto bloc = makeBloc();
    bloc->setCommentsBloc(&comments);
    bloc->setDetailsBloc(&details);
    QStringList toasts;
    bloc->setToastSink([&toasts](QString t) { toasts << t; });
    const QVariantMap issueData{{u"issueKey"_s, u"DEMO-7"_s}, {u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-7"_s}}}};
    bloc->addComment(issueData, u"*Answer* text"_s, true);
    ASSERT_TRUE(waitUntil([&] { return !sent(u"GET"_s, u"/rest/api/2/issue/DEMO-7"_s).isEmpty(); },
                          std::chrono::seconds(10)));
    const auto posts = sent(u"POST"_s, u"/rest/api/2/issue/DEMO-7/comment"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(posts.first().body).contains(u"*Answer* text"_s)) << posts.first().body.toStdString();
    EXPECT_EQ(toasts, QStringList{u"Comment added successfully"_s});
    EXPECT_EQ(kind(*bloc), u"ChatInitial"_s); // the chat itself does not change
}

TEST_F(ChatWithAiBlocTest, appendPutsTheAnswerAfterTheDescription)
{
    const auto response = responses::issues_details_response::IssuesDetailsResponse::fromJson(
        json::JsonValue::parse(QByteArrayView(kChatWithAiIssue)).rightValue().node());
    jira.setRoutes({fake::Route::json("GET", "/rest/api/2/issue/DEMO-7/editmeta", 200, kEditMeta),
                    fake::Route::json("GET", "/secure/QuickEditIssue!default.jspa", 200, kQuickEdit),
                    fake::Route::json("PUT", "/rest/api/2/issue/DEMO-7", 204, "")});
    edit_screen::EditScreenServices services;
    services.outcomes = outcomes;
    services.fieldServices.location.configPath = sourceDir() + u"/assets/config/location_config_file.json"_s;
    edit_screen::EditScreenBloc edit(services);
    issue_details::IssueDetailsScreenBloc details;
    auto bloc = makeBloc();
    bloc->setEditScreenBloc(&edit);
    bloc->setDetailsBloc(&details);
    // The issue page's data map carries the details it loaded (the details
    // bloc here has loaded none, so the description can only come from it).
    const QVariantMap issueData{{u"issueKey"_s, u"DEMO-7"_s},
                                {u"issue"_s, QVariantMap{{u"key"_s, u"DEMO-7"_s}}},
                                {u"issueDetailResponse"_s, response.toVariantMap()}};

    struct Case {
        bool append;
        QString expected;
    };
    for (const auto &c : {Case{true, u"Old\n\nNew"_s}, Case{false, u"New"_s}}) {
        jira.clearRequests();
        bloc->editDescription(issueData, u"New"_s, c.append);
        // The update, then the issue page's reload.
        ASSERT_TRUE(waitUntil([&] { return reloadedAfterUpdate(); }, std::chrono::seconds(10)));
        const auto puts = sent(u"PUT"_s, u"/rest/api/2/issue/DEMO-7"_s);
        ASSERT_EQ(puts.size(), 1);
        EXPECT_EQ(parsed(puts.first().body).toMap().value(u"fields"_s).toMap().value(u"description"_s), c.expected);
    }
}

} // namespace

} // namespace chat_with_ai_bloc_test
