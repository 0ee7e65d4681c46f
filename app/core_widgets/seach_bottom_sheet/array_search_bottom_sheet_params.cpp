#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet_params.h"

#include "app/core_widgets/fields/functions/server_values.h"

#include <QMetaEnum>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

const QString kNull = u"null"_s;

QString itemsText(const FieldItems &items)
{
    QStringList parts;
    for (const FieldItem &item : items)
        parts.append(textForm(fieldItemToJson(item)).value_or(kNull));
    return u'[' + parts.join(u", "_s) + u']';
}

QString setOrNull(bool set, const QString &what)
{
    return set ? what : kNull;
}

QString variantText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : kNull;
}

} // namespace

QString ArraySearchBottomSheetParams::toString() const
{
    const QString apiTypeText = apiType ? u"FieldApiTypeEnum."_s
                                              + QString::fromLatin1(QMetaEnum::fromType<FieldApiTypeEnum>().valueToKey(
                                                  static_cast<int>(*apiType)))
                                        : kNull;
    return u"ArraySearchBottomSheetParams{bottomSheetHeight: "_s
           + (bottomSheetHeight ? QString::number(*bottomSheetHeight) : kNull) + u", hintText: "_s
           + hintText.value_or(kNull) + u", textEditingController: "_s
           + (textEditingController ? u"TextEditingController(text: "_s + textEditingController->text() + u')' : kNull)
           + u", searchArray: "_s + (searchArray ? itemsText(*searchArray) : kNull) + u", leftIcon: "_s
           + variantText(leftIcon) + u", selectedItem: "_s + (selectedItem ? itemsText(*selectedItem) : kNull)
           + u", rightIcon: "_s + variantText(rightIcon) + u", customBodyWidget: "_s + variantText(customBodyWidget)
           + u", onRightIconClicked: "_s + setOrNull(bool(onRightIconClicked), u"Closure"_s)
           + u", onSearchFiledChanged: "_s + setOrNull(bool(onSearchFiledChanged), u"Closure"_s)
           + u", itemBuilder: "_s + setOrNull(itemBuilder.has_value(), u"Closure"_s) + u", isLocalSearch: "_s
           + (isLocalSearch ? (*isLocalSearch ? u"true"_s : u"false"_s) : kNull) + u", url: "_s + url.value_or(kNull)
           + u", apiType: "_s + apiTypeText + u", onClick: "_s + setOrNull(bool(onClick), u"Closure"_s) + u'}';
}

} // namespace orvane::fields
