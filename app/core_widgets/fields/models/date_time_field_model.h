#pragma once

// The model of date and date-time fields.

#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QStringList>

#include <optional>

namespace orvane::fields {

struct DateTimeFieldSettings {
    ServerValue defaultValue{};
    std::optional<QString> description{};
    std::optional<FieldType> fieldType{};
    FieldItems items{};
    std::optional<QString> labelText{};
    // Taken for the callers' convenience; the model always starts on its placeholder.
    std::optional<SelectFieldParam> selectFieldParam{};
};

class DateTimeFieldModel : public FieldModelBase
{
public:
    DateTimeFieldModel(QString fieldId, bool isDateAndTime, bool isRequired, DateTimeFieldSettings settings = {});

    bool isDateAndTime = false;
    SelectFieldParam defaultSelectFieldParam;
    QStringList errorMessages;
    SelectFieldParam selectFieldParam;
    QString trailingIcon;

    using FieldModelBase::setFieldType;

    std::optional<SelectFieldParam> getDisplayValue() const override { return selectFieldParam; }
    void clearValue() override;
    MiddleView getMiddleWidget() const override;
    std::optional<TrailingView> getTrailingWidget() const override;

    // "DateTimeFieldModel(isDateAndTime: …, defaultSelectFieldParam: …, …, screensType: …)".
    QString toString() const;
    // The day-or-time flag, kind, id, required mark, items, label, value (by
    // content), form and the error texts; both display pairs by value.
    bool operator==(const DateTimeFieldModel &other) const;
};

size_t qHash(const DateTimeFieldModel &model, size_t seed = 0);

// The translated "Select a date" with an empty image address.
SelectFieldParam selectDatePlaceholder();

} // namespace orvane::fields
