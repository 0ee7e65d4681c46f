#pragma once

// The group-by sheet: the one field whose values lay the ideas out in
// swimlanes. A choice takes effect at once: the bloc's groupByField changes
// and the board is grouped again (and the view saved when it auto-saves).

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

namespace orvane::jpd_screen {

// Whether a field can group the board while `chosen` is the chosen field.
bool canGroupBy(const JiraProductDiscoveryField &field, const ProjectField &chosen);
// The fields of `projectFields` that can group, sorted by name.
QList<ProjectField> groupByCandidates(const QList<ProjectField> &projectFields, const ProjectField &chosen);

class GroupBySheetModel : public JpdSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the group-by flow")
    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY changed)
    Q_PROPERTY(QVariantMap chosen READ chosenRow NOTIFY changed)
    // {key, name, icon} of the shown candidates.
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *rows READ rows CONSTANT)
public:
    explicit GroupBySheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent = nullptr);

    bool hasChosen() const { return bool(m_chosen); }
    QVariantMap chosenRow() const;
    JpdRowsModel *rows() const { return m_rows; }
    const QList<ProjectField> &shown() const { return m_shown; }

    Q_INVOKABLE void setSearch(const QString &text);
    // Chooses the shown candidate at `row`; clears the search text.
    Q_INVOKABLE void choose(int row);
    // Removes the grouping; the search text stays in the box.
    Q_INVOKABLE void remove();

private:
    void showAll();
    void publish();

    ProjectField m_chosen;
    QList<ProjectField> m_candidates;
    QList<ProjectField> m_shown;
    JpdRowsModel *m_rows;
};

} // namespace orvane::jpd_screen
