// JQL literals and the sort and quick-search rewrites of the issue lists.

#include "app/network/extensions/jql/jql.h"
#include "tests/app/network/extensions/jql/jql_check.h"

#include <gtest/gtest.h>

namespace jql_rewrite_test {

using namespace orvane::network;
using namespace Qt::Literals::StringLiterals;

TEST(JqlQuote, escapesQuotesBackslashesAndControlCharacters)
{
    const QList<std::pair<QString, QString>> cases{
        {u"ABC-1"_s, u"\"ABC-1\""_s},
        {u"it's"_s, u"\"it's\""_s},
        {u"a \"b\""_s, u"\"a \\\"b\\\"\""_s},
        {u"C:\\temp"_s, u"\"C:\\\\temp\""_s},
        {u"tab\there"_s, u"\"tab\\there\""_s},
        {u"two\r\nlines"_s, u"\"two\\r\\nlines\""_s},
        {u"bell\u0007"_s, u"\"bell\\u0007\""_s},
    };
    for (const auto &[literal, quoted] : cases)
        EXPECT_EQ(Jql::quote(literal), quoted) << literal.toStdString();
}

TEST(JqlRewrite, orderByIsFoundInAnyCaseOutsideLiterals)
{
    // The position is where the word "order" starts: "project = ABC " fills 0 to 13, which gives
    // 14. In the third case the quoted "order by" is passed over and the real one is found at 21.
    // "reorder by" does not count, as the keyword must begin a word.
    const QList<std::pair<QString, qsizetype>> cases{
        {u"project = ABC ORDER BY created DESC"_s, 14},
        {u"project = ABC order   by created"_s, 14},
        {u"summary ~ \"order by\" Order By key"_s, 21},
        {u"summary ~ 'order by me'"_s, -1},
        {u"reorder by = 1"_s, -1},
        {u"project = ABC"_s, -1},
    };
    for (const auto &[jql, at] : cases)
        EXPECT_EQ(Jql::orderByPosition(jql), at) << jql.toStdString();
}

TEST(JqlRewrite, sortKeepsTheQueryAndReplacesItsOrder)
{
    // The text before the old order keeps its trailing space and the new order brings its own,
    // hence two spaces.
    EXPECT_EQ(Jql::withSort(u"project = ABC ORDER BY created DESC"_s, u"Due date"_s, true),
              u"project = ABC  ORDER BY \"Due date\" ASC"_s);
    EXPECT_EQ(Jql::withSort(u"summary ~ \"Order by\""_s, u"Key"_s, false),
              u"summary ~ \"Order by\" ORDER BY \"Key\" DESC"_s);
    EXPECT_EQ(Jql::withSort(u"project = X"_s, u"Story \"points\""_s, false),
              u"project = X ORDER BY \"Story \\\"points\\\"\" DESC"_s);
}

TEST(JqlRewrite, quickSearchClauseGoesBeforeTheOrderAndComesOutAgain)
{
    const QString base = u"assignee = currentUser() order by created"_s;
    // The clause is inserted ahead of "order by", since a condition after the ordering would not
    // be valid JQL.
    const QString withKey = Jql::withClause(base, Jql::keyClause(u"ABC-1"_s));
    EXPECT_EQ(withKey, u"assignee = currentUser()  AND key = \"ABC-1\" order by created"_s);
    // Taking the clause out does not restore the base exactly: the space added with it remains, so
    // the result has two spaces before "order by".
    EXPECT_EQ(Jql::withoutClause(withKey, Jql::keyClause(u"ABC-1"_s)),
              u"assignee = currentUser()  order by created"_s);
    // With no order in the query, the clause goes at the end.
    EXPECT_EQ(Jql::withClause(u"project = A"_s, Jql::textClause(u"it's \\ \"x\""_s)),
              u"project = A AND text ~ \"it's \\\\ \\\"x\\\"\""_s);
    // Only the list's own clause is taken out; the user's own key clause stays.
    const QString users = u"project = A AND key = 'A-1'"_s;
    EXPECT_EQ(Jql::withoutClause(users, Jql::keyClause(u"B-2"_s)), users);
}

TEST(JqlRewrite, everyBuiltQueryPassesTheReferenceGrammar)
{
    const QString base = u"assignee = currentUser() order by created DESC"_s;
    QStringList built;
    // Each text goes through five builders. "order by" is among them to show that a value spelled
    // like the keyword stays inside its quotes, and the line break to show that it reaches the
    // grammar escaped.
    for (const QString &text : {u"ABC-1"_s, u"it's"_s, u"C:\\temp"_s, u"tab\there"_s, u"order by"_s,
                                u"\"quoted\""_s, u"two\r\nlines"_s, u"bell\u0007"_s}) {
        built << Jql::withClause(base, Jql::keyClause(text)) << Jql::withClause(base, Jql::textClause(text))
              << Jql::withSort(u"project = ABC ORDER BY created DESC"_s, text, true)
              << u"key in ("_s + Jql::quote(text) + u")"_s << u"project = "_s + Jql::quote(text);
    }
    built << Jql::withSort(u"summary ~ \"order by\" ORDER BY key"_s, u"Due date"_s, false);
    // Comparing with an empty list, not just its size, prints the refused queries and their errors
    // on failure.
    EXPECT_EQ(orvane::test::jqlSyntaxErrors(built), QStringList());
    // The checker does refuse what the grammar refuses.
    EXPECT_EQ(orvane::test::jqlSyntaxErrors({u"project = 'unterminated"_s}).size(), 1);
}

} // namespace jql_rewrite_test
