/*
 * Drives the issue field of the Tempo forms and the picker sheet behind it. The field shows the
 * owner's issue until a pick or a clear replaces it, and the sheet reads its groups from the
 * shared TempoIssueGroups. A search runs as a coroutine carrying the m_generation value it started
 * with; opening, editing and clearing raise that counter, so an outdated answer is dropped. Star
 * changes reach the shared groups at once and are then queued for a single sender coroutine.
 */
#include "app/screens/tempo_time_sheets_screen/issue_picker/issue_picker_controller.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/jql/jql.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoPickerSheet, "orvane.tempo.pickersheet")

namespace orvane::tempo {

namespace {

// Having no current account counts as not Cloud, so the stars are shown in that case too.
bool currentIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

QString keyOf(const QVariantMap &issue) { return issue.value(u"key"_s).toString(); }

} // namespace

IssuePickerController::IssuePickerController(QObject *parent) : QObject(parent) {}

// Set the variant before the owner's issue: setOwnerIssue looks at it only when called, so a later
// switch to "move" does not remove an issue already shown.
void IssuePickerController::setVariant(const QString &variant)
{
    if (m_variant == variant)
        return;
    m_variant = variant;
    Q_EMIT shownChanged();
}

void IssuePickerController::setOwnerIssue(const QVariantMap &issue)
{
    if (m_variant == u"move"_s)
        return; // the move variant starts empty and does not follow its owner
    // Only an issue of another key (or none after one) replaces the shown one.
    const bool same = m_ownerSet && keyOf(issue) == keyOf(m_ownerIssue) && issue.isEmpty() == m_ownerIssue.isEmpty();
    m_ownerIssue = issue;
    // Returning here protects the user's choice: if the owner holds A-1, the user picks B-2 and
    // the owner writes A-1 again, B-2 stays on show.
    if (m_ownerSet && same)
        return;
    m_ownerSet = true;
    m_shown = issue;
    Q_EMIT shownChanged();
}

void IssuePickerController::setGroups(TempoIssueGroups *groups)
{
    if (m_groups == groups)
        return;
    // m_groups is a QPointer, so it reads as null once the groups object is destroyed and nothing
    // is disconnected from a dead object.
    if (m_groups)
        disconnect(m_groups, nullptr, this, nullptr);
    m_groups = groups;
    if (m_groups)
        connect(m_groups, &TempoIssueGroups::changed, this, &IssuePickerController::sheetChanged);
    Q_EMIT sheetChanged();
}

QStringList IssuePickerController::groupNames() const { return m_groups ? m_groups->names() : QStringList(); }

// The selected index may exceed the list after the groups were replaced; issuesOf answers that
// with an empty list.
QVariantList IssuePickerController::groupIssues() const
{
    return m_groups ? m_groups->issuesOf(m_selectedGroup) : QVariantList();
}

bool IssuePickerController::showStars() const { return !currentIsCloud(); }

// The order of the tests is a priority: a running search hides earlier results, and a search text
// hides the group even when nothing was found.
QString IssuePickerController::body() const
{
    if (m_busy)
        return u"busy"_s;
    if (!m_searchText.isEmpty())
        return u"search"_s;
    if (!groupIssues().isEmpty())
        return u"group"_s;
    return u"empty"_s;
}

void IssuePickerController::openSheet()
{
    ++m_generation; // answers of an earlier opening are dropped
    m_selectedGroup = 0;
    m_searchText.clear();
    m_busy = false;
    m_history.clear();
    m_current.clear();
    m_move.clear();
    Q_EMIT sheetChanged();
}

void IssuePickerController::selectGroup(int index)
{
    if (!m_groups || index < 0 || index >= m_groups->count())
        return;
    m_selectedGroup = index;
    Q_EMIT sheetChanged();
}

void IssuePickerController::search(const QString &text)
{
    m_searchText = text;
    // If "A" got number 5 and "AB" got 6, the answer for "A" no longer matches and is dropped, in
    // whatever order the two arrive.
    const quint64 generation = ++m_generation;
    if (text.isEmpty()) {
        // The answer still on its way is for an older text and will be dropped.
        m_history.clear();
        m_current.clear();
        m_move.clear();
        m_busy = false;
        Q_EMIT sheetChanged();
        return;
    }
    // Set before the coroutine starts, because the coroutine is what resets it when its answer is
    // current.
    m_busy = true;
    Q_EMIT sheetChanged();
    if (m_variant == u"move"_s)
        runDetached(runMoveSearch(text, generation), u"move-worklog issue search"_s);
    else
        runDetached(runPickerSearch(text, generation), u"Tempo issue search"_s);
}

// The outdated coroutine returns without touching m_busy, so the flag has to be reset here. The
// result lists keep their content, but body() stops answering "search" once the text is empty.
void IssuePickerController::clearSearch()
{
    m_searchText.clear();
    ++m_generation;
    m_busy = false;
    Q_EMIT sheetChanged();
}

// A body that cannot be parsed gives an empty list, and issues of several sections with the same
// id are joined in their order. The image path is appended to baseUrl as it stands. The favourite
// mark is fixed from the keys passed in, so it reflects the moment of the search.
QVariantList IssuePickerController::pickerSection(const QByteArray &body, const QString &sectionId,
                                                  const QString &baseUrl, const QStringList &favoriteKeys)
{
    QVariantList out;
    const auto parsed = json::JsonValue::parse(body);
    if (parsed.isLeft())
        return out;
    const QVariantList sections = parsed.rightValue().toVariant().toMap().value(u"sections"_s).toList();
    for (const QVariant &s : sections) {
        const QVariantMap section = s.toMap();
        if (section.value(u"id"_s).toString() != sectionId)
            continue;
        for (const QVariant &i : section.value(u"issues"_s).toList()) {
            const QVariantMap entry = i.toMap();
            TempoLogTimeIssue issue;
            issue.key = entry.value(u"key"_s).toString();
            issue.summary = entry.value(u"summaryText"_s).toString();
            issue.iconUrl = baseUrl + entry.value(u"img"_s).toString();
            issue.isFavorite = favoriteKeys.contains(*issue.key);
            out << issue.toMap();
        }
    }
    return out;
}

// The text is taken by value because the coroutine outlives the call that started it.
QCoro::Task<> IssuePickerController::runPickerSearch(QString text, quint64 generation)
{
    auto self = guard(this);
    QVariant raw;
    try {
        raw = co_await network::IssuesApiCalls::logTimePlanTimeIssuePickerSearch(text);
    } catch (const std::exception &e) {
        // The flow continues with an empty reply after a failure, so that m_busy is still reset
        // and the old results are cleared.
        qCDebug(lcTempoPickerSheet) << "the issue search failed:" << e.what();
    }
    // self must be tested first, since reading m_generation on a destroyed controller would be
    // invalid.
    if (!self || generation != m_generation)
        co_return;
    const auto response = network::mapping::responseIn(raw);
    m_busy = false;
    m_history.clear();
    m_current.clear();
    if (response && response->statusCode == 200) {
        const auto account = network::CurrentAccount::get();
        const QString base = account ? account->baseUrl : QString();
        const QStringList favorites = m_groups ? m_groups->favoriteIssueKeys() : QStringList();
        m_history = pickerSection(response->body, u"hs"_s, base, favorites);
        m_current = pickerSection(response->body, u"cs"_s, base, favorites);
    }
    Q_EMIT sheetChanged();
}

QCoro::Task<> IssuePickerController::runMoveSearch(QString text, quint64 generation)
{
    auto self = guard(this);
    const QString label = u"Move Tempo Worklog Screen"_s;
    std::optional<network::IssueSearchOutcome> outcome;
    // The text is tried as an exact key first, then as free text. Quoting keeps spaces and quotes
    // in the user's input inside the JQL string.
    const QStringList jqls{u"issueKey = "_s + network::Jql::quote(text), u"Text ~ "_s + network::Jql::quote(text)};
    for (const QString &jql : jqls) {
        try {
            outcome = co_await network::IssuesApiCalls::getTasksList(label, jql);
        } catch (const std::exception &) {
            outcome.reset();
        }
        if (!self || generation != m_generation)
            co_return;
        // An issue list ends the loop even when it holds no hits; the text query runs only if the
        // key query threw or returned something else.
        if (outcome && std::holds_alternative<responses::issue::IssueList>(*outcome))
            break;
        // Drops a reply of another kind, on which std::get below would throw.
        outcome.reset();
    }
    m_busy = false;
    m_move.clear();
    if (outcome) {
        for (const auto &hit : std::get<responses::issue::IssueList>(*outcome).issues) {
            TempoLogTimeIssue issue;
            issue.key = hit.key;
            issue.id = hit.id;
            if (hit.fields) {
                issue.summary = hit.fields->summary;
                if (hit.fields->issuetype)
                    issue.iconUrl = hit.fields->issuetype->iconUrl;
            }
            m_move << issue.toMap();
        }
    }
    Q_EMIT sheetChanged();
}

bool IssuePickerController::isFavorite(const QString &key) const { return m_groups && m_groups->isFavorite(key); }

void IssuePickerController::toggleFavorite(const QVariantMap &issue)
{
    if (currentIsCloud() || !m_groups)
        return;
    const auto value = TempoLogTimeIssue::fromMap(issue);
    if (!value)
        return;
    // The returned state is what gets queued, so the server is told the outcome of this toggle and
    // not merely to flip its own.
    const bool mark = m_groups->toggleFavorite(*value);
    // The star follows the local list; the answers are not looked at.
    m_favoriteQueue.append({*value->key, mark});
    // A sender already waiting on the network finds the new entry on its next round; a second one
    // could overtake it and break the order.
    if (!m_favoriteSending)
        runDetached(sendFavorites(), u"Tempo favourite"_s);
}

QCoro::Task<> IssuePickerController::sendFavorites()
{
    m_favoriteSending = true;
    QPointer<IssuePickerController> self(this);
    // self is tested again after each wait, before the queue is touched. A failed change is logged
    // and not retried, and the next one still goes out.
    while (self && !m_favoriteQueue.isEmpty()) {
        const QPair<QString, bool> change = m_favoriteQueue.takeFirst();
        try {
            co_await network::TempoApiCalls::markUnmarkTempoIssueAsFavorite(change.first, change.second);
        } catch (const std::exception &e) {
            qWarning("Tempo favourite: %s", e.what());
        }
    }
    if (self)
        m_favoriteSending = false;
}

void IssuePickerController::pick(const QVariantMap &issue)
{
    if (m_variant == u"move"_s)
        Q_EMIT picked(issue.value(u"id"_s));
    else
        Q_EMIT picked(issue);
    // Assigned after the signal, so the picked row wins even if the owner's handler writes an
    // issue back through setOwnerIssue.
    m_shown = issue;
    Q_EMIT shownChanged();
}

void IssuePickerController::clear()
{
    Q_EMIT cleared();
    m_shown.clear();
    Q_EMIT shownChanged();
}

// Up to three groups share the whole bar; from four on each chip takes a quarter. On a bar of 400,
// two groups get 200 each, while five get 100 each and together exceed the bar.
qreal IssuePickerController::chipWidth(qreal barWidth, int groups)
{
    if (groups <= 0)
        return barWidth;
    return groups >= 4 ? barWidth / 4 : barWidth / groups;
}

QString IssuePickerController::roundEnds(int index, int count, bool rightToLeft) const
{
    bool first = index == 0;
    bool last = index == count - 1;
    // In a right-to-left plan form chip 0 of 3 becomes the last one and gets "right"; in the other
    // variants it stays "left".
    if (rightToLeft && m_variant == u"plan"_s)
        std::swap(first, last);
    if (count == 1)
        return u"both"_s;
    if (first)
        return u"left"_s;
    if (last)
        return u"right"_s;
    return u"none"_s;
}

QString IssuePickerController::iconSource(const QString &iconUrl)
{
    // An address containing "size=xsmall" ends up with "size=xxxlarge"; one without "xsmall"
    // passes unchanged.
    return CommonFunctions::getImageUrl(iconUrl).replace(u"xsmall"_s, u"xxxlarge"_s);
}

} // namespace orvane::tempo

#include "moc_issue_picker_controller.cpp"
