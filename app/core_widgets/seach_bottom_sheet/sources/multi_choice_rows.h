#pragma once

// The rows of the multi-choice search sheet made from one answer of its
// sources: every candidate of the answer, in order (an issue-picker section
// gives one row per issue), ticked when it matches a chosen object, and the
// chosen objects again as ticked rows. Duplicates stay duplicates.

#include "app/core_widgets/fields/models/multi_select_field_model.h"

#include <QList>

namespace orvane::fields {

struct MultiChoiceRows {
    QList<MultiSelectSearchModel> searchList; // the answer's rows
    QList<MultiSelectSearchModel> mainList;   // the chosen objects, ticked
};

// A row is ticked when a chosen object has the same text form as its
// candidate, or the same row name.
MultiChoiceRows buildASearchListFromRawData(const FieldItems &answer, const FieldItems &selectedObjects);

} // namespace orvane::fields
