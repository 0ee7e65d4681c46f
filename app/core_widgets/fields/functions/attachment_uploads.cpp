#include "app/core_widgets/fields/functions/attachment_uploads.h"

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcAttachmentUploads, "orvane.fields.attachments")

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

AttachmentUploads::Uploader &uploader()
{
    static AttachmentUploads::Uploader instance;
    return instance;
}

QCoro::Task<QVariant> send(QVariantMap file, QString issueKey, std::function<void()> bodySent)
{
    if (uploader()) {
        auto task = uploader()(file, issueKey);
        co_return co_await std::move(task);
    }
    auto task = network::AttachmentsApiCalls::uploadAttachments(file, issueKey, std::move(bodySent));
    co_return co_await std::move(task);
}

void tell(const AttachmentUploads::Report &report)
{
    if (report)
        report();
}

} // namespace

void AttachmentUploads::setUploaderForTests(Uploader u)
{
    uploader() = std::move(u);
}

QVariant AttachmentUploads::resultOf(const QVariant &answer)
{
    const int type = answer.typeId();
    if (type == QMetaType::Bool || type == QMetaType::QString || type == QMetaType::QVariantMap)
        return answer;
    const int status = answer.toInt();
    return status == 200 || status == 201 ? QVariant(200) : QVariant(status);
}

bool AttachmentUploads::succeeded(const AttachmentWidget &entry)
{
    const QVariant &r = entry.attachment->uploadStatus;
    return r.typeId() != QMetaType::Bool && r.typeId() != QMetaType::QString && r.toInt() == 200;
}

QCoro::Task<bool> AttachmentUploads::run(std::shared_ptr<AttachmentFieldModel> field, QString issueKey,
                                         Options options, Report report)
{
    // failure words: each refused file keeps the reason the upload call gives
    // (AttachmentsApiCalls::uploadRefusal), shown on its tile.
    if (!field)
        co_return true;
    if (options.failedOnly && options.marksFailure)
        field->uploadFailed = false;
    QList<quint64> keys;
    // A file refused for its size would only be refused again.
    for (const AttachmentWidget &entry : field->entries())
        if (!options.failedOnly || (!succeeded(entry) && !uploadRefusedForSize(entry.attachment->uploadStatus)))
            keys.append(entry.key);

    // What the issue holds before the files go: after a lost answer, a file
    // of that name it did not hold before is the one sent.
    std::optional<QSet<QString>> before;
    if (!keys.isEmpty()) {
        field->uploading = true; // the run has begun
        tell(report);
        before = co_await lost_answer::attachmentIdsNow(issueKey);
    }
    bool allOk = true;
    for (const quint64 key : std::as_const(keys)) {
        AttachmentWidget *entry = field->entryWithKey(key);
        if (!entry)
            continue; // removed meanwhile
        field->uploading = true;
        entry->uploading = true;
        entry->uploaded = false;
        const std::shared_ptr<AttachmentModel> file = entry->attachment;
        tell(report);

        QVariant result;
        lost_answer::WriteWatch watch(u"/issue/"_s + issueKey + u"/attachments"_s);
        // Once the file has gone out in full, the form may offer to stop
        // waiting for its answer; the upload itself goes on.
        const auto wait = std::make_shared<lost_answer::WriteWait>();
        const auto endWait = std::make_shared<std::function<void()>>();
        try {
            const QVariantMap data{{u"data"_s, file->file}};
            std::function<void()> sent;
            if (options.waitShown)
                sent = [wait, endWait, shown = options.waitShown] {
                    if (!*endWait && !wait->stopped())
                        *endWait = shown([wait] { wait->stop(); });
                };
            // An upload that ends after the user stopped waiting: the issue's
            // views read what the site now holds.
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto task = send(data, issueKey, std::move(sent));
            auto answering = lost_answer::untilAnswerOrStop(std::move(task), wait, issueKey);
            const auto answered = co_await std::move(answering);
            if (answered) {
                result = resultOf(*answered);
            } else {
                watch.waitStopped();
                result = false;
            }
        } catch (const std::exception &e) {
            qCWarning(lcAttachmentUploads) << "an upload did not run:" << e.what();
            result = QString::fromUtf8(e.what());
        }
        if (*endWait) {
            const auto end = std::exchange(*endWait, {});
            end();
        }
        if (!(result.typeId() == QMetaType::Int && result.toInt() == 200)) {
            // Named first: gcc 12 destroys a temporary made inside a co_await
            // expression twice.
            auto pending107 = lost_answer::outcomeAfterFailure(
                watch, lost_answer::Write::AttachmentAdd,
                [issueKey, name = QFileInfo(file->file).fileName(), before]() { return lost_answer::uploadHeld(issueKey, name, before); });
            const auto outcome = co_await std::move(pending107);
            if (outcome) {
                result = outcome->verdict == lost_answer::Verdict::Held ? QVariant(200) : QVariant(outcome->words);
                if (outcome->verdict == lost_answer::Verdict::Held)
                    IssueChangeHub::instance()->announce(issueKey);
            }
        }
        file->uploadStatus = result;
        const bool ok = result.typeId() == QMetaType::Int && result.toInt() == 200;
        allOk = allOk && ok;
        if (AttachmentWidget *after = field->entryWithKey(key)) {
            after->uploading = false;
            after->uploaded = true;
        }
        tell(report);
    }
    // A file left refused for its size is not uploaded either.
    allOk = allOk && std::none_of(field->entries().cbegin(), field->entries().cend(), uploadFailed);
    field->uploading = false;
    field->uploaded = true;
    // Retry is offered while a file failed for a reason that sending again may overcome.
    if (options.marksFailure)
        field->uploadFailed = std::any_of(field->entries().cbegin(), field->entries().cend(), uploadRetryable);
    tell(report);
    co_return allOk;
}

} // namespace orvane::fields
