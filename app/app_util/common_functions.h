#pragma once

// Request helpers shared by every client and view: the account's credential
// header, Base64, the Cloud test, icon-URL normalisation and error texts.

#include "app/network/app_service/api_types.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace orvane {

class CommonFunctions
{
public:
    // The current account's credential: {"cookie": text} for a web-view
    // sign-in, {"authorization": text} for every other kind; empty without an
    // account.
    static network::HeaderMap createAuthHeader();

    // The one place that decides whether a request carries the account's
    // credential: the header of createAuthHeader when `target` has the scheme,
    // host and port of the current account's base URL, empty otherwise. Every
    // client and every image load asks this.
    static network::HeaderMap createAuthHeaderFor(const QUrl &target);

    // Same scheme, host and port (default ports filled in).
    static bool isSameOrigin(const QUrl &a, const QUrl &b);

    // "Basic " and the Base64 form of the credential (parts already joined by ":").
    static QString buildBasicWithEncodedString(const QString &credential);
    // Standard Base64 (RFC 4648, with padding) of the text's UTF-8 bytes.
    static QString encodeStringBase64(const QString &text);

    // The domain suffix of Jira Cloud sites.
    static QString cloudDomainSuffix();
    // True when the URL holds the Cloud domain suffix (case-sensitive).
    static bool isCloud(const std::optional<QString> &url);

    // The URL to load an icon from: SVG icons turned into PNG ones.
    static QString getImageUrl(const std::optional<QString> &url);

    // The short text shown for a failed request.
    static QString checkApiError(const QVariant &error);
    static QString checkApiError(const QString &errorText);
    static bool isConnectionError(const QString &errorText);

    // The connect headers of the AI assistant's web socket: "JIRA_URL" always,
    // "JIRA_AUTH_X" for API-token sign-ins, "JIRA_COOKIE_X" for web-view ones.
    static network::HeaderMap aiConnectionHeaders();
};

} // namespace orvane
