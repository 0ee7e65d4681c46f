#pragma once

// The two epic sections of the issue view. The epic-link section finds the
// issue's epic and shows it as one chip coloured from the epic's colour text;
// the issues-in-epic section finds the epic's children, shows the first five
// as cards and pages the rest into its "View all" page. Each section fetches
// once, when it is made, and drops an answer that comes after it went.

#include "app/network/responses/issue.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QCoro/QCoroQmlTask>

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::issue_details {

// The chip colour of an epic: Bob Jenkins's one-at-a-time hash of the
// colour text's UTF-16 units, cut to 30 bits (0 becomes 1), as an opaque
// 0xFFRRGGBB.
quint32 epicColorHash(const QString &text);
quint32 epicColor(const QString &text);

class EpicLinkPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The section's field map (IssueSectionsModel::fieldMap); the fetch
    // starts the first time a field with a value is set.
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasEpic READ hasEpic NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QColor chipColor READ chipColor NOTIFY changed)
    // Why the epic could not be looked up, in words; empty when it was.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)

public:
    explicit EpicLinkPresenter(QObject *parent = nullptr);

    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    // The epic key of the field's value; empty when it has none.
    QString epicKey() const;
    bool shown() const { return !epicKey().isEmpty(); }
    bool loading() const { return m_loading; }
    bool hasEpic() const { return m_epic.has_value(); }
    QString summary() const;
    QColor chipColor() const { return QColor::fromRgba(m_color); }
    bool started() const { return m_started; }
    QString failure() const { return m_failure; }

    // Looks the epic up again after a failure.
    Q_INVOKABLE void retry();
    // The epic opens in a page of its own with its own bloc.
    Q_INVOKABLE void openEpic();

    // The search that finds the epic.
    static QString epicJql(const QString &epicKey);

Q_SIGNALS:
    void changed();

private:
    // Looks the epic up, and again for as long as changes of it were heard meanwhile.
    QCoro::Task<> fetch(QString key);
    QCoro::Task<> lookUp(QString key);
    // The epic changed on the site: it is looked up again, the chip kept meanwhile.
    void issueChanged(const orvane::IssueChange &change);

    QVariantMap m_field;
    bool m_started = false;
    bool m_loading = true;
    bool m_fetching = false;
    bool m_readAgain = false; // a change was heard while the epic was being looked up
    QString m_failure;
    std::optional<responses::issue::Issue> m_epic;
    quint32 m_color = 0xFF000001;
};

class IssuesInEpicPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY fieldChanged)
    // The viewed issue's key (the epic's key); the fetch starts the first
    // time it is set.
    Q_PROPERTY(QString epicKey READ epicKey WRITE setEpicKey NOTIFY fieldChanged)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *detailsBloc READ detailsBloc WRITE setDetailsBloc NOTIFY
                   detailsBlocChanged)
    // True once the first page arrived, or a page could not be read.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Why the last page could not be read, in words; empty when it was.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    // The cards of the section (at most five) and of the "View all" page (every loaded child).
    Q_PROPERTY(QVariantList sectionRows READ sectionRows NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showViewAll READ showViewAll NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool fetching READ fetching NOTIFY changed)

public:
    static constexpr int sectionCards = 5;

    explicit IssuesInEpicPresenter(QObject *parent = nullptr);

    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    QString epicKey() const { return m_epicKey; }
    void setEpicKey(const QString &key);
    IssueDetailsScreenBloc *detailsBloc() const { return m_detailsBloc; }
    void setDetailsBloc(IssueDetailsScreenBloc *bloc);

    bool shown() const { return m_shown || !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    QVariantList rows() const;
    QVariantList sectionRows() const;
    bool showViewAll() const { return m_children.size() > sectionCards; }
    bool hasMore() const { return m_hasMore; }
    bool fetching() const { return m_fetching; }
    const QList<responses::issue::Issue> &children() const { return m_children; }

    // The next page of children, for the "View all" page as it scrolls.
    Q_INVOKABLE void fetchMore();
    // Reads the page that failed again.
    Q_INVOKABLE void retry();
    // The "View all" page.
    Q_INVOKABLE void openViewAll();
    // A child opens in a page of its own with its own bloc.
    Q_INVOKABLE void openIssue(const QVariantMap &row);
    // The transition chooser of a child; a status it applied goes to the bloc
    // and into this section's own list.
    Q_INVOKABLE QCoro::QmlTask transition(const QVariantMap &row);

    // The id the chooser gets for a row: its id, 0 when it has none or it is
    // not a number.
    static qint64 chooserId(const QVariantMap &row);
    // What the chooser returned for a row: false when nothing was sent.
    bool applyTransition(const QVariantMap &row, const QVariantMap &result);

    static QString childrenJql(const QString &epicKey);
    static QVariantMap row(const responses::issue::Issue &child);

Q_SIGNALS:
    void changed();
    void fieldChanged();
    void detailsBlocChanged();
    // An event went to the issue view's bloc (its name and the child's id text).
    void eventSent(const QString &name, const QString &issueId);

private:
    QCoro::Task<> fetchPage();
    QCoro::Task<> transitionTask(QVariantMap row);
    // A child changed on the site, or an issue was created (it may be a new
    // child): the first page is read again and replaces the list.
    void issueChanged(const orvane::IssueChange &change);
    QCoro::Task<> readAgain();

    QVariantMap m_field;
    QString m_epicKey;
    QPointer<IssueDetailsScreenBloc> m_detailsBloc;
    QList<responses::issue::Issue> m_children;
    bool m_started = false;
    bool m_shown = false;
    bool m_fetching = false;
    bool m_hasMore = false;
    QString m_failure;
    std::optional<QString> m_nextPageToken;
    qint64 m_startAt = 0;
    bool m_readAgain = false; // asked for while a page was on its way
};

} // namespace orvane::issue_details
