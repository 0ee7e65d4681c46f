#include "app/core_widgets/attachment_bottom_sheet/attachment_sheet_model.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcAttachmentSheet, "orvane.attachments")

namespace orvane {

namespace {

const QUrl kAttachmentSheet(u"qrc:/Orvane/core_widgets/attachment_bottom_sheet/AttachmentSheet.qml"_s);
const QUrl kImageEditor(u"qrc:/Orvane/screens/image_editor/view/ImageEditorPage.qml"_s);

AttachmentSheetModel::ImageEditor g_editor;

// The editor page pushed over the current page; its popped value is the JPEG.
QCoro::Task<std::optional<QByteArray>> editorPage(QByteArray bytes)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        co_return std::nullopt;
    const QVariantMap properties{{u"imageBytes"_s, bytes}};
    const QVariant value = co_await navigator->push(kImageEditor, properties);
    if (value.typeId() != QMetaType::QByteArray || value.toByteArray().isEmpty())
        co_return std::nullopt;
    co_return value.toByteArray();
}

void attachmentSheetModelLogEvent(AnalyticsEventKey key)
{
    if (AnalyticsManager *manager = AnalyticsManager::instance())
        manager->logEvent(key);
}

QVariant uploadAnswer(const QVariant &answer)
{
    // Jira answers 200; a 201 is the same success.
    const int type = answer.typeId();
    if (type == QMetaType::QVariantMap)
        return answer; // a refusal with its status and reason
    if (type != QMetaType::Bool && type != QMetaType::QString && answer.toInt() == 201)
        return 200;
    if (type != QMetaType::Bool && type != QMetaType::QString)
        return answer.toInt();
    return answer;
}

} // namespace

void AttachmentSheetModel::setImageEditor(ImageEditor editor)
{
    g_editor = std::move(editor);
}

QCoro::Task<std::optional<QByteArray>> AttachmentSheetModel::runImageEditor(QByteArray bytes)
{
    if (g_editor) {
        auto task = g_editor(bytes);
        co_return co_await std::move(task);
    }
    auto task = editorPage(bytes);
    co_return co_await std::move(task);
}

AttachmentSheetModel::AttachmentSheetModel(QString issueKey, AttachmentSheetOptions options, QObject *parent)
    : QObject(parent), m_issueKey(std::move(issueKey)), m_options(std::move(options))
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QVariantList AttachmentSheetModel::tiles() const
{
    QVariantList out;
    for (const AttachmentWidget &tile : m_attachments)
        out.append(tile.toViewMap());
    return out;
}

bool AttachmentSheetModel::canUpload() const
{
    return std::any_of(m_attachments.cbegin(), m_attachments.cend(), [](const AttachmentWidget &tile) {
        return !tile.attachment->isUploaded() && !uploadRefusedForSize(tile.attachment->uploadStatus);
    });
}

void AttachmentSheetModel::attachView(QQuickItem *view)
{
    m_view = view;
}

qsizetype AttachmentSheetModel::indexOfKey(quint64 key) const
{
    for (qsizetype i = 0; i < m_attachments.size(); ++i) {
        if (m_attachments[i].key == key)
            return i;
    }
    return -1;
}

void AttachmentSheetModel::close(const QVariant &value)
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_view)
        AppNavigator::instance()->popRoute(m_view, value);
}

void AttachmentSheetModel::attachFiles()
{
    attachmentSheetModelLogEvent(AnalyticsEventKey::attachmentAttachFile);
    runDetached(pick(), u"picking files"_s);
}

QCoro::Task<> AttachmentSheetModel::pick()
{
    m_batch.clear();
    auto self = guard(this);
    const std::optional<QStringList> chosen = co_await FilePicker::current().pickFiles();
    if (!self || !chosen)
        co_return;
    for (const QString &path : *chosen)
        m_batch.append(AttachmentWidget::forFile(path));
    m_attachments.append(m_batch);
    emit changed();
}

void AttachmentSheetModel::setDragHover(bool hover)
{
    if (m_dragHover == hover)
        return;
    m_dragHover = hover;
    emit changed();
}

void AttachmentSheetModel::dropFiles(const QVariantList &urls)
{
    m_dragHover = false;
    for (const QVariant &entry : urls) {
        const QUrl url = entry.typeId() == QMetaType::QUrl ? entry.toUrl() : QUrl(entry.toString());
        const QString path = url.isLocalFile() ? url.toLocalFile() : entry.toString();
        if (!path.isEmpty())
            m_attachments.append(AttachmentWidget::forFile(path));
    }
    emit changed();
}

