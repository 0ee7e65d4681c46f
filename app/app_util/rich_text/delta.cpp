#include "app/app_util/rich_text/delta.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text {

Delta &Delta::push(DeltaOp op)
{
    if (op.isText() && op.text().isEmpty())
        return *this;
    if (op.isText() && !m_ops.isEmpty()) {
        DeltaOp &last = m_ops.last();
        if (last.isText() && last.attributes == op.attributes) {
            std::get<QString>(last.insert) += op.text();
            return *this;
        }
    }
    m_ops.append(std::move(op));
    return *this;
}

Delta &Delta::insert(const QString &text, const QVariantMap &attributes)
{
    return push(DeltaOp{text, attributes});
}

Delta &Delta::insert(const Embed &embed, const QVariantMap &attributes)
{
    return push(DeltaOp{embed, attributes});
}

Delta &Delta::concat(const Delta &other)
{
    for (const DeltaOp &op : other.m_ops)
        push(op);
    return *this;
}

void Delta::trimTrailingBlanks()
{
    if (m_ops.isEmpty() || !m_ops.last().isText())
        return;
    QString &text = std::get<QString>(m_ops.last().insert);
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
    if (text.isEmpty())
        m_ops.removeLast();
}

qsizetype Delta::length() const
{
    qsizetype n = 0;
    for (const DeltaOp &op : m_ops)
        n += op.length();
    return n;
}

QString Delta::toPlainText() const
{
    QString out;
    out.reserve(length());
    for (const DeltaOp &op : m_ops) {
        if (op.isText())
            out += op.text();
        else
            out += QChar(kEmbedCharacter);
    }
    return out;
}

json::JsonValue Delta::toJson() const
{
    json::ArrayWriter list;
    for (const DeltaOp &op : m_ops) {
        json::ObjectWriter item;
        if (op.isText()) {
            item.add("insert", op.text());
        } else {
            json::ObjectWriter embed;
            embed.add(op.embed().type.toStdString(), json::JsonValue::fromVariant(op.embed().data));
            item.add("insert", std::move(embed));
        }
        if (!op.attributes.isEmpty())
            item.add("attributes", json::JsonValue::fromVariant(op.attributes));
        list.push(std::move(item));
    }
    return std::move(list).build();
}

Delta Delta::fromJson(const json::Node &list)
{
    Delta delta;
    list.items([&](const json::Node &item) {
        item.expect(json::Kind::Object);
        if (!item.present("insert"))
            return 0;
        QVariantMap attributes;
        item.with("attributes", [&](const json::Node &a) {
            if (a.isNull())
                return;
            a.expect(json::Kind::Object);
            attributes = a.toValue().toVariant().toMap();
        });
        item.with("insert", [&](const json::Node &insert) {
            if (insert.isText()) {
                delta.push(DeltaOp{insert.toText(), attributes});
                return;
            }
            insert.expect(json::Kind::Object);
            if (insert.size() != 1)
                insert.fail(u"an embed holds exactly one entry"_s);
            insert.forEachMember([&](std::string_view key, const json::Node &data) {
                Embed embed{QString::fromUtf8(key.data(), qsizetype(key.size())), data.toValue().toVariant()};
                delta.push(DeltaOp{embed, attributes});
            });
        });
        return 0;
    });
    return delta;
}

Either<json::JsonError, Delta> Delta::parse(QByteArrayView bytes)
{
    return json::parseWith(bytes, [](const json::Node &root) { return fromJson(root); });
}

} // namespace orvane::rich_text
