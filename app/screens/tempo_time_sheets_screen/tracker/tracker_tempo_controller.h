#pragma once

// The "Track Issue" screen: an issue found through the site's issue picker
// and a description; "Track Time" starts a tracker for the issue in the home
// shell. Nothing starts without an issue.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace orvane::tempo {

class TrackerTempoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    Q_PROPERTY(QString issueKey READ issueKey NOTIFY changed)
    Q_PROPERTY(QString issueSummary READ issueSummary NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)

public:
    explicit TrackerTempoController(QObject *parent = nullptr);

    // The issue picker's address for a typed text.
    static QString searchUrl(const QString &baseUrl, const QString &query);
    // The picker's issues ({key, summary}) in section order, each key once.
    static QVariantList issuesOf(const QByteArray &body);

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void choose(const QString &key, const QString &summary);
    Q_INVOKABLE void clearIssue();
    // Starts the tracker; false (and nothing sent) without an issue.
    Q_INVOKABLE bool trackTime();
    QCoro::Task<> runSearch(QString text);

    QVariantList results() const { return m_results; }
    QString issueKey() const { return m_issueKey; }
    QString issueSummary() const { return m_issueSummary; }
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    bool searching() const { return m_searching; }

Q_SIGNALS:
    void changed();

private:
    QVariantList m_results;
    QString m_issueKey;
    QString m_issueSummary;
    QString m_description;
    quint64 m_generation = 0;
    bool m_searching = false;
};

} // namespace orvane::tempo