void AttachmentSheetModel::deleteTile(int index)
{
    if (index < 0 || index >= m_attachments.size() || m_attachments[index].uploading)
        return;
    m_attachments.removeAt(index);
    m_showRetry = std::any_of(m_attachments.cbegin(), m_attachments.cend(), uploadRetryable);
    emit changed();
}

void AttachmentSheetModel::editTile(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    const AttachmentModel &a = *m_attachments[index].attachment;
    if (a.isUploaded() || m_attachments[index].uploading)
        return;
    if (a.extension != u"image"_s && a.fileType != u"image"_s)
        return;
    runDetached(edit(m_attachments[index].key), u"editing an image"_s);
}

QCoro::Task<> AttachmentSheetModel::edit(quint64 key)
{
    qsizetype index = indexOfKey(key);
    if (index < 0)
        co_return;
    std::shared_ptr<AttachmentModel> record = m_attachments[index].attachment;
    QFile file(record->file);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcAttachmentSheet) << "cannot read the image to edit";
        co_return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    auto self = guard(this);
    const std::optional<QByteArray> edited = co_await (g_editor ? g_editor(bytes) : editorPage(bytes));
    if (!self || !edited)
        co_return;
    const QString stored = storeEditedImage(*edited);
    if (stored.isEmpty())
        co_return;
    index = indexOfKey(key);
    if (index < 0)
        co_return;
    record->file = stored;
    AttachmentWidget tile;
    tile.attachment = record;
    tile.name = m_attachments[index].name;
    m_attachments[index] = tile;
    emit changed();
}

void AttachmentSheetModel::upload()
{
    attachmentSheetModelLogEvent(AnalyticsEventKey::attachmentUpload);
    startRun(true);
}

void AttachmentSheetModel::retry()
{
    startRun(false);
}

void AttachmentSheetModel::startRun(bool)
{
    // A run already going sends every waiting file; a second press sends nothing twice.
    if (m_running || m_closed || m_attachments.isEmpty())
        return;
    if (m_options.returnAttachments) {
        close(u"handBack"_s);
        return;
    }
    if (!canUpload())
        return;
    m_failedCount = 0;
    m_running = true;
    emit changed();
    runDetached(run(), u"uploading attachments"_s);
}

