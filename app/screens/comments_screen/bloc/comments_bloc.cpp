#include "app/screens/comments_screen/bloc/comments_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/network/app_service/api_types.h"
#include "app/network/repositories/jira_repositories.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

namespace {

QCoro::Task<responses::comment_list::CommentPage> repoGetAll(QString issueKey)
{
    network::JiraRepositories repositories;
    co_return co_await repositories.getAllComments(issueKey);
}
QCoro::Task<CommentList> repoAdd(QString issueKey, QString body, bool internal, QString visibility)
{
    network::JiraRepositories repositories;
    co_return co_await repositories.addAComment(issueKey, body, internal, visibility);
}
QCoro::Task<CommentList> repoEdit(QString issueKey, QString id, QString body, bool internal, QString visibility)
{
    network::JiraRepositories repositories;
    co_return co_await repositories.editComment(issueKey, id, body, internal, visibility);
}
QCoro::Task<bool> repoDelete(QString issueKey, QString id)
{
    network::JiraRepositories repositories;
    co_return co_await repositories.deleteComment(issueKey, id);
}

QString texts(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

void logEvent(AnalyticsEventKey key)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(key);
}

QDateTime parseCreated(const std::optional<QString> &created)
{
    return commentCreatedTime(created.value_or(QString()));
}

bool allInternal(const CommentList &comment)
{
    if (!comment.properties)
        return false;
    return std::all_of(comment.properties->cbegin(), comment.properties->cend(), [](const auto &property) {
        if (!property.value || !property.value->internal)
            return false;
        const QVariant v = property.value->internal->toVariant();
        return v.typeId() == QMetaType::Bool && v.toBool();
    });
}

QVariant orNull(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariantMap editModeMap(const EditModeModel &m)
{
    return {{u"renderedBody"_s, m.renderedBody}, {u"issueKey"_s, m.issueKey},
            {u"commentId"_s, m.commentId},       {u"projectType"_s, orNull(m.projectType)},
            {u"hasVisibility"_s, m.hasVisibility}, {u"visibilityValue"_s, orNull(m.visibilityValue)},
            {u"isInternal"_s, m.isInternal}};
}

// The address part that names the comments of an issue (both site shapes).
QString commentsAddress(const QString &issueKey)
{
    return u"/issue/"_s + issueKey + u"/comment"_s;
}

const CommentList *commentById(const QList<CommentList> &comments, const QString &id)
{
    for (const auto &c : comments) {
        if (c.id.value_or(QString()) == id)
            return &c;
    }
    return nullptr;
}

// Whether a write failed without the site's answer: no status came back.
int statusOf(const std::exception &e)
{
    if (const auto *callback = dynamic_cast<const network::CallbackError *>(&e))
        return callback->status();
    return 0;
}

} // namespace

QDateTime commentCreatedTime(const QString &created)
{
    QString text = created;
    if (text.size() >= 5) {
        const QChar sign = text.at(text.size() - 5);
        if ((sign == u'+' || sign == u'-') && !text.right(4).contains(u':'))
            text.insert(text.size() - 2, u':');
    }
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    return parsed;
}

CommentsLoaded CommentsLoaded::copyWith(std::optional<EditModeModel> model, bool editing, int newRevision) const
{
    CommentsLoaded out = *this;
    if (model)
        out.editModeModel = std::move(model);
    out.isEditing = editing;
    out.revision = newRevision;
    return out;
}

CommentsBloc::CommentsBloc(CommentsServices services, QObject *parent)
    : Bloc(CommentsInitial{}, parent), m_services(std::move(services))
{
    if (!m_services.getAllComments)
        m_services.getAllComments = &repoGetAll;
    if (!m_services.addAComment)
        m_services.addAComment = &repoAdd;
    if (!m_services.editComment)
        m_services.editComment = &repoEdit;
    if (!m_services.deleteComment)
        m_services.deleteComment = &repoDelete;
    if (!m_services.showToast)
        m_services.showToast = [](QString text) { CommonFunctions::showToast(text); };
    on<RequestComments>(&CommentsBloc::onRequest, bloc::Transformer::Concurrent);
    on<DeleteComment>(&CommentsBloc::onDelete, bloc::Transformer::Concurrent);
    on<SetEditMode>(&CommentsBloc::onSetEditMode, bloc::Transformer::Concurrent);
    on<EditComment>(&CommentsBloc::onEdit, bloc::Transformer::Concurrent);
    on<AddComment>(&CommentsBloc::onAdd, bloc::Transformer::Concurrent);
    publishInitial();
}

void CommentsBloc::toast(const QString &text)
{
    m_services.showToast(text);
}

void CommentsBloc::addComment(const QString &issueKey, const QString &body, bool internal, const QString &visibility)
{
    QPointer<CommentsBloc> self(this);
    add(AddComment{issueKey, body, internal, visibility, [self, issueKey] {
                       if (self)
                           Q_EMIT self->added(issueKey);
                   }});
}

void CommentsBloc::setEditMode(bool isEditing, const QVariantMap &model)
{
    SetEditMode event{isEditing, std::nullopt};
    if (isEditing) {
        EditModeModel m;
        m.renderedBody = model.value(u"renderedBody"_s).toString();
        m.issueKey = model.value(u"issueKey"_s).toString();
        m.commentId = model.value(u"commentId"_s).toString();
        if (model.value(u"projectType"_s).isValid() && !model.value(u"projectType"_s).isNull())
            m.projectType = model.value(u"projectType"_s).toString();
        m.hasVisibility = model.value(u"hasVisibility"_s).toBool();
        if (model.value(u"visibilityValue"_s).isValid() && !model.value(u"visibilityValue"_s).isNull())
            m.visibilityValue = model.value(u"visibilityValue"_s).toString();
        m.isInternal = model.value(u"isInternal"_s).toBool();
        event.editModeModel = m;
    }
    add(event);
}

QCoro::Task<> CommentsBloc::onRequest(RequestComments event, bloc::Emitter<CommentsState> emitter)
{
    m_latestIssueKey = event.issueKey;
    if (!event.keepEditOpen)
        emitter(LoadComments{++m_revision});
    auto self = guard(this);
    try {
        auto page = co_await m_services.getAllComments(event.issueKey);
        if (!self || event.issueKey != m_latestIssueKey)
            co_return; // another issue was asked for meanwhile
        keep(page);
        m_justReadKey = event.issueKey;
        m_justRead.start();
        CommentsLoaded loaded;
        if (const auto *now = std::get_if<CommentsLoaded>(&state()); now && event.keepEditOpen) {
            loaded.isEditing = now->isEditing;
            loaded.editModeModel = now->editModeModel;
        }
        loaded.comments = m_comments;
        loaded.unreadable = m_unreadable;
        loaded.savingIds = m_editWaits.keys();
        loaded.deletingIds = m_deleteWaits.keys();
        loaded.revision = ++m_revision;
        emitter(std::move(loaded));
    } catch (const network::CallbackError &e) {
        if (self && event.issueKey == m_latestIssueKey)
            emitter(ErrorLoadingComments{network::failureWords(e.text()), ++m_revision});
    } catch (const std::exception &e) {
        if (self && event.issueKey == m_latestIssueKey)
            emitter(ErrorLoadingComments{network::failureWords(QString::fromUtf8(e.what())), ++m_revision});
    }
}

QCoro::Task<> CommentsBloc::onAdd(AddComment event, bloc::Emitter<CommentsState> emitter)
{
    m_justReadKey.clear();
    logEvent(AnalyticsEventKey::addCommentButton);
    // The thread and the draft stay on screen while the comment is sent.
    emitter(loadedNow(true));
    auto self = guard(this);
    lost_answer::WriteWatch watch(commentsAddress(event.issueKey));
    const QList<CommentList> before = m_comments;
    std::optional<QString> failure;
    bool lost = false;
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_sendWait = wait;
    // Whether the user was told the site holds the comment.
    const auto toldHeld = std::make_shared<bool>(false);
    try {
        if (event.internal)
            logEvent(AnalyticsEventKey::addCommentButtonInternal);
        // A send that ends after the user stopped waiting: the thread and the
        // issue's other views read what the site now holds, and a comment the
        // site took after all clears the draft (unless told so already).
        std::function<void(const CommentList *)> late = [self, issueKey = event.issueKey, onSuccess = event.onSuccess,
                                                         toldHeld](const CommentList *taken) {
            if (taken && !*toldHeld) {
                *toldHeld = true;
                if (self)
                    self->toast(texts(u"lateAnswerCommentHeld"_s, u"The site has answered now: it holds your comment."_s));
                if (onSuccess)
                    onSuccess();
            }
            if (self)
                self->add(RequestComments{issueKey});
            IssueChangeHub::instance()->announce(issueKey);
        };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto sending = m_services.addAComment(event.issueKey, event.body, event.internal, event.visibility);
        auto answering = lost_answer::untilAnswerOrStop(std::move(sending), wait, std::move(late));
        const auto sent = co_await std::move(answering);
        if (!self)
            co_return;
        if (sent) {
            if (m_sendWait == wait)
                m_sendWait.reset();
            if (event.onSuccess)
                event.onSuccess();
            add(RequestComments{event.issueKey});
            co_return;
        }
        // The user stopped waiting: what the site holds is read back below.
        watch.waitStopped();
        lost = true;
    } catch (const network::CallbackError &e) {
        lost = e.status() == 0 && watch.answerLost();
        failure = network::isPermissionRefusal(e.status())
                      ? texts(u"notAllowedToAddComment"_s, u"You are not allowed to add a Comment"_s)
                      : network::commentNotSent(network::failureWords(e.text()));
    } catch (const std::exception &e) {
        lost = statusOf(e) == 0 && watch.answerLost();
        failure = network::commentNotSent(network::failureWords(QString::fromUtf8(e.what())));
    }
    if (!self)
        co_return;
    if (m_sendWait == wait)
        m_sendWait.reset();
    if (lost) {
        // Whether the comment went in is told only once the site was asked:
        // a comment the list did not hold before is the one just sent.
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> holds = [this, issueKey = event.issueKey, before] {
            return threadHolds(issueKey, before, QString(), ThreadCheck::NewComment);
        };
        auto reading = lost_answer::readBack(std::move(holds));
        const auto verdict = co_await std::move(reading);
        if (!self)
            co_return;
        toast(lost_answer::words(lost_answer::Write::CommentAdd, verdict, watch.waitWasStopped()));
        if (verdict == lost_answer::Verdict::Held) {
            *toldHeld = true;
            // No answer told the other views of the issue (its card's count); they read it again now.
            IssueChangeHub::instance()->announce(event.issueKey);
            if (event.onSuccess)
                event.onSuccess();
        }
    } else {
        toast(*failure);
    }
    emitter(loadedNow(false));
}

QCoro::Task<> CommentsBloc::onEdit(EditComment event, bloc::Emitter<CommentsState> emitter)
{
    // One press, one write: a save while the comment's edit is on its way
    // sends nothing.
    if (m_editWaits.contains(event.commentId))
        co_return;
    m_justReadKey.clear();
    logEvent(AnalyticsEventKey::editCommentButton);
    // The edit mode the comment is in: its page stays open while the edit is
    // sent, and again when the site refuses it or does not hold it.
    std::optional<EditModeModel> editMode;
    if (const auto *loaded = std::get_if<CommentsLoaded>(&state()); loaded && loaded->editModeModel
        && loaded->editModeModel->commentId == event.commentId)
        editMode = loaded->editModeModel;
    if (!editMode && m_lastEditMode && m_lastEditMode->commentId == event.commentId)
        editMode = m_lastEditMode;
    if (!editMode) {
        EditModeModel model;
        model.issueKey = event.issueKey;
        model.commentId = event.commentId;
        editMode = model;
    }
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_editWaits.insert(event.commentId, wait);
    {
        CommentsLoaded sending = withWritesNow();
        sending.isEditing = true;
        sending.editModeModel = editMode;
        emitter(std::move(sending));
    }
    auto self = guard(this);
    lost_answer::WriteWatch watch(commentsAddress(event.issueKey));
    const QList<CommentList> before = m_comments;
    std::optional<QString> failure;
    bool saved = false;
    bool lost = false;
    // Whether the user was told the site holds the edit.
    const auto told = std::make_shared<bool>(false);
    try {
        // An edit that ends after the user stopped waiting: a taken one is
        // told (unless the read-back told it already), and the thread and the
        // issue's other views read what the site now holds.
        // A user who went on typing keeps the page and what they typed.
        std::function<void(const CommentList *)> late = [self, told, issueKey = event.issueKey, onDone = event.onDone,
                                                         editedSince = event.editedSince](const CommentList *taken) {
            if (!taken)
                return; // refused: the site holds what it held
            const bool typedSince = !*told && editedSince && editedSince();
            if (!*told) {
                *told = true;
                if (self)
                    self->toast(texts(u"lateAnswerChangeHeld"_s, u"The site has answered now: it holds your change."_s));
                if (onDone && !typedSince)
                    onDone(true);
            }
            if (self)
                self->add(RequestComments{issueKey, typedSince});
            IssueChangeHub::instance()->announce(issueKey);
        };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto sending = m_services.editComment(event.issueKey, event.commentId, event.body, event.internal,
                                              event.visibility);
        auto answering = lost_answer::untilAnswerOrStop(std::move(sending), wait, std::move(late));
        const auto answered = co_await std::move(answering);
        if (!self)
            co_return;
        if (answered) {
            saved = true;
            *told = true;
            if (m_editWaits.value(event.commentId) == wait)
                m_editWaits.remove(event.commentId);
            auto reading = m_services.getAllComments(event.issueKey); // named first, as above
            auto page = co_await std::move(reading);
            if (!self)
                co_return;
            keep(page);
        } else {
            // The user stopped waiting: what the site holds is read back below.
            watch.waitStopped();
            lost = true;
        }
    } catch (const network::CallbackError &e) {
        lost = !saved && e.status() == 0 && watch.answerLost();
        failure = network::isPermissionRefusal(e.status())
                      ? texts(u"notAllowedToUpdateComment"_s, u"You are not allowed to update the Comment"_s)
                      : network::commentNotUpdated(network::failureWords(e.text()));
    } catch (const std::exception &e) {
        lost = !saved && statusOf(e) == 0 && watch.answerLost();
        failure = network::commentNotUpdated(network::failureWords(QString::fromUtf8(e.what())));
    }
    if (!self)
        co_return;
    if (m_editWaits.value(event.commentId) == wait)
        m_editWaits.remove(event.commentId);
    if (lost) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> holds = [this, issueKey = event.issueKey, before, id = event.commentId] {
            return threadHolds(issueKey, before, id, ThreadCheck::ChangedComment);
        };
        auto reading = lost_answer::readBack(std::move(holds));
        const auto verdict = co_await std::move(reading);
        if (!self)
            co_return;
        if (*told) {
            saved = true; // the late answer told it meanwhile
        } else {
            saved = verdict == lost_answer::Verdict::Held;
            if (saved) {
                *told = true;
                IssueChangeHub::instance()->announce(event.issueKey);
            }
            toast(lost_answer::words(lost_answer::Write::CommentEdit, verdict, watch.waitWasStopped()));
        }
    } else if (failure && !saved) {
        toast(*failure);
    }
    CommentsLoaded loaded = withWritesNow();
    loaded.isEditing = false;
    loaded.changedCommentId = event.commentId;
    if (!saved) {
        loaded.isEditing = true;
        loaded.editModeModel = editMode;
    }
    if (event.onDone)
        event.onDone(saved);
    emitter(std::move(loaded));
}

