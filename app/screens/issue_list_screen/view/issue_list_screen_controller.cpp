/*
 * Turns what the user does on the issue list screen into calls on an IssuesBloc. Many taps start a
 * detached coroutine that waits for a sheet or page and then hands the outcome to the bloc. The
 * controller, the bloc and the row order can all change during such a wait, so the code after it
 * tests for the first two and looks a row up again by issue key. State changes of the bloc allow
 * the next paging request. IssueListOpener separately decides which page a list opens as.
 */
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_dispatcher.h"
#include "app/screens/issue_list_screen/issue_actions/issue_action_rows.h"
#include "app/screens/issue_list_screen/sheets/issue_list_sheets.h"

#include <QJSEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

namespace {

QUrl &detailsPageSlot()
{
    static QUrl page(u"qrc:/Orvane/screens/issue_details_screen/view/IssueDetailsScreen.qml"_s);
    return page;
}

IssueListOpener::WideOpener &wideOpenerSlot()
{
    static IssueListOpener::WideOpener opener;
    return opener;
}

} // namespace

IssueListScreenController::IssueListScreenController(QObject *parent) : QObject(parent) {}

// Runs after QML has set the initial properties, so a bloc given there is already in place and no
// second one is made. The controller's own bloc is its child and is kept from the QML engine's
// collector.
void IssueListScreenController::componentComplete()
{
    m_complete = true;
    if (!m_bloc) {
        m_ownBloc = new IssuesBloc(this);
        QJSEngine::setObjectOwnership(m_ownBloc, QJSEngine::CppOwnership);
        setBloc(m_ownBloc);
    }
}

void IssueListScreenController::setBloc(IssuesBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    // Without this, states of the former bloc would go on arming paging for the new one.
    if (m_stateConnection)
        disconnect(m_stateConnection);
    m_bloc = bloc;
    if (m_bloc)
        m_stateConnection = connect(m_bloc, &bloc::BlocBase::stateChanged, this, [this] { m_pagingArmed = true; });
    Q_EMIT blocChanged();
}

void IssueListScreenController::setJql(const QVariant &jql)
{
    m_jql = jql;
    Q_EMIT paramsChanged();
}

void IssueListScreenController::setTitle(const QString &title)
{
    m_title = title;
    Q_EMIT paramsChanged();
}

// Used by start() and the list menu, so a screen opened without a query works on the current
// user's issues.
QVariant IssueListScreenController::effectiveJql() const
{
    if (!m_jql.isValid() || m_jql.isNull())
        return u"assignee = currentUser()"_s;
    return m_jql;
}

void IssueListScreenController::start()
{
    if (!m_bloc)
        return;
    m_bloc->getIssues(effectiveJql(), m_title.isEmpty() ? u"assignedToMe"_s : m_title, false, m_skipHomePageSave);
}

void IssueListScreenController::refresh()
{
    // A search still waiting in the debouncer would otherwise fire after the refresh and replace
    // its result.
    m_search.cancel();
    if (m_bloc)
        m_bloc->getIssues(m_jql, m_title, true, false);
}

void IssueListScreenController::searchTextChanged(const QString &text)
{
    if (!m_bloc)
        return;
    // Clearing the field skips the delay: the pending search is dropped and the list's own query
    // is loaded at once.
    if (text.isEmpty()) {
        m_search.cancel();
        m_bloc->getIssues(m_jql, m_title, false, false);
        return;
    }
    // The bloc is caught at typing time and watched by a QPointer, since the search runs 500 ms
    // later and the bloc may be gone by then.
    QPointer<IssuesBloc> target = m_bloc;
    m_search.run([target, text] {
        if (target)
            target->searchForIssues(text);
    });
}

