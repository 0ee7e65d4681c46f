#include "app/core_widgets/attachments/attachments_screen_model.h"

#include "app/app_util/attachment_download/attachment_cache.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/qml_task_guard.h"
#include "app/app_util/video_thumbnailer/video_thumbnailer.h"
#include "app/bloc/app_bloc_values.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/configs/attachment_field_controller.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/core_widgets/attachments/attachment_tiles.h"

#include <QJsonObject>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAttachmentsScreen, "orvane.attachments.gallery")

using namespace Qt::Literals::StringLiterals;

namespace orvane::attachments {

namespace {

const QUrl kPage(u"qrc:/Orvane/screens/attachments/view/AttachmentsScreen.qml"_s);

std::function<void(const QString &)> &toastSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

void toast(const QString &message)
{
    if (toastSink())
        toastSink()(message);
    else
        CommonFunctions::showToast(message);
}

} // namespace

AttachmentsScreenModel::AttachmentsScreenModel(QObject *parent) : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void AttachmentsScreenModel::setFieldMode(std::shared_ptr<fields::AttachmentFieldModel> field, int position,
                                          fields::FieldFormScope *scope)
{
    m_issueMode = false;
    m_field = std::move(field);
    m_position = position;
    m_scope = scope;
    emit changed();
}

void AttachmentsScreenModel::setIssueMode(QList<Attachment> attachments, QString issueKey)
{
    m_issueMode = true;
    m_issueKey = std::move(issueKey);
    m_tilesShown = attachments;
    m_handedBack = std::move(attachments);
    emit changed();
    for (const Attachment &a : std::as_const(m_tilesShown))
        if (a.mimeType.contains(u"video"_s))
            runDetached(loadVideoThumb(a), u"a video's first frame"_s);
}

QCoro::Task<> AttachmentsScreenModel::loadVideoThumb(Attachment attachment)
{
    auto self = guard(this);
    auto task = issue_details::AttachmentCache::videoThumbnail(attachment);
    const QString url = co_await std::move(task);
    if (!self || url.isEmpty())
        co_return;
    m_videoThumbs.insert(attachment.id, url);
    emit videoThumbsChanged();
}

QVariantList AttachmentsScreenModel::tiles() const
{
    QVariantList out;
    if (m_issueMode) {
        for (qsizetype i = 0; i < m_tilesShown.size(); ++i) {
            const QVariantList one = issue_details::AttachmentTiles::tilesFor({m_tilesShown.at(i)});
            QVariantMap tile = one.isEmpty() ? QVariantMap() : one.first().toMap();
            tile.insert(u"index"_s, int(i));
            out.append(tile);
        }
        return out;
    }
    if (!m_field)
        return out;
    const auto &entries = m_field->entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Drawn as on the sheet, named by the file and sized from it.
        AttachmentWidget tile;
        tile.attachment = entries.at(i).attachment;
        tile.name = QFileInfo(tile.attachment->file).fileName();
        tile.key = entries.at(i).key;
        QVariantMap map = tile.toViewMap();
        map.insert(u"index"_s, int(i));
        out.append(map);
    }
    return out;
}

void AttachmentsScreenModel::postField()
{
    fields::AttachmentFieldController::post(m_scope, m_field, m_position);
    emit changed();
}

QCoro::QmlTask AttachmentsScreenModel::remove(int index)
{
    return qmlTaskFor(this, removeAt(index));
}

