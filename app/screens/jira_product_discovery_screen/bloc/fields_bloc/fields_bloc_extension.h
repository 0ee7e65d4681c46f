#pragma once

// The fields sheet: which project fields the current view shows on its
// cards, and in which order. Every accepted switch and move rewrites the
// view's field list, rebuilds the cards and raises
// FilterFieldsJiraProductDiscovery (which saves the view when it auto-saves).

#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

namespace orvane::jpd_screen {

// The project fields a view may add: those not in the view, without the issue
// type, project and "Idea archived" fields, in project order.
QList<ProjectField> availableFieldsOf(const JpdBoardState &state);
// A formula field that no card view draws yet.
bool isComingSoon(const JiraProductDiscoveryField &field);
// Moves the row `oldIndex` of `shown` (a filtered view of `viewFields`) to
// the drop position `newIndex` (counted before the row is taken out); the
// first row stays first. The fields are found by key. False when nothing moved.
bool reorderViewFields(QList<ProjectField> &viewFields, const QList<ProjectField> &shown, int oldIndex, int newIndex);
// Applies the switches: view fields switched off go to the top of
// `available`, available fields switched on to the end of the view; the
// view's descriptors and the cards follow. Raises the board event. False
// (logged, no event) when it failed half way.
bool updateFields(JiraProductDiscoveryBloc &bloc, QList<ProjectField> &available, QList<ProjectField> viewList);

class FieldsSheetModel : public JpdSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the fields flow")
    // {key, name, icon, comingSoon, on, first} of the shown view and available fields.
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *viewRows READ viewRows CONSTANT)
    Q_PROPERTY(orvane::jpd_screen::JpdRowsModel *availableRows READ availableRows CONSTANT)
public:
    explicit FieldsSheetModel(JiraProductDiscoveryBloc *bloc, QObject *parent = nullptr);

    JpdRowsModel *viewRows() const { return m_viewRows; }
    JpdRowsModel *availableRows() const { return m_availableRows; }
    const QList<ProjectField> &shownView() const { return m_shownView; }
    const QList<ProjectField> &shownAvailable() const { return m_shownAvailable; }
    const QList<ProjectField> &available() const { return m_available; }

    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void toggleViewField(int row);
    Q_INVOKABLE void toggleAvailableField(int row);
    Q_INVOKABLE void reorder(int oldIndex, int newIndex);

private:
    void refresh();

    QList<ProjectField> m_available;
    QList<ProjectField> m_shownView;
    QList<ProjectField> m_shownAvailable;
    JpdRowsModel *m_viewRows;
    JpdRowsModel *m_availableRows;
};

} // namespace orvane::jpd_screen
