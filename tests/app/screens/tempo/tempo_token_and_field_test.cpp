// The Tempo Cloud token pages in the navigator's window (reached through a
// refused Tempo request, saving to the account row of the encrypted
// database), and the external list of the Tempo form field against the local
// fake Jira.

#include "tests/app/local_data/database_test_support.h"
#include "tests/app/app_util/navigation/navigator_harness.h"
#include "tests/app/network/repositories/request_pin_support.h"

#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/main/app_recovery_ui.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"
#include "app/screens/tempo_time_sheets_screen/tempo_field/log_time_field_controller.h"
#include "plugins/url_launcher_service.h"

#include <QSignalSpy>
#include <QTest>

namespace tempo_token_and_field_test {

using namespace orvane;
using namespace orvane::test;
using orvane::fake::Route;
using orvane::tempo::LogTimeFieldController;
using namespace Qt::Literals::StringLiterals;

namespace {

// Made only of Latin-1 characters, so it can be typed key by key with toLatin1(), and it has a
// readable word in the middle that the masking check looks for. The same constant is compared with
// the entry field, the request header, the stored row and the log.
const QString kTempoTokenAndFieldToken = u"tpo-9Zq-Secret-77"_s;

// Stands in for the platform's launcher, so no browser opens during a test. It claims it can open
// any address and reports success, while launched keeps the addresses in call order for the test
// to inspect.
class TempoTokenAndFieldRecordingLauncher final : public plugins::UrlLauncherService
{
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return true;
    }
};

// Joins the fake Jira of the base fixture with an account row in a test database and a real
// navigator window. SetUp points global seams at objects this fixture owns, and TearDown must
// detach them before those objects are destroyed.
class TempoTokenScreensTest : public RequestPinTest
{
protected:
    void SetUp() override
    {
        RequestPinTest::SetUp();
        AppBlocValues::resetForTests();
        // The global is given a raw pointer, while the fixture's unique_ptr keeps ownership. That
        // is why TearDown sets it back to null before the database member goes away.
        AppBlocValues::setAppDatabaseForTests(database.get());
        wireToastAndRecoverySeams();
        webview::WebLinkLauncher::instance()->setLauncher(&launcher);
        useAccount(true);
        local_data::User user;
        user.baseUrl = jira.httpUrl();
        user.username = u"user"_s;
        user.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
        user.authenticationType = u"Basic"_s;
        user.accountId = u"5b10a2844c20165700ede21g"_s;
        user.isCloud = true;
        user.cloudCustomDomainUrl = u"https://jira.custom.example"_s;
        // The row id exists only after the insert, so it is copied back into user before that user
        // becomes the current one. A saved token then goes to the same row that the test later
        // reads through userId.
        userId = runTask(database->insertUser(user), kDbTimeout);
        user.userId = userId;
        AppBlocValues::setCurrentUser(std::make_shared<const local_data::User>(user));
        AppBlocValues::setCurrentUserId(userId);
        // The window comes after the account and the database, so its pages start with both in
        // place.
        harness = std::make_unique<NavigatorHarness>(QSize(1100, 760));
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so the
        // seams set above are cleared in that case too.
        ASSERT_TRUE(harness->error.isEmpty()) << harness->error.toStdString();
    }
    void TearDown() override
    {
        // Pending events get a moment to run while the window, launcher and database still exist.
        // The window is then destroyed before the seams are cleared, so its pages do not outlive
        // what they use.
        spin(20);
        DelightToastBar::removeAll();
        harness.reset();
        webview::WebLinkLauncher::instance()->setLauncher(nullptr);
        AppBlocValues::setAppDatabaseForTests(nullptr);
        AppBlocValues::resetForTests();
        RequestPinTest::TearDown();
    }

    QStringList toastTexts() const
    {
        QStringList out;
        for (DelightToastBar *bar : DelightToastBar::shownToastBars())
            out << bar->contentProperties().value(u"message"_s).toString();
        return out;
    }
    QList<fake::RecordedRequest> requestsTo(const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests()) {
            if (r.path == path)
                out << r;
        }
        return out;
    }
    // Counts over the whole route stack by page source, so an authentication page lying under
    // another page is found as well. This is how the test tells one push from two.
    int authenticationPages() const
    {
        int n = 0;
        for (NavigatorRoute *route : harness->navigator()->routes())
            n += route->source() == AppRecoveryUi::defaultScreen(AppRecoveryUi::Screen::TempoToken) ? 1 : 0;
        return n;
    }
    // The reply itself is dropped, because what matters to the test is the page that the refusal
    // brings up.
    void refusedTempoRequest()
    {
        runTask(settle(network::TempoApiCalls::getTempoTimeSheetsWorkAttribute()));
    }

