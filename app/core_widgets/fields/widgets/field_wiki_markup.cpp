#include "app/core_widgets/fields/widgets/field_wiki_markup.h"

#include "app/network/app_service/active_account.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"

namespace orvane::fields {

Either<json::JsonError, QString> convertJsonToMarkdown(const json::JsonValue &delta)
{
    const auto account = network::CurrentAccount::get();
    rich_text::ConvertContext context;
    context.isCloud = account && account->isCloud;
    context.baseUrl = account ? account->baseUrl : QString();
    const rich_text::WikiMarkupConverter converter(context, rich_text::WikiMarkupConverter::Flavour::Field);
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
