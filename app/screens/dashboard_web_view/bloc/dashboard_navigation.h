#pragma once

// How the embedded dashboard treats a navigation: links to issues and issue
// searches of the account's own site open in the client's screens, every
// other address loads in the page. And the dashboard's page address, which
// the list hands to the system's browser.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;
class QTemporaryFile;

namespace orvane::plugins {
class WebViewPrintService;
}

namespace orvane::dashboards {

struct DashboardNavigationDecision {
    enum class Kind { Load, OpenIssue, OpenList };
    Kind kind = Kind::Load;
    QString issueKey; // OpenIssue
    QString title;    // OpenList
    QString jql;      // OpenList

    friend bool operator==(const DashboardNavigationDecision &, const DashboardNavigationDecision &) = default;
};

// The decision for one requested URL of a dashboard titled `dashboardTitle`
// shown for the account at `accountBaseUrl`. Only addresses on the account's
// own origin are taken over.
DashboardNavigationDecision decideDashboardNavigation(const QString &url, const QString &dashboardTitle,
                                                      const QString &accountBaseUrl);

// The page address of a dashboard's view URL: the base URL followed by the
// path on Jira Cloud, the view URL itself on Data Center.
QString dashboardPageUrl(const QString &viewUrl, const QString &baseUrl, bool isCloud);

// The scripts run on every dashboard page, in order: they silence alerts and
// strip the site's navigation chrome, each catching its own error.
const QStringList &dashboardPageScripts();

class DashboardNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using PushSink = std::function<void(const QUrl &page, const QVariantMap &properties)>;

    static DashboardNavigation *instance();
    static DashboardNavigation *create(QQmlEngine *, QJSEngine *);

    // Opens the dashboard's page in the system's browser (http and https
    // only); false when nothing was opened.
    Q_INVOKABLE static bool navigateToDashboardWebView(const QString &viewUrl);

    // The page URL for the current account.
    Q_INVOKABLE static QString pageUrl(const QString &viewUrl);
    Q_INVOKABLE static QStringList scripts() { return dashboardPageScripts(); }

    // For the embedded view: true when the web view may load the URL; false
    // when a screen of the client was pushed in its place. `wide` picks the
    // two-pane list.
    Q_INVOKABLE static bool handleNavigation(const QString &url, const QString &dashboardTitle, bool wide);

    // The dashboard list in the home tab (the back arrow of a dashboard that
    // is the home page).
    Q_INVOKABLE static void showDashboardList();

    // The platform's share sheet with the text; false when nothing took it.
    Q_INVOKABLE static bool share(const QString &text);
    // Whether the window of that size shows the two-pane list (shortest side over 600).
    Q_INVOKABLE static bool isWide(qreal width, qreal height) { return qMin(width, height) > 600; }

    // Where pages are pushed (tests record them); empty: the app navigator.
    static void setPushSink(PushSink sink);

    // Printing the page: the web view renders it into the file whose path
    // beginPrint gives (a new private temporary file, readable by this user
    // only; empty when none could be made), then finishPrint hands that file
    // to the host's print dialog. The file is removed once the dialog closes,
    // or at once when rendering failed or no dialog could be shown. A new
    // beginPrint drops a rendering still under way.
    Q_INVOKABLE QString beginPrint();
    Q_INVOKABLE bool finishPrint(const QString &path, bool rendered, const QString &title, const QString &url);
    // The print dialog's service; null: the host's.
    static void setPrintServiceForTests(plugins::WebViewPrintService *service);

private:
    explicit DashboardNavigation(QObject *parent = nullptr);
    ~DashboardNavigation() override;

    std::unique_ptr<QTemporaryFile> m_printFile; // being rendered
};

} // namespace orvane::dashboards
