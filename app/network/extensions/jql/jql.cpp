#include "app/network/extensions/jql/jql.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString Jql::quote(const QString &literal)
{
    QString out;
    out.reserve(literal.size() + 2);
    out += u'"';
    for (const QChar c : literal) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

} // namespace orvane::network
