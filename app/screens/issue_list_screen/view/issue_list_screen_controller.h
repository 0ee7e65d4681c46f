#pragma once

// The C++ side of IssueListScreen: starts the list, debounces the search
// field, fires the next page near the end of the list, keeps the floating
// counter, and turns a card tap into a selection (and, on a narrow window,
// the issue details page).

#include "app/app_util/debouncer.h"
#include "app/screens/issue_list_screen/bloc/issues_bloc.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace orvane::issue_list {

class IssueListScreenController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The list's bloc; when none is given the screen makes its own.
    Q_PROPERTY(orvane::issue_list::IssuesBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(QVariant jql READ jql WRITE setJql NOTIFY paramsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY paramsChanged)
    Q_PROPERTY(bool skipHomePageSave MEMBER m_skipHomePageSave NOTIFY paramsChanged)
    // The window is wide: its shortest side is more than 600 logical pixels.
    Q_PROPERTY(bool wide MEMBER m_wide NOTIFY wideChanged)
    // What shows the selected issue beside the list (the two-pane layout):
    // while it holds input the user has not saved (`holdsChanges`), a tap on
    // another card asks with the discard dialog before the selection moves.
    Q_PROPERTY(QQuickItem *selectionHolder MEMBER m_selectionHolder NOTIFY selectionHolderChanged)
    Q_PROPERTY(int lastVisibleIndex READ lastVisibleIndex NOTIFY lastVisibleIndexChanged)
    Q_PROPERTY(bool showUpArrow READ showUpArrow NOTIFY lastVisibleIndexChanged)

public:
    static constexpr int searchDelayMs = 500;
    static constexpr qreal pagingDistance = 100;

    explicit IssueListScreenController(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    IssuesBloc *bloc() const { return m_bloc; }
    void setBloc(IssuesBloc *bloc);
    QVariant jql() const { return m_jql; }
    void setJql(const QVariant &jql);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    int lastVisibleIndex() const { return m_lastVisibleIndex; }
    bool showUpArrow() const { return m_lastVisibleIndex > 10; }

    // The list's first load (the screen sends it once it is built).
    Q_INVOKABLE void start();
    // The refresh button and the pull on the list.
    Q_INVOKABLE void refresh();
    // Every change of the search field's text.
    Q_INVOKABLE void searchTextChanged(const QString &text);
    // The list moved: asks for the next page once when its end is within
    // 100 pixels (or pulled past); re-armed by the next state.
    Q_INVOKABLE void listMoved(qreal contentY, qreal contentHeight, qreal viewHeight, qreal originY = 0);
    Q_INVOKABLE void setLastVisibleIndex(int index);
    // A tap on a card outside its controls.
    Q_INVOKABLE void cardTapped(int row);
    // The status chip of a card: the transition sheet, then UpdateStatus.
    Q_INVOKABLE void statusTapped(int row);
    // The paperclip of a card: the attachment sheet, then EditIssue.
    Q_INVOKABLE void attachmentsTapped(int row);
    // The comment count of a card: the issue's comments page, then EditIssue
    // once it is closed.
    Q_INVOKABLE void commentsTapped(int row);
    // The more icon of a card at its window position: the issue's actions
    // menu, then the chosen action in list mode.
    Q_INVOKABLE void moreTapped(int row, qreal x, qreal y);
    // The chips: the sort, save-filter and queues sheets.
    Q_INVOKABLE void sortersTapped();
    Q_INVOKABLE void createFilterTapped();
    Q_INVOKABLE void queuesTapped();
    // The list menu at its window position (copy, share, QR code of the JQL).
    Q_INVOKABLE void listMenuTapped(qreal x, qreal y);

    // Where the issue details page lives.
    static QUrl detailsPage();
    static QUrl commentsPage();
    // Tests point it at a page of their own.
    static void setDetailsPageForTests(const QUrl &page);

Q_SIGNALS:
    void blocChanged();
    void paramsChanged();
    void wideChanged();
    void selectionHolderChanged();
    void lastVisibleIndexChanged();

private:
    QCoro::Task<> openDetails(int row);
    QCoro::Task<> selectAfterAsking(QString key);
    // The row that now holds the issue with this key, or -1.
    int rowWithKey(const QString &key) const;
    QCoro::Task<> chooseTransition(int row);
    QCoro::Task<> showAttachments(int row);
    QCoro::Task<> showComments(int row);
    // EditIssue for the row that now holds the issue with this key.
    void editIssueWithKey(const QString &key);
    QCoro::Task<> showIssueMenu(int row, QPointF at);
    QCoro::Task<> askFilterName();
    QCoro::Task<> chooseQueue();
    QCoro::Task<> showListMenu(QPointF at);
    QVariant effectiveJql() const;

    QPointer<IssuesBloc> m_bloc;
    IssuesBloc *m_ownBloc = nullptr;
    QVariant m_jql;
    QString m_title;
    bool m_skipHomePageSave = false;
    bool m_wide = false;
    QPointer<QQuickItem> m_selectionHolder;
    bool m_complete = false;
    bool m_pagingArmed = true;
    int m_lastVisibleIndex = 0;
    Debouncer m_search{searchDelayMs};
    QMetaObject::Connection m_stateConnection;
};

// Picks the page an issue list opens as. Narrow windows (and, until the
// two-pane layout is registered, wide ones) get IssueListScreen, which makes
// a fresh IssuesBloc for itself.
class IssueListOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using WideOpener = std::function<QVariantMap(const QVariantMap &listProperties)>;

    static IssueListOpener *create(QQmlEngine *, QJSEngine *);

    // {source, properties} of a list page with title, jql and skipHomePageSave.
    Q_INVOKABLE static QVariantMap open(const QVariantMap &listProperties, bool wide);
    static QUrl listPage();
    // The two-pane layout registers its wide form here.
    static void setWideOpener(WideOpener opener);

private:
    explicit IssueListOpener(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace orvane::issue_list
