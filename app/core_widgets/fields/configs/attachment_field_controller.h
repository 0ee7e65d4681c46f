#pragma once

// The attachment field's editor: the tiles of the picked files (at most nine
// places, the ninth a "more" box when there are ten or more), adding through
// the attachment sheet, deleting, editing pictures, the action control that
// follows the form's uploads, the create form's retry, and the gallery for
// long lists. Every change of the list is posted back to the form.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class AttachmentFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY changed)
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY changed)
    // The tiles shown, each a map of AttachmentWidget::toViewMap plus "index".
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The entries not shown as tiles (the more box's number); 0: no more box.
    Q_PROPERTY(int moreCount READ moreCount NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // "none", "add", "uploading", "uploaded", "failed" (Retry offered) or
    // "notUploaded" (a file failed that Retry cannot help: refused for its size).
    Q_PROPERTY(QString actionState READ actionState NOTIFY changed)

public:
    explicit AttachmentFieldController(QObject *parent = nullptr);

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    int position() const { return m_position; }
    void setPosition(int position);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);

    QVariantList tiles() const;
    int moreCount() const;
    int count() const;
    QString actionState() const;

    // The attachment sheet; its confirmed files are appended.
    Q_INVOKABLE QCoro::QmlTask add();
    Q_INVOKABLE void remove(int index);
    // The image editor for a picture entry; nothing for any other kind.
    Q_INVOKABLE QCoro::QmlTask edit(int index);
    // Posts the retry of the failed uploads to the create form.
    Q_INVOKABLE void retry();
    // The gallery of every entry.
    Q_INVOKABLE QCoro::QmlTask openGallery();
    Q_INVOKABLE void refresh();
    // The coroutine behind edit().
    QCoro::Task<> editAt(int index);

    // --- the rules, for tests ---
    static int tilesShown(int entries) { return entries > 9 ? 8 : entries; }
    static int moreCountFor(int entries) { return entries > 9 ? entries - 8 : 0; }
    static QString actionStateOf(const AttachmentFieldModel &model);
    // Edits the picture of the entry: the edited copy replaces its file and the
    // entry is made anew (no name or size, both upload flags clear). False when
    // nothing changed (not a picture, cancelled, or a failure).
    static QCoro::Task<bool> editEntry(std::shared_ptr<AttachmentFieldModel> model, quint64 key);
    // Posts the model to its form.
    static void post(FieldFormScope *scope, const std::shared_ptr<AttachmentFieldModel> &model, int position);

signals:
    void changed();

private:
    QCoro::Task<> addTask();
    QCoro::Task<> editTask(quint64 key);
    QCoro::Task<> galleryTask();
    std::shared_ptr<AttachmentFieldModel> field() const;
    void report();

    QPointer<FieldModelHandle> m_handle;
    std::shared_ptr<AttachmentFieldModel> m_field;
    int m_position = 0;
    QPointer<FieldFormScope> m_scope;
};

} // namespace orvane::fields
