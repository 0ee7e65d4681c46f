#pragma once

// What the issue links, parent and subtasks sections show, and what their
// rows do. A row: the related issue's type icon, summary, key, priority icon
// and status chip. The links section groups its links under the wording of
// each link, in the order in which the wordings first occur.

#include "app/network/responses/issue.h"
#include "app/network/responses/issue_links.h"
#include "app/network/responses/issue_parts.h"

#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QCoro/QCoroQmlTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace orvane::issue_details {


class LinkedIssuesPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "links", "parent" or "subtasks".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    // The section's field map (IssueSectionsModel::fieldMap).
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY changed)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *detailsBloc READ detailsBloc WRITE setDetailsBloc NOTIFY
                   detailsBlocChanged)
    // links: [{title, rows: [row]}]; parent and subtasks: one group with an empty title.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // links only: the issue's web links ([{id, title, url, summary}]), shown
    // under the issue links.
    Q_PROPERTY(QVariantList remoteLinks READ remoteLinks WRITE setRemoteLinks NOTIFY changed)

public:
    using IssueLinks = responses::issue_links::IssueLinks;
    using Group = std::pair<QString, QList<IssueLinks>>;

    explicit LinkedIssuesPresenter(QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    IssueDetailsScreenBloc *detailsBloc() const { return m_detailsBloc; }
    void setDetailsBloc(IssueDetailsScreenBloc *bloc);
    QVariantList groups() const { return m_groups; }
    bool shown() const { return m_shown; }
    QVariantList remoteLinks() const { return m_remoteLinks; }
    void setRemoteLinks(const QVariantList &links);

    // The row's issue opens in a page of its own with its own bloc.
    Q_INVOKABLE void openIssue(const QVariantMap &row);
    // The transition picker for the row's issue; a status it applied goes to the bloc.
    Q_INVOKABLE QCoro::QmlTask transition(const QVariantMap &row);
    // What the transition picker returned for the row: the new status goes to
    // the bloc (the link's id with it); false when nothing was sent.
    bool applyTransition(const QVariantMap &row, const QVariantMap &result);
    // A web link's address opens in the browser.
    Q_INVOKABLE void openRemoteLink(const QString &url);
    // After a confirmed deletion.
    Q_INVOKABLE void deleteLink(const QString &linkId);
    // The link-issue page in a dialog; when it closes the issue loads again.
    Q_INVOKABLE QCoro::QmlTask addLink();

    // --- the rules, for tests ---

    // Links with an inward issue under the inward wording, else with an
    // outward issue under the outward wording; links with neither are left out.
    static QList<Group> groupLinks(const QList<IssueLinks> &links);
    // The rows a section shows for a field value (the field's "value").
    static QVariantList groupsFor(const QString &kind, const QVariant &value);
    // The row of one related issue.
    static QVariantMap row(const QString &linkId, const std::optional<QString> &id, const std::optional<QString> &key,
                           const responses::issue::Fields &fields);
    static QVariantMap subtaskRow(const responses::issue_parts::SubTask &subtask);

Q_SIGNALS:
    void changed();
    void detailsBlocChanged();
    // An event went to the issue view's bloc (its name).
    void eventSent(const QString &name);

private:
    QCoro::Task<> transitionTask(QVariantMap row);
    QCoro::Task<> addLinkTask();
    void update();

    QString m_kind;
    QVariantMap m_field;
    QVariantList m_groups;
    QVariantList m_remoteLinks;
    bool m_shown = false;
    QPointer<IssueDetailsScreenBloc> m_detailsBloc;
};

} // namespace orvane::issue_details
