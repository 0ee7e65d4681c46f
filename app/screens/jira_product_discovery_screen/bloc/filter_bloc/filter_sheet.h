#pragma once

// The filter sheet: the fields the current view filters its ideas by, each
// with the ticked values or the operator and number an idea must match. The
// sheet lists the filterable fields; tapping one (or a filter) shows its
// option rows, and "Done" stores the choice on the field, qualifying it as a
// filter, replacing its filter or removing it. What is ticked, selected or
// typed stays in the sheet until "Done", so closing the sheet changes nothing.

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

namespace orvane::jpd_screen {

// The fields of `projectFields` that can be filtered and are not in `chosen`
// (by key), in project order.
QList<ProjectField> filterableFields(const JpdBoardState &state, const QList<ProjectField> &chosen);

// The way an option row is told apart.
enum class FilterRowKind { Labels, Status, Operators, People, Options };
FilterRowKind filterRowKind(const JiraProductDiscoveryField &field);
// The number of option rows of a field.
qsizetype filterRowCount(const JpdBoardState &state, const JiraProductDiscoveryField &field);
// The number boxes of operator row `row` while it is selected: one for an
// interval, one or two ("between") for a rating or slider, none for "empty"
// and for every other kind.
int numberBoxCount(const JiraProductDiscoveryField &field, int row);

class FilterSheetModel : public JpdSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the filter flow")
    // True while the option rows of a field are shown.
    Q_PROPERTY(bool optionMode READ optionMode NOTIFY changed)
    Q_PROPERTY(QString editingKey READ editingKey NOTIFY changed)
    // {key, name, icon} of the filters, in order, and of the shown fields.
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *filters READ filters CONSTANT)
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *fields READ fields CONSTANT)
    // {index, radio, checked, boxes (the texts of the number boxes)}.
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *options READ options CONSTANT)
public:
    explicit FilterSheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent = nullptr);

    bool optionMode() const { return bool(m_editing); }
    QString editingKey() const { return m_editing ? m_editing->key.value_or(QString()) : QString(); }
    JpdRowsModel *filters() const { return m_filters; }
    JpdRowsModel *fields() const { return m_fields; }
    JpdRowsModel *options() const { return m_options; }
    const QList<ProjectField> &shownFields() const { return m_shown; }
    const QList<bool> &flags() const { return m_flags; }
    int chosenOperator() const { return m_operator; }

    Q_INVOKABLE void setSearch(const QString &text);
    // Shows the option rows of the shown field at `row`, nothing ticked.
    Q_INVOKABLE void openField(int row);
    // Shows the option rows of filter `index`, ticked as the filter holds.
    Q_INVOKABLE void openFilter(int index);
    // A tap on an option row: flips a checkbox or selects an operator.
    Q_INVOKABLE void tapRow(int row);
    // A number box of the selected operator row changed; false (and nothing
    // kept) for a text that does not read as a number.
    Q_INVOKABLE bool setNumber(int box, const QString &text);
    Q_INVOKABLE void done();
    Q_INVOKABLE void deleteFilter(int index);
    Q_INVOKABLE void clearAll();

private:
    void edit(const ProjectField &field, QList<bool> flags);
    void recomputeFields(bool withSearch);
    void publish();
    void store(JiraProductDiscoveryField &field) const;

    QList<ProjectField> m_shown;
    ProjectField m_editing;
    QList<bool> m_flags;
    int m_operator = -1;
    double m_months = 0;
    double m_number = 0;
    double m_second = 0;
    JpdRowsModel *m_filters;
    JpdRowsModel *m_fields;
    JpdRowsModel *m_options;
};

} // namespace orvane::jpd_screen
