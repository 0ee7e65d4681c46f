// The request helpers: credential header, Base64, the Cloud test, icon URLs,
// error texts and the AI connection headers.

#include "app/app_util/common_functions.h"
#include "app/network/app_service/active_account.h"

#include <gtest/gtest.h>

namespace common_functions_test {

using namespace orvane;
using namespace orvane::network;

namespace {

// Pins the text results of the request helpers, mostly as tables of input and expected output.
// Several helpers read the process-wide current account, so a test first sets one through the
// fixture and then compares the complete header map. Teardown signs out again, which lets the next
// test begin without an account. The last test needs no account and checks the stored names of the
// sign-in kinds in both directions.
class CommonFunctionsTest : public ::testing::Test
{
protected:
    // Two tests begin by checking the result without an account, so an account left behind by an
    // earlier test would make them fail.
    void TearDown() override { CurrentAccount::set(std::nullopt); }
    // Replaces the current account as a whole, so loops can call it once per case without clearing
    // in between.
    static void setAccount(const char *type, const char *credential, const char *baseUrl = "https://jira.example.com")
    {
        ActiveAccount a;
        a.baseUrl = QString::fromUtf8(baseUrl);
        a.authenticationType = QString::fromUtf8(type);
        a.authentication = QString::fromUtf8(credential);
        CurrentAccount::set(a);
    }
};

TEST_F(CommonFunctionsTest, createAuthHeaderHasOneEntryByKind)
{
    // No account gives an empty map. An account with an empty type and credential is different: it
    // still gives an authorization entry, with an empty value, as the second case shows.
    EXPECT_TRUE(CommonFunctions::createAuthHeader().isEmpty());
    struct Case {
        const char *type;
        const char *credential;
        const char *key;
    };
    // The stored type picks the header name by exact text. "Cookie" gives cookie, while the
    // lower-case "cookie" falls to authorization like the remaining kinds.
    const Case cases[] = {
        {"Cookie", "JSESSIONID=1; atl.xsrf.token=2", "cookie"},
        {"", "", "authorization"},
        {"generate_token", "Basic bWlhQGV4YW1wbGUuY29tOnRva2Vu", "authorization"},
        {"Basic", "Basic dXNlcjpwYXNz", "authorization"},
        {"PAT", "Bearer pat", "authorization"},
        {"cookie", "lower-case type is not the cookie kind", "authorization"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        setAccount(c.type, c.credential);
        // Comparing the whole map also catches an extra header beside the expected one.
        EXPECT_EQ(CommonFunctions::createAuthHeader(), (HeaderMap{{c.key, c.credential}}));
    }
}

TEST_F(CommonFunctionsTest, theCredentialGoesOnlyToTheAccountsOrigin)
{
    setAccount("PAT", "Bearer pat", "https://jira.example.com");
    struct Case {
        const char *url;
        bool credential;
    };
    // Scheme, host and port must all match the account's address. Host case does not matter and
    // :443 equals the https default, but http, port 8443 or a host that merely begins with the
    // account's host gets no credential. A relative path has no host and gets none either.
    const Case cases[] = {
        {"https://jira.example.com/secure/useravatar?avatarId=1", true},
        {"https://JIRA.example.com:443/rest/api/2/myself", true},
        {"http://jira.example.com/rest/api/2/myself", false},
        {"https://jira.example.com:8443/rest/api/2/myself", false},
        {"https://jira.example.com.evil.test/rest", false},
        {"https://api.tempo.io/4/worklogs", false},
        {"relative/path", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(!CommonFunctions::createAuthHeaderFor(QUrl(QString::fromUtf8(c.url))).isEmpty(), c.credential);
    }
}

TEST_F(CommonFunctionsTest, base64AndBasicCredentials)
{
    EXPECT_EQ(CommonFunctions::encodeStringBase64("mia@example.com:tok"), QStringLiteral("bWlhQGV4YW1wbGUuY29tOnRvaw=="));
    // Pins UTF-8 as the input encoding: the 13 characters hold three umlauts of two bytes each, so
    // 16 bytes are encoded, giving 24 Base64 characters with two padding signs. Latin-1 would give
    // 13 bytes and another text.
    EXPECT_EQ(CommonFunctions::encodeStringBase64("jörg:pässwört"), QStringLiteral("asO2cmc6cMOkc3N3w7ZydA=="));
    EXPECT_EQ(CommonFunctions::buildBasicWithEncodedString("user:pass"), QStringLiteral("Basic dXNlcjpwYXNz"));
}

TEST_F(CommonFunctionsTest, isCloudLooksAtTheSiteHost)
{
    EXPECT_TRUE(CommonFunctions::isCloud(QStringLiteral("https://acme.atlassian.net")));
    EXPECT_TRUE(CommonFunctions::isCloud(QStringLiteral("https://ACME.ATLASSIAN.NET")));
    // The suffix elsewhere in the address does not make a site a Cloud one.
    EXPECT_FALSE(CommonFunctions::isCloud(QStringLiteral("https://jira.acme.com/wiki/x.atlassian.net")));
    // The host must end in the Cloud suffix; having it in the middle is not enough.
    EXPECT_FALSE(CommonFunctions::isCloud(QStringLiteral("https://acme.atlassian.net.evil.example")));
    EXPECT_FALSE(CommonFunctions::isCloud(QStringLiteral("https://jira.acme.com")));
    EXPECT_FALSE(CommonFunctions::isCloud(std::nullopt));
}

TEST_F(CommonFunctionsTest, getImageUrlTurnsSvgIconsIntoPng)
{
    struct Case {
        std::optional<QString> in;
        const char *out;
    };
    // An address ending in .svg gets ?format=png, but one with .svg directly before a query has
    // the extension rewritten instead and keeps its query. An address that has a query already
    // gets &format=png. A quotation mark makes the result empty. An absent value gives an empty
    // text, whereas a null QString counts as present and becomes "?format=png".
    const Case cases[] = {
        {std::nullopt, ""},
        {QStringLiteral("https://x/icon\".svg"), ""},
        {QStringLiteral("https://x/icon.svg"), "https://x/icon.svg?format=png"},
        {QStringLiteral("https://x/icon.svg?size=large"), "https://x/icon.png?size=large"},
        {QStringLiteral("https://x/a.svg/b.png"), "https://x/a.svg/b.png?format=png"},
        {QStringLiteral("https://x/icon.png"), "https://x/icon.png"},
        {QStringLiteral("https://x/avatar?id=1"), "https://x/avatar?id=1&format=png"},
        {QStringLiteral("https://x/avatar"), "https://x/avatar?format=png"},
        // Given again, each answer stays as it is.
        {QStringLiteral("https://x/icon.svg?format=png"), "https://x/icon.svg?format=png"},
        {QStringLiteral("https://x/avatar?id=1&format=png"), "https://x/avatar?id=1&format=png"},
        {QString(), "?format=png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.value_or("absent").toStdString());
        EXPECT_EQ(CommonFunctions::getImageUrl(c.in), QString::fromUtf8(c.out));
    }
}

TEST_F(CommonFunctionsTest, checkApiErrorTestsConnectionFirstThen401Then400)
{
    struct Case {
        QVariant error;
        const char *text;
    };
    // The first text holds both a socket error and 401, and the connection test has to win. The
    // codes are looked for anywhere in the text: "4001" contains 400 and "14010" contains 401.
    // Plain numbers are recognised too, and an invalid QVariant gets the general text.
    const Case cases[] = {
        {QStringLiteral("SocketException: refused, status 401"), "Connection Error"},
        {QStringLiteral("HandshakeException: bad certificate"), "Connection Error"},
        {QStringLiteral("status 4001"), "Error, Bad request"},
        {QStringLiteral("id 14010"), "Error, Unauthorized client"},
        {401, "Error, Unauthorized client"},
        {400, "Error, Bad request"},
        {500, "Error, Try Again"},
        {QVariant(), "Error, Try Again"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(valueText(c.error).toStdString());
        EXPECT_EQ(CommonFunctions::checkApiError(c.error), QString::fromUtf8(c.text));
    }
    // A typed failure is recognised by its kind: its message holds neither of the exception names
    // used in the text cases above.
    ApiFailure refused{ApiFailure::Kind::Connection, "Connection refused", std::nullopt, false};
    EXPECT_EQ(CommonFunctions::checkApiError(QVariant::fromValue(refused)), QStringLiteral("Connection Error"));
}

TEST_F(CommonFunctionsTest, aiConnectionHeadersCarryTheCredentialOnlyForTokenAndCookieSignIns)
{
    // Without an account the address header is still there, with an empty value.
    EXPECT_EQ(CommonFunctions::aiConnectionHeaders(), (HeaderMap{{"JIRA_URL", ""}}));
    struct Case {
        const char *type;
        const char *credential;
        HeaderMap extra;
    };
    // For a token the "Basic " prefix is cut and the bare Base64 part is sent, while a cookie is
    // passed on whole. Basic and PAT accounts do have a credential, yet their maps must hold the
    // address alone.
    const Case cases[] = {
        {"generate_token", "Basic bWlhOnRvaw==", {{"JIRA_AUTH_X", "bWlhOnRvaw=="}}},
        {"Cookie", "JSESSIONID=1", {{"JIRA_COOKIE_X", "JSESSIONID=1"}}},
        {"Basic", "Basic dXNlcjpwYXNz", {}},
        {"PAT", "Bearer p", {}},
        {"", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        setAccount(c.type, c.credential);
        HeaderMap expected = c.extra;
        expected.insert("JIRA_URL", "https://jira.example.com");
        EXPECT_EQ(CommonFunctions::aiConnectionHeaders(), expected);
    }
}

TEST(AuthKindTest, storedTextsRoundTrip)
{
    // These texts are what is stored for an account, so changing one would make accounts already
    // saved unreadable. The unnamed kind is stored as an empty text, which must read back as that
    // kind and not as an unknown one.
    const std::pair<AuthKind, const char *> kinds[] = {{AuthKind::Cookie, "Cookie"},
                                                       {AuthKind::Unnamed, ""},
                                                       {AuthKind::Token, "generate_token"},
                                                       {AuthKind::Basic, "Basic"},
                                                       {AuthKind::PAT, "PAT"}};
    for (const auto &[kind, text] : kinds) {
        EXPECT_EQ(authKindStoredText(kind), QString::fromUtf8(text));
        EXPECT_EQ(authKindFromStoredText(QString::fromUtf8(text)), kind);
    }
    // The enumerator's name is not its stored text, so "Token" gives no kind at all.
    EXPECT_EQ(authKindFromStoredText("Token"), std::nullopt);
}

} // namespace

} // namespace common_functions_test