QCoro::Task<> CommentsBloc::onDelete(DeleteComment event, bloc::Emitter<CommentsState> emitter)
{
    // One press, one write: the comment's deletion is on its way already.
    if (m_deleteWaits.contains(event.commentId))
        co_return;
    m_justReadKey.clear();
    logEvent(AnalyticsEventKey::deleteCommentButton);
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_deleteWaits.insert(event.commentId, wait);
    // The thread stays while the deletion is sent.
    emitter(withWritesNow());
    auto self = guard(this);
    lost_answer::WriteWatch watch(commentsAddress(event.issueKey));
    std::optional<QString> failure;
    bool removed = false; // a reload that fails after the delete is no failed delete
    bool lost = false;
    // Whether the user was told the comment is deleted.
    const auto told = std::make_shared<bool>(false);
    try {
        // A deletion that ends after the user stopped waiting: a taken one
        // is told (unless the read-back told it already), and the thread and
        // the issue's other views read what the site now holds.
        std::function<void(const bool *)> late = [self, told, issueKey = event.issueKey,
                                                  id = event.commentId](const bool *deleted) {
            if (!deleted || !*deleted)
                return; // refused: the site holds what it held
            if (!*told) {
                *told = true;
                if (self) {
                    self->m_deleted = true;
                    Q_EMIT self->commentDeleted(id);
                }
            }
            if (self)
                self->add(RequestComments{issueKey});
            IssueChangeHub::instance()->announce(issueKey);
        };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto deleting = m_services.deleteComment(event.issueKey, event.commentId);
        auto answering = lost_answer::untilAnswerOrStop(std::move(deleting), wait, std::move(late));
        const auto answered = co_await std::move(answering);
        if (!self)
            co_return;
        if (answered) {
            const bool deleted = *answered;
            m_deleted = deleted;
            removed = deleted;
            *told = true;
            if (m_deleteWaits.value(event.commentId) == wait)
                m_deleteWaits.remove(event.commentId);
            if (deleted) {
                Q_EMIT commentDeleted(event.commentId);
                auto reading = m_services.getAllComments(event.issueKey); // named first, as above
                auto page = co_await std::move(reading);
                if (!self)
                    co_return;
                keep(page);
            }
        } else {
            // The user stopped waiting: what the site holds is read back below.
            watch.waitStopped();
            lost = true;
        }
    } catch (const network::CallbackError &e) {
        lost = !removed && e.status() == 0 && watch.answerLost();
        // A refusal for want of rights is told by the site's own reason too.
        failure = network::commentNotDeleted(network::failureWords(e.text()));
    } catch (const std::exception &e) {
        lost = !removed && statusOf(e) == 0 && watch.answerLost();
        failure = network::commentNotDeleted(network::failureWords(QString::fromUtf8(e.what())));
    }
    if (!self)
        co_return;
    if (m_deleteWaits.value(event.commentId) == wait)
        m_deleteWaits.remove(event.commentId);
    if (lost) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        std::function<QCoro::Task<bool>()> holds = [this, issueKey = event.issueKey, id = event.commentId] {
            return threadHolds(issueKey, {}, id, ThreadCheck::CommentGone);
        };
        auto reading = lost_answer::readBack(std::move(holds));
        const auto verdict = co_await std::move(reading);
        if (!self)
            co_return;
        if (!*told) {
            if (verdict == lost_answer::Verdict::Held) {
                // Told by the words below (not a second time as a success).
                *told = true;
                m_deleted = true;
                IssueChangeHub::instance()->announce(event.issueKey);
            }
            toast(lost_answer::words(lost_answer::Write::CommentDelete, verdict, watch.waitWasStopped()));
        }
    } else if (failure && !removed) {
        toast(*failure);
    }
    CommentsLoaded loaded = withWritesNow();
    loaded.changedCommentId = event.commentId;
    emitter(std::move(loaded));
}

