#pragma once

// Opens the single-choice search sheet over the form, in the common dialog
// frame, and completes when the sheet has closed, whatever the user did: only
// the record's onClick tells a choice from a dismissal.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet_params.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

namespace orvane::fields {

class BaseSearchSheetController;

class ArraySearchBottomSheet
{
public:
    // `bodyContext` is the form the sheet's sources read (project, issue type,
    // field list); `fieldData` the field being edited.
    static QCoro::Task<> showSearchArrayBottomSheet(std::shared_ptr<ArraySearchBottomSheetParams> params,
                                                    QPointer<FieldFormScope> bodyContext = {},
                                                    FieldModelPtr fieldData = {});

    // Tests watch the sheets that open.
    static void setOpenedObserver(std::function<void(BaseSearchSheetController *)> observer);
};

} // namespace orvane::fields
