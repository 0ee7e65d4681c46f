#pragma once

// Request helpers shared by every client and view: the account's credential
// header, Base64, the Cloud test, icon-URL normalisation and error texts.

#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QQuickItem;

namespace orvane {

struct SingleIssueAction;
struct AttachmentWidget;
struct AttachmentSheetOptions;

class AppNavigator;
class NavigatorRoute;
namespace plugins {
class UrlLauncherService;
}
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

    // Views hand maps back through JavaScript, where every number is a real:
    // whole numbers become integers again, as Jira sent them.
    static QVariant withIntegers(const QVariant &value);

    // "Basic " and the Base64 form of the credential (parts already joined by ":").
    static QString buildBasicWithEncodedString(const QString &credential);
    // Standard Base64 (RFC 4648, with padding) of the text's UTF-8 bytes.
    static QString encodeStringBase64(const QString &text);

    // The domain suffix of Jira Cloud sites (the setting "signIn/cloudDomainSuffix", else ".atlassian.net").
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

    // ---- Toasts, dialogs, pages, the loading indicator and support information ----
    // (implemented in common_functions_toasts.cpp, common_functions_dialogs.cpp
    // and common_functions_support.cpp)

    // The app-wide navigator once the root view has attached it, else null.
    static AppNavigator *context();

    // The standard toast: the message beside the app icon on light grey,
    // gone by itself after four seconds. An absent message shows an empty
    // card. Without a navigator nothing is shown (logged).
    static void showToast(const std::optional<QString> &message);
    // The standard toast's width on a window of the given width: the larger
    // of 0.3 of it and 400, at most the window's width.
    static qreal toastWidth(qreal windowWidth);

    struct DialogOptions {
        qreal dialogMinHeight = 300;
        // The content fills the box and scrolls by itself; `padding` is not used.
        bool isScrollable = false;
        // The content's inset; absent: 20 on every side.
        std::optional<QMarginsF> padding;
        // Accepted for callers shared with tablets; a desktop always shows a dialog.
        bool showDialogOnTablet = false;
        bool showTitleBar = true;
    };
    // Shows `content` (the URL of a QML file, or a QQmlComponent) with its
    // properties in the common dialog frame; completes with the value the
    // dialog is popped with (nothing when closed).
    static QCoro::Task<QVariant> showDialogOrBottomsheet(QVariant content, QVariantMap contentProperties,
                                                         QString title, DialogOptions options);
    // Whether a window of this size shows dialogs centred (else full-window).
    static bool showsCentredDialog(QSizeF available);

    struct ScreenOptions {
        bool barrierDismissible = false;
        QMarginsF contentPadding = QMarginsF(8, 8, 8, 8);
        bool useAlertDialog = true;
    };
    // A whole screen, 640 wide, in a dialog; completes with the popped value.
    static QCoro::Task<QVariant> openScreen(QVariant content, QVariantMap contentProperties, ScreenOptions options);

    // A message with a cancel and a submit button, each reading the translation
    // of its key (`labelledAlertDialog` adds English fallbacks); an empty text
    // leaves that button out. Submit pops with `submitText`, then runs `onSubmit`.
    // The route shown (null without a navigator) closes this one alert.
    static NavigatorRoute *alertDialog(const QString &title, const QString &message, std::function<void()> onSubmit,
                            const QString &cancelText = QStringLiteral("cancel"),
                            const QString &submitText = QStringLiteral("ok"));
    // The same with one "Ok" button, which pops with "ok" and runs `callback`.
    static void alertDialogForAdvanced(const QString &title, const QString &message, std::function<void()> callback);
    // The blocking indicator; the caller closes it by popping the route
    // returned (null without a navigator). A cancellable one offers Cancel
    // once the wait has lasted; Cancel finishes the route with "cancel".
    static NavigatorRoute *showTransparentLoadingIndicator(bool cancellable = false);

    // A web page under its title, in a sheet.
    void showWebView(const QString &url, const QString &title, bool isDocumentation = true);
    // A documentation page pushed over the current page.
    static void navigateToDocumentation(const QString &title, const QString &url);
    // Opens the customer app's link; when that fails, pushes the page that
    // recommends the app. Completes when the hand-off is done.
    QCoro::Task<> switchToHalveryDialog(QUrl url);
    // The scheme of the customer app's links.
    static QString customerAppScheme();
    // The URL launcher these helpers use; null: the host's plug-in.
    static void setUrlLauncher(plugins::UrlLauncherService *launcher);
    static plugins::UrlLauncherService *urlLauncher();

