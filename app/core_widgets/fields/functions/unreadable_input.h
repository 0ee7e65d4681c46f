#pragma once

// Typed text a field cannot send: letters in a number field, or an estimate
// that is no duration. The row shows the form expected under the input, and
// a form refuses to send while any of its fields holds such text.

#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::fields {

// A duration in the notation Jira reads: one or more numbers, each with its
// unit w, d, h or m ("2w 4d 6h 45m", "1.5h"); blanks around and between
// the parts do not matter.
bool isDuration(const QString &text);

// The form the field's typed text should take, when it holds text that does
// not read as the field's kind; absent while the text reads or is empty.
std::optional<QString> unreadableInputHint(const MainFieldsInterface &model);

// "Label: form expected" for each field of `fields` holding such text.
QStringList unreadableInputs(const FieldModelList &fields);

// The hints themselves, for the rows.
QString wholeNumberHint();
QString numberHint();
QString durationHint();

} // namespace orvane::fields
