#pragma once

// The record an opener hands to a search sheet (single or multiple choice).
// Every field is optional. The chosen list and the request parameters are the
// field model's own shared objects, so what the sheet and its sources change
// the model sees.

#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/fields/models/text_editing_controller.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::fields {

// What a sheet hands to onClick: the chosen candidate (single choice) or the
// list of chosen candidates (multiple choice).
using SheetChoice = std::variant<FieldItem, FieldItems>;

// The opener's rows for its own candidates, with its tap action inside.
using SheetRowBuilder = app_util::DynamicItemBuilder::RowBuilder<FieldItem>;

struct ArraySearchBottomSheetParams {
    std::optional<double> bottomSheetHeight{};
    std::optional<QString> hintText{};
    // The single-choice sheet stores the controller it creates here.
    std::shared_ptr<TextEditingController> textEditingController{};
    std::optional<FieldItems> searchArray{};
    SharedFieldItems selectedItem{};
    QVariant leftIcon{};
    QVariant rightIcon{};
    QVariant customBodyWidget{};
    std::function<void()> onRightIconClicked{};
    std::function<void(const QString &)> onSearchFiledChanged{};
    // The row of a candidate of searchArray by index, with the opener's tap inside.
    std::optional<SheetRowBuilder> itemBuilder{};
    std::optional<bool> isLocalSearch{};
    std::optional<QString> url{};
    std::optional<FieldApiTypeEnum> apiType{};
    ServerValue defaultValue{};
    ApiParam apiParam{};
    std::function<void(const SheetChoice &)> onClick{};
    std::optional<QStringList> references{};

    // A remote lookup unless local search is asked for.
    bool searchesLocally() const { return isLocalSearch.value_or(false); }

    // "ArraySearchBottomSheetParams{bottomSheetHeight: …, hintText: …, …}";
    // the default value, request parameters and references are left out.
    QString toString() const;
};

// The candidates of `list` whose name, or whose project key, holds `text` in
// any case, each once (a candidate equal to an earlier one is left out); for
// the empty text, all of them once each.
FieldItems matchingCandidates(const QString &text, const FieldItems &list);

} // namespace orvane::fields
