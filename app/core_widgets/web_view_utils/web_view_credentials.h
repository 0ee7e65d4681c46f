#pragma once

// What the embedded web view needs of the current account: its site, the
// request header that carries its credential and the client certificate linked
// to the site. The account and certificate areas provide it through
// setWebViewCredentialsProvider; without a provider there is no account.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace orvane::webview {

// A client certificate as stored: a PKCS#12 file and its password.
struct WebViewCertificate {
    QString path;
    QString password;
};

struct WebViewCredentials {
    // The account's site; empty when no account is current.
    QUrl siteBaseUrl;
    // Cloud sites get no credential header.
    bool isCloud = false;
    // "authorization" or "cookie" and its value; an empty name sends nothing.
    QByteArray headerName;
    QByteArray headerValue;
    // The certificate linked to the site, if any.
    std::optional<WebViewCertificate> certificate;
};

using WebViewCredentialsProvider = std::function<WebViewCredentials()>;

void setWebViewCredentialsProvider(WebViewCredentialsProvider provider);
WebViewCredentials currentWebViewCredentials();

// True when both addresses have the same scheme, host and port (the scheme's
// default port when none is written).
bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace orvane::webview
