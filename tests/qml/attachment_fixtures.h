#pragma once

// The attachment field's and the gallery's Qt Quick Test: an attachment
// field with text files on disk, a form that records what is posted to it,
// and gallery models in both modes.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/attachments/attachments_screen_model.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class QQmlEngine;

namespace orvane::test {

class AttachmentFixtures : public QObject, public fields::FieldForm
{
    Q_OBJECT
    Q_PROPERTY(int posts READ posts NOTIFY postsChanged)
    Q_PROPERTY(int retries READ retries NOTIFY postsChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope CONSTANT)

public:
    static void install(QQmlEngine *engine);

    // A field of the create form with `count` text files.
    Q_INVOKABLE orvane::fields::FieldModelHandle *field(int count);
    // The field's flags as the forms set them while they upload.
    Q_INVOKABLE void setUploadState(orvane::fields::FieldModelHandle *handle, bool uploading, bool uploaded,
                                    bool failed);
    Q_INVOKABLE int entries(orvane::fields::FieldModelHandle *handle) const;
    Q_INVOKABLE orvane::attachments::AttachmentsScreenModel *fieldGallery(orvane::fields::FieldModelHandle *handle);
    // An issue's `count` text attachments.
    Q_INVOKABLE orvane::attachments::AttachmentsScreenModel *issueGallery(int count);
    Q_INVOKABLE QString pngPath(const QString &name) const;

    int posts() const { return m_posts; }
    int retries() const { return m_retries; }
    fields::FieldFormScope *scope() { return &m_scope; }

    void updateField(int position, fields::FieldModelPtr model) override;
    fields::FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}
    void retryFailedAttachments(fields::FieldModelPtr) override;

signals:
    void postsChanged();

private:
    AttachmentFixtures();
    QTemporaryDir m_dir;
    fields::FieldFormScope m_scope;
    int m_posts = 0;
    int m_retries = 0;
};

} // namespace orvane::test
