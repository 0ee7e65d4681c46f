#include "app/core_widgets/fields/widgets/field_wiki_markup.h"

#include "app/core_widgets/rich_text_editor/account_context.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"

namespace orvane::fields {

Either<json::JsonError, QString> convertJsonToMarkdown(const json::JsonValue &delta)
{
    const rich_text::WikiMarkupConverter converter(rich_text::editor::accountContext(),
                                                   rich_text::WikiMarkupConverter::Flavour::Field);
    return json::readWith(delta.node(), [&converter](const json::Node &list) {
        return converter.convert(rich_text::Delta::fromJson(list));
    });
}

QString applyAttributes(const QVariantMap &attributes, const QString &text)
{
    return rich_text::WikiMarkupConverter::applyAttributes(attributes, text);
}

QString applyDefaultColort(const QString &text)
{
    return rich_text::WikiMarkupConverter::applyDefaultColour(text);
}

} // namespace orvane::fields
