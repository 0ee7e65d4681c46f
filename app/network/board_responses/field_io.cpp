#include "app/network/board_responses/field_io.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::models::field_io {

QString textForm(const json::Node &value)
{
    switch (value.kind()) {
    case json::Kind::Text: return value.toText();
    case json::Kind::Integer: return QString::number(value.toInt());
    case json::Kind::Real: return QString::number(value.toReal(), 'g', 17);
    default: return QString::fromUtf8(value.toValue().serialize());
    }
}

std::optional<qint64> optIntOrText(const json::Node &n, std::string_view k)
{
    return n.with(k, [](const json::Node &v) -> std::optional<qint64> {
        switch (v.kind()) {
        case json::Kind::Null: return std::nullopt;
        case json::Kind::Integer: return v.toInt();
        case json::Kind::Text: {
            bool ok = false;
            const qint64 value = v.toText().trimmed().toLongLong(&ok);
            if (!ok)
                v.fail(u"expected an integer or a text holding one, found \"%1\""_s.arg(v.toText()));
            return value;
        }
        default:
            v.fail(u"expected an integer or a text holding one, found %1"_s.arg(json::kindName(v.kind())));
        }
    });
}

} // namespace orvane::models::field_io