    // Opened by the member initialiser, before SetUp runs, so SetUp can hand out the pointer at
    // once. The harness is declared later and would therefore be destroyed earlier, even without
    // the reset in TearDown.
    std::unique_ptr<local_data::AppDatabase> database = openTestDatabase();
    qint64 userId = 0;
    TempoTokenAndFieldRecordingLauncher launcher;
    std::unique_ptr<NavigatorHarness> harness;
};

TEST_F(TempoTokenScreensTest, aRefusedTempoRequestLeadsToTheTokenPagesWhichStoreAnAcceptedToken)
{
    // Two endpoints refuse: the first is the ordinary request that leads to the token page, the
    // second is the one the Save button uses to try out an entered token.
    jira.setRoutes({Route::json("GET", "/tempo-api/4/work-attributes", 401, R"({"errors":[{"message":"no token"}]})"),
                    Route::json("GET", "/tempo-api/4/globalconfiguration", 401, R"({"errors":[]})")});
    refusedTempoRequest();
    ASSERT_TRUE(harness->waitForItem(u"tempoCloudAuthenticateScreen"_s));
    harness->waitIdle();
    // Sent while the page is already open. The short spin gives a wrongly pushed second page time
    // to appear before the count is taken.
    refusedTempoRequest();
    spin(100);
    EXPECT_EQ(authenticationPages(), 1) << "a second refusal does not push the page again";
    harness->save(u"tempo_authentication_required"_s);

    QQuickItem *emptyState = harness->item(u"tempoAuthenticationEmptyState"_s);
    ASSERT_TRUE(emptyState);
    harness->click(findVisibleItem(emptyState, u"actionText"_s));
    ASSERT_TRUE(harness->waitForItem(u"tempoGenerateCloudTokenScreen"_s));
    harness->waitIdle();

    // Generate Token opens Tempo's API page on the custom domain.
    harness->click(harness->item(u"generateTokenButton"_s));
    ASSERT_EQ(launcher.launched.size(), 1);
    // The account's baseUrl is the fake site's address, so the custom domain in this link can only
    // have come from cloudCustomDomainUrl.
    EXPECT_EQ(launcher.launched[0].toString(),
              u"https://jira.custom.example/plugins/servlet/ac/io.tempo.jira/tempo-app#!/configuration/api-integration"_s);

    // Save without a token sends nothing.
    jira.clearRequests();
    harness->click(harness->item(u"saveTokenButton"_s));
    // A request that must not happen cannot be waited for, so a fixed time passes before the list
    // is checked.
    spin(200);
    EXPECT_TRUE(requestsTo(u"/tempo-api/4/globalconfiguration"_s).isEmpty());

    QQuickItem *editor = harness->item(u"logTimeFieldEditor"_s);
    ASSERT_TRUE(editor);
    harness->click(editor);
    // Key events sent to the window go to whichever item has the focus, so typing must wait until
    // the editor has it.
    ASSERT_TRUE(waitUntil([&] { return editor->hasActiveFocus(); }));
    for (const QChar ch : kTempoTokenAndFieldToken)
            QTest::keyClick(harness->view.get(), ch.toLatin1());
    // The text property holds the real entry and displayText what is drawn. Checking both shows
    // that masking changes the display only and not the value that Save will send.
    EXPECT_EQ(editor->property("text").toString(), kTempoTokenAndFieldToken);
    EXPECT_FALSE(editor->property("displayText").toString().contains(u"Secret"_s)) << "the token is masked";
    harness->save(u"tempo_token_entry"_s);

    // A refused token: a toast, the entry kept, nothing stored, no new page.
    harness->click(harness->item(u"saveTokenButton"_s));
    // The toast marks the end of the token check, so the state read below is the final one for
    // this attempt.
    ASSERT_TRUE(waitUntil([&] { return toastTexts().contains(u"Tempo did not accept this token"_s); }));
    EXPECT_EQ(editor->property("text").toString(), kTempoTokenAndFieldToken);
    EXPECT_EQ(authenticationPages(), 1);
    EXPECT_NE(harness->item(u"tempoGenerateCloudTokenScreen"_s), nullptr);
    // The request list was cleared before the empty Save, so the single entry belongs to this
    // click. It carries the typed token although the row has none yet: the token is tried first
    // and stored only when accepted.
    const auto checks = requestsTo(u"/tempo-api/4/globalconfiguration"_s);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].header(u"authorization"_s), u"Bearer "_s + kTempoTokenAndFieldToken);
    EXPECT_EQ(runTask(database->getUser(userId), kDbTimeout).tempoCloudAuthenticationToken, std::nullopt);

    // An accepted token is stored and both pages close.
    jira.setRoutes({Route::json("GET", "/tempo-api/4/globalconfiguration", 200, R"({"weekStart":1})"),
                    Route::json("GET", "/tempo-api/4/work-attributes", 200, R"({"results":[]})")});
    // Taken before the click, because saving closes both the entry page and the authentication
    // page below it. A stack of 3 would have to shrink to 1.
    const int depthBefore = harness->navigator()->depth();
    harness->click(harness->item(u"saveTokenButton"_s));
    ASSERT_TRUE(waitUntil([&] { return harness->navigator()->depth() == depthBefore - 2; }));
    EXPECT_TRUE(waitUntil([&] { return toastTexts().contains(u"Token saved successfully"_s); }));
    EXPECT_EQ(authenticationPages(), 0);
    // Polled rather than read once, so the check does not depend on whether the row is written
    // before or after the pages close.
    EXPECT_TRUE(waitUntil([&] {
        return runTask(database->getUser(userId), kDbTimeout).tempoCloudAuthenticationToken == kTempoTokenAndFieldToken;
    }));

    // The next Tempo request carries the new token, and no log line holds it.
    jira.clearRequests();
    runTask(settle(network::TempoApiCalls::getTempoTimeSheetsWorkAttribute()));
    const auto later = requestsTo(u"/tempo-api/4/work-attributes"_s);
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later[0].header(u"authorization"_s), u"Bearer "_s + kTempoTokenAndFieldToken);
    for (const QString &record : logRecords())
        EXPECT_FALSE(record.contains(kTempoTokenAndFieldToken)) << record.toStdString();
}

