#pragma once

// The title and icon of a web page linked from an idea's documents field, read
// from the page itself. Only http and https addresses are fetched, without any
// credential of the account, with a 10 s time-out, a 256 KiB body limit and
// redirects followed only to http and https; each address is fetched once per
// board and kept.

#include <QCoro/QCoroTask>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane::jpd_screen {

struct JpdPageSummary {
    QString title;   // "No title found" without a title element
    QString favicon; // the icon link's href; "No favicon found" without one
    bool operator==(const JpdPageSummary &) const = default;
};

// The summary of an HTML text: the first title element's text; the href of the
// first link[rel="icon"], else of the first link[rel="shortcut icon"] ("" for
// one without an href).
JpdPageSummary parsePageSummary(const QString &html);

// Fetches and reads the page; none for another scheme, a failed connection, a
// status other than 200, a body over the limit or one that is not HTML.
QCoro::Task<std::optional<JpdPageSummary>> fetchUrlData(QString url);

// Whether a favicon address can be shown: absolute http or https.
bool isShownFavicon(const QString &favicon);

// The summaries of one board, for the documents views.
class JpdPageSummaries : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static JpdPageSummaries *instance();
    static JpdPageSummaries *create(QQmlEngine *, QJSEngine *);

    // {state: "loading" | "failed" | "ok", title, favicon, showFavicon} of the
    // address for the board `scope` (the page's bloc); the first ask starts the fetch.
    Q_INVOKABLE QVariantMap summary(QObject *scope, const QString &url);

Q_SIGNALS:
    void updated();

private:
    JpdPageSummaries() = default;
    QCoro::Task<> fetch(QPointer<QObject> scope, QString url);
    QHash<QObject *, QHash<QString, QVariantMap>> m_byScope;
};

} // namespace orvane::jpd_screen
