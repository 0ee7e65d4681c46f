#include "app/network/extensions/jql/jql.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString Jql::quote(const QString &literal)
{
    QString out;
    out.reserve(literal.size() + 2);
    out += u'"';
    for (const QChar c : literal) {
        switch (c.unicode()) {
        case u'\\':
        case u'"':
            out += u'\\';
            out += c;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

namespace {

bool matchesWordAt(const QString &text, qsizetype at, QStringView word)
{
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

qsizetype Jql::orderByPosition(const QString &jql)
{
    QChar quoteChar;
    for (qsizetype i = 0; i < jql.size(); ++i) {
        const QChar c = jql.at(i);
        if (!quoteChar.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quoteChar)
                quoteChar = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quoteChar = c;
            continue;
        }
        if (i > 0 && isWordChar(jql.at(i - 1)))
            continue;
        if (!matchesWordAt(jql, i, u"order"))
            continue;
        qsizetype j = i + 5;
        const qsizetype blanks = j;
        while (j < jql.size() && jql.at(j).isSpace())
            ++j;
        if (j == blanks || !matchesWordAt(jql, j, u"by"))
            continue;
        if (j + 2 < jql.size() && isWordChar(jql.at(j + 2)))
            continue;
        return i;
    }
    return -1;
}

QString Jql::withSort(const QString &jql, const QString &fieldName, bool ascending)
{
    const qsizetype at = orderByPosition(jql);
    const QString before = at < 0 ? jql : jql.left(at);
    return before + u" ORDER BY "_s + quote(fieldName) + (ascending ? u" ASC"_s : u" DESC"_s);
}

QString Jql::withClause(const QString &jql, const QString &clause)
{
    const qsizetype at = orderByPosition(jql);
    if (at < 0)
        return jql + clause;
    return jql.left(at).trimmed() + u' ' + clause + u' ' + jql.mid(at).trimmed();
}

QString Jql::withoutClause(const QString &jql, const QString &clause)
{
    QString out = jql;
    if (!clause.isEmpty()) {
        const qsizetype at = out.indexOf(clause);
        if (at >= 0)
            out.remove(at, clause.size());
    }
    return out.trimmed();
}

QString Jql::keyClause(const QString &text) { return u" AND key = "_s + quote(text); }

QString Jql::textClause(const QString &text) { return u" AND text ~ "_s + quote(text); }

} // namespace orvane::network
