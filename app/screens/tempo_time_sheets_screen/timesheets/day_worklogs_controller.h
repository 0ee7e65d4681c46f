#pragma once

// The worklogs of one day, as the My Timesheet view's day rows open them.
// Data Center days start with the worklogs the view already has and send
// nothing until a refresh; Cloud days load themselves and complete each
// worklog's issue from Jira, since Tempo Cloud sends only the issue id.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace orvane::tempo {

class DayWorklogsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString day READ day NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)

public:
    explicit DayWorklogsController(QObject *parent = nullptr);

    // `given` false: no worklogs came with the page, so they are loaded.
    Q_INVOKABLE void setUp(const QString &day, const QVariantList &worklogs, bool given);
    Q_INVOKABLE void getData();
    QCoro::Task<> load();

    // The card's icon: the PNG form of the issue type's icon in its smallest size.
    static QString cardIconUrl(const QString &iconUrl);
    // The size step alone, on a URL that is already the PNG form.
    static QString smallestIconSize(QString pngUrl);
    // One card: {title, description, key, iconUrl, timeRange, duration, item}; the times in
    // the locale of `localeCode`, else of the app's language.
    static QVariantMap card(const QVariantMap &worklog, const QString &localeCode = {});

    QString day() const { return m_day; }
    QVariantList cards() const;
    QVariantList worklogs() const { return m_worklogs; }
    bool loading() const { return m_loading; }
    bool error() const { return m_error; }

Q_SIGNALS:
    void changed();

private:
    QString m_day;
    QVariantList m_worklogs;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_error = false;
};

} // namespace orvane::tempo