void IssueListScreenController::listMoved(qreal contentY, qreal contentHeight, qreal viewHeight, qreal originY)
{
    if (!m_bloc || !m_pagingArmed || !m_bloc->issues()->canFetchMore(QModelIndex()))
        return;
    // Pixels left below the viewport. With originY 0, contentHeight 2000 and viewHeight 600,
    // contentY 1300 leaves 100 and asks for a page, while 1299 leaves 101 and does not. Pulled
    // past the end, the value is negative and asks too.
    const qreal toEnd = (originY + contentHeight) - (contentY + viewHeight);
    if (toEnd > pagingDistance)
        return;
    // Disarmed before the call, so that a state emitted during getMoreIssues() can arm it again;
    // until one comes, further movement asks for nothing.
    m_pagingArmed = false;
    m_bloc->getMoreIssues();
}

void IssueListScreenController::setLastVisibleIndex(int index)
{
    if (index == m_lastVisibleIndex)
        return;
    m_lastVisibleIndex = index;
    Q_EMIT lastVisibleIndexChanged();
}

void IssueListScreenController::cardTapped(int row)
{
    if (!m_bloc || row < 0 || row >= m_bloc->issues()->count())
        return;
    // Unsaved input beside the list holds the selection back until the user agrees to discard it.
    // Tapping the card already selected needs no question and returns.
    if (m_wide && m_selectionHolder && AppNavigator::pageHoldsChanges(m_selectionHolder)) {
        const QString key = m_bloc->issues()->index(row).data(IssueListModel::IssueKeyRole).toString();
        const std::optional<Issue> &selected = m_bloc->selectedIssue();
        if (!selected || selected->key.value_or(QString()) != key)
            runDetached(selectAfterAsking(key), u"picking another issue"_s);
        return;
    }
    m_bloc->selectIssue(row);
    if (!m_wide)
        runDetached(openDetails(row), u"issue details page"_s);
}

// Takes the key by value, because the caller's string is gone once the coroutine has suspended and
// the caller has returned.
QCoro::Task<> IssueListScreenController::selectAfterAsking(QString key)
{
    auto self = guard(this);
    QCoro::Task<bool> asking = AppNavigator::askToDiscard(m_selectionHolder);
    const bool discarded = co_await std::move(asking);
    if (!self || !discarded || !m_bloc)
        co_return;
    // The row may have moved while the question was open.
    const int row = rowWithKey(key);
    if (row >= 0)
        m_bloc->selectIssue(row);
}

int IssueListScreenController::rowWithKey(const QString &key) const
{
    for (int r = 0; r < m_bloc->issues()->count(); ++r) {
        if (m_bloc->issues()->index(r).data(IssueListModel::IssueKeyRole).toString() == key)
            return r;
    }
    return -1;
}

QCoro::Task<> IssueListScreenController::openDetails(int row)
{
    QVariantMap properties{{u"issue"_s, m_bloc->issues()->issueAt(row)}};
    properties.insert(u"issuesBloc"_s, QVariant::fromValue<QObject *>(m_bloc.data()));
    QUrl page = detailsPage();
    auto self = guard(this);
    const QVariant result = co_await AppNavigator::instance()->push(page, properties);
    if (!self || !m_bloc)
        co_return;
    // A result that is no map converts to an empty one and updates nothing, as does a page closed
    // without changes.
    const QVariantMap changed = result.toMap();
    if (!changed.isEmpty())
        m_bloc->updateIssueDetails(changed);
}

void IssueListScreenController::statusTapped(int row)
{
    if (m_bloc && row >= 0 && row < m_bloc->issues()->count())
        runDetached(chooseTransition(row), u"transition sheet"_s);
}

