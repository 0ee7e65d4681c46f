#pragma once

// The sort sheet: the fields the ideas of the view are sorted by, in order of
// precedence, each ascending or descending. Every change is applied to the
// bloc's sortingFields at once.

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

namespace orvane::jpd_screen {

// The fields that can be added to `sorting`, each once, none of the chosen
// ones, sorted by name: the selectable fields of a sortable kind, and the
// insights, comments and documents fields whatever their kind.
QList<ProjectField> sortCandidates(const QList<ProjectField> &projectFields, const QList<ProjectField> &sorting);
// The fields whose lower-cased name holds the lower-cased text, in order.
QList<ProjectField> searchFieldsFunc(const QList<ProjectField> &fields, const QString &text);

class SortSheetModel : public JpdSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sort flow")
    // {key, name, icon, ascending} of the chosen sorters, in order.
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *sorters READ sorters CONSTANT)
    // {key, name, icon} of the shown candidates.
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *rows READ rows CONSTANT)
public:
    explicit SortSheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent = nullptr);

    JpdRowsModel *sorters() const { return m_sorters; }
    JpdRowsModel *rows() const { return m_rows; }
    const QList<ProjectField> &shown() const { return m_shown; }

    Q_INVOKABLE void setSearch(const QString &text);
    // Adds the shown candidate at `row`, ascending; clears the search text.
    Q_INVOKABLE void add(int row);
    Q_INVOKABLE void flip(int sorter);
    // Shows every candidate again, whatever the search text.
    Q_INVOKABLE void remove(int sorter);
    Q_INVOKABLE void clearAll();

private:
    void showAll();
    void publish();

    QList<ProjectField> m_candidates;
    QList<ProjectField> m_shown;
    JpdRowsModel *m_sorters;
    JpdRowsModel *m_rows;
};

} // namespace orvane::jpd_screen
