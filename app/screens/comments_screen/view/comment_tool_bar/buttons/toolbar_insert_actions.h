#pragma once

// What the toolbars' insert buttons do to the editor's document: attachments
// as embeds (by the file's ending, letter case counting), the size style of
// a new embed, the "@" of the mention button, the device-specs block (put in
// and taken out again), and canned responses with their template variables
// filled in.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/screens/comments_screen/bloc/canned_bloc.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvane::rich_text::editor {
class RichTextController;
}
namespace orvane::fields {
class AttachmentFieldModel;
}
namespace orvane::comments {

using rich_text::editor::RichTextController;

enum class AttachmentKind { Image, Video, Voice, Document };

// ".jpg", ".jpeg", ".png", ".gif", ".svg" → image; ".mp4" → video; ".aac" →
// voice note; anything else (".JPG" included) → document.
AttachmentKind attachmentKind(const QString &path);
// Width and height of a new embed: video 200, voice note 100, an image 200
// in a form and none in a comment, a document none.
std::optional<double> attachmentSizeStyle(AttachmentKind kind, bool inForm);
// The path an embed keeps: a file URL becomes its local path; a path stays
// as it is (absolute). A Windows path written "/C:/…" loses its leading "/".
QString embedPathOf(const QString &fileOrUrl);

// Puts one file into the text at the selection. A voice note leaves the
// caret where it was, now just before the new embed; every other kind moves
// the caret to the end of the document.
void insertAttachment(RichTextController &controller, const QString &path, bool inForm);
// Sets the size style on the embed at the selection's start, else on the one
// just before it.
void setEmbedSize(RichTextController &controller, double size);
// Adds the files to the form's attachment field (the first field with id
// "attachment", when it is an attachment field) and posts the field to the
// form at its position; false when the form has no such field.
bool appendToFormAttachments(fields::FieldForm &form, const QStringList &paths);
// The form's attachment field (the first field with id "attachment", when it
// is an attachment field); null when it has none.
std::shared_ptr<fields::AttachmentFieldModel> formAttachmentField(const fields::FieldForm &form);

// The mention button: the selection becomes "@", then the caret goes to the
// end of the document.
void insertAtSign(RichTextController &controller);

// The canned response's HTML with its variables filled in, in order. Values
// are HTML-escaped, so a customer's text stays text; the reporter becomes a
// profile link (name percent-encoded in the address) that the HTML reader
// turns into a mention.
QString fillCannedTemplate(const QString &html, const CannedIssueValues &values, const QString &issueKey);
// Replaces the selection with the response (HTML → delta); the caret then
// stands at the end of the document. An empty response gives a line break.
void insertCannedResponse(RichTextController &controller, const QString &html);

// The device-specs check box. Ticked while the document's plain text holds
// the block; ticking puts the block in at the caret (after two line breaks
// when there is text already) and remembers where; unticking takes out the
// remembered range, but only while it still holds what was put in.
class DeviceSpecsToggle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::rich_text::editor::RichTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The device block; read from the device when not set.
    Q_PROPERTY(QString block READ block WRITE setBlock NOTIFY changed)
    Q_PROPERTY(bool checked READ checked NOTIFY changed)
    Q_PROPERTY(bool remembered READ remembered NOTIFY changed)

public:
    explicit DeviceSpecsToggle(QObject *parent = nullptr);

    RichTextController *controller() const { return m_controller; }
    void setController(RichTextController *controller);
    QString block() const { return m_block; }
    void setBlock(const QString &block);
    bool checked() const;
    bool remembered() const { return m_offset.has_value(); }

    Q_INVOKABLE void setChecked(bool checked);

Q_SIGNALS:
    void controllerChanged();
    void changed();

private:
    QPointer<RichTextController> m_controller;
    QMetaObject::Connection m_connection;
    QString m_block;
    std::optional<int> m_offset;
    std::optional<int> m_length;
    QString m_inserted;
};

// The toolbar buttons' entries for QML.
class ToolbarInsertActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ToolbarInsertActions(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void insertAtSign(orvane::rich_text::editor::RichTextController *controller) const;
    // Fills the canned response at `index` of the bloc's list with the bloc's
    // issue values and puts it at the selection.
    Q_INVOKABLE void insertCanned(orvane::rich_text::editor::RichTextController *controller,
                                  orvane::comments::CannedBloc *bloc, int index, const QString &issueKey) const;
    // The attachment button: in a comment (no field, or a transition field)
    // the sheet uploads each file to the issue and every upload that
    // succeeded is embedded; in the create and edit forms the sheet hands
    // the files back, they join the form's attachment field and are embedded.
    Q_INVOKABLE void pickAttachments(orvane::rich_text::editor::RichTextController *controller,
                                     const QString &issueKey, orvane::fields::FieldModelHandle *field,
                                     orvane::fields::FieldFormScope *scope) const;
    // The files the sheet gave, put in as the form path does (for callers
    // that gathered them themselves).
    Q_INVOKABLE bool attachToForm(orvane::rich_text::editor::RichTextController *controller,
                                  orvane::fields::FieldModelHandle *field, orvane::fields::FieldFormScope *scope,
                                  const QStringList &paths) const;
};

} // namespace orvane::comments
