// What every endpoint enumeration shares: base URL, argument encoding, the
// Cloud or Data Center choice and text forms.

#include "app/network/app_service/active_account.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/data_models/environment_type.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace endpoint_url_test {

using namespace orvane::network;

namespace {

// Encoding the slash, question mark, equals sign and hash keeps an argument inside its segment:
// "../../admin?x=1#y" becomes "..%2F..%2Fadmin%3Fx%3D1%23y" and cannot climb the path or start a
// query. An absent argument becomes the text null.
TEST(EndpointUrlTest, argumentsAreOneEncodedSegmentAndPlainOnesStayAsTheyAre)
{
    struct Case {
        std::optional<QString> arg;
        const char *url;
    };
    const Case cases[] = {
        {QStringLiteral("PRJ-12"), "https://j.example/rest/api/2/issue/PRJ-12/comment"},
        {QStringLiteral("10001"), "https://j.example/rest/api/2/issue/10001/comment"},
        {QStringLiteral("../../admin?x=1#y"), "https://j.example/rest/api/2/issue/..%2F..%2Fadmin%3Fx%3D1%23y/comment"},
        {QStringLiteral("a b"), "https://j.example/rest/api/2/issue/a%20b/comment"},
        {std::nullopt, "https://j.example/rest/api/2/issue/null/comment"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = endpointUrl("https://j.example", "/rest/api/2/issue/{0}/comment", {pathArg(c.arg)});
        EXPECT_EQ(url, QString::fromUtf8(c.url));
        // The text reaches the wire unchanged: still one segment after QUrl.
        EXPECT_EQ(QUrl(url).toString(QUrl::FullyEncoded), QString::fromUtf8(c.url));
    }
}

TEST(EndpointUrlTest, splicingIsOnePassAndTheEmptyBaseGivesTheBarePath)
{
    EXPECT_EQ(endpointUrl("", "/rest/api/2/issue/{0}/watchers", {pathArg(QStringLiteral("A-1"))}),
              QStringLiteral("/rest/api/2/issue/A-1/watchers"));
    EXPECT_EQ(endpointUrl("https://j", "/x/{0}/{1}", {QStringLiteral("{1}"), QStringLiteral("b")}),
              QStringLiteral("https://j/x/{1}/b"));
    // Without an account the base URL is empty, which is the case that yields a bare path above.
    CurrentAccount::set(std::nullopt);
    EXPECT_EQ(currentBaseUrl(), QString());
}

// The values are encoded, so "&" in the JQL becomes %26 and cannot start a new parameter, and "+"
// becomes %2B and cannot be read as a space.
TEST(EndpointUrlTest, queryValuesAreEncodedWhole)
{
    const QString url = withQuery("https://j/rest/api/2/search?fields=key",
                                  {{"jql", "summary ~ \"a+b\" & status = Done"}, {"startAt", "0"}});
    EXPECT_EQ(url, QStringLiteral("https://j/rest/api/2/search?fields=key&jql=summary%20~%20%22a%2Bb%22%20%26%20"
                                  "status%20%3D%20Done&startAt=0"));
    EXPECT_EQ(withQuery("https://j/x", {}), QStringLiteral("https://j/x"));
    // The separator depends on the URL: "?" when there is none, "&" after an existing query, and
    // nothing after a trailing "?".
    EXPECT_EQ(withQuery("https://j/x?", {{"a", "1"}}), QStringLiteral("https://j/x?a=1"));
}

TEST(EnvironmentTypeTest, followsTheAccountAndTreatsAbsentAsDataCenter)
{
    EXPECT_EQ(toString(EnvironmentType::cloud), QStringLiteral("EnvironmentType.cloud"));
    EXPECT_EQ(toString(EnvironmentType::dataCenter), QStringLiteral("EnvironmentType.dataCenter"));
    EXPECT_EQ(endpointName(u"IssuesEndpoints", u"updateIssue"), QStringLiteral("IssuesEndpoints.updateIssue"));
    CurrentAccount::set(std::nullopt);
    EXPECT_EQ(currentEnvironmentType(), EnvironmentType::dataCenter);
    ActiveAccount cloud;
    cloud.isCloud = true;
    CurrentAccount::set(cloud);
    EXPECT_EQ(currentEnvironmentType(), EnvironmentType::cloud);
    // An absent environment counts as Data Center, as a missing account does.
    EXPECT_FALSE(isCloudEnvironment(std::nullopt));
    EXPECT_TRUE(isCloudEnvironment(EnvironmentType::cloud));
    // The account is process-wide and no fixture clears it, so the Cloud account must not be left
    // for later tests.
    CurrentAccount::set(std::nullopt);
}

} // namespace

} // namespace endpoint_url_test