QCoro::Task<> IssueListScreenController::chooseTransition(int row)
{
    const QModelIndex at = m_bloc->issues()->index(row);
    bool ok = false;
    qint64 id = at.data(IssueListModel::IssueIdRole).toString().toLongLong(&ok);
    // A failed conversion leaves 0 in id, so -1 marks an id that is not a number.
    if (!ok)
        id = -1;
    const QString key = at.data(IssueListModel::IssueKeyRole).toString();
    const QString projectTypeKey = at.data(IssueListModel::ProjectTypeKeyRole).toString();
    std::function<void()> noCallback;
    auto self = guard(this);
    const auto chosen = co_await CommonFunctions::issueTransition(id, key, noCallback, projectTypeKey);
    if (!self || !m_bloc || !chosen)
        co_return;
    // A map without "result" gives 0 here, so it stops at the next test just like 404, while 204
    // goes on.
    const int status = chosen->value(u"result"_s).toInt();
    if (status < 200 || status > 299)
        co_return;
    // The row may have moved while the sheet was open.
    for (int r = 0; r < m_bloc->issues()->count(); ++r) {
        if (m_bloc->issues()->index(r).data(IssueListModel::IssueKeyRole).toString() == key) {
            QVariantMap statusMap = *chosen;
            statusMap.remove(u"result"_s);
            m_bloc->updateStatus(r, statusMap);
            break;
        }
    }
}

void IssueListScreenController::attachmentsTapped(int row)
{
    if (m_bloc && row >= 0 && row < m_bloc->issues()->count())
        runDetached(showAttachments(row), u"attachment sheet"_s);
}

QCoro::Task<> IssueListScreenController::showAttachments(int row)
{
    const QString key = m_bloc->issues()->index(row).data(IssueListModel::IssueKeyRole).toString();
    // The flag is shared so that the callback can still write to it even if it outlives this
    // coroutine's locals.
    auto changed = std::make_shared<bool>(false);
    AttachmentSheetOptions options;
    options.updateSingleIssueCard = [changed] { *changed = true; };
    auto self = guard(this);
    co_await CommonFunctions::attachmentBottomSheet(key, options);
    if (!self || !m_bloc || !*changed)
        co_return;
    editIssueWithKey(key);
}

void IssueListScreenController::editIssueWithKey(const QString &key)
{
    // The row may have moved while the sheet or page was open.
    const int row = rowWithKey(key);
    if (row >= 0)
        m_bloc->editIssue(row);
}

QUrl IssueListScreenController::commentsPage()
{
    return QUrl(u"qrc:/Orvane/screens/comments_screen/view/CommentsList.qml"_s);
}

void IssueListScreenController::commentsTapped(int row)
{
    if (m_bloc && row >= 0 && row < m_bloc->issues()->count())
        runDetached(showComments(row), u"comments page"_s);
}

QCoro::Task<> IssueListScreenController::showComments(int row)
{
    const QModelIndex at = m_bloc->issues()->index(row);
    const QString key = at.data(IssueListModel::IssueKeyRole).toString();
    const QString projectTypeKey = at.data(IssueListModel::ProjectTypeKeyRole).toString();
    if (key.isEmpty())
        co_return;
    QVariantMap properties;
    properties.insert(u"issueKey"_s, key);
    properties.insert(u"projectType"_s, projectTypeKey);
    auto self = guard(this);
    co_await AppNavigator::instance()->push(commentsPage(), properties);
    if (!self || !m_bloc)
        co_return;
    // Comments may have been added or removed: the card reads the issue again.
    editIssueWithKey(key);
}

void IssueListScreenController::moreTapped(int row, qreal x, qreal y)
{
    // Checked against issueList() rather than issues(), because showIssueMenu() reads that list.
    if (m_bloc && row >= 0 && row < m_bloc->issueList().size())
        runDetached(showIssueMenu(row, QPointF(x, y)), u"issue actions menu"_s);
}

QCoro::Task<> IssueListScreenController::showIssueMenu(int row, QPointF at)
{
    // A copy, because the list may change while the menu is open and the action still has to apply
    // to the issue that was tapped.
    const Issue issue = m_bloc->issueList().at(row);
    auto self = guard(this);
    auto chosen = co_await IssueActionRows::singleIssueCardActionsBottomSheet(at, issue);
    if (!self || !m_bloc)
        co_return;
    IssueActionTargets targets;
    targets.issuesBloc = m_bloc;
    co_await IssueActionDispatcher::handleIssueAction(chosen, issue, targets);
}

