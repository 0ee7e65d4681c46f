#pragma once

// The list beside the details of its selected issue. The controller owns the
// two blocs of the screen (a fresh IssuesBloc and IssueDetailsScreenBloc,
// closed with it), keeps them in step through their UpdateIssue events and
// tells the end pane what to show. Neither path echoes: the list answers
// UpdateIssue without `selectedIssueUpdated`, and the details raise their
// changed-issue flag only for changes made in the details.

#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::issue_list {

class TwoPaneIssuesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::issue_list::IssuesBloc *issuesBloc READ issuesBloc CONSTANT)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *detailsBloc READ detailsBloc CONSTANT)
    // "details" (a loaded list with issues), "empty" (a loaded list without
    // any), "failed" (the list could not be read: there is no issue to show,
    // `listFailure` says why) or "loading" (any other state of the list).
    Q_PROPERTY(QString endPane READ endPane NOTIFY endPaneChanged)
    Q_PROPERTY(QString listFailure READ listFailure NOTIFY endPaneChanged)
    // The selected issue as a map, and the key its details view is built under.
    Q_PROPERTY(QVariantMap selectedIssue READ selectedIssue NOTIFY endPaneChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY endPaneChanged)
    // The list's share of the width: 0.4 at first, changed by the divider.
    Q_PROPERTY(double listShare READ listShare WRITE setListShare NOTIFY listShareChanged)

public:
    static constexpr double initialShare = 0.4;

    explicit TwoPaneIssuesController(QObject *parent = nullptr);
    ~TwoPaneIssuesController() override;

    IssuesBloc *issuesBloc() const { return m_issues; }
    issue_details::IssueDetailsScreenBloc *detailsBloc() const { return m_details; }
    QString endPane() const { return m_endPane; }
    QString listFailure() const { return m_listFailure; }
    QVariantMap selectedIssue() const;
    QString selectedKey() const { return m_selectedKey; }
    double listShare() const { return m_share; }
    void setListShare(double share);

    // The page the wide form of an issue list opens as, with its properties.
    static QUrl page();
    // Registers this layout as the wide form of every issue list opener.
    static void registerWideOpener();

    // Asks for `frameDrawn` once the window has shown its next frame, so that
    // the details are built after the list's cards are on screen, never in
    // the same pass. A window that draws nothing (hidden) answers after a
    // short while instead.
    Q_INVOKABLE void afterNextFrame(QQuickWindow *window);

Q_SIGNALS:
    void endPaneChanged();
    void listShareChanged();
    void frameDrawn();

private:
    void listChanged();
    void detailsChanged();
    void frameShown();

    IssuesBloc *m_issues;
    issue_details::IssueDetailsScreenBloc *m_details;
    QString m_endPane = QStringLiteral("loading");
    QString m_listFailure;
    // The selected issue, and its map once the details asked for it: the map
    // is made when the details pane is built, after the list's first frame.
    std::optional<Issue> m_selected;
    mutable std::optional<QVariantMap> m_selectedMap;
    QString m_selectedKey;
    double m_share = initialShare;
    QMetaObject::Connection m_frameWait;
    QTimer m_frameFallback;
};

} // namespace orvane::issue_list
