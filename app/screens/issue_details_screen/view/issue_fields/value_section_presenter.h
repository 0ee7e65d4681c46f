#pragma once

// What a value section of the issue view shows, and what its taps do. One
// presenter serves every value view (users, dates, options, versions,
// components, labels, project, priority, issue type, resolution, security,
// votes, watches, time tracking, sprint, status, Tempo account and Assets
// objects): it turns the section's field map into a map QML draws as it is,
// and carries out the taps against the issue view's bloc.
//
// The drawn map ("model"):
//   hidden     the section takes no space
//   title      the header text (the field's name)
//   layout     "text", "chips", "users", "icon", "date", "time", "status",
//              "html" or "preview"
//   text       the body text (layouts "text", "icon", "date")
//   icon       an item icon URL (layout "icon"); avatar: a round one
//   chips      [{title, subtitle, avatar, opens}] in value order; `opens`
//              tells whether openChip(index) does something
//   spacing    the gap between chips
//   action     {key, text} of the header's text button, or absent
//   emptyText  the body text when there are no chips ("No Voters", …)
//   userTap    true when tapping the user chip does something
//   arrow      the user chip shows a downward arrow
//   copyable   a tap on the date opens the copy menu
//   measures   [{label, fill (0..1), color}] (layout "time")
//   status     {name, background, foreground} (layout "status")
//   html       the wrapped rendered value (layouts "html", "preview")
//   blocks     the same as rich-text blocks for the read-only view

#include <QCoro/QCoroTask>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::issue_details {

class IssueDetailsScreenBloc;

class ValueSectionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The view's file name ("UserFieldWidget", "StatusFieldWidget", …).
    Q_PROPERTY(QString view READ view WRITE setView NOTIFY changed)
    // The section's field map (IssueSectionsModel::fieldMap).
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY changed)
    // The issue map of the bloc's loaded state (key, id, fields).
    Q_PROPERTY(QVariantMap issue READ issue WRITE setIssue NOTIFY changed)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY changed)
    // Where the section's events go.
    Q_PROPERTY(QObject *detailsBloc READ detailsBloc WRITE setDetailsBloc NOTIFY detailsBlocChanged)
    Q_PROPERTY(QVariantMap model READ model NOTIFY changed)

public:
    // Who the signed-in user is, as the sections compare and assign.
    struct Account {
        bool cloud = false;
        QString accountId;
        QString username;
        QString key;
        QString displayName;
        QString email;
        QString avatarUrl;
        QString baseUrl;
    };
    static Account currentAccount();

    explicit ValueSectionPresenter(QObject *parent = nullptr);

    QString view() const { return m_view; }
    void setView(const QString &view);
    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    QVariantMap issue() const { return m_issue; }
    void setIssue(const QVariantMap &issue);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    QObject *detailsBloc() const { return m_bloc.data(); }
    void setDetailsBloc(QObject *bloc);
    QVariantMap model() const { return m_model; }

    // --- taps ---
    // The header's text button: assign to me, vote, watchers, log time.
    Q_INVOKABLE void actionTapped();
    // The user chip: the assignee picker (assignee), the reporter's issues.
    Q_INVOKABLE void userTapped();
    // A chip that opens an issue list (labels, components, versions, project,
    // sprint); Assets chips open nothing until the object page exists.
    Q_INVOKABLE void chipTapped(int index);
    // The date chip at the window position of the tap.
    Q_INVOKABLE void dateTapped(qreal x, qreal y);
    // The status chip: the transition chooser.
    Q_INVOKABLE void statusTapped();
    // "Click to preview" of an nFeed field.
    Q_INVOKABLE void previewTapped();

    // --- the rules, for tests ---
    static QVariantMap present(const QString &view, const QVariantMap &field, const QVariantMap &issue, bool loading,
                               const Account &account);
    // {title, jql} of the list a chip opens; absent when it opens none.
    static std::optional<QVariantMap> chipList(const QString &view, const QVariantMap &field, int index,
                                               const Account &account);
    // {title, jql} of the reporter's list.
    static QVariantMap reporterList(const QVariantMap &user, bool cloud);
    // The sprint a value names: {name, id (absent: none)}; absent when none.
    static std::optional<QVariantMap> sprintOf(const QVariant &value, bool cloud);
    // The JQL clause that selects a version field's versions ("fixVersion",
    // "affectedVersion" or "cf[id]").
    static QString versionClause(const QVariantMap &field);
    // The "Assign to me" rule.
    static bool offersAssignToMe(const QVariantMap &issue, const QVariant &sectionUser, const Account &account);
    // The user the signed-in account assigns itself as (a user map).
    static QVariantMap userOfAccount(const Account &account);
    // {title, key} of an Assets entry "label (KEY)"; the key is empty when the
    // entry holds no parentheses.
    static QVariantMap assetEntry(const QString &entry);
    // The Assets query that finds one object by its key.
    static QString objectKeyAql(const QString &objectKey);

    // Tests record the events instead of sending them to a bloc.
    using EventSink = std::function<void(const QString &name, const QVariant &payload)>;
    static void setEventSinkForTests(EventSink sink);
    // Tests answer the dialogs (watchers, log work) themselves: the value the
    // dialog of that page closes with.
    using Dialog = std::function<QCoro::Task<QVariant>(QUrl page, QVariantMap properties)>;
    static void setDialogForTests(Dialog dialog);

Q_SIGNALS:
    void changed();
    void detailsBlocChanged();

private:
    void update();
    void send(const QString &name, const QVariant &payload, const std::function<void(IssueDetailsScreenBloc *)> &post);
    void openList(const QVariantMap &list);
    QCoro::Task<> pickAssignee(QString issueKey, QString projectKey);
    QCoro::Task<> openWatchers(QString issueKey);
    QCoro::Task<> logTime(QString issueKey);
    QCoro::Task<> changeStatus(qint64 issueId, QString issueKey, QString projectTypeKey);
    QCoro::Task<> openCloudObject(QString objectKey);

    QString m_view;
    QVariantMap m_field;
    QVariantMap m_issue;
    bool m_loading = false;
    QPointer<QObject> m_bloc;
    QVariantMap m_model;
};

} // namespace orvane::issue_details