QCoro::Task<> AttachmentSheetModel::run()
{
    // failure words: a refused file's tile shows the reason the upload call
    // gives (AttachmentsApiCalls::uploadRefusal), or what a lost answer left.
    auto self = guard(this);
    // What the issue holds before the files go: after a lost answer, a file
    // of the same name the issue did not hold then is the one just sent.
    auto before = co_await lost_answer::attachmentIdsNow(m_issueKey);
    if (!self)
        co_return;
    QString told; // what a read-back after a lost answer found, told last
    for (qsizetype i = 0; i < m_attachments.size(); ++i) {
        // A file refused for its size would only be refused again.
        if (m_attachments[i].attachment->isUploaded() || uploadRefusedForSize(m_attachments[i].attachment->uploadStatus))
            continue;
        m_attachments[i].uploading = true;
        m_attachments[i].uploaded = false;
        const quint64 key = m_attachments[i].key;
        const qsizetype position = i;
        std::shared_ptr<AttachmentModel> record = m_attachments[i].attachment;
        emit changed();

        QVariant answer = false;
        lost_answer::WriteWatch watch(u"/issue/"_s + m_issueKey + u"/attachments"_s);
        const auto wait = std::make_shared<lost_answer::WriteWait>();
        m_wait = wait;
        // Once the file has gone out the upload only waits for the answer:
        // from then on the sheet says so and offers Cancel.
        connect(wait.get(), &lost_answer::WriteWait::bodySentChanged, this, &AttachmentSheetModel::changed);
        bool stopped = false;
        try {
            const QVariantMap file{{u"data"_s, record->file}};
            std::function<void()> sent = [wait] { wait->markBodySent(); };
            // An upload that ends after the user stopped waiting: the issue's
            // views read what the site now holds.
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto call = network::AttachmentsApiCalls::uploadAttachments(file, m_issueKey, std::move(sent));
            auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, m_issueKey);
            const auto answered = co_await std::move(answering);
            if (answered)
                answer = *answered;
            else
                stopped = true;
        } catch (const std::exception &e) {
            qCWarning(lcAttachmentSheet) << "an upload did not start:" << e.what();
            answer = QString::fromUtf8(e.what());
        }
        if (!self)
            co_return;
        if (m_wait == wait) {
            m_wait.reset();
            emit changed();
        }
        if (stopped)
            watch.waitStopped();
        record->uploadStatus = uploadAnswer(answer);
        if (!record->isUploaded()) {
            const QString issueKey = m_issueKey;
            const QString name = QFileInfo(record->file).fileName();
            const auto known = before;
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto pending273 = lost_answer::outcomeAfterFailure(
                watch, lost_answer::Write::AttachmentAdd, [issueKey, name, known]() -> QCoro::Task<bool> {
                    return lost_answer::uploadHeld(issueKey, name, known);
                });
            const auto outcome = co_await std::move(pending273);
            if (!self)
                co_return;
            if (outcome) {
                if (outcome->verdict == lost_answer::Verdict::Held) {
                    // No answer told the views of the issue; they read it again now.
                    record->uploadStatus = 200;
                    IssueChangeHub::instance()->announce(issueKey);
                } else {
                    record->uploadStatus = outcome->words;
                }
                told = outcome->words;
            }
        }
        i = indexOfKey(key);
        if (record->isUploaded()) {
            if (i >= 0 && m_options.updateToolbar)
                m_options.updateToolbar(m_attachments[i]);
            if (!m_uploadedBySheet.contains(key))
                m_uploadedBySheet.append(key);
            if (m_uploadedBySheet.size() >= m_attachments.size()) {
                m_batch.clear();
                close(QVariant());
            }
        }
        if (i >= 0) {
            m_attachments[i].uploading = false;
            m_attachments[i].uploaded = true;
        } else {
            i = position - 1; // the tile went away while its upload ran
        }
        m_showRetry = std::any_of(m_attachments.cbegin(), m_attachments.cend(), uploadRetryable);
        emit changed();
    }
    // The files refused for their size earlier are not uploaded either.
    const qsizetype listed = m_attachments.size();
    m_failedCount = int(std::count_if(m_attachments.cbegin(), m_attachments.cend(), uploadFailed));
    const QString counted = QString::number(listed - m_failedCount) + u" / "_s + QString::number(listed) + u' ' +
                            localization::AppLocalization::current()->text(u"attachmentsToast"_s, u"attachmentsToast"_s);
    CommonFunctions::showToast(told.isEmpty() ? counted : counted + u". "_s + told);
    m_running = false;
    emit changed();
    if (m_options.updateSingleIssueCard)
        m_options.updateSingleIssueCard();
    if (m_options.updateAttachmentFiled)
        m_options.updateAttachmentFiled();
}

void AttachmentSheetModel::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

void AttachmentSheetModel::cancel()
{
    attachmentSheetModelLogEvent(AnalyticsEventKey::attachmentCancel);
    m_attachments.clear();
    emit changed();
    close(QVariant());
}

QCoro::Task<QList<AttachmentWidget>> CommonFunctions::attachmentBottomSheet(QString issueKey,
                                                                            AttachmentSheetOptions options)
{
    if (!context()) {
        qCWarning(lcAttachmentSheet) << "no navigator yet to show the attachment sheet on";
        co_return QList<AttachmentWidget>();
    }
    auto *model = new AttachmentSheetModel(issueKey, std::move(options));
    QPointer<AttachmentSheetModel> guarded(model);
    const QVariantMap properties{{u"model"_s, QVariant::fromValue<QObject *>(model)}};
    DialogOptions dialog;
    dialog.dialogMinHeight = 200;
    const QVariant value = co_await showDialogOrBottomsheet(QVariant(kAttachmentSheet), properties,
                                                            u"Attachments"_s, dialog);
    QList<AttachmentWidget> result;
    if (guarded) {
        if (value.toString() == u"handBack"_s)
            result = guarded->attachments();
        // A run still going finishes (toast, callbacks) before the model goes.
        if (guarded->running())
            QObject::connect(guarded.data(), &AttachmentSheetModel::changed, guarded.data(), [m = guarded.data()] {
                if (!m->running())
                    m->deleteLater();
            });
        else
            guarded->deleteLater();
    }
    co_return result;
}

} // namespace orvane

#include "moc_attachment_sheet_model.cpp"
