#pragma once

// The advanced search form as JQL: a pure function of what the user chose in
// the form (the contain text, the chosen projects, statuses, types, further
// fields, assignees and order fields). Every literal is written through
// Jql::quote; field and order names from the site's own lists go in as they
// are when they are plain JQL names, else quoted.

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::advance_search {

// One further field of the form: a field with suggestions gives one clause
// per chosen value ("name = value"), a text field one clause for its text
// ("name ~ text").
struct AdvancedSearchOtherClause {
    QString name;
    bool isText = false;
    QString text;
    QStringList values;
    bool operator==(const AdvancedSearchOtherClause &) const = default;
};

struct AdvancedSearchFormInput {
    QString containText;
    QStringList projectKeys;
    QStringList statusNames;
    QStringList typeNames;
    QList<AdvancedSearchOtherClause> otherFields;
    // Account ids on Cloud, user names on Data Center.
    QStringList assigneeIds;
    QStringList orderNames;
    QString sortOrder = QStringLiteral("ASC");
    bool operator==(const AdvancedSearchFormInput &) const = default;
};

class AdvanceSearchJql
{
public:
    // The JQL of the form; empty when nothing is chosen.
    static QString getProjectJql(const AdvancedSearchFormInput &form);

    // The contain text as the key to look up: empty stays empty, a text with
    // "https://" or "http://" is reduced to the issue key of the URL, any other
    // text is returned as it is.
    static QString getText(const QString &containText);

    // The issue key at the end of an issue URL: a sign-in URL (any URL with
    // "login") is percent-decoded twice, any other URL loses its query and
    // fragment; then one trailing "/" is dropped and the part after the last
    // "/" kept, cut at the first "&", "?" or "#".
    static QString getIssueKeyFromUrl(const QString &url);

    // A field or order name as JQL: plain names (letters, digits, "_", ".",
    // "cf[n]") and names the site already gives as a JQL string pass; any
    // other name is quoted.
    static QString fieldName(const QString &name);
};

} // namespace orvane::advance_search
