#include "app/network/extensions/attachments/attachments_api_calls.h"

#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/attachments/attachments_endpoints.h"
#include "app/network/extensions/issues/issues_endpoints.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

// The local path held under "data", or empty when it names no file.
QString filePathOf(const QVariantMap &file)
{
    const QVariant data = file.value(u"data"_s);
    QString path;
    if (data.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = data.toUrl();
        if (url.isLocalFile())
            path = url.toLocalFile();
    } else if (data.typeId() == QMetaType::QString) {
        path = ApiService::repairFilePath(data.toString());
    }
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    return path;
}

QVariant returnArgument(const QVariant &value) { return value; }

} // namespace

QCoro::Task<QVariant> AttachmentsApiCalls::uploadAttachments(QVariantMap file, QString issueKey)
{
    const QString path = filePathOf(file);
    if (path.isEmpty())
        throw CallbackError(u"Nothing to upload: \"data\" does not name a file"_s);
    if (!isIssueKeyOrId(issueKey))
        throw CallbackError(u"Invalid issue key: "_s + issueKey);
    HeaderMap headers;
    headers.insert(u"X-Atlassian-Token"_s, u"nocheck"_s);
    co_return co_await ApiService::upload(
        path, headers, &returnArgument, &returnArgument,
        getStringPresentation(AttachmentsEndpoints::uploadAttachment, currentBaseUrl(), std::nullopt, issueKey));
}

ApiService::Result<ApiService::NoValue> AttachmentsApiCalls::deleteAttachment(QString id)
{
    static const QRegularExpression digits(u"^[0-9]+\\z"_s);
    if (!digits.match(id).hasMatch())
        co_return Left(ErrorDataModel{500, u"Invalid attachment id: "_s + id});
    co_return co_await ApiService::deleteRequest(
        getStringPresentation(AttachmentsEndpoints::deleteAttachment, currentBaseUrl(), id), nullptr);
}

} // namespace orvane::network
