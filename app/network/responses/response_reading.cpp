#include "app/network/responses/response_reading.h"

#include <QLocale>

namespace orvane::responses::detail {

QString textOrEmpty(const json::Node &node, std::string_view key)
{
    return node.optText(key).value_or(QString());
}

QString textForm(const json::Node &value)
{
    switch (value.kind()) {
    case json::Kind::Text: return value.toText();
    case json::Kind::Integer: return QString::number(value.toInt());
    case json::Kind::Real: return QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest);
    case json::Kind::Flag: return value.toFlag() ? QStringLiteral("true") : QStringLiteral("false");
    default: value.fail(QStringLiteral("expected text or number, found %1").arg(json::kindName(value.kind())));
    }
}

std::optional<QString> optTextForm(const json::Node &node, std::string_view key)
{
    return node.with(key, [](const json::Node &n) -> std::optional<QString> {
        if (n.isNull())
            return std::nullopt;
        return textForm(n);
    });
}

} // namespace orvane::responses::detail