CommentsLoaded CommentsBloc::withWritesNow()
{
    CommentsLoaded loaded;
    if (const auto *now = std::get_if<CommentsLoaded>(&state())) {
        loaded.isEditing = now->isEditing;
        loaded.editModeModel = now->editModeModel;
    }
    loaded.comments = m_comments;
    loaded.unreadable = m_unreadable;
    loaded.sending = m_sendWait != nullptr;
    loaded.savingIds = m_editWaits.keys();
    loaded.deletingIds = m_deleteWaits.keys();
    loaded.revision = ++m_revision;
    return loaded;
}

CommentsLoaded CommentsBloc::loadedNow(bool sending)
{
    CommentsLoaded loaded;
    loaded.comments = m_comments;
    loaded.unreadable = m_unreadable;
    loaded.sending = sending;
    loaded.savingIds = m_editWaits.keys();
    loaded.deletingIds = m_deleteWaits.keys();
    loaded.revision = ++m_revision;
    return loaded;
}

QCoro::Task<bool> CommentsBloc::threadHolds(QString issueKey, QList<CommentList> before, QString commentId,
                                            ThreadCheck check)
{
    auto self = guard(this);
    auto reading = m_services.getAllComments(issueKey); // named first, as above
    const auto page = co_await std::move(reading);
    if (!self)
        co_return false;
    keep(page); // the thread shows what the site now holds
    switch (check) {
    case ThreadCheck::NewComment:
        for (const auto &c : page.comments) {
            if (!commentById(before, c.id.value_or(QString())))
                co_return true;
        }
        co_return false;
    case ThreadCheck::ChangedComment: {
        const CommentList *now = commentById(page.comments, commentId);
        const CommentList *old = commentById(before, commentId);
        co_return now && old && (now->updated != old->updated || now->body != old->body);
    }
    case ThreadCheck::CommentGone:
        co_return !commentById(page.comments, commentId);
    }
    co_return false;
}

