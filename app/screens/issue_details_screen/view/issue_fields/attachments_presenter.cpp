#include "app/screens/issue_details_screen/view/issue_fields/attachments_presenter.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"
#include "app/app_util/qml_task_guard.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"
#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"
#include "app/core_widgets/attachments/attachments_screen_model.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QCoro/QCoroSignal>

#include <QFileInfo>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcAttachmentsSection, "orvane.issuedetails.attachments")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

// ---- the section ----

AttachmentsPresenter::AttachmentsPresenter(QObject *parent) : QObject(parent) {}

QList<Attachment> AttachmentsPresenter::parse(const QVariant &value)
{
    QList<Attachment> out;
    if (value.typeId() != QMetaType::QVariantList)
        return out;
    for (const QVariant &entry : value.toList()) {
        try {
            const json::JsonValue v = json::JsonValue::fromVariant(CommonFunctions::withIntegers(entry));
            out.push_back(Attachment::fromJson(v.node()));
        } catch (const std::exception &e) {
            qCWarning(lcAttachmentsSection) << "an attachment does not read:" << e.what();
        }
    }
    return out;
}

int AttachmentsPresenter::gridHeight(int tileCount)
{
    if (tileCount <= 0)
        return 0;
    return tileCount <= 3 ? 145 : tileCount <= 6 ? 275 : 415;
}

void AttachmentsPresenter::setField(const QVariantMap &field)
{
    m_field = field;
    m_attachments = parse(field.value(u"value"_s));
    m_tiles = tilesFor(m_attachments);
    Q_EMIT changed();
    // Each shown video's first frame, asked once per attachment.
    for (qsizetype i = 0; i < m_attachments.size() && i < tileCount(int(m_attachments.size())); ++i) {
        const Attachment &a = m_attachments.at(i);
        if (!a.mimeType.contains(u"video"_s) || m_thumbsAsked.contains(a.id))
            continue;
        m_thumbsAsked.insert(a.id);
        runDetached(loadVideoThumb(a), u"a video's first frame"_s);
    }
}

QCoro::Task<> AttachmentsPresenter::loadVideoThumb(Attachment attachment)
{
    auto self = guard(this);
    const QString id = attachment.id;
    auto task = AttachmentCache::videoThumbnail(std::move(attachment));
    const QString url = co_await std::move(task);
    if (!self || url.isEmpty())
        co_return;
    m_videoThumbs.insert(id, url);
    Q_EMIT videoThumbsChanged();
}

void AttachmentsPresenter::setIssueKey(const QString &key)
{
    if (m_issueKey == key)
        return;
    m_issueKey = key;
    Q_EMIT issueKeyChanged();
}

void AttachmentsPresenter::setDetailsBloc(IssueDetailsScreenBloc *bloc)
{
    if (m_detailsBloc == bloc)
        return;
    m_detailsBloc = bloc;
    Q_EMIT detailsBlocChanged();
}

void AttachmentsPresenter::open(int index)
{
    if (index < 0 || index >= m_attachments.size() || index >= 9 || (index == 8 && m_attachments.size() > 9))
        return;
    const Attachment a = m_attachments.at(index);
    if (m_downloads.running(a.id))
        return; // already on its way
    runDetached(openTask(a), u"open an attachment"_s);
}

void AttachmentsPresenter::cancel(int index)
{
    if (index >= 0 && index < m_attachments.size())
        m_downloads.cancel(m_attachments.at(index).id);
}

QCoro::Task<> AttachmentsPresenter::openTask(Attachment attachment)
{
    const QString id = attachment.id;
    auto self = guard(this);
    auto progress = m_downloads.progressOf(this, &AttachmentsPresenter::downloadsChanged, id);
    auto stop = m_downloads.start(id);
    Q_EMIT downloadsChanged();
    auto task = AttachmentCache::open(attachment, progress, stop);
    const auto result = co_await std::move(task);
    if (self) {
        m_downloads.finish(id);
        Q_EMIT downloadsChanged();
    }
    openDownloaded(attachment, result, [](const QString &text) { CommonFunctions::showToast(text); });
}

void AttachmentsPresenter::remove(int index)
{
    if (!m_detailsBloc || index < 0 || index >= m_attachments.size())
        return;
    InstanceField field;
    field.id = m_field.value(u"id"_s).toString();
    m_detailsBloc->add(DeleteAttachment{m_attachments.at(index), field});
    Q_EMIT eventSent(u"DeleteAttachment"_s);
}

QCoro::QmlTask AttachmentsPresenter::add()
{
    return qmlTaskFor(this, addTask());
}

QCoro::Task<> AttachmentsPresenter::addTask()
{
    QPointer<IssueDetailsScreenBloc> bloc = m_detailsBloc;
    QPointer<AttachmentsPresenter> self = this;
    AttachmentSheetOptions options;
    options.updateAttachmentFiled = [bloc, self] {
        if (bloc)
            bloc->add(UpdateAttachment{});
        if (self)
            Q_EMIT self->eventSent(u"UpdateAttachment"_s);
    };
    co_await CommonFunctions::attachmentBottomSheet(m_issueKey, options);
}

QCoro::QmlTask AttachmentsPresenter::openGallery()
{
    return qmlTaskFor(this, galleryTask());
}

QCoro::Task<> AttachmentsPresenter::galleryTask()
{
    auto *screen = new attachments::AttachmentsScreenModel();
    screen->setIssueMode(m_attachments, m_issueKey);
    QPointer<attachments::AttachmentsScreenModel> guarded(screen);
    auto self = guard(this);
    auto task = attachments::AttachmentsScreenModel::push(screen);
    co_await std::move(task);
    if (!guarded)
        co_return;
    const QList<Attachment> left = guarded->handedBack();
    guarded->deleteLater();
    // The page always closes with its list: the section takes it as it is.
    if (!self || !m_detailsBloc)
        co_return;
    InstanceField field;
    field.id = m_field.value(u"id"_s).toString();
    m_detailsBloc->add(UpdateAttachments{left, field});
    Q_EMIT eventSent(u"UpdateAttachments"_s);
}

} // namespace orvane::issue_details

#include "moc_attachments_presenter.cpp"
