#pragma once

// Adding files to an issue and deleting an attachment.

#include "app/core/either.h"
#include "app/network/app_service/api_service.h"

#include <QCoro/QCoroTask>

#include <functional>

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace orvane::network {

class AttachmentsApiCalls
{
public:
    // Uploads the local file named by `file["data"]` (a path or a file URL) as
    // a multipart form with "X-Atlassian-Token: nocheck". Resolves to the status
    // (200 or 201) on success; to an upload refusal (see uploadRefusal) when the
    // site refused it or no answer came; false when the file could not be read.
    // Fails before any request when
    // "data" names no file or the issue key is neither "ABC-12" nor digits.
    // `bodySent` is called once the file has gone out in full (the upload
    // then only waits for the answer).
    static QCoro::Task<QVariant> uploadAttachments(QVariantMap file, QString issueKey,
                                                   std::function<void()> bodySent = {});
    // An upload that failed, as uploadAttachments resolves to it: {"status": the
    // answer's status (0: none came), "reason": the words for it}.
    static QVariantMap uploadRefusal(const QVariant &failure);
    // The same upload of one local file; right: the file name Jira gave the
    // attachment (from its answer, else the file's own name); left: why not,
    // in words.
    static QCoro::Task<Either<QString, QString>> uploadAttachmentNamed(QString path, QString issueKey,
                                                                       std::function<void()> bodySent = {});

    // DELETE the attachment: right when Jira answered 204, left otherwise (403
    // with Jira's message, anything else 500 with the failure text). An id that
    // is not digits gives a left side without any request.
    static ApiService::Result<ApiService::NoValue> deleteAttachment(QString id);
};

} // namespace orvane::network