// Drives the field controller directly against the fake site, without a window or a database.
class LogTimeFieldExternalListTest : public RequestPinTest
{
protected:
    // The entries the tap opened, or absent when no list arrived.
    std::optional<QVariantList> tap(LogTimeFieldController &field, const QString &expectedOutcome = u"external"_s)
    {
        // The spy is connected before the tap. Its wait() counts only signals emitted after it
        // starts, which fits a list that arrives from the network once tap() has returned.
        QSignalSpy ready(&field, &LogTimeFieldController::externalListReady);
        EXPECT_EQ(field.tap(), expectedOutcome);
        if (expectedOutcome != u"external"_s)
            return std::nullopt;
        // A missing list shows itself only through this timeout, so a case that expects none takes
        // the full three seconds.
        if (!ready.wait(3000))
            return std::nullopt;
        return ready.first().first().toList();
    }
};

TEST_F(LogTimeFieldExternalListTest, anExternalListIsReadFromTextRepliesOfTheSiteOnly)
{
    useAccount(false);
    // The key "A/B 1" must arrive as A%2FB%201. Left unencoded, its slash would split the key into
    // two path segments and this route would not match.
    Route wrapped = Route::json("GET", "/rest/tempo/values/A%2FB%201", 200,
                                R"(fn({"values":[{"value":"Alpha"},{"value":"Beta"}]});)");
    wrapped.headers = {{u"Content-Type"_s, u"text/plain"_s}};
    Route bare = Route::json("GET", "/rest/tempo/bare", 200, R"({"values":[{"value":"Gamma"}]})");
    bare.headers = {{u"Content-Type"_s, u"application/javascript"_s}};
    Route asJson = Route::json("GET", "/rest/tempo/json", 200, R"({"values":[{"value":"Delta"}]})");
    jira.setRoutes({wrapped, bare, asJson});

    LogTimeFieldController field;
    field.setProperty("externalUrl", u"/rest/tempo/values/{IssueKey}"_s);
    field.setProperty("issueKey", u"A/B 1"_s);
    const auto entries = tap(field);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    EXPECT_EQ(entries->at(1).toMap().value(u"value"_s).toString(), u"Beta"_s);
    // The request announces text as well, and it carries the account's Jira credentials, since the
    // list comes from the Jira site itself.
    const auto sent = jira.requests().last();
    EXPECT_EQ(sent.header(u"content-type"_s), u"text/plain"_s);
    EXPECT_EQ(sent.header(u"authorization"_s), u"Basic dXNlcjpzM2NyZXQ="_s);

    QSignalSpy edited(&field, &LogTimeFieldController::valueEdited);
    field.pickExternal(entries->at(1));
    EXPECT_EQ(field.shownText(), u"Beta"_s);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.first().first().toString(), u"Beta"_s);

    field.setProperty("externalUrl", u"/rest/tempo/bare?issue={IssueKey}"_s);
    const auto bareEntries = tap(field);
    ASSERT_TRUE(bareEntries) << "a bare object served as text opens too";
    EXPECT_EQ(bareEntries->size(), 1);

    // The body has the same shape as the bare one that was accepted, so only the content type can
    // make the difference.
    field.setProperty("externalUrl", u"/rest/tempo/json?issue={IssueKey}"_s);
    EXPECT_FALSE(tap(field)) << "a body served as JSON is not read";
}

