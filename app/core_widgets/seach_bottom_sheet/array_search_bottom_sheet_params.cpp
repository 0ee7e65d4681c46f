/*
 * Provides the printable form of the sheet record and the candidate filter behind local search.
 * The printable form writes null for an unset field and Closure for a callback that is set. The
 * filter keeps the order of its input and finds repeats by comparing a candidate only with
 * accepted ones of the same name.
 */
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet_params.h"

#include "app/core_widgets/fields/functions/server_values.h"

#include <QHash>
#include <QMetaEnum>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

const QString kArraySearchBottomSheetParamsNull = u"null"_s;

// An item without a text form is printed as null, so the list still shows one entry per item.
QString arraySearchBottomSheetParamsItemsText(const FieldItems &items)
{
    QStringList parts;
    for (const FieldItem &item : items)
        parts.append(textForm(fieldItemToJson(item)).value_or(kArraySearchBottomSheetParamsNull));
    return u'[' + parts.join(u", "_s) + u']';
}

QString setOrNull(bool set, const QString &what)
{
    return set ? what : kArraySearchBottomSheetParamsNull;
}

QString variantText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : kArraySearchBottomSheetParamsNull;
}

} // namespace

QString ArraySearchBottomSheetParams::toString() const
{
    // valueToKey returns null for a value the enum does not declare, which leaves the bare prefix
    // in the text.
    const QString apiTypeText = apiType ? u"FieldApiTypeEnum."_s
                                              + QString::fromLatin1(QMetaEnum::fromType<FieldApiTypeEnum>().valueToKey(
                                                  static_cast<int>(*apiType)))
                                        : kArraySearchBottomSheetParamsNull;
    return u"ArraySearchBottomSheetParams{bottomSheetHeight: "_s
           + (bottomSheetHeight ? QString::number(*bottomSheetHeight) : kArraySearchBottomSheetParamsNull) + u", hintText: "_s
           + hintText.value_or(kArraySearchBottomSheetParamsNull) + u", textEditingController: "_s
           + (textEditingController ? u"TextEditingController(text: "_s + textEditingController->text() + u')' : kArraySearchBottomSheetParamsNull)
           + u", searchArray: "_s + (searchArray ? arraySearchBottomSheetParamsItemsText(*searchArray) : kArraySearchBottomSheetParamsNull) + u", leftIcon: "_s
           + variantText(leftIcon) + u", selectedItem: "_s + (selectedItem ? arraySearchBottomSheetParamsItemsText(*selectedItem) : kArraySearchBottomSheetParamsNull)
           + u", rightIcon: "_s + variantText(rightIcon) + u", customBodyWidget: "_s + variantText(customBodyWidget)
           + u", onRightIconClicked: "_s + setOrNull(bool(onRightIconClicked), u"Closure"_s)
           + u", onSearchFiledChanged: "_s + setOrNull(bool(onSearchFiledChanged), u"Closure"_s)
           + u", itemBuilder: "_s + setOrNull(itemBuilder.has_value(), u"Closure"_s) + u", isLocalSearch: "_s
           + (isLocalSearch ? (*isLocalSearch ? u"true"_s : u"false"_s) : kArraySearchBottomSheetParamsNull) + u", url: "_s + url.value_or(kArraySearchBottomSheetParamsNull)
           + u", apiType: "_s + apiTypeText + u", onClick: "_s + setOrNull(bool(onClick), u"Closure"_s) + u'}';
}

FieldItems matchingCandidates(const QString &text, const FieldItems &list)
{
    // The needle is lowered once, and names and keys are lowered to match. An empty needle is
    // contained in any name, so empty text lets all candidates through to the repeat check.
    const QString needle = text.toLower();
    FieldItems out;
    // Equal candidates have equal names: compare only within a name.
    QHash<QString, QList<qsizetype>> taken;
    for (const FieldItem &candidate : list) {
        const QString name = app_util::DynamicItemBuilder::checkTypeAndReturnName(candidate);
        QString key;
        // Only projects have a key to search: typing "or" finds a project named Web whose key is
        // ORV.
        if (const auto *project = std::get_if<responses::project_meta_data::ProjectMetaData>(&candidate))
            key = project->key.value_or(QString());
        if (!name.toLower().contains(needle) && (key.isEmpty() || !key.toLower().contains(needle)))
            continue;
        // Holds positions in out, not copies. The reference stays valid because nothing else is
        // inserted into the hash during this pass.
        QList<qsizetype> &same = taken[name];
        bool repeated = false;
        for (qsizetype at : std::as_const(same)) {
            // For X, Y, X where X and Y differ but share a name, the positions 0 and 1 are
            // recorded, and the third candidate equals the one at 0 and is dropped.
            if (out.at(at) == candidate) {
                repeated = true;
                break;
            }
        }
        if (repeated)
            continue;
        // Taken before the append, so the size is the position the candidate is about to get.
        same.append(out.size());
        out.append(candidate);
    }
    return out;
}

} // namespace orvane::fields
