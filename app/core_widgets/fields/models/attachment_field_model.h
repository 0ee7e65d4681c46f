#pragma once

// The model of the attachment field. It sends no value: after saving, the
// form uploads the picked files (AttachmentUploads) and writes each answer
// into the entry it belongs to.

#include "app/core_widgets/attachment_bottom_sheet/attachment_widget.h"
#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QList>

#include <optional>

namespace orvane::fields {

struct AttachmentFieldSettings {
    std::optional<QString> labelText{};
    std::optional<bool> isRequired{};
    std::optional<FieldItems> items{};
};

class AttachmentFieldModel : public FieldModelBase
{
public:
    explicit AttachmentFieldModel(QString fieldId, AttachmentFieldSettings settings = {});

    bool uploading = false;
    bool uploaded = false;
    bool uploadFailed = false;

    // The picked files, in the order picked; each drawn in the form layout.
    const QList<AttachmentWidget> &entries() const { return m_entries; }
    void setEntries(QList<AttachmentWidget> entries);
    void appendEntries(const QList<AttachmentWidget> &entries);
    // The position of the entry with that key, or -1.
    qsizetype indexOfKey(quint64 key) const;
    AttachmentWidget *entryWithKey(quint64 key);
    // Removes the entry at the position; false when there is none.
    bool removeAt(qsizetype index);
    void replaceAt(qsizetype index, AttachmentWidget entry);

    // The entries as the older callers read them: {"data": path, "uploading",
    // "uploaded", "status" (the upload's answer, once there is one)}.
    FieldItems items() const override;
    // Takes local files as paths or {"data": path, …} maps; an entry already
    // at that position for the same file is kept as it is. Anything else is
    // left out.
    void setItems(FieldItems items) override;

    ServerValue getServerValue() const override { return std::nullopt; }
    void setServerValue(ServerValue) override {}
    void clearValue() override {}

private:
    QList<AttachmentWidget> m_entries;
};

} // namespace orvane::fields