void IssueListScreenController::sortersTapped()
{
    if (!m_bloc)
        return;
    // A list that is not loaded has nothing to sort by.
    const bool loaded = std::holds_alternative<IssuesLoaded>(m_bloc->state());
    // The sheet routine gets the bloc and posts the choice itself, so no result comes back here.
    // When the list is not loaded the sheet still opens, with no rows.
    runDetached(IssueListSheets::showSortersBottomSheet(m_bloc, loaded ? m_bloc->sorters() : QList<InstanceField>()),
                u"sort sheet"_s);
}

void IssueListScreenController::createFilterTapped()
{
    if (m_bloc)
        runDetached(askFilterName(), u"save-filter sheet"_s);
}

QCoro::Task<> IssueListScreenController::askFilterName()
{
    auto self = guard(this);
    const auto name = co_await IssueListSheets::showCreateFilterBottomSheet();
    if (!self || !m_bloc || !name)
        co_return;
    m_bloc->createFilter(*name);
}

void IssueListScreenController::queuesTapped()
{
    if (m_bloc && std::holds_alternative<IssuesLoaded>(m_bloc->state()))
        runDetached(chooseQueue(), u"queues sheet"_s);
}

QCoro::Task<> IssueListScreenController::chooseQueue()
{
    auto self = guard(this);
    const auto queue = co_await IssueListSheets::showQueuesBottomSheet(m_bloc->queues());
    if (!self || !m_bloc || !queue)
        co_return;
    // Choosing a queue replaces the query with the queue's completeJql, keeps the screen's title
    // and passes the queue along.
    GetIssues e;
    e.jql = queue->completeJql;
    e.title = m_title;
    e.queue = *queue;
    m_bloc->add(e);
}

void IssueListScreenController::listMenuTapped(qreal x, qreal y)
{
    runDetached(showListMenu(QPointF(x, y)), u"list menu"_s);
}

QCoro::Task<> IssueListScreenController::showListMenu(QPointF at)
{
    auto self = guard(this);
    const auto action = co_await IssueListSheets::showIssueListBottomSheet(at);
    if (!self || !action)
        co_return;
    // Prefers the query the bloc holds, which may differ from the screen's own; the menu also
    // works without a bloc, using the screen's query.
    const QString jql = m_bloc && m_bloc->jql() ? *m_bloc->jql() : effectiveJql().toString();
    IssueListSheets::handleIssueListBottomSheet(jql, *action, m_title);
}

QUrl IssueListScreenController::detailsPage() { return detailsPageSlot(); }

void IssueListScreenController::setDetailsPageForTests(const QUrl &page) { detailsPageSlot() = page; }

// ---- IssueListOpener ----

IssueListOpener *IssueListOpener::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine calls this factory for the singleton and takes ownership of the object; the
    // constructor is private, so QML cannot make another.
    auto *opener = new IssueListOpener;
    return opener;
}

QUrl IssueListOpener::listPage() { return QUrl(u"qrc:/Orvane/screens/issue_list_screen/view/IssueListScreen.qml"_s); }

QVariantMap IssueListOpener::open(const QVariantMap &listProperties, bool wide)
{
    // A wide window alone is not enough: until setWideOpener() has stored a function, it gets the
    // same page map as a narrow one.
    if (wide && wideOpenerSlot())
        return wideOpenerSlot()(listProperties);
    return {{u"source"_s, listPage()}, {u"properties"_s, listProperties}};
}

void IssueListOpener::setWideOpener(WideOpener opener) { wideOpenerSlot() = std::move(opener); }

} // namespace orvane::issue_list

#include "moc_issue_list_screen_controller.cpp"
