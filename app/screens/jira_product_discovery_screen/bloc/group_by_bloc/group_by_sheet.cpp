/*
 * Offers the project's fields that may lay the board out in groups and applies the user's pick. A
 * filter on kind, clause name and current choice gives the candidates, and a search narrows these
 * to the shown rows that QML displays. The model copies the board's groupByField when it is built;
 * later picks and removals write both copies and then call apply(). A missing board gives an empty
 * list and turns picks and removals into no-ops.
 */
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_sheet.h"

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

bool canGroupBy(const JiraProductDiscoveryField &field, const ProjectField &chosen)
{
    if (typeIsOneOf(field, {u"jira.polaris:formula", u"jira.polaris:votes", u"comment", u"issuetype", u"project",
                            u"created", u"updated", u"reactions", u"jira.polaris:interval",
                            u"com.atlassian.jira.plugin.system.customfieldtypes:textfield", u"summary", u"issuekey"}))
        return false;
    if (chosen && *chosen == field)
        return false;
    // These are told apart by their clause names, since the kind check above did not catch them.
    for (const char16_t *clause : {u"Idea archived", u"Comments", u"Delivery progress", u"Delivery status", u"Documents"})
        if (clauseNamesContain(field, clause))
            return false;
    return true;
}

QList<ProjectField> groupByCandidates(const QList<ProjectField> &projectFields, const ProjectField &chosen)
{
    QList<ProjectField> out;
    for (const ProjectField &f : projectFields)
        if (f && canGroupBy(*f, chosen))
            out.push_back(f);
    sortByName(out);
    return out;
}

GroupBySheetModel::GroupBySheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent)
    : JpdSheet(bloc, parent), m_rows(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s}, this))
{
    if (JpdBoardState *b = board())
        m_chosen = b->groupByField;
    showAll();
}

QVariantMap GroupBySheetModel::chosenRow() const { return m_chosen ? fieldRowMap(*m_chosen) : QVariantMap(); }

void GroupBySheetModel::showAll()
{
    const JpdBoardState *b = board();
    m_candidates = b ? groupByCandidates(b->projectFields, m_chosen) : QList<ProjectField>();
    m_shown = m_candidates;
    publish();
}

void GroupBySheetModel::publish()
{
    QList<QVariantMap> rows;
    for (const ProjectField &f : std::as_const(m_shown))
        rows.push_back(fieldRowMap(*f));
    m_rows->setRows(rows);
    Q_EMIT changed();
}

void GroupBySheetModel::setSearch(const QString &text)
{
    m_searchText = text;
    if (text.isEmpty()) {
        showAll();
        return;
    }
    // Filters the full candidate list rather than the rows now shown, so deleting a letter widens
    // the result again.
    m_shown.clear();
    for (const ProjectField &f : std::as_const(m_candidates))
        if (nameContains(*f, text) && !(m_chosen && *m_chosen == *f))
            m_shown.push_back(f);
    publish();
}

void GroupBySheetModel::choose(int row)
{
    if (row < 0 || row >= m_shown.size() || !board())
        return;
    m_searchText.clear();
    // Must come before showAll(), which rebuilds m_shown: afterwards the same row could be another
    // field. The rebuilt list also leaves out the new choice.
    m_chosen = m_shown.at(row);
    showAll();
    board()->groupByField = m_chosen;
    apply();
}

void GroupBySheetModel::remove()
{
    if (!m_chosen || !board())
        return;
    m_chosen.reset();
    showAll();
    // The board is written before apply(), so that it works with the field already gone.
    board()->groupByField.reset();
    apply();
}

} // namespace orvane::jpd_screen

#include "moc_group_by_sheet.cpp"
