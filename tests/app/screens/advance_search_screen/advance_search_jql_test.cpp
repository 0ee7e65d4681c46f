// The advanced search form as JQL: one table of form states with their exact
// JQL (each also checked by the reference JQL grammar), the issue key taken
// from pasted URLs, and the form's share of the search screen by width.

#include "app/screens/advance_search_screen/bloc/advance_search_bloc.h"
#include "app/screens/advance_search_screen/bloc/advance_search_jql.h"
#include "tests/app/network/extensions/jql/jql_check.h"

#include <gtest/gtest.h>

namespace advance_search_jql_test {

using namespace orvane::advance_search;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table: the name labels a failed comparison, and an empty jql means that the form
// must give no query.
struct JqlCase {
    const char *name;
    AdvancedSearchFormInput form;
    QString jql;
};

// Fills the text alone, so the expected JQL is just the three text clauses in their parentheses.
AdvancedSearchFormInput withText(const QString &text)
{
    AdvancedSearchFormInput f;
    f.containText = text;
    return f;
}

QList<JqlCase> jqlCases()
{
    // The expected strings are compared character by character, so the uneven blanks in the lists
    // below are part of the contract. Any new case is picked up by both the comparison and the
    // grammar check.
    QList<JqlCase> cases;
    cases.append({"empty form", {}, QString()});

    // The sort order is left at its default, which comes out as ASC.
    AdvancedSearchFormInput order;
    order.orderNames = {u"created"_s};
    cases.append({"order field alone", order, u"ORDER BY created ASC"_s});

    // The direction is repeated after each name. Plain names and the cf[10016] form stay bare,
    // while "Story Points" is quoted because of its blank.
    AdvancedSearchFormInput orders;
    orders.orderNames = {u"created"_s, u"cf[10016]"_s, u"Story Points"_s};
    orders.sortOrder = u"DESC"_s;
    cases.append({"several order fields share the order", orders,
                  u"ORDER BY created DESC, cf[10016] DESC, \"Story Points\" DESC"_s});

    // Shows the order of the parts: text, project, status, further fields, assignee, then ORDER BY
    // without an AND before it. The two label values become two clauses joined by AND, so an issue
    // must carry both labels.
    AdvancedSearchFormInput worked;
    worked.containText = u"login"_s;
    worked.projectKeys = {u"ABC"_s, u"XYZ"_s};
    worked.statusNames = {u"Open"_s};
    worked.otherFields = {{u"labels"_s, false, {}, {u"a"_s, u"b"_s}}};
    worked.assigneeIds = {u"123"_s};
    worked.orderNames = {u"created"_s};
    worked.sortOrder = u"DESC"_s;
    cases.append({"every kind of field", worked,
                  u"(summary ~ \"login\" OR description ~ \"login\" OR text ~ \"login\") AND project in (\"ABC\", "
                  u"\"XYZ\") AND status in (\"Open\" ) AND labels = \"a\" AND labels = \"b\" AND Assignee in "
                  u"(\"123\") ORDER BY created DESC"_s});

    // Double quotes get a backslash and the apostrophe stays as it is. After the C++ escapes are
    // resolved, the value reads "it's \"done\"" in the JQL.
    cases.append({"apostrophes and double quotes", withText(u"it's \"done\""_s),
                  u"(summary ~ \"it's \\\"done\\\"\" OR description ~ \"it's \\\"done\\\"\" OR text ~ \"it's "
                  u"\\\"done\\\"\")"_s});
    // Each backslash is doubled. A single one at the end would escape the closing quote and leave
    // the string open.
    cases.append({"a trailing backslash", withText(u"C:\\tmp\\"_s),
                  u"(summary ~ \"C:\\\\tmp\\\\\" OR description ~ \"C:\\\\tmp\\\\\" OR text ~ \"C:\\\\tmp\\\\\")"_s});
    // The URL is replaced by its issue key before the clauses are built.
    cases.append({"an issue URL by https", withText(u"https://acme.example/browse/ABC-12"_s),
                  u"(summary ~ \"ABC-12\" OR description ~ \"ABC-12\" OR text ~ \"ABC-12\")"_s});
    // The slash after the key and the query are both dropped, so ABC-3/?focus=1 gives ABC-3.
    cases.append({"an issue URL by http with a query", withText(u"http://acme.example/browse/ABC-3/?focus=1"_s),
                  u"(summary ~ \"ABC-3\" OR description ~ \"ABC-3\" OR text ~ \"ABC-3\")"_s});

    // Status comes before issuetype whatever the order of assignment here. Both lists put a blank
    // before each comma and before the closing parenthesis, which the project list does not.
    AdvancedSearchFormInput types;
    types.typeNames = {u"Task"_s, u"Sub-task"_s};
    types.statusNames = {u"In Progress"_s, u"Done"_s};
    cases.append({"types and statuses with blanks", types,
                  u"status in (\"In Progress\" , \"Done\" ) AND issuetype in (\"Task\" , \"Sub-task\" )"_s});

    AdvancedSearchFormInput further;
    // The flag picks the form of a further field: true gives one ~ clause from the text, false
    // gives one = clause per listed value. The cf[10016] entry has an empty text and adds no
    // clause. A name that already has quotes, like "Team", is not quoted a second time, while Epic
    // Link gets its quotes here.
    further.projectKeys = {u"EX"_s};
    further.otherFields = {{u"summary"_s, true, u"say \"hi\""_s, {}},
                           {u"cf[10016]"_s, true, QString(), {}},
                           {u"labels"_s, false, {}, {u"ui design"_s}},
                           {u"Epic Link"_s, false, {}, {u"EX-1"_s}},
                           {u"\"Team\""_s, false, {}, {u"Blue"_s}}};
    // Assignees are joined by a comma without a blank, with the same escaping: bo"b becomes bo\"b
    // and the apostrophe is kept.
    further.assigneeIds = {u"ann.o'neil"_s, u"bo\"b"_s};
    cases.append({"further fields and assignees", further,
                  u"project in (\"EX\") AND summary ~ \"say \\\"hi\\\"\" AND labels = \"ui design\" AND \"Epic "
                  u"Link\" = \"EX-1\" AND \"Team\" = \"Blue\" AND Assignee in (\"ann.o'neil\",\"bo\\\"b\")"_s});

    // A name that is no plain word is quoted as a whole, and the quotes inside a value are
    // escaped, so the OR and the parentheses remain part of the literals. The comma in the order
    // name likewise stays inside one quoted name and does not start a second one.
    AdvancedSearchFormInput hostile;
    hostile.otherFields = {{u"labels = x OR project"_s, false, {}, {u"a\") OR (project = \"B"_s}}};
    hostile.orderNames = {u"created, key"_s};
    cases.append({"names and values that try to add clauses", hostile,
                  u"\"labels = x OR project\" = \"a\\\") OR (project = \\\"B\" ORDER BY \"created, key\" ASC"_s});
    return cases;
}

TEST(AdvanceSearchJql, formStatesGiveExactValidJql)
{
    QStringList nonEmpty;
    // The empty form is left out of the grammar check; the other strings are collected and checked
    // in a single call after the loop.
    for (const JqlCase &c : jqlCases()) {
        EXPECT_EQ(AdvanceSearchJql::getProjectJql(c.form), c.jql) << c.name;
        if (!c.jql.isEmpty())
            nonEmpty << c.jql;
    }
    EXPECT_EQ(orvane::test::jqlSyntaxErrors(nonEmpty), QStringList());
}

TEST(AdvanceSearchJql, issueKeyFromUrl)
{
    // One slash after the key is accepted, but a second one gives no key. Slashes inside a query,
    // as in filter=a/b, do not count. The login URLs carry the path percent-encoded: %2F needs one
    // decoding, while %252F turns into %2F and then into a slash, so it needs two.
    const QList<std::pair<QString, QString>> cases = {
        {u"https://acme.example/browse/ABC-1"_s, u"ABC-1"_s},
        {u"https://acme.example/browse/ABC-1/"_s, u"ABC-1"_s},
        {u"https://acme.example/browse/ABC-1//"_s, QString()},
        {u"https://acme.example/browse/ABC-1?focusedCommentId=5"_s, u"ABC-1"_s},
        {u"https://acme.example/browse/ABC-1#comment-5"_s, u"ABC-1"_s},
        {u"http://acme.example/projects/ABC/issues/ABC-9?filter=a/b"_s, u"ABC-9"_s},
        {u"https://acme.example/login.jsp?os_destination=%2Fbrowse%2FABC-4&page_caps="_s, u"ABC-4"_s},
        {u"https://acme.example/login?dest=%252Fbrowse%252FABC-7%2526x%253D1"_s, u"ABC-7"_s},
        {u"https://acme.example/login.jsp?os_destination=%2Fbrowse%2FABC-5%3Fx"_s, u"ABC-5"_s},
    };
    for (const auto &[url, key] : cases)
        EXPECT_EQ(AdvanceSearchJql::getIssueKeyFromUrl(url), key) << url.toStdString();

    // Text without a URL comes back unchanged, without upper-casing. When a URL is found, the
    // words around it are dropped and only the key is left.
    EXPECT_EQ(AdvanceSearchJql::getText(QString()), QString());
    EXPECT_EQ(AdvanceSearchJql::getText(u"abc-1"_s), u"abc-1"_s);
    EXPECT_EQ(AdvanceSearchJql::getText(u"see https://acme.example/browse/EX-2"_s), u"EX-2"_s);
}

TEST(AdvanceSearchJql, formShareByScreenWidth)
{
    // Each limit is tested on both sides: up to 640 the form takes the full width, from 641 to 779
    // it takes 0.4, and from 780 on a quarter. The large layout starts at 641, together with the
    // first split.
    const QList<std::tuple<double, double, bool>> cases = {
        {400, 1.0, false}, {640, 1.0, false}, {641, 0.4, true}, {779, 0.4, true}, {780, 0.25, true}, {1400, 0.25, true}};
    for (const auto &[width, share, large] : cases) {
        EXPECT_DOUBLE_EQ(AdvanceSearchBloc::startShare(width), share) << width;
        EXPECT_EQ(AdvanceSearchBloc::isDesktopLarge(width), large) << width;
    }
}

} // namespace

} // namespace advance_search_jql_test
