#pragma once

// The model of rich-text fields (description, environment, multi-line text,
// the transition comment).

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvane::rich_text::editor {
class RichTextController;
}

namespace orvane::fields {

struct MarkdownFieldSettings {
    ServerValue defaultValue{};
    bool isRequired = false;
    FieldItems items{};
};

class MarkdownFieldModel : public FieldModelBase
{
public:
    MarkdownFieldModel(QString fieldId, std::optional<QString> labelText, MarkdownFieldSettings settings = {});

    SelectFieldParam selectFieldParam;
    // The field's text as plain text; a caller may put its own controller in.
    std::shared_ptr<TextEditingController> textEditingController;
    // The document as last written back by the editor (or preset from the
    // field's rendered page), in the editor's delta form.
    std::optional<json::JsonValue> storedDelta;
    // Service-management comments: saved as an internal note.
    std::optional<bool> isInternal;
    // The role or group the comment is limited to; empty for everybody.
    std::optional<QString> visibility;
    // The field's wiki text as the site stores it, and the markup the editor
    // writes for it as read: a save changes only the lines the user edited.
    std::optional<QString> storedText;
    QString storedTextAsRead;
    // The text a save sends for what the editor holds.
    QString serverTextFor(const rich_text::editor::RichTextController &editor) const;

    // Set by the field's editor while an edit waits for the pause before it
    // is written back; running it writes the document back at once.
    std::function<void()> pendingWriteBack;
    // Before a form builds its request: writes back every rich-text field's
    // waiting edit, and stores what an open editor holds but never handed
    // over (a comment box that stores only on its toolbar's send), so the
    // form sends what the editors show.
    static void writeBackPending(const FieldModelList &fields);

    // The rich-text editor's controller, made at first use and kept with the
    // model, so the document survives a rebuilt panel.
    rich_text::editor::RichTextController *editorController();
    // Whether an editor has been opened on the field (without making one).
    bool hasEditorController() const { return m_editorController != nullptr; }

    // The editor holds the stored document as it was loaded into it (in
    // the editor's own form of it), or is blank while nothing is stored:
    // nothing was edited, and the server value stays what it was.
    bool editorShowsStoredDocument();

    std::optional<SelectFieldParam> getDisplayValue() const override { return selectFieldParam; }
    // Empties the plain text only; document and server value stay.
    void clearValue() override;

private:
    std::shared_ptr<rich_text::editor::RichTextController> m_editorController;
    // The stored document last compared, and the editor's form of it.
    QByteArray m_comparedStored;
    QByteArray m_storedAsLoaded;
};

} // namespace orvane::fields
