#include "app/screens/chat_with_ai_screen/bloc/chat_issue_text.h"

#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::chat_with_ai {

QString plainMapText(const json::Node &node)
{
    switch (node.kind()) {
    case json::Kind::Null:
        return u"null"_s;
    case json::Kind::Flag:
        return node.toFlag() ? u"true"_s : u"false"_s;
    case json::Kind::Integer:
        return QString::number(node.toInt());
    case json::Kind::Real: {
        const double d = node.toReal();
        if (std::isfinite(d) && std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d)) + u".0"_s;
        return QString::number(d, 'g', 17);
    }
    case json::Kind::Text:
        return node.toText();
    case json::Kind::List: {
        QStringList items = node.items([](const json::Node &item) { return plainMapText(item); });
        return u'[' + items.join(u", "_s) + u']';
    }
    case json::Kind::Object: {
        QStringList entries;
        node.forEachMember([&entries](std::string_view key, const json::Node &value) {
            entries.append(QString::fromUtf8(key.data(), qsizetype(key.size())) + u": "_s + plainMapText(value));
        });
        return u'{' + entries.join(u", "_s) + u'}';
    }
    }
    return {};
}

} // namespace orvane::chat_with_ai
