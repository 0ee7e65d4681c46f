/*
 * Turns the choices of the advanced search form into one JQL string. getProjectJql adds a clause
 * for each part that is filled in, joined with AND in a fixed order, and puts ORDER BY last.
 * Values go through Jql::quote and field names through fieldName. A contain text that holds a URL
 * is first cut down to its issue key by getIssueKeyFromUrl, which getText uses too. The functions
 * are static and keep no form state between calls.
 */
#include "app/screens/advance_search_screen/bloc/advance_search_jql.h"

#include "app/network/extensions/jql/jql.h"

#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::advance_search {

namespace {

using network::Jql;

bool isUrl(const QString &text) { return text.contains(u"https://"_s) || text.contains(u"http://"_s); }

// A double-quoted JQL string whose inner quotes and backslashes are all escaped.
bool isQuotedString(const QString &name)
{
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (name.size() < 2 || !name.startsWith(u'"') || !name.endsWith(u'"'))
        return false;
    for (qsizetype i = 1; i < name.size() - 1; ++i) {
        const QChar c = name.at(i);
        if (c == u'\\') {
            // A backslash right before the last quote would escape it and leave the string open,
            // so "ab\" is refused.
            if (i + 1 >= name.size() - 1)
                return false;
            ++i;
        } else if (c == u'"' || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

// Appends with the joining rule: the first clause stands alone, later ones
// follow " AND ".
void join(QString &jql, const QString &clause)
{
    if (jql.isEmpty())
        jql = clause;
    else
        jql += u" AND "_s + clause;
}

// "name in ("A" , "B" )": each name quoted and followed by a blank, the
// further ones after a comma and a blank.
QString spacedList(const QStringList &names)
{
    QString out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += u", "_s;
        out += Jql::quote(names.at(i)) + u' ';
    }
    return out;
}

QStringList quoted(const QStringList &values)
{
    QStringList out;
    for (const QString &v : values)
        out << Jql::quote(v);
    return out;
}

// Anything but the exact text "DESC", including "desc" and an empty string, sorts ascending.
QString sortOrderOf(const QString &order) { return order == u"DESC"_s ? u"DESC"_s : u"ASC"_s; }

} // namespace

QString AdvanceSearchJql::fieldName(const QString &name)
{
    // The anchors make the whole name match, and \z, unlike $, also refuses a trailing line break.
    // "cf[10010]" passes as it is, while "Story Points" gets quoted.
    static const QRegularExpression plain(u"^(?:[A-Za-z0-9_.]+|cf\\[[0-9]+\\])\\z"_s);
    if (plain.match(name).hasMatch() || isQuotedString(name))
        return name;
    return Jql::quote(name);
}

QString AdvanceSearchJql::getProjectJql(const AdvancedSearchFormInput &form)
{
    QString jql;
    if (!form.containText.isEmpty()) {
        const QString t = isUrl(form.containText) ? getIssueKeyFromUrl(form.containText) : form.containText;
        const QString e = Jql::quote(t);
        // AND binds tighter than OR in JQL, so without the parentheses the later clauses would
        // restrict the last alternative alone.
        jql = u"(summary ~ "_s + e + u" OR description ~ "_s + e + u" OR text ~ "_s + e + u')';
    }
    if (!form.projectKeys.isEmpty())
        join(jql, u"project in ("_s + quoted(form.projectKeys).join(u", "_s) + u')');
    if (!form.statusNames.isEmpty())
        join(jql, u"status in ("_s + spacedList(form.statusNames) + u')');
    if (!form.typeNames.isEmpty())
        join(jql, u"issuetype in ("_s + spacedList(form.typeNames) + u')');
    for (const AdvancedSearchOtherClause &field : form.otherFields) {
        if (field.name.isEmpty())
            continue;
        const QString name = fieldName(field.name);
        if (field.isText) {
            if (!field.text.isEmpty())
                join(jql, name + u" ~ "_s + Jql::quote(field.text));
        } else {
            // Several values of one field give several clauses joined by AND, so an issue has to
            // match each of them.
            for (const QString &value : field.values)
                join(jql, name + u" = "_s + Jql::quote(value));
        }
    }
    if (!form.assigneeIds.isEmpty())
        join(jql, u"Assignee in ("_s + quoted(form.assigneeIds).join(u","_s) + u')');
    if (!form.orderNames.isEmpty()) {
        QStringList parts;
        const QString order = sortOrderOf(form.sortOrder);
        for (const QString &name : form.orderNames)
            parts << fieldName(name) + u' ' + order;
        // ORDER BY is no condition and so bypasses join(). Order names created and priority with
        // DESC give "ORDER BY created DESC, priority DESC", which stands alone when no clause came
        // before.
        const QString clause = u"ORDER BY "_s + parts.join(u", "_s);
        jql = jql.isEmpty() ? clause : jql + u' ' + clause;
    }
    return jql;
}

QString AdvanceSearchJql::getText(const QString &containText)
{
    if (containText.isEmpty())
        return QString();
    return isUrl(containText) ? getIssueKeyFromUrl(containText) : containText;
}

QString AdvanceSearchJql::getIssueKeyFromUrl(const QString &url)
{
    QString u = url;
    static const QRegularExpression queryStart(u"[?#]"_s);
    if (u.contains(u"login"_s)) {
        // The issue path stands encoded in the sign-in URL's query.
        u = QUrl::fromPercentEncoding(u.toUtf8());
        // The second pass undoes double encoding: "%252F" becomes "%2F" in the first pass and "/"
        // in this one.
        u = QUrl::fromPercentEncoding(u.toUtf8());
    } else if (const qsizetype query = u.indexOf(queryStart); query >= 0) {
        u.truncate(query);
    }
    // Must come before the cut at the last slash, or ".../browse/AB-1/" would give an empty key.
    if (u.endsWith(u'/'))
        u.chop(1);
    // Without any slash lastIndexOf gives -1, so mid(0) keeps the whole text.
    u = u.mid(u.lastIndexOf(u'/') + 1);
    // A decoded sign-in URL still carries the parameters behind the path: "AB-1&x=y" becomes
    // "AB-1".
    const qsizetype cut = u.indexOf(QRegularExpression(u"[&?#]"_s));
    if (cut >= 0)
        u.truncate(cut);
    return u;
}

} // namespace orvane::advance_search
