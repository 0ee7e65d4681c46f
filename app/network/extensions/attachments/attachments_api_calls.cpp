#include "app/network/extensions/attachments/attachments_api_calls.h"

#include "app/network/app_service/failure_words.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/attachments/attachments_endpoints.h"
#include "app/network/extensions/issues/issues_endpoints.h"

#include "app/core/json/json.h"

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

QCoro::Task<QVariant> AttachmentsApiCalls::uploadAttachments(QVariantMap file, QString issueKey,
                                                             std::function<void()> bodySent)
{
    const QString path = filePathOf(file);
    if (path.isEmpty())
        throw CallbackError(u"Nothing to upload: \"data\" does not name a file"_s);
    if (!isIssueKeyOrId(issueKey))
        throw CallbackError(u"Invalid issue key: "_s + issueKey);
    HeaderMap headers;
    headers.insert(u"X-Atlassian-Token"_s, u"nocheck"_s);
    UploadOptions options;
    options.failureValue = true;
    options.bodySent = std::move(bodySent);
    const auto refused = [](const QVariant &failure) { return QVariant(uploadRefusal(failure)); };
    co_return co_await ApiService::upload(
        path, headers, refused, &returnArgument,
        getStringPresentation(AttachmentsEndpoints::uploadAttachment, currentBaseUrl(), std::nullopt, issueKey),
        options);
}

QVariantMap AttachmentsApiCalls::uploadRefusal(const QVariant &failure)
{
    return {{u"status"_s, failureStatus(failure)}, {u"reason"_s, uploadFailureWords(failure)}};
}

QCoro::Task<Either<QString, QString>> AttachmentsApiCalls::uploadAttachmentNamed(QString path, QString issueKey,
                                                                                  std::function<void()> bodySent)
{
    const QString file = filePathOf(QVariantMap{{u"data"_s, path}});
    if (file.isEmpty())
        co_return Left(u"Nothing to upload: no file at "_s + path);
    if (!isIssueKeyOrId(issueKey))
        co_return Left(u"Invalid issue key: "_s + issueKey);
    HeaderMap headers;
    headers.insert(u"X-Atlassian-Token"_s, u"nocheck"_s);
    UploadOptions options;
    options.answerText = true;
    options.bodySent = std::move(bodySent);
    // A refusal or a failed connection reaches the error mapping as itself,
    // so its reason is told in words (a 413 as a file too large).
    options.failureValue = true;
    struct Outcome {
        bool ok = false;
        QString text;
    };
    auto outcome = std::make_shared<Outcome>();
    const auto succeeded = [outcome](const QVariant &value) {
        outcome->ok = true;
        outcome->text = value.toString();
        return value;
    };
    const auto failed = [outcome](const QVariant &value) {
        outcome->text = uploadFailureWords(value);
        return value;
    };
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto pending = ApiService::upload(
        file, headers, failed, succeeded,
        getStringPresentation(AttachmentsEndpoints::uploadAttachment, currentBaseUrl(), std::nullopt, issueKey), options);
    co_await std::move(pending);
    if (!outcome->ok)
        co_return Left(outcome->text.isEmpty() ? u"The upload failed"_s : outcome->text);
    // Jira answers with the list of attachments it made.
    const auto parsed = json::JsonValue::parse(outcome->text.toUtf8());
    if (parsed.isRight() && parsed.rightValue().node().isList() && parsed.rightValue().node().size() > 0) {
        const auto names = parsed.rightValue().node().items([](const json::Node &n) {
            return n.isObject() ? n.optText("filename").value_or(QString()) : QString();
        });
        if (!names.isEmpty() && !names.first().isEmpty())
            co_return Right(names.first());
    }
    co_return Right(QFileInfo(file).fileName());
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
