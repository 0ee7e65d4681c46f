/*
 * Reduces the chosen objects to two lists, their serialized texts and their row names, then walks
 * the answer and checks each candidate against both. The chosen objects are serialized once, not
 * for every candidate.
 */
#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_rows.h"

#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"

namespace orvane::fields {

namespace {

using app_util::DynamicItemBuilder;

QByteArray textFormOf(const FieldItem &item)
{
    return fieldItemToJson(item).serialize();
}

} // namespace

MultiChoiceRows buildASearchListFromRawData(const FieldItems &answer, const FieldItems &selectedObjects)
{
    QList<QByteArray> chosenTexts;
    QStringList chosenNames;
    for (const FieldItem &chosen : selectedObjects) {
        chosenTexts << textFormOf(chosen);
        chosenNames << DynamicItemBuilder::checkTypeAndReturnName(chosen);
    }
    const auto ticked = [&](const FieldItem &candidate) {
        return chosenTexts.contains(textFormOf(candidate))
               || chosenNames.contains(DynamicItemBuilder::checkTypeAndReturnName(candidate));
    };

    MultiChoiceRows rows;
    for (const FieldItem &entry : answer) {
        const json::JsonValue *raw = fieldItemJson(entry);
        const auto issues = raw && raw->node().isObject() ? raw->node().optValue("issues") : std::nullopt;
        // An entry with an "issues" key stands for its issues and never gets a row itself: a list
        // of three gives three rows, and a value that is not a list gives none.
        if (raw && raw->node().isObject() && raw->node().has("issues")) {
            if (issues && issues->node().isList()) {
                for (auto &issue : issues->node().items([](const json::Node &n) { return n.toValue(); })) {
                    FieldItem candidate(std::move(issue));
                    rows.searchList.append(MultiSelectSearchModel{candidate, ticked(candidate)});
                }
            }
            continue;
        }
        rows.searchList.append(MultiSelectSearchModel{entry, ticked(entry)});
    }
    // Independent of the answer, so a chosen object that the search did not return still has its
    // ticked row.
    for (const FieldItem &chosen : selectedObjects)
        rows.mainList.append(MultiSelectSearchModel{chosen, true});
    return rows;
}

} // namespace orvane::fields
