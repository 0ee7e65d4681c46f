/*
 * Runs the link-issue page: it loads the link types, tracks the chosen entry and the picked
 * issues, sends one link request per issue not linked yet, then posts the comment. The page's
 * calls to load, choose, remove and link become events; their handlers update the lists and emit a
 * state, mostly through loaded(), which toMap() flattens for QML. A Link does nothing before a
 * load has succeeded, and m_linking keeps a second one from overlapping the first. Coroutines that
 * use members after a co_await test a guard first, since the bloc may end with its dialog
 * meanwhile.
 */
#include "app/screens/issue_link_screen/bloc/issue_link_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/widgets/markdown_field_editor.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/issue_links/issue_links_api_calls.h"
#include "app/screens/create_screen/issue_picker_bottom_sheet/bloc/issue_picker_bloc.h"
#include "app/screens/create_screen/issue_picker_bottom_sheet/show_issue_picker_bottom_sheet.h"

#include <QJsonObject>
#include <QLoggingCategory>

#include <exception>
#include <vector>

Q_LOGGING_CATEGORY(lcIssueLink, "orvane.issuelink")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_link {

namespace {

QUrl linkTypesSheetPage()
{
    return QUrl(u"qrc:/Orvane/screens/issue_link_screen/view/IssueLinkTypesBottomSheet.qml"_s);
}

using LinkResult = Either<network::ErrorDataModel, network::ApiService::NoValue>;

// The answers of one Link's requests, each in its ticket's slot as it comes.
struct LinkRun {
    // Slot i belongs to key i of the Link. A slot still empty after the wait means no answer came,
    // which onLink treats differently from a refusal.
    QList<std::optional<LinkResult>> answers;
    qsizetype pending = 0; // the requests not answered yet
    orvane::detail::RaceNotifier allIn;
};

// Runs detached, one per ticket. It shares ownership of the run, so its slot stays valid after the
// waiting side has given up or the bloc is gone. The slot must exist already, because it is
// assigned by index.
QCoro::Task<> answerInto(network::ApiService::Result<network::ApiService::NoValue> request, std::shared_ptr<LinkRun> run,
                         qsizetype slot)
{
    try {
        auto answer = co_await std::move(request);
        run->answers[slot] = std::move(answer);
    } catch (const std::exception &e) {
        // Told as the link's failure, so the run still ends.
        run->answers[slot] = LinkResult::left(network::ErrorDataModel{500, QString::fromUtf8(e.what())});
    }
    // Reached after an exception too, so each request lowers the count exactly once. With three
    // links it goes 3, 2, 1, 0, and whichever request ends last wakes the waiter.
    if (--run->pending == 0)
        run->allIn.finish();
}

// Ends once every link of the run has answered.
QCoro::Task<bool> allAnswered(std::shared_ptr<LinkRun> run)
{
    // Tested first because a signal emitted before the wait began would be missed and the wait
    // would not end. A run without requests, as when every pick is already linked, also passes
    // straight through.
    if (run->pending > 0 && !run->allIn.finished)
        co_await qCoro(&run->allIn, &orvane::detail::RaceNotifier::done);
    co_return true;
}

} // namespace

LinkComment LinkComment::fromModel(fields::MarkdownFieldModel &model)
{
    LinkComment c;
    const auto *editor = model.editorController();
    // A blank or absent editor falls back to the plain text, so the value may be an empty string.
    // It stays absent only when there is no text controller either.
    if (editor && !editor->isBlank())
        c.value = fields::MarkdownFieldEditor::serverTextOf(*editor);
    else if (model.textEditingController)
        c.value = model.textEditingController->text();
    c.internal = model.isInternal;
    c.visibility = model.visibility;
    return c;
}

IssueLinkBloc::IssueLinkBloc(QObject *parent)
    : Bloc(IssueLinkInitial{}, parent),
      m_commentModel(std::make_shared<fields::MarkdownFieldModel>(
          u"comment"_s, localization::AppLocalization::current()->text(u"comment"_s, u"Comment"_s)))
{
    // refresh() and fromModel() read this controller from the model, and the page gets it as a
    // constant property, so it has to exist from the start.
    if (!m_commentModel->textEditingController)
        m_commentModel->textEditingController = std::make_shared<fields::TextEditingController>();
    m_commentField = new fields::FieldModelHandle(m_commentModel, this);
    on<LoadIssueLink>(&IssueLinkBloc::onLoad);
    on<SelectIssueLinkType>(&IssueLinkBloc::onSelectType);
    on<SelectIssues>(&IssueLinkBloc::onSelectIssues);
    on<RemoveIssue>(&IssueLinkBloc::onRemoveIssue);
    on<LinkIssue>(&IssueLinkBloc::onLink);
    publishInitial();
}

// A type with inward "is blocked by" and outward "blocks" gives two entries in that order; one
// with "relates to" on both sides gives a single entry.
QList<IssueLinkType> IssueLinkBloc::entriesFor(const QList<IssueLinkType> &types)
{
    QList<IssueLinkType> out;
    for (const IssueLinkType &type : types) {
        IssueLinkType inward = type.copyWith(type.inward, std::nullopt, false);
        out.push_back(inward);
        if (type.outward && type.outward != type.inward) {
            IssueLinkType outward = type.copyWith(std::nullopt, type.outward, false);
            // Emptied by hand after the copy: entryText() prefers the inward text, so a leftover
            // one would be shown in place of the outward text.
            outward.inward = std::nullopt;
            out.push_back(outward);
        }
    }
    return out;
}

QString IssueLinkBloc::entryText(const IssueLinkType &entry)
{
    return entry.inward.value_or(entry.outward.value_or(QString()));
}

void IssueLinkBloc::setPickerBloc(create_screen::IssuePickerBloc *bloc)
{
    if (m_pickerBloc == bloc)
        return;
    // Held as a QPointer, so the null checks before each use also cover a picker that was
    // destroyed.
    m_pickerBloc = bloc;
    Q_EMIT pickerBlocChanged();
}

// Copies the current members into a state, so change the members first and call this afterwards.
// Failure texts and waitStopped are left at their defaults for the caller to fill in.
IssueLinkLoaded IssueLinkBloc::loaded(std::optional<QString> status, bool linking, int failed)
{
    IssueLinkLoaded s;
    s.linkTypes = m_linkTypes;
    s.pickedIssues = m_pickedIssues;
    s.status = std::move(status);
    s.linking = linking;
    s.failedCount = failed;
    // Derived from m_wait, not passed in: onLink must set or reset m_wait before it calls this, or
    // the page shows the wrong waiting state.
    s.waiting = m_wait != nullptr;
    // Loaded states compare by revision alone. Without a new number, a changed list would count as
    // the same state.
    s.revision = ++m_revision;
    return s;
}

// The picker's search is asked for here and not after the link types arrive. With no picker set,
// only the types load.
void IssueLinkBloc::load(const QString &issueKey)
{
    add(LoadIssueLink{issueKey});
    if (m_pickerBloc)
        m_pickerBloc->search(issueKey, QString(), false);
}

// The comment lives in several places of the model, and fromModel() falls back from the editor to
// the plain text, so clearing just one could bring the old comment back. Picks and chosen type are
// dropped by onLoad, which the event below triggers with the key of the last load.
void IssueLinkBloc::refresh()
{
    m_commentModel->textEditingController->clear();
    m_commentModel->editorController()->clear();
    m_commentModel->storedDelta.reset();
    m_commentModel->setServerValue(std::nullopt);
    add(LoadIssueLink{m_issueKey});
    if (m_pickerBloc)
        m_pickerBloc->search(m_issueKey, QString(), true);
}

void IssueLinkBloc::selectType(int index)
{
    // The event carries the entry and not its index, so a list replaced before the handler runs
    // cannot turn the index into a different choice. An index out of range is ignored.
    if (index >= 0 && index < m_linkTypes.size())
        add(SelectIssueLinkType{m_linkTypes.at(index)});
}

void IssueLinkBloc::removeIssue(int index)
{
    // Picks stay fixed while links are under way, because onLink writes each outcome back to them
    // by key.
    if (m_linking || index < 0 || index >= m_pickedIssues.size())
        return;
    // A copy, since the RemoveIssue handler takes the element out of the list while the ticket is
    // still needed for the picker below.
    const IssuePickerTicket ticket = m_pickedIssues.at(index);
    add(RemoveIssue{ticket});
    if (m_pickerBloc) {
        // The picker holds its own copies: untick the one with this key.
        for (const auto &t : m_pickerBloc->selectedTickets())
            if (t.key == ticket.key)
                m_pickerBloc->add(create_screen::SelectUnSelectTicket{t});
    }
}

void IssueLinkBloc::link()
{
    if (m_linking)
        return;
    // The comment is read at the tap and travels in the event, so typing during the wait does not
    // change what is posted.
    add(LinkIssue{LinkComment::fromModel(*m_commentModel)});
}

void IssueLinkBloc::stopWaiting()
{
    // Does nothing when no Link is waiting. Otherwise the co_await in onLink ends without an
    // answer while the detached requests carry on.
    if (m_wait)
        m_wait->stop();
}

bool IssueLinkBloc::commentWaits() const
{
    if (m_commentAdded)
        return false;
    // Reads the comment the same way link() does, so markup typed in the editor counts even if the
    // plain text has not caught up.
    const std::optional<QString> typed = LinkComment::fromModel(*m_commentModel).value;
    return typed && !typed->trimmed().isEmpty();
}

QCoro::QmlTask IssueLinkBloc::pickIssues()
{
    return qmlTaskFor(this, pickIssuesTask());
}

QCoro::Task<> IssueLinkBloc::pickIssuesTask()
{
    // A new selection replaces the picks, so the picker does not open during a Link or before the
    // types have loaded.
    if (!std::holds_alternative<IssueLinkLoaded>(state()) || m_linking)
        co_return;
    auto self = guard(this);
    QList<IssuePickerTicket> picked = co_await create_screen::showIssuePickerBottomSheet(m_pickerBloc, m_issueKey);
    // The sheet may stay open longer than this bloc lives; its selection is then dropped.
    if (!self)
        co_return;
    add(SelectIssues{std::move(picked)});
}

QCoro::QmlTask IssueLinkBloc::showLinkTypes()
{
    return qmlTaskFor(this, showLinkTypesTask());
}

QCoro::Task<> IssueLinkBloc::showLinkTypesTask()
{
    if (!std::holds_alternative<IssueLinkLoaded>(state()))
        co_return;
    CommonFunctions::DialogOptions options;
    options.showTitleBar = true;
    const QString title = localization::AppLocalization::current()->text(u"thisIssue"_s, u"This issue"_s);
    // The sheet gets this bloc as a property and the result of the dialog is not used, so a choice
    // has to come back through the bloc.
    const QVariantMap properties{{u"bloc"_s, QVariant::fromValue<QObject *>(this)}};
    const QVariant content(linkTypesSheetPage());
    co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
}

QCoro::Task<> IssueLinkBloc::onLoad(LoadIssueLink event, Emitter emitter)
{
    // Marks this load as the latest. If load 1 is still waiting when load 2 starts, the answer to
    // load 1 finds 1 against 2 and is dropped, so it cannot overwrite the newer list.
    const quint64 generation = ++m_loadGeneration;
    m_issueKey = event.issueKey;
    m_linkTypes.clear();
    m_pickedIssues.clear();
    m_commentAdded = false;
    // Leaving the loaded state also closes the picker, the type list and Link until the new types
    // are in.
    emitter(IssueLinkInitial{++m_revision});
    auto self = guard(this);
    auto result = co_await network::IssueLinksApiCalls::getIssueLinkTypes();
    if (!self || generation != m_loadGeneration)
        co_return;
    if (result.isLeft()) {
        qCInfo(lcIssueLink) << "link types failed:" << result.leftValue().statusCode;
        emitter(IssueLinkError{network::failureWords(result.leftValue().message), ++m_revision});
        co_return;
    }
    m_linkTypes = entriesFor(result.rightValue().issueLinkTypes);
    emitter(loaded());
}

QCoro::Task<> IssueLinkBloc::onSelectType(SelectIssueLinkType event, Emitter emitter)
{
    // Writes the flag on every entry, so the earlier choice is cleared in the same pass. An entry
    // no longer in the list leaves nothing chosen.
    for (IssueLinkType &entry : m_linkTypes)
        entry.isSelected = entry == event.linkType;
    emitter(loaded());
    co_return;
}

QCoro::Task<> IssueLinkBloc::onSelectIssues(SelectIssues event, Emitter emitter)
{
    // A ticket linked before keeps its outcome, so it is not linked twice.
    QList<IssuePickerTicket> next;
    // The new selection replaces the old one whole: picks missing from it are dropped. Each ticket
    // is taken by value so that its earlier outcome, matched by key, can be set on the copy.
    for (IssuePickerTicket ticket : std::as_const(event.issues)) {
        for (const IssuePickerTicket &old : std::as_const(m_pickedIssues))
            if (old.key == ticket.key)
                ticket.isUploadedSuccessfully = old.isUploadedSuccessfully;
        next.push_back(ticket);
    }
    m_pickedIssues = std::move(next);
    emitter(loaded());
    co_return;
}

QCoro::Task<> IssueLinkBloc::onRemoveIssue(RemoveIssue event, Emitter emitter)
{
    for (qsizetype i = 0; i < m_pickedIssues.size(); ++i) {
        if (m_pickedIssues.at(i).key == event.issue.key) {
            m_pickedIssues.removeAt(i);
            // Only the first match goes, and the loop ends before the shifted indexes matter. A
            // key not found still brings a new state.
            break;
        }
    }
    emitter(loaded());
    co_return;
}

QCoro::Task<> IssueLinkBloc::onLink(LinkIssue event, Emitter emitter)
{
    // Nothing to link with until the link types have loaded.
    if (!std::holds_alternative<IssueLinkLoaded>(state()))
        co_return;
    // Copied out of the list, because the same entry is needed after the waits below to recognise
    // its links by type id.
    std::optional<IssueLinkType> chosen;
    for (const IssueLinkType &entry : std::as_const(m_linkTypes))
        if (entry.isSelected)
            chosen = entry;
    if (!chosen || m_pickedIssues.isEmpty()) {
        emitter(loaded(u"fillTheMissing"_s));
        co_return;
    }
    if (m_linking)
        co_return;
    // Set before the first co_await, so that a second LinkIssue arriving during the wait is turned
    // away.
    m_linking = true;
    auto self = guard(this);

    // Every ticket not linked yet, all at once.
    const QString issueKey = m_issueKey;
    QList<QString> keys;
    const auto run = std::make_shared<LinkRun>();
    lost_answer::WriteWatch watch(u"/issueLink"_s);
    for (const IssuePickerTicket &ticket : std::as_const(m_pickedIssues)) {
        // The flag has three values: absent for never tried, false for failed, true for linked.
        // Only true is skipped, so failed tickets are sent again.
        if (ticket.isUploadedSuccessfully == true)
            continue;
        const QString key = ticket.key.value_or(QString());
        keys.push_back(key);
        run->answers.push_back(std::nullopt);
    }
    // The slots and the full count are ready before the first request starts. Counting up while
    // sending would let an early answer bring the count to 0 and end the run with links still to
    // go.
    run->pending = keys.size();
    for (qsizetype i = 0; i < keys.size(); ++i)
        runDetached(answerInto(network::IssueLinksApiCalls::linkIssue(*chosen, keys.at(i), issueKey), run, i),
                    u"issue link"_s);
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    // Shared with the member so that stopWaiting() can reach it, and set before loaded() so that
    // the state says waiting.
    m_wait = wait;
    emitter(loaded(std::nullopt, true));
    {
        // Links that end after the user stopped waiting: the issue's views
        // read what the site now holds.
        std::function<void(const bool *)> late = [issueKey](const bool *) {
            // Uses a copy of the key and not the bloc, which may be gone when late answers arrive.
            IssueChangeHub::instance()->announce(issueKey);
        };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto all = allAnswered(run);
        auto answering = lost_answer::untilAnswerOrStop(std::move(all), wait, std::move(late));
        // Empty when the user stopped waiting. The work goes on either way, with whatever answers
        // are in their slots by then.
        const auto answered = co_await std::move(answering);
        if (!answered)
            watch.waitStopped();
    }
    if (!self)
        co_return;
    // Clears only this Link's own wait, and does so before the next loaded(), which would
    // otherwise still report waiting.
    if (m_wait == wait)
        m_wait.reset();
    QList<std::optional<QString>> failures; // per key: absent on success, else the reason
    QList<qsizetype> unanswered;              // the keys whose link got no answer
    for (const auto &answer : std::as_const(run->answers)) {
        // The size before the append is the index of the answer being looked at. Success, no
        // answer and a refusal give failures of absent, empty text and reason, with 1 as the only
        // unanswered index. An answer whose message marks it as lost is listed here as well.
        if (!answer || (answer->isLeft() && network::isAnswerLost(answer->leftValue().message)))
            unanswered.push_back(failures.size());
        if (!answer)
            failures.push_back(QString());
        else
            failures.push_back(answer->isLeft() ? std::optional<QString>(network::failureWords(answer->leftValue().message))
                                                : std::nullopt);
    }
    if (!unanswered.isEmpty())
        emitter(loaded(std::nullopt, true)); // no longer waiting: the site is read back
    if (!unanswered.isEmpty() && watch.answerLost()) {
        // One read of the issue's links tells, for each link without an
        // answer, whether the site holds it.
        QJsonObject read;
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending296 = lost_answer::readBack([issueKey, &read]() -> QCoro::Task<bool> {
            return lost_answer::siteHolds(u"/rest/api/2/issue/"_s + issueKey + u"?fields=issuelinks"_s,
                                          [&read](const QJsonObject &issue) {
                                              // Accepts whatever issue was read, so a Held verdict
                                              // means only that the read worked. Whether each link
                                              // exists is tested below against the kept copy.
                                              read = issue;
                                              return true;
                                          });
        });
        const auto verdict = co_await std::move(pending296);
        if (!self)
            co_return;
        const QString typeId = chosen->id.value_or(QString());
        bool anyHeld = false;
        for (const qsizetype i : std::as_const(unanswered)) {
            const bool held = verdict == lost_answer::Verdict::Held && lost_answer::issueLinksTo(read, typeId, keys.at(i));
            anyHeld = anyHeld || held;
            // Held here speaks of the read and not of this link, so a link missing from the issue
            // is worded as NotHeld. Unknown is passed on, since nothing was learned about the
            // link.
            failures[i] = held ? std::nullopt
                               : std::optional<QString>(lost_answer::words(
                                     lost_answer::Write::LinkAdd,
                                     verdict == lost_answer::Verdict::Unknown ? verdict : lost_answer::Verdict::NotHeld,
                                     watch.waitWasStopped()));
        }
        if (anyHeld)
            IssueChangeHub::instance()->announce(issueKey);
    }

    const QString text = event.comment.value.value_or(QString());
    // Posted even if some or all links failed. The flag keeps a retry from adding the same comment
    // again.
    if (!text.isEmpty() && !m_commentAdded) {
        try {
            const QString body = CommonFunctions::getCommentWithSignature(text);
            const QString visibility = event.comment.visibility.value_or(QString());
            const std::optional<QString> className = u"IssueLink-"_s + issueKey;
            co_await network::CommentsApiCalls::addAComment(event.comment.internal.value_or(false), issueKey, body,
                                                            visibility, className);
            // Tested before the write, because the bloc may have ended while the comment was being
            // sent.
            if (self)
                m_commentAdded = true;
        } catch (const std::exception &e) {
            // A failed comment does not change the status or the failed count: the Link can still
            // end in "success", and commentWaits() goes on returning true for the typed text.
            qCInfo(lcIssueLink) << "the comment was not added:" << e.what();
        }
        if (!self)
            co_return;
    }

    int failed = 0;
    QStringList reasons;
    // Three failed links, two with the same words, give a count of 3 and two reason lines.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const bool ok = !failures.at(i).has_value();
        if (!ok) {
            ++failed;
            qCDebug(lcIssueLink) << "e :" << *failures.at(i);
            if (!reasons.contains(*failures.at(i)))
                reasons << *failures.at(i);
        }
        // Matched by key, not by position, because the picks are a separate list from the keys
        // that were sent.
        for (IssuePickerTicket &ticket : m_pickedIssues)
            if (ticket.key.value_or(QString()) == keys.at(i))
                ticket.isUploadedSuccessfully = ok;
    }
    // Released before the last state goes out, so the page can start another Link in reply to it.
    m_linking = false;
    IssueLinkLoaded done = loaded(failed == 0 ? u"success"_s : u"linkFailed"_s, false, failed);
    done.failure = reasons.join(u'\n');
    done.waitStopped = watch.waitWasStopped();
    emitter(std::move(done));
}

