// The sort sheet's choice rules, the queues sheet's rows and the QR title.

#include "app/app_localization/app_localization.h"
#include "app/screens/issue_list_screen/sheets/issue_list_sheets.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace issue_list_sheets_test {

using namespace orvane;
using namespace orvane::issue_list;
using namespace Qt::Literals::StringLiterals;

namespace {

SortField issueListSheetsField(const QString &id, const QString &name, bool chosen = false, bool asc = false)
{
    SortField f;
    f.id = id;
    f.name = name;
    f.chosen = chosen;
    f.asc = asc;
    return f;
}

QStringList rows(const SortersChoiceModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex i = m.index(r);
        out << i.data(SortersChoiceModel::NameRole).toString() +
                   (i.data(SortersChoiceModel::ChosenRole).toBool()
                        ? (i.data(SortersChoiceModel::AscRole).toBool() ? u" ↑"_s : u" ↓"_s)
                        : QString());
    }
    return out;
}

} // namespace

TEST(SortersChoiceModel, oneFieldIsChosenAtATimeAndANewChoiceStartsAscending)
{
    SortersChoiceModel m({issueListSheetsField(u"created"_s, u"Created"_s, true, true), issueListSheetsField(u"duedate"_s, u"Due date"_s),
                          issueListSheetsField(u"priority"_s, u"Priority"_s)});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows(m), (QStringList{u"Created ↑"_s, u"Due date"_s, u"Priority"_s}));

    m.tapRow(2);
    EXPECT_EQ(rows(m), (QStringList{u"Created"_s, u"Due date"_s, u"Priority ↑"_s}));
    EXPECT_FALSE(m.fields().at(0).asc) << "the old choice becomes descending";
    m.flipArrow(2);
    EXPECT_EQ(rows(m), (QStringList{u"Created"_s, u"Due date"_s, u"Priority ↓"_s}));
    EXPECT_TRUE(m.canFinish());
    EXPECT_EQ(m.chosen()->id, u"priority"_s);

    // Tapping the chosen row un-chooses it; nothing can be handed on then.
    m.tapRow(2);
    EXPECT_FALSE(m.canFinish());
    EXPECT_FALSE(m.chosen().has_value());
}

TEST(SortersChoiceModel, theSearchMatchesNamesInAnyCaseAndKeepsTheFilteredView)
{
    SortersChoiceModel m({issueListSheetsField(u"created"_s, u"Created"_s), issueListSheetsField(u"duedate"_s, u"Due date"_s), SortField()});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setSearchText(u"DUE"_s);
    EXPECT_EQ(rows(m), QStringList{u"Due date"_s});
    m.tapRow(0);
    EXPECT_EQ(rows(m), QStringList{u"Due date ↑"_s}) << "choosing keeps the filter";
    m.setSearchText(QString());
    EXPECT_EQ(rows(m), (QStringList{u"Created"_s, u"Due date ↑"_s, QString()})) << "a field without a name matches the empty text";
    SortersChoiceModel empty({});
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_FALSE(empty.canFinish());
}

TEST(IssueListSheets, queueRowsAndTheQrTitle)
{
    localization::AppLocalization::reload(QLocale(QLocale::English));
    ServiceDeskQueue all;
    all.id = -1;
    all.name = u"allTicketsQueue"_s;
    all.count = 7;
    all.isSelected = true;
    ServiceDeskQueue mine;
    mine.id = 3;
    mine.name = u"Assigned to me"_s;
    QueueChoiceModel m({all, mine});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m.index(0).data(QueueChoiceModel::TitleRole).toString(), u"All tickets"_s);
    EXPECT_EQ(m.index(0).data(QueueChoiceModel::CountRole).toString(), u"7"_s);
    EXPECT_TRUE(m.index(0).data(QueueChoiceModel::SelectedRole).toBool());
    EXPECT_EQ(m.index(1).data(QueueChoiceModel::TitleRole).toString(), u"Assigned to me"_s);
    EXPECT_FALSE(m.index(1).data(QueueChoiceModel::HasCountRole).toBool());

    EXPECT_EQ(IssueListSheets::qrTitle(u"assignedToMe"_s),
              localization::AppLocalization::current()->text(u"assignedToMe"_s, QString()));
    EXPECT_EQ(IssueListSheets::qrTitle(u"Open bugs of mine"_s), u"Open\u00A0bugs\u00A0of\u00A0mine"_s);
}

} // namespace issue_list_sheets_test
