#include "app/core_widgets/web_view_utils/site_link.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "plugins/url_launcher_service.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::webview;

namespace {

TEST(SiteLinkTest, eachKindOfLinkGoesWhereItBelongs)
{
    struct Case
    {
        const char *name;
        QString base;
        QString href;
        SiteLinkKind kind;
        QString url;
        QString key;
    };
    const QString cloud = u"https://acme.atlassian.net"_s;
    const QString dc = u"http://127.0.0.1:8080/jira"_s;
    const QString ctx = u"https://host.example/jira"_s;
    const std::vector<Case> cases{
        {"a web page elsewhere", cloud, u"https://example.com/a?b=1"_s, SiteLinkKind::Browser,
         u"https://example.com/a?b=1"_s, {}},
        {"a scheme in capitals", cloud, u"HTTP://example.com"_s, SiteLinkKind::Browser, u"http://example.com"_s, {}},
        {"an issue of the account's site", cloud, u"https://acme.atlassian.net/browse/EX-12"_s, SiteLinkKind::Issue,
         u"https://acme.atlassian.net/browse/EX-12"_s, u"EX-12"_s},
        {"an issue by a relative address, under the site's path", dc, u"/browse/DEMO-3"_s, SiteLinkKind::Issue,
         u"http://127.0.0.1:8080/jira/browse/DEMO-3"_s, u"DEMO-3"_s},
        {"an issue page of another site is a web page", cloud, u"https://other.atlassian.net/browse/EX-12"_s,
         SiteLinkKind::Browser, u"https://other.atlassian.net/browse/EX-12"_s, {}},
        {"a search of the site is a web page", cloud, u"https://acme.atlassian.net/browse/EX-12?jql=x"_s,
         SiteLinkKind::Browser, u"https://acme.atlassian.net/browse/EX-12?jql=x"_s, {}},
        {"a project page of the site is a web page", cloud, u"https://acme.atlassian.net/browse/EX"_s,
         SiteLinkKind::Browser, u"https://acme.atlassian.net/browse/EX"_s, {}},
        {"an e-mail address", cloud, u"mailto:dana@example.com"_s, SiteLinkKind::Mail, u"mailto:dana@example.com"_s,
         {}},
        {"script", cloud, u"javascript:alert(document.cookie)"_s, SiteLinkKind::Refused, {}, {}},
        {"script in capitals with blanks", cloud, u"  JavaScript:alert(1)"_s, SiteLinkKind::Refused, {}, {}},
        {"a local file", cloud, u"file:///etc/passwd"_s, SiteLinkKind::Refused, {}, {}},
        {"data", cloud, u"data:text/html,<b>x</b>"_s, SiteLinkKind::Refused, {}, {}},
        {"a network share", cloud, u"smb://server/share"_s, SiteLinkKind::Refused, {}, {}},
        {"a web address without a host", cloud, u"https:"_s, SiteLinkKind::Refused, {}, {}},
        {"a relative address without an account", QString(), u"/browse/EX-1"_s, SiteLinkKind::Refused, {}, {}},
        {"nothing", cloud, QString(), SiteLinkKind::Refused, {}, {}},
        // A site under a context path: only its own issue pages are the site's.
        {"an issue of a site under a path", ctx, u"https://host.example/jira/browse/KEY-1"_s, SiteLinkKind::Issue,
         u"https://host.example/jira/browse/KEY-1"_s, u"KEY-1"_s},
        {"the same, the site named with a slash, the host in capitals and the default port", ctx + u'/',
         u"https://HOST.example:443/jira/browse/KEY-1/"_s, SiteLinkKind::Issue,
         u"https://host.example:443/jira/browse/KEY-1/"_s, u"KEY-1"_s},
        {"another path of the same host", ctx, u"https://host.example/other/browse/KEY-1"_s, SiteLinkKind::Browser,
         u"https://host.example/other/browse/KEY-1"_s, {}},
        {"the host's root", ctx, u"https://host.example/browse/KEY-1"_s, SiteLinkKind::Browser,
         u"https://host.example/browse/KEY-1"_s, {}},
        {"a path that only begins like the site's", ctx, u"https://host.example/jira2/browse/KEY-1"_s,
         SiteLinkKind::Browser, u"https://host.example/jira2/browse/KEY-1"_s, {}},
        {"a path that leaves the site by dot segments", ctx,
         u"https://host.example/jira/browse/../../other/browse/KEY-1"_s, SiteLinkKind::Browser,
         u"https://host.example/jira/browse/../../other/browse/KEY-1"_s, {}},
        {"a path that comes back to the site by dot segments", ctx,
         u"https://host.example/other/../jira/browse/KEY-1"_s, SiteLinkKind::Issue,
         u"https://host.example/other/../jira/browse/KEY-1"_s, u"KEY-1"_s},
        {"the path in other capitals", ctx, u"https://host.example/JIRA/browse/KEY-1"_s, SiteLinkKind::Browser,
         u"https://host.example/JIRA/browse/KEY-1"_s, {}},
        {"plain http of the same host", ctx, u"http://host.example/jira/browse/KEY-1"_s, SiteLinkKind::Browser,
         u"http://host.example/jira/browse/KEY-1"_s, {}},
        {"a relative address of another path", ctx, u"/other/browse/KEY-1"_s, SiteLinkKind::Browser, {}, {}},
    };
    for (const auto &c : cases) {
        const SiteLink link = classifySiteLink(c.href, c.base);
        EXPECT_EQ(link.kind, c.kind) << c.name;
        if (c.kind != SiteLinkKind::Refused && !c.url.isEmpty()) {
            EXPECT_EQ(link.url.toString(), c.url) << c.name;
        }
        EXPECT_EQ(link.issueKey, c.key) << c.name;
    }
}

class SiteLinkLauncherRecorder final : public plugins::UrlLauncherService
{
public:
    QList<QUrl> launched;
    bool canLaunch(const QUrl &) const override { return true; }
    bool launch(const QUrl &url, plugins::LaunchMode) override
    {
        launched.append(url);
        return plugins::isLaunchableUrl(url);
    }
};

TEST(SiteLinkTest, webAndMailLinksReachTheLauncherAndOthersAreRefusedInWords)
{
    SiteLinkLauncherRecorder launcher;
    WebLinkLauncher::instance()->setLauncher(&launcher);
    QSignalSpy toasts(WebLinkLauncher::instance(), &WebLinkLauncher::toastRequested);

    EXPECT_TRUE(openSiteLink(u"https://example.com/page"_s));
    EXPECT_TRUE(openSiteLink(u"mailto:dana@example.com"_s));
    EXPECT_FALSE(openSiteLink(u"javascript:alert(1)"_s));
    EXPECT_FALSE(openSiteLink(u"file:///etc/passwd"_s));

    EXPECT_EQ(launcher.launched, (QList<QUrl>{QUrl(u"https://example.com/page"_s), QUrl(u"mailto:dana@example.com"_s)}));
    ASSERT_EQ(toasts.count(), 2);
    EXPECT_EQ(toasts.at(0).at(0).toString(), u"linkKindRefused"_s);
    EXPECT_TRUE(toasts.at(0).at(1).toString().contains(u"not opened"_s));
    WebLinkLauncher::instance()->setLauncher(nullptr);
}

} // namespace
