// The web sign-in's rules without a browser: the base URL cut from a pasted
// address, the cookie string, the pages where a login is not finished, the
// cookies read for the site alone, the settings and the certificate answered
// only to its own site.

#include "app/bloc/app_bloc_values.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/service_locator.h"
#include "app/screens/login/login_web_view_controller.h"
#include "tests/app/local_data/database_test_support.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace login_web_view_controller_test {

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;
using login::LoginWebViewController;
using login::LoginWebViewSettings;

namespace {

QNetworkCookie cookie(const char *name, const char *value, const QString &domain = u"jira.example.com"_s,
                      const QString &path = u"/"_s)
{
    QNetworkCookie c(name, value);
    c.setDomain(domain);
    c.setPath(path);
    return c;
}

} // namespace

TEST(LoginWebViewRulesTest, CleanUrlCutsThePastedPageBackToTheSite)
{
    const QList<std::pair<QString, QString>> cases{
        {u"https://jira.example.com/plugins/servlet/mobile"_s, u"https://jira.example.com"_s},
        {u"https://jira.example.com/secure/MyJiraHome.jspa"_s, u"https://jira.example.com"_s},
        {u"https://jira.example.com/jira/secure/RapidBoard.jspa?rapidView=3&x=/"_s, u"https://jira.example.com/jira"_s},
        {u"https://jira.example.com/rest/api/latest/filter/favourite"_s, u"https://jira.example.com"_s},
        {u"https://jira.example.com/secure/Dashboard.jspa"_s, u"https://jira.example.com"_s},
        {u"https://jira.example.com/"_s, u"https://jira.example.com"_s},
        {u"https://jira.example.com//"_s, u"https://jira.example.com/"_s}, // one slash only
        {u"https://jira.example.com"_s, u"https://jira.example.com"_s},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(LoginWebViewController::cleanUrl(in), out);
    }
}

TEST(LoginWebViewRulesTest, CookieStringAndLoginMarkers)
{
    const QString remember = u"1%3Aabc"_s;
    EXPECT_EQ(LoginWebViewController::cookiesToString({}, remember),
              u"seraph.rememberme.cookie=1%3Aabc;jira.mobile.desktop.switch=true"_s);
    EXPECT_EQ(LoginWebViewController::cookiesToString({cookie("JSESSIONID", "s1"), cookie("atlassian.xsrf.token", "X_lin")},
                                                      remember),
              u"JSESSIONID=s1; atlassian.xsrf.token=X_lin; seraph.rememberme.cookie=1%3Aabc;jira.mobile.desktop.switch=true"_s);
    // The site's own remember-me and desktop switch stay where they are; nothing is added for them.
    EXPECT_EQ(LoginWebViewController::cookiesToString(
                  {cookie("seraph.rememberme.cookie", "9%3Aff"), cookie("jira.mobile.desktop.switch", "true")}, remember),
              u"seraph.rememberme.cookie=9%3Aff; jira.mobile.desktop.switch=true; "_s);

    EXPECT_TRUE(LoginWebViewController::isLoggedIn(u"atlassian.xsrf.token=X_lin; "_s));
    EXPECT_FALSE(LoginWebViewController::isLoggedIn(u"atlassian.xsrf.token=X_lout; "_s));
    EXPECT_FALSE(LoginWebViewController::isLoggedIn(u"JSESSIONID=a_lin; "_s));

    struct Page {
        const char *url;
        bool navigation; // unfinished for a navigation request
        bool pageEnd;    // unfinished at a page end
    };
    const Page pages[] = {
        {"https://jira.example.com/plugins/servlet/twofactor/login", true, true},
        {"https://jira.example.com/plugins/servlet/authplugin/authlogin?x", true, true},
        {"https://sso.example.com/my.policy", false, true},
        {"https://jira.example.com/secure/Dashboard.jspa", false, false},
    };
    for (const Page &p : pages) {
        SCOPED_TRACE(p.url);
        EXPECT_EQ(LoginWebViewController::isUnfinishedPage(QString::fromLatin1(p.url), false), p.navigation);
        EXPECT_EQ(LoginWebViewController::isUnfinishedPage(QString::fromLatin1(p.url), true), p.pageEnd);
    }
    EXPECT_EQ(LoginWebViewController::unwrapAccountId(u"[5b10:ac8d]"_s), u"5b10:ac8d"_s);
    EXPECT_EQ(LoginWebViewController::unwrapAccountId(u"5b10:ac8d"_s), u"5b10:ac8d"_s);
    EXPECT_EQ(LoginWebViewController::pageScripts().size(), 6);
}

