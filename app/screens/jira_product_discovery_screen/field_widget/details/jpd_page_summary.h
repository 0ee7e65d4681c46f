#pragma once

// The title and icon of a web page linked from an idea's documents field, read
// from the page itself. Only http and https addresses are fetched, without any
// credential of the account, with a 10 s time-out, a 256 KiB body limit and
// redirects followed only to http and https. Each documents view fetches its
// page when it is made and whenever its address changes; nothing is kept
// between views.

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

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

// The page summary of one documents view. Setting an address while the view
// is active starts a fetch; a newer fetch supersedes an older one, whose
// answer is dropped.
class JpdPageSummaryView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // "loading", "failed" or "ok"; "failed" while inactive or without an address.
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString favicon READ favicon NOTIFY changed)
    Q_PROPERTY(bool showFavicon READ showFavicon NOTIFY changed)
public:
    explicit JpdPageSummaryView(QObject *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool active() const { return m_active; }
    void setActive(bool active);
    QString state() const { return m_state; }
    QString title() const { return m_title; }
    QString favicon() const { return m_favicon; }
    bool showFavicon() const { return m_showFavicon; }

Q_SIGNALS:
    void urlChanged();
    void activeChanged();
    void changed();

private:
    void restart();
    QCoro::Task<> run(quint64 generation, QString url);

    QString m_url;
    bool m_active = false;
    QString m_state = QStringLiteral("failed");
    QString m_title;
    QString m_favicon;
    bool m_showFavicon = false;
    quint64 m_generation = 0;
};

} // namespace orvane::jpd_screen