QCoro::Task<> AttachmentsScreenModel::removeAt(int index)
{
    if (!m_issueMode) {
        if (m_field && m_field->removeAt(index))
            postField();
        co_return;
    }
    if (index < 0 || index >= m_tilesShown.size())
        co_return;
    const Attachment attachment = m_tilesShown.at(index);
    if (m_deleting.contains(attachment.id))
        co_return;
    m_deleting.insert(attachment.id);
    auto self = guard(this);
    lost_answer::WriteWatch watch(u"/attachment/"_s + attachment.id);
    using Answer = Either<network::ErrorDataModel, network::ApiService::NoValue>;
    std::optional<Answer> answered;
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    m_deleteWaits.insert(attachment.id, wait);
    emit changed();
    {
        // A deletion that ends after the user stopped waiting: the issue's
        // views read what the site now holds.
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto task = network::AttachmentsApiCalls::deleteAttachment(attachment.id);
        auto answering = lost_answer::untilAnswerOrStop(std::move(task), wait, m_issueKey);
        answered = co_await std::move(answering);
    }
    if (!self)
        co_return;
    if (m_deleteWaits.value(attachment.id) == wait)
        m_deleteWaits.remove(attachment.id);
    emit changed();
    if (!answered)
        watch.waitStopped();
    // The stopped wait counts as a failure whose answer is lost.
    const Answer result = answered ? *answered : Answer::left(network::ErrorDataModel{});
    std::optional<lost_answer::Outcome> lost;
    if (result.isLeft() && !m_issueKey.isEmpty()) {
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending150 = lost_answer::issueOutcomeAfterFailure(
            m_issueKey, watch, lost_answer::Write::AttachmentDelete, u"/rest/api/2/issue/"_s + m_issueKey + u"?fields=attachment"_s,
            [id = attachment.id](const QJsonObject &issue) { return !lost_answer::issueListHoldsId(issue, u"attachment"_s, id); });
        lost = co_await std::move(pending150);
        if (!self)
            co_return;
    }
    m_deleting.remove(attachment.id);
    if (lost)
        toast(lost->words);
    if (result.isLeft() && !(lost && lost->verdict == lost_answer::Verdict::Held)) {
        // The site kept it, or it is not known: so do the tile and the list handed back.
        if (!lost)
            toast(network::failureWords(result.leftValue().message));
        co_return;
    }
    m_handedBack.removeAll(attachment);
    m_tilesShown.removeAll(attachment);
    emit changed();
}

QCoro::QmlTask AttachmentsScreenModel::edit(int index)
{
    return qmlTaskFor(this, editAt(index));
}

QCoro::Task<> AttachmentsScreenModel::editAt(int index)
{
    const bool valid = !m_issueMode && m_field && index >= 0 && index < m_field->entries().size();
    auto task = editTask(valid ? m_field->entries().at(index).key : 0);
    co_await std::move(task);
}

QCoro::Task<> AttachmentsScreenModel::editTask(quint64 key)
{
    auto self = guard(this);
    auto task = fields::AttachmentFieldController::editEntry(m_field, key);
    const bool edited = co_await std::move(task);
    if (self && edited)
        postField();
}

QCoro::QmlTask AttachmentsScreenModel::open(int index)
{
    return qmlTaskFor(this, openAt(index));
}

QCoro::Task<> AttachmentsScreenModel::openAt(int index)
{
    if (!m_issueMode || index < 0 || index >= m_tilesShown.size() || m_downloads.running(m_tilesShown.at(index).id))
        co_return;
    auto task = openTask(m_tilesShown.at(index));
    co_await std::move(task);
}

void AttachmentsScreenModel::stopWaiting()
{
    // Copied: a stop can end a deletion's wait, which leaves the table.
    const auto waits = m_deleteWaits.values();
    for (const auto &wait : waits)
        wait->stop();
}

void AttachmentsScreenModel::cancel(int index)
{
    if (m_issueMode && index >= 0 && index < m_tilesShown.size())
        m_downloads.cancel(m_tilesShown.at(index).id);
}

QCoro::Task<> AttachmentsScreenModel::openTask(Attachment attachment)
{
    if (attachment.id.isEmpty())
        co_return;
    const QString id = attachment.id;
    auto self = guard(this);
    auto progress = m_downloads.progressOf(this, &AttachmentsScreenModel::downloadsChanged, id);
    auto stop = m_downloads.start(id);
    emit downloadsChanged();
    auto task = issue_details::AttachmentCache::open(attachment, progress, stop);
    const auto result = co_await std::move(task);
    if (!self)
        co_return;
    m_downloads.finish(id);
    emit downloadsChanged();
    if (result.isRight() && attachment.mimeType.contains(u"video"_s) && !m_videoThumbs.contains(id))
        runDetached(loadVideoThumb(attachment), u"a video's first frame"_s);
    issue_details::AttachmentTiles::openDownloaded(attachment, result, [](const QString &text) { toast(text); });
}

void AttachmentsScreenModel::setToastSinkForTests(std::function<void(const QString &)> sink)
{
    toastSink() = std::move(sink);
}

QCoro::Task<> AttachmentsScreenModel::push(AttachmentsScreenModel *model)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator || !model)
        co_return;
    const QVariantMap properties{{u"screenModel"_s, QVariant::fromValue<QObject *>(model)}};
    auto task = navigator->push(kPage, properties);
    co_await std::move(task);
}

} // namespace orvane::attachments

#include "moc_attachments_screen_model.cpp"
