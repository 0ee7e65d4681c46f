#pragma once

// A link tapped in a text a site sent (a description, a comment, an Assets
// comment, an AI answer): a web address opens in the desktop's browser, an
// issue page of the account's own site opens in the app, a mailto address in
// the mail program; any other kind (javascript:, file:, data:, smb:, ...) is
// not opened, and a toast says so.

#include <QString>
#include <QUrl>

namespace orvane::webview {

enum class SiteLinkKind { Browser, Mail, Issue, Refused };

struct SiteLink
{
    SiteLinkKind kind = SiteLinkKind::Refused;
    QUrl url;         // the address, resolved against the site
    QString issueKey; // for Issue
};

// What a tap on `href` does, for an account at `accountBaseUrl` (empty: none).
// A relative address is read against the account's site.
SiteLink classifySiteLink(const QString &href, const QString &accountBaseUrl);

// Does it for the current account. True when something was opened.
bool openSiteLink(const QString &href);

} // namespace orvane::webview
