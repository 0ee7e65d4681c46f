// The list's rows kept as pages: a copy (a delivered state, the model) keeps
// what it held while the bloc changes, removes or appends rows, and rows are
// found across page borders.

#include "app/screens/issue_list_screen/bloc/issue_rows.h"

#include <gtest/gtest.h>

namespace issue_rows_test {

using namespace orvane::issue_list;
using orvane::responses::issue::Fields;
using orvane::responses::issue::Issue;
using namespace Qt::Literals::StringLiterals;

namespace {

Issue issue(int n, const QString &summary = QString())
{
    Issue i;
    i.id = QString::number(10000 + n);
    i.key = u"DEMO-%1"_s.arg(n);
    Fields f;
    f.summary = summary.isEmpty() ? u"Issue %1"_s.arg(n) : summary;
    i.fields = f;
    return i;
}

QList<Issue> page(int first, int count)
{
    QList<Issue> out;
    for (int n = first; n < first + count; ++n)
        out << issue(n);
    return out;
}

QStringList keys(const IssueRows &rows)
{
    QStringList out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.at(i).key.value_or(QString());
    return out;
}

} // namespace

TEST(IssueRows, aCopyKeepsItsRowsWhileTheOriginalChangesRemovesAndAppends)
{
    IssueRows rows(page(1, 3));
    rows.append(page(4, 2));
    rows.append({});
    ASSERT_EQ(keys(rows), (QStringList{u"DEMO-1"_s, u"DEMO-2"_s, u"DEMO-3"_s, u"DEMO-4"_s, u"DEMO-5"_s}));
    EXPECT_EQ(rows.indexOf(issue(4)), 3);
    EXPECT_EQ(rows.indexOf(issue(9)), -1);

    const IssueRows delivered = rows;
    EXPECT_EQ(delivered, rows);

    rows.change(3).fields->summary = u"Renamed"_s;
    rows.replace(0, issue(1, u"Also renamed"_s));
    EXPECT_EQ(delivered.at(3).fields->summary, u"Issue 4"_s);
    EXPECT_EQ(delivered.at(0).fields->summary, u"Issue 1"_s);
    EXPECT_EQ(rows.at(3).fields->summary, u"Renamed"_s);
    // Identity, not content: the same issues in the same order.
    EXPECT_EQ(delivered, rows);

    EXPECT_EQ(rows.takeAt(2).key, u"DEMO-3"_s);
    rows.append(page(6, 1));
    EXPECT_EQ(keys(rows), (QStringList{u"DEMO-1"_s, u"DEMO-2"_s, u"DEMO-4"_s, u"DEMO-5"_s, u"DEMO-6"_s}));
    EXPECT_EQ(rows.at(2).fields->summary, u"Renamed"_s);
    EXPECT_EQ(keys(delivered), (QStringList{u"DEMO-1"_s, u"DEMO-2"_s, u"DEMO-3"_s, u"DEMO-4"_s, u"DEMO-5"_s}));
    EXPECT_NE(delivered, rows);

    // A page emptied by removals leaves no hole.
    IssueRows small(page(1, 1));
    small.append(page(2, 1));
    small.takeAt(0);
    EXPECT_EQ(keys(small), QStringList{u"DEMO-2"_s});
    small.takeAt(0);
    EXPECT_TRUE(small.isEmpty());
    EXPECT_EQ(small, IssueRows());
    EXPECT_EQ(IssueRows(page(1, 4)).toList(), page(1, 4));
}

} // namespace issue_rows_test
