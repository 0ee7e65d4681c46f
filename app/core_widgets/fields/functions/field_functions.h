#pragma once

// Posting an edited model back to the form it serves.

#include "app/core_widgets/fields/models/main_fields_interface.h"

namespace orvane::fields {

class FieldFormScope;

class FieldFunctions
{
public:
    // Hands the model object itself and its position to the form named by the
    // model's screensType within `scope`; without a screen type, or without
    // such a form in the scope, nothing is posted (the change stays in the
    // shared model and reaches the payload at submit time).
    static void updateUi(const FieldFormScope *scope, const FieldModelPtr &model, int position);
};

} // namespace orvane::fields
