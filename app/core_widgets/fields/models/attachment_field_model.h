#pragma once

// The model of the attachment field. It sends no value: after saving, the
// form uploads the picked files.

#include "app/core_widgets/fields/models/main_fields_interface.h"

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

    ServerValue getServerValue() const override { return std::nullopt; }
    void setServerValue(ServerValue) override {}
    void clearValue() override {}
};

} // namespace orvane::fields