    // Contact support: when a mail handler exists, the support dialog with the
    // app name, the log folder and the support block; otherwise a toast.
    static QCoro::Task<> contactSupportFunctionality(bool isLogin = false);
    // The application's name from the package information.
    static QString getAppName();
    // The support address of the running flavour.
    static QString supportMailAddress();
    // The full support block; the Jira and add-on versions only when isLogin
    // is false and an account is current.
    static QCoro::Task<QString> getAppInfo(bool isLogin);
    // "A: Device Specs", a line break and the device block.
    static QString getAppInfoForComment();
    // The device block: five lines, each ending with a line break.
    static QString getDeviceSpecs();

    // What the support block is built from; tests set their own.
    struct SupportSources {
        std::function<QString()> osName;          // "linux"
        std::function<QString()> productName;     // the system's product name
        std::function<QString()> displayVersion;  // the system's version
        std::function<QSizeF()> windowSize;       // logical size of the window
        std::function<QString()> appVersion;      // the package version
        // The site's version numbers joined by "."; fails when the request fails.
        std::function<QCoro::Task<QString>()> jiraVersion;
        // The server add-on's version on the site, empty when unknown.
        std::function<QCoro::Task<QString>()> addonVersion;
    };
    static void setSupportSources(SupportSources sources);
    static SupportSources defaultSupportSources();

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
    // window on the root navigator; completes when the sheet has closed.
    static QCoro::Task<> showSimpleSettingsBottomsheet();

    // ---- Issue actions: status colours, the action and header menus, the
    // date copy menu, deletion, transitions and the attachment sheet
    // (implemented in app/app_util/issue_actions/) ----

    // The fill and text colours of a status lozenge by status category id
    // (2 to do, 3 done, anything else, -1 included, in progress).
    static QColor getStatusColorBackground(int statusCategoryId);
    static QColor getStatusColorForeground(int statusCategoryId);

    // The actions menu of a board card at the click's window position;
    // completes with the chosen entry's {"result": key}, nothing when
    // dismissed or an entry without a result was chosen.
    static QCoro::Task<std::optional<QVariantMap>> issueBottomSheetActions(QPointF globalPosition, bool flagged,
                                                                           QString issueKey);
    // The three-dots menus of a board header and of a JQL issue list.
    static QCoro::Task<std::optional<QVariantMap>> boardThreeDotsHeader(QPointF globalPosition);
    static QCoro::Task<std::optional<QVariantMap>> issueListThreeDotsHeader(QPointF globalPosition);
    // Any list of entries as a menu at the point; "wrap" or "line" titles.
    static QCoro::Task<std::optional<QVariantMap>> showActionMenu(QList<SingleIssueAction> entries,
                                                                  QPointF globalPosition, QString titleStyle);
    // The one-entry menu behind a date: "Copy" puts the date as MM-dd-yyyy
    // on the clipboard and shows the toast.
    static QCoro::Task<> createEventFromDate(QDateTime value, QPointF globalPosition);
    static QString dateCopyText(const QDateTime &value);
    // The component of the drop-down marker beside a screen title.
    static QUrl showHomeBottomSheetIcon();

    // Asks before deleting the issue; nothing when declined or dismissed,
    // else {"result": the raw response of the delete request}.
    static QCoro::Task<std::optional<QVariantMap>> deleteIssue(QString issueKey);
    // The transitions of an issue in a sheet; completes with the new status
    // ({"name", "id", "iconUrl", "statusCategory"} and "result", the HTTP
    // status, or "value" after the transition screen of an idea), nothing
    // when closed. Callers take the status as applied only for a 2xx "result".
    static QCoro::Task<std::optional<QVariantMap>> issueTransition(
        qint64 issueId, QString issueKey, std::function<void()> callback, QString projectTypeKey, bool isJPD = false,
        QPointer<QQuickItem> issueDetailsScreenContext = nullptr);
    // The sheet that gathers local files for the issue and uploads them one
    // after another; in the hand-back mode (options.returnAttachments) it
    // completes with the tiles and sends nothing. Always completes: empty on
    // Cancel, on closing, and in the upload mode.
    static QCoro::Task<QList<AttachmentWidget>> attachmentBottomSheet(QString issueKey,
                                                                      AttachmentSheetOptions options);
    // ---- end of the issue actions ----
};

// What the settings screen shows of the client-certificate preferences.
// "password" stays empty: a certificate password never reaches a view.
class CertificateHelper
{
public:
    static QVariantMap getCertificateInfo();
};

} // namespace orvane