QCoro::Task<> CommentsBloc::onSetEditMode(SetEditMode event, bloc::Emitter<CommentsState> emitter)
{
    const auto *loaded = std::get_if<CommentsLoaded>(&state());
    if (!loaded)
        co_return;
    if (event.isEditing && event.editModeModel)
        m_lastEditMode = event.editModeModel;
    emitter(loaded->copyWith(event.isEditing ? event.editModeModel : std::nullopt, event.isEditing, ++m_revision));
    co_return;
}

QVariantMap CommentsBloc::commentRow(const CommentList &comment, const std::optional<QString> &projectType)
{
    const bool serviceDesk = projectType == u"service_desk";
    const bool internal = serviceDesk && allInternal(comment);
    QVariant visibilityValue;
    if (comment.visibility && comment.visibility->value)
        visibilityValue = *comment.visibility->value;
    else if (internal)
        visibilityValue = texts(u"internal"_s, u"internal"_s);
    QString avatar;
    QString name;
    if (comment.author) {
        name = comment.author->displayName.value_or(QString());
        if (comment.author->avatarUrls)
            avatar = comment.author->avatarUrls->avatar48.value_or(QString());
    }
    return {{u"avatarUrl"_s, avatar},
            {u"displayName"_s, name},
            {u"created"_s, comment.created.value_or(QString())},
            {u"hasVisibility"_s, comment.visibility.has_value()},
            {u"isInternal"_s, internal},
            {u"projectType"_s, orNull(projectType)},
            {u"renderedBody"_s, comment.renderedBody.value_or(QString())},
            {u"storedBody"_s, comment.body.value_or(QString())},
            {u"commentId"_s, comment.id.value_or(QString())},
            {u"visibilityValue"_s, visibilityValue}};
}