TEST(LoginWebViewRulesTest, OnlyTheSitesCookiesAreRead)
{
    const QList<QNetworkCookie> all{
        cookie("site", "1"),
        cookie("parent", "2", u".example.com"_s),
        cookie("identity", "3", u"id.identity.test"_s),
        cookie("lookalike", "4", u"jira.example.com.evil.test"_s),
        cookie("elsewhere", "5", u"jira.example.com"_s, u"/other"_s),
        cookie("context", "6", u"jira.example.com"_s, u"/jira"_s),
    };
    auto names = [](const QList<QNetworkCookie> &list) {
        QStringList out;
        for (const auto &c : list)
            out << QString::fromUtf8(c.name());
        return out;
    };
    EXPECT_EQ(names(LoginWebViewController::cookiesFor(all, QUrl(u"https://jira.example.com"_s))),
              (QStringList{u"site"_s, u"parent"_s}));
    EXPECT_EQ(names(LoginWebViewController::cookiesFor(all, QUrl(u"https://jira.example.com/jira"_s))),
              (QStringList{u"site"_s, u"parent"_s, u"context"_s}));
    QNetworkCookie secure = cookie("secure", "7");
    secure.setSecure(true);
    EXPECT_TRUE(LoginWebViewController::cookiesFor({secure}, QUrl(u"http://jira.example.com"_s)).isEmpty());
}

TEST(LoginWebViewRulesTest, SettingsAndTheStartAddress)
{
    QSettings().remove(LoginWebViewSettings::kIdentityHostKey);
    const QString remember = LoginWebViewSettings::rememberMeValue();
    EXPECT_EQ(remember.size(), 48);
    EXPECT_TRUE(remember.contains(u"%3A"_s));
    // The site address goes into "continue" percent-encoded.
    QSettings().setValue(LoginWebViewSettings::kIdentityHostKey, u"https://id.identity.test"_s);
    EXPECT_EQ(LoginWebViewController::generateLoginUrl(u"https://acme.atlassian.net/?a=1&b=2"_s),
              u"https://id.identity.test/login?continue=https%3A%2F%2Facme.atlassian.net%2F%3Fa%3D1%26b%3D2&login=redirectCount"_s);
    QSettings().remove(LoginWebViewSettings::kIdentityHostKey);

    LoginWebViewController server;
    server.setUrl(u"http://127.0.0.1:8080/jira/"_s);
    EXPECT_EQ(server.cleanedUrl(), u"http://127.0.0.1:8080/jira"_s);
    EXPECT_FALSE(server.isCloud());
    EXPECT_EQ(server.startUrl(), QUrl(u"http://127.0.0.1:8080/jira/"_s));
    EXPECT_EQ(server.userAgent(), QString()) << "the browser's own";
}

TEST(LoginWebViewRulesTest, TheCertificateAnswersOnlyItsOwnSite)
{
    AppBlocValues::resetForTests();
    auto database = openTestDatabase();
    AppBlocValues::setAppDatabaseForTests(database.get());
    CertificatesManager::registerInstance();
    fake::TestCertificates ca;
    const QString p12 = testRoot() + u"/client.p12"_s;
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-in"_s, ca.path(u"client.pem"_s), u"-inkey"_s,
                                 ca.path(u"client.key"_s), u"-out"_s, p12, u"-passout"_s, u"pass:pw"_s});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);

    ClientCertificate c;
    c.tag = u"site"_s;
    c.path = p12;
    c.password = u"pw"_s;
    c.baseUrlsEncoded = QString();
    const auto manager = CertificatesManager::registered();
    const ClientCertificate stored = runTask(manager->addCertificate(c), std::chrono::seconds(20));
    runTask(manager->linkCertificate(u"https://jira.example.com"_s, stored), std::chrono::seconds(20));

    const QVariantList options{QVariantMap{{u"subject"_s, u"someone else"_s}, {u"issuer"_s, u"Orvane Test CA"_s}},
                               QVariantMap{{u"subject"_s, u"orvane-client"_s}, {u"issuer"_s, u"Orvane Test CA"_s}}};
    {
        // The site-URL screen's choice, for the site it was chosen for.
        LoginWebViewController view;
        view.setCertificateId(*stored.id);
        view.setUrl(u"https://jira.example.com/"_s);
        ASSERT_TRUE(view.clientCertificateLinked());
        EXPECT_EQ(view.certificateChoice(QUrl(u"https://jira.example.com:443"_s), options), 1);
        EXPECT_EQ(view.certificateChoice(QUrl(u"https://idp.example.com"_s), options), -1) << "another host";
        EXPECT_EQ(view.certificateChoice(QUrl(u"http://jira.example.com"_s), options), -1) << "another scheme";
    }
    {
        // No choice and no current account: nothing to present.
        LoginWebViewController view;
        view.setUrl(u"https://jira.example.com/"_s);
        EXPECT_FALSE(view.clientCertificateLinked());
        EXPECT_EQ(view.certificateChoice(QUrl(u"https://jira.example.com"_s), options), -1);
    }
    ServiceLocator::instance().unregister<CertificatesManager>();
    AppBlocValues::setAppDatabaseForTests(nullptr);
    AppBlocValues::resetForTests();
}

} // namespace login_web_view_controller_test
