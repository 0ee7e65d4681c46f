/*
 * Picks single settings out of a field's edit HTML by plain text search, without parsing the
 * markup. The readers share the optional html string and change nothing, so they can be called in
 * any order. A reading that finds no match gives none, while the flag tests give false.
 */
#include "app/core_widgets/fields/integrations/app_field_edit_html.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields::integrations {

bool AppFieldEditHtml::has(const QString &text) const
{
    return html && html->contains(text);
}

std::optional<QString> AppFieldEditHtml::configNumber(const QString &attribute) const
{
    if (!html || html->isEmpty())
        return std::nullopt;
    // The attribute name is escaped so that it matches literally. For "data-config", both
    // data-config="12" and data-config=\"12\" capture 12. An empty pair of quotes also matches and
    // captures an empty string, so callers test for empty as well as none.
    const QRegularExpression pattern(QRegularExpression::escape(attribute) + uR"(=\\?"(\d*)\\?")"_s);
    const QRegularExpressionMatch match = pattern.match(*html);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<QString> AppFieldEditHtml::defaultObjectKey() const
{
    if (!html)
        return std::nullopt;
    const qsizetype at = html->indexOf(u"data-keys"_s);
    if (at < 0)
        return std::nullopt;
    const qsizetype open = html->indexOf(u"=\""_s, at);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = html->indexOf(u'"', open + 2);
    if (close < 0)
        return std::nullopt;
    return html->mid(open + 2, close - open - 2);
}

std::optional<QString> AppFieldEditHtml::parentReference() const
{
    if (!html)
        return std::nullopt;
    const qsizetype at = html->indexOf(u"data-parent-customfield"_s);
    if (at < 0)
        return std::nullopt;
    const qsizetype open = html->indexOf(u'"', at);
    const qsizetype close = open < 0 ? -1 : html->indexOf(u'"', open + 1);
    if (close < 0)
        return std::nullopt;
    return u"customfield_"_s + html->mid(open + 1, close - open - 1);
}

bool AppFieldEditHtml::isMultiple() const { return has(u"multiple=\"multiple\""_s); }
bool AppFieldEditHtml::isCloudMultiple() const { return has(u"&quot;multiple&quot;:true"_s); }
bool AppFieldEditHtml::isDeprecated() const { return has(u"data-deprecated=\"true\""_s); }

} // namespace orvane::fields::integrations
