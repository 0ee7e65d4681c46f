#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_sheet.h"

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

bool isAlwaysOffered(const JiraProductDiscoveryField &f)
{
    return clauseNamesContain(f, u"Insights") || clauseNamesContain(f, u"Comments") ||
           clauseNamesContain(f, u"Documents");
}

bool isSortable(const JiraProductDiscoveryField &f)
{
    if (!f.isSelectable)
        return false;
    if (typeIsOneOf(f, {u"jira.polaris:votes", u"jira.polaris:formula", u"jira.polaris:reactions",
                        u"com.atlassian.jira.plugin.system.customfieldtypes:url", u"issuetype", u"issuekey",
                        u"comment", u"summary", u"project", u"com.atlassian.jira.plugin.system.customfieldtypes:textfield"}))
        return false;
    return !clauseNamesContain(f, u"Comments");
}

} // namespace

QList<ProjectField> sortCandidates(const QList<ProjectField> &projectFields, const QList<ProjectField> &sorting)
{
    // The sortable fields not chosen yet, then every Insights, Comments and
    // Documents field without those tests: these stay offered when chosen (a
    // second tap gives a second sort entry), and one that is also sortable is
    // listed twice.
    QList<ProjectField> out;
    for (const ProjectField &f : projectFields)
        if (f && isSortable(*f) && !fieldWithKey(sorting, f->key.value_or(QString())))
            out.push_back(f);
    for (const ProjectField &f : projectFields)
        if (f && isAlwaysOffered(*f))
            out.push_back(f);
    sortByName(out);
    return out;
}

QList<ProjectField> searchFieldsFunc(const QList<ProjectField> &fields, const QString &text)
{
    QList<ProjectField> out;
    for (const ProjectField &f : fields)
        if (f && nameContains(*f, text))
            out.push_back(f);
    return out;
}

SortSheetModel::SortSheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent)
    : JpdSheet(bloc, parent),
      m_sorters(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s, u"ascending"_s}, this)),
      m_rows(new JpdRowsModel({u"key"_s, u"name"_s, u"icon"_s}, this))
{
    showAll();
}

void SortSheetModel::showAll()
{
    const JpdBoardState *b = board();
    m_candidates = b ? sortCandidates(b->projectFields, b->sortingFields) : QList<ProjectField>();
    m_shown = m_candidates;
    publish();
}

void SortSheetModel::publish()
{
    QList<QVariantMap> sorters;
    if (const JpdBoardState *b = board()) {
        for (const ProjectField &f : b->sortingFields) {
            QVariantMap row = fieldRowMap(*f);
            row.insert(u"ascending"_s, f->isAscending.value_or(false));
            sorters.push_back(row);
        }
    }
    m_sorters->setRows(sorters);
    QList<QVariantMap> rows;
    for (const ProjectField &f : std::as_const(m_shown))
        rows.push_back(fieldRowMap(*f));
    m_rows->setRows(rows);
    Q_EMIT changed();
}

void SortSheetModel::setSearch(const QString &text)
{
    m_searchText = text;
    if (text.isEmpty()) {
        showAll();
        return;
    }
    m_shown = searchFieldsFunc(m_candidates, text);
    publish();
}

void SortSheetModel::add(int row)
{
    JpdBoardState *b = board();
    if (!b || row < 0 || row >= m_shown.size())
        return;
    m_searchText.clear();
    // Each sort entry is a field of its own: an always-offered field chosen
    // twice gives two entries whose orders flip apart, and the project's field
    // list keeps its own copy untouched.
    const ProjectField f = std::make_shared<JiraProductDiscoveryField>(*m_shown.at(row));
    f->isAscending = true;
    b->sortingFields.push_back(f);
    showAll();
    apply();
}

void SortSheetModel::flip(int sorter)
{
    JpdBoardState *b = board();
    if (!b || sorter < 0 || sorter >= b->sortingFields.size())
        return;
    const ProjectField &f = b->sortingFields.at(sorter);
    f->isAscending = !f->isAscending.value_or(false);
    publish();
    apply();
}

void SortSheetModel::remove(int sorter)
{
    JpdBoardState *b = board();
    if (!b || sorter < 0 || sorter >= b->sortingFields.size())
        return;
    b->sortingFields.removeAt(sorter);
    showAll();
    apply();
}

void SortSheetModel::clearAll()
{
    JpdBoardState *b = board();
    if (!b)
        return;
    b->sortingFields.clear();
    showAll();
    apply();
}

} // namespace orvane::jpd_screen

#include "moc_sort_sheet.cpp"
