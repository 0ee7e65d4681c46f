#pragma once

// Request helpers shared by every client and view: the account's credential
// header, Base64, the Cloud test, icon-URL normalisation and error texts.

#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

class QQuickItem;

namespace orvane {

namespace network {
struct ActiveAccount;
}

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

    // ---- layout, time-spent text, language, form and platform utilities
    // (implemented in common_functions_utils.cpp) ----

    // createAuthHeaderFor's rule against a given account (the account list
    // shows each row's avatar with that row's credential).
    static network::HeaderMap createAuthHeaderFor(const QUrl &target, const network::ActiveAccount &account);

    // The wide-window test: the shorter side is more than 600 logical pixels.
    static bool isTablet(double width, double height);

    // "1h 30m" and the like, with the units of the Tempo locale ("de_DE", …);
    // "0h" for 0 seconds, the empty text below one minute.
    static QString calculateTimeSpent(qint64 seconds, const QString &locale);
    // The Tempo locale of the saved language ("de" → "de_DE"; unknown → "en_US").
    static QString tempoLocaleForLanguage(const QString &languageCode);
    static QString getLanguageSelected();
    // The key's text in the current language, else the fallback; the fallback
    // as well when the view is gone or no longer shown in a window.
    static QString getTranslation(const QQuickItem *context, const QString &fallback, const QString &key);
    // Takes the focus from any text input of the view's window.
    static void closeKeyboard(QQuickItem *context);
    // The value a field puts into a request body. A model that is not the text
    // and number field model gives its own server value; that model gives its
    // value, read as a real (decimal) or an integer (number) when the text is one.
    static QVariant getOtherSeverValueData(bool isTextOrNumberModel, bool isNumber, bool isDecimal,
                                           const QVariant &value, const QVariant &ownServerValue);
    static QString getCommentWithSignature(const QString &comment) { return comment; }
    static bool isHuaweiDevice() { return false; }
    // Nothing to ask on this platform: files and notifications need no grant.
    static void requestMainPermissions() {}

    // The settings sheet of the sign-in screens, from the bottom of the
    // context's window; completes when the sheet has closed.
    static QCoro::Task<> showSimpleSettingsBottomsheet(QQuickItem *context);
};

// What the settings screen shows of the client-certificate preferences.
// "password" stays empty: a certificate password never reaches a view.
class CertificateHelper
{
public:
    static QVariantMap getCertificateInfo();
};

} // namespace orvane