QVariantMap IssueLinkBloc::toMap(const IssueLinkState &state) const
{
    if (std::holds_alternative<IssueLinkInitial>(state))
        return {{u"kind"_s, u"IssueLinkInitial"_s}};
    if (const auto *e = std::get_if<IssueLinkError>(&state))
        return {{u"kind"_s, u"IssueLinkError"_s}, {u"message"_s, e->message}};
    const auto &s = std::get<IssueLinkLoaded>(state);
    const auto account = network::CurrentAccount::get();
    // Without an active account the image addresses are built on an empty base.
    const QString base = account ? account->baseUrl : QString();
    QVariantList types;
    QString chosenText;
    for (const IssueLinkType &entry : s.linkTypes) {
        types.push_back(QVariantMap{{u"text"_s, entryText(entry)}, {u"selected"_s, entry.isSelected}});
        if (entry.isSelected)
            chosenText = entryText(entry);
    }
    QVariantList picked;
    for (const IssuePickerTicket &t : s.pickedIssues) {
        const QString outcome = !t.isUploadedSuccessfully ? u"none"_s : *t.isUploadedSuccessfully ? u"linked"_s : u"failed"_s;
        picked.push_back(QVariantMap{{u"key"_s, t.key.value_or(QString())},
                                     {u"summaryText"_s, t.summaryText.value_or(QString())},
                                     {u"imageUrl"_s, create_screen::IssuePickerBloc::imageUrl(t, base)},
                                     {u"outcome"_s, outcome}});
    }
    QVariantMap map{{u"kind"_s, u"IssueLinkLoaded"_s}, {u"linkTypes"_s, types},   {u"chosenText"_s, chosenText},
                    {u"pickedIssues"_s, picked},       {u"linking"_s, s.linking}, {u"failedCount"_s, s.failedCount},
                    {u"failure"_s, s.failure},         {u"waiting"_s, s.waiting},
                    {u"waitStopped"_s, s.waitStopped},
                    {u"revision"_s, s.revision}};
    // An absent status still gets its key, with an invalid QVariant, so each loaded map has the
    // same keys.
    map.insert(u"status"_s, s.status ? QVariant(*s.status) : QVariant());
    return map;
}

} // namespace orvane::issue_link

#include "moc_issue_link_bloc.cpp"

// Pairs with the extern template declaration in the header: the Bloc code for these types is
// instantiated here, and the other users of the header link against it.
template class orvane::bloc::Bloc<orvane::issue_link::IssueLinkBloc::EventType, orvane::issue_link::IssueLinkBloc::StateType>;
