#include "app/core_widgets/web_view_utils/site_link.h"

#include "app/app_util/common_functions.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/issues/issues_endpoints.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWebView)

using namespace Qt::Literals::StringLiterals;

namespace orvane::webview {

namespace {

QUrl siteLinkAddress(const QString &href, const QString &baseUrl)
{
    const QUrl target(href);
    if (!target.isRelative() || baseUrl.isEmpty())
        return target;
    const QUrl base(baseUrl.endsWith(u'/') ? baseUrl : baseUrl + u'/');
    // "/browse/X" on a site under a path ("/jira") stays under it.
    if (href.startsWith(u'/') && !href.startsWith(u"//"_s)) {
        QString basePath = base.path();
        basePath.chop(1);
        if (!basePath.isEmpty() && !href.startsWith(basePath + u'/'))
            return base.resolved(QUrl(href.mid(1)));
    }
    return base.resolved(target);
}

// The key of an issue page ("<site>/browse/KEY") of the account's site.
QString siteIssueKey(const QUrl &url, const QString &baseUrl)
{
    const QUrl base(baseUrl);
    if (baseUrl.isEmpty() || !CommonFunctions::isSameOrigin(url, base) || url.hasQuery())
        return {};
    QString basePath = base.path();
    if (basePath.endsWith(u'/'))
        basePath.chop(1);
    // Only the site's own path counts ("/jira/browse/", not "/other/browse/"
    // nor "/jira2/browse/"), read with its dot segments resolved.
    const QString prefix = basePath + u"/browse/"_s;
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path();
    if (!path.startsWith(prefix))
        return {};
    QString key = path.mid(prefix.size());
    if (key.endsWith(u'/'))
        key.chop(1);
    return network::isIssueKeyOrId(key) && !key.front().isDigit() ? key.toUpper() : QString();
}

} // namespace

SiteLink classifySiteLink(const QString &href, const QString &accountBaseUrl)
{
    SiteLink link;
    const QString trimmed = href.trimmed();
    if (trimmed.isEmpty())
        return link;
    link.url = siteLinkAddress(trimmed, accountBaseUrl);
    const QString scheme = link.url.scheme().toLower();
    if (!link.url.isValid())
        return link;
    if (scheme == u"mailto"_s) {
        link.kind = SiteLinkKind::Mail;
    } else if ((scheme == u"http"_s || scheme == u"https"_s) && !link.url.host().isEmpty()) {
        link.issueKey = siteIssueKey(link.url, accountBaseUrl);
        link.kind = link.issueKey.isEmpty() ? SiteLinkKind::Browser : SiteLinkKind::Issue;
    }
    return link;
}

bool openSiteLink(const QString &href)
{
    const auto account = network::CurrentAccount::get();
    const SiteLink link = classifySiteLink(href, account ? account->baseUrl : QString());
    switch (link.kind) {
    case SiteLinkKind::Issue:
        if (auto *navigator = AppNavigator::instance()) {
            navigator->pushRoute(QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s),
                                 {{u"issue"_s, QVariantMap{{u"key"_s, link.issueKey}}}});
            return true;
        }
        return false;
    case SiteLinkKind::Browser:
    case SiteLinkKind::Mail:
        return WebLinkLauncher::instance()->openInBrowser(link.url.toString(QUrl::FullyEncoded));
    case SiteLinkKind::Refused:
        break;
    }
    qCInfo(lcWebView) << "a link of scheme" << link.url.scheme() << "in a site's text was not opened";
    Q_EMIT WebLinkLauncher::instance()->toastRequested(
        u"linkKindRefused"_s, u"This link is not opened: only web (http, https) and e-mail (mailto) links open from here."_s);
    return false;
}

} // namespace orvane::webview