TEST_F(LogTimeFieldExternalListTest, requestAddressesStayOnTheSite)
{
    const QString base = u"https://site.example.net"_s;
    // An empty expected address means that the function refuses to build one.
    struct Case {
        const char *name;
        QString externalUrl;
        QString issueKey;
        QString expected;
    } cases[] = {
        {"placeholder replaced", u"/rest/x/{IssueKey}/values"_s, u"ABC-1"_s,
         u"https://site.example.net/rest/x/ABC-1/values"_s},
        {"no issue yet", u"/rest/x?key={IssueKey}"_s, QString(), u"https://site.example.net/rest/x?key="_s},
        {"placeholder of another case is sent unreplaced", u"/rest/x?key={issuekey}"_s, u"ABC-1"_s,
         u"https://site.example.net/rest/x?key=%7Bissuekey%7D"_s},
        {"no placeholder at all", u"/rest/values"_s, u"ABC-1"_s, QString()},
        {"user part moves the host", u"@evil.example/x?{IssueKey}"_s, u"ABC-1"_s, QString()},
        {"host suffix moves the host", u".evil.example/x?{IssueKey}"_s, u"ABC-1"_s, QString()},
        {"port moves the origin", u":8443/x?{IssueKey}"_s, u"ABC-1"_s, QString()},
        {"key cannot add a query", u"/rest/x?key={IssueKey}"_s, u"A&admin=1"_s,
         u"https://site.example.net/rest/x?key=A%26admin%3D1"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogTimeFieldController::externalRequestUrl(c.externalUrl, c.issueKey, base), c.expected) << c.name;

    useAccount(false);
    LogTimeFieldController field;
    // The same rule through the controller: the tap reports "none", and no request reaches the
    // fake site.
    field.setProperty("externalUrl", u"@127.0.0.2/x?{IssueKey}"_s);
    EXPECT_FALSE(tap(field, u"none"_s));
    spin(100);
    EXPECT_TRUE(jira.requests().isEmpty());
}

TEST_F(LogTimeFieldExternalListTest, externalBodiesAreUnwrappedAndOnlyObjectsWithValuesCount)
{
    // The wrapper is accepted with or without a closing semicolon. An empty values list is still a
    // list, of size 0, and differs from the absent result that the next three bodies give.
    EXPECT_EQ(LogTimeFieldController::externalEntries(R"(fn({"values":[{"value":"A"}]}))")->size(), 1);
    EXPECT_EQ(LogTimeFieldController::externalEntries(R"(fn({"values":[]});)")->size(), 0);
    EXPECT_FALSE(LogTimeFieldController::externalEntries(R"([{"value":"A"}])"));
    EXPECT_FALSE(LogTimeFieldController::externalEntries(R"({"items":[]})"));
    EXPECT_FALSE(LogTimeFieldController::externalEntries("alert(1)"));
}

} // namespace

} // namespace tempo_token_and_field_test