QList<CommentList> CommentsBloc::newestFirst(QList<CommentList> comments)
{
    if (comments.size() > 1)
        std::stable_sort(comments.begin(), comments.end(), [](const CommentList &a, const CommentList &b) {
            return parseCreated(a.created) > parseCreated(b.created);
        });
    return comments;
}

void CommentsBloc::keep(const responses::comment_list::CommentPage &page)
{
    m_comments = page.comments;
    m_unreadable = json::skippedNames(page.skipped);
}

QVariantList CommentsBloc::threadRows(const QString &projectType) const
{
    const auto *loaded = std::get_if<CommentsLoaded>(&state());
    if (!loaded)
        return {};
    const std::optional<QString> type = projectType.isEmpty() ? std::nullopt : std::optional<QString>(projectType);
    QVariantList rows;
    int i = 0;
    for (const auto &comment : newestFirst(loaded->comments)) {
        QVariantMap row = commentRow(comment, type);
        row.insert(u"showDivider"_s, i != 0);
        row.insert(u"isEditing"_s, loaded->isEditing && loaded->editModeModel &&
                                       loaded->editModeModel->commentId == comment.id.value_or(QString()));
        rows.append(row);
        ++i;
    }
    return rows;
}

QVariantMap CommentsBloc::toMap(const CommentsState &state) const
{
    // Each state names the issue it is of: the bloc serves every thread of the
    // app, so a thread view under another issue's page can tell the state is
    // not its own.
    QVariantMap out = std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, CommentsInitial>) {
                return {{u"kind"_s, u"CommentsInitial"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, LoadComments>) {
                return {{u"kind"_s, u"LoadComments"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, ErrorLoadingComments>) {
                return {{u"kind"_s, u"ErrorLoadingComments"_s}, {u"message"_s, s.message},
                        {u"revision"_s, s.revision}};
            } else {
                QVariantMap m{{u"kind"_s, u"CommentsLoaded"_s},
                              {u"count"_s, int(s.comments.size())},
                              {u"unreadable"_s, s.unreadable},
                              {u"isEditing"_s, s.isEditing},
                              {u"sending"_s, s.sending},
                              {u"savingIds"_s, s.savingIds},
                              {u"deletingIds"_s, s.deletingIds},
                              {u"changedCommentId"_s, orNull(s.changedCommentId)},
                              {u"revision"_s, s.revision}};
                m.insert(u"editModeModel"_s, s.editModeModel ? QVariant(editModeMap(*s.editModeModel)) : QVariant());
                return m;
            }
        },
        state);
    out.insert(u"issueKey"_s, m_latestIssueKey);
    return out;
}

} // namespace orvane::comments

#include "moc_comments_bloc.cpp"

template class orvane::bloc::Bloc<orvane::comments::CommentsBloc::EventType, orvane::comments::CommentsBloc::StateType>;
