#pragma once

// The comments of an issue: read, add, edit, delete, and the two lists the
// comment editor offers (project roles to restrict a comment to, service-desk
// canned responses). Comments travel as wiki markup through REST API version
// 2; the service-desk "internal" flag travels as the comment property
// "sd.public.comment" and a restriction as the comment's "visibility".

#include "app/core/json/json.h"
#include "app/network/responses/comment_list.h"
#include "app/network/responses/visibility_response.h"
#include "app/network/service_desk_responses/canned_response.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::network {

class CommentsApiCalls
{
public:
    using CommentList = responses::comment_list::CommentList;
    using CommentPage = responses::comment_list::CommentPage;
    using RolesModel = responses::visibility_response::RolesModel;
    using CannedResponse = models::service_desk::CannedResponse;

    // The restriction value that means "no restriction", besides the empty one.
    static QString allUsers();

    // Where new comments take the signed-in account's signature from (the app
    // installs a reader of the account row); without one the signature is empty.
    static void setSignatureProvider(std::function<QString()> provider);

    // Every comment of the issue, in order; a comment that cannot be read is
    // left out and named in the page. Fails (CallbackError) with "Error
    // Error " and the failed response's text.
    static QCoro::Task<CommentPage> getAllComments(QString issueKey);
    // Adds a comment (the text followed by the account's signature block).
    // A refusal fails (CallbackError with the answer's status) with Jira's
    // reason: the "commentLevel" error, else the error messages, else the
    // failure in words.
    static QCoro::Task<CommentList> addAComment(std::optional<bool> internal, QString issueKey, QString text,
                                                QString value = {}, std::optional<QString> className = std::nullopt);
    // Changes a comment's text (no signature); fails (CallbackError with the
    // answer's status) with the reason in words.
    static QCoro::Task<CommentList> editComment(QString id, std::optional<bool> internal, QString issueKey, QString text,
                                                QString value);
    // Deletes a comment: true; fails as editComment does.
    static QCoro::Task<bool> deleteComment(QString id, QString issueKey);
    // The canned responses of the issue's service-desk project matching the
    // query. 403 fails with "Canned Responses are not available"; another
    // error status with the "errorMessage" texts of the body's "errors".
    static QCoro::Task<QList<CannedResponse>> getCannedResponse(QString issueKey, QString query);
    // The project roles of the issue's project, read from the body whatever
    // the status; fails with "Error " and the reason when it holds no "roles".
    static QCoro::Task<QList<RolesModel>> getAllVisibility(QString issueKey);

    // The body add and edit send: "body", "properties" (the internal flag), and
    // "visibility": {"type": "role", "value": value} for a restriction, and
    // {"role": "default", "value": "All Users"} for none (empty or "All Users"),
    // which lifts a restriction the comment had.
    static json::JsonValue commentBody(const QString &body, std::optional<bool> internal, const QString &value);
    // The text followed by the signature block.
    static QString withSignature(const QString &text, const QString &signature);
    // The text a refused add fails with.
    static QString addErrorText(const QVariant &value);
};

} // namespace orvane::network
