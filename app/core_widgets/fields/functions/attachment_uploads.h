#pragma once

// The uploads a form runs for its attachment field once its own request has
// been saved: one file after another, each entry's flags set before and
// after its upload, the model's flags around the series, and every change
// reported so the form can redraw the row.

#include "app/core_widgets/fields/models/attachment_field_model.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace orvane::fields {

class AttachmentUploads
{
public:
    struct Options {
        // Only the entries whose last answer is not 200 (the create form's retry).
        bool failedOnly = false;
        // The create form keeps uploadFailed; the edit and transition forms do not.
        bool marksFailure = false;
        // Called once a file has gone out in full while its answer is awaited,
        // with what stops that wait (not the upload); what it returns is called
        // when the wait ends. The form shows the wait with Cancel meanwhile.
        std::function<std::function<void()>(std::function<void()> stopWaiting)> waitShown;
    };
    using Report = std::function<void()>;
    using Uploader = std::function<QCoro::Task<QVariant>(QVariantMap file, QString issueKey)>;

    // True when every upload of this series answered 200 and no file of the
    // field is left refused (one too large is not sent again by a retry). The field may be
    // changed while the series runs: entries are followed by their keys.
    static QCoro::Task<bool> run(std::shared_ptr<AttachmentFieldModel> field, QString issueKey, Options options,
                                 Report report);

    // An upload's answer as the entry keeps it: 200 for success (Jira's 200
    // or 201), else the answer itself (the site's text, false after a
    // connection failure, another status number).
    static QVariant resultOf(const QVariant &answer);
    static bool succeeded(const AttachmentWidget &entry);

    // Replaces the upload call (tests); empty: AttachmentsApiCalls.
    static void setUploaderForTests(Uploader uploader);
};

} // namespace orvane::fields
