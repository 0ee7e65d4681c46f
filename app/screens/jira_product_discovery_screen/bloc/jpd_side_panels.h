#pragma once

// The frame of the filter, sort, group-by and fields sheets: at most one of
// them is open. On a wide window (shortest side over 600) a sheet is a panel
// 300 wide at the trailing edge that stays open until its close button or
// another sheet; a second tap on its chip does nothing. Otherwise it is a
// modal sliding bottom sheet, and opening waits until it is closed.

#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace orvane::jpd_screen {

enum class JpdSidePanel;

class JpdSidePanels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the bloc")
    // "", "filter", "sort", "groupBy" or "fields".
    Q_PROPERTY(QString kind READ kindName NOTIFY changed)
    // True for a side panel, false for a bottom sheet (while one is open).
    Q_PROPERTY(bool sidePanel READ isSidePanel NOTIFY changed)
    Q_PROPERTY(orvane::jpd_screen::JpdSheet *sheet READ sheet NOTIFY changed)
public:
    explicit JpdSidePanels(JiraProductDiscoveryBloc *bloc);

    JpdSidePanel kind() const { return m_kind; }
    QString kindName() const;
    bool isSidePanel() const { return m_sidePanel; }
    JpdSheet *sheet() const { return m_sheet; }

    // Opens the sheet `kind` with the state `make` builds (parented by this
    // controller). Completes at once for a side panel, when closed for a
    // bottom sheet; does nothing while the same side panel or any bottom sheet
    // is open.
    // `make` is used before the first suspension only.
    QCoro::Task<> open(JpdSidePanel kind, const std::function<JpdSheet *(JiraProductDiscoveryBloc *)> &make);
    // The close button of a side panel, or a bottom sheet dragged away.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void closed();

private:
    void show(JpdSidePanel kind, JpdSheet *sheet, bool sidePanel);

    QPointer<JiraProductDiscoveryBloc> m_bloc;
    JpdSidePanel m_kind;
    bool m_sidePanel = false;
    QPointer<JpdSheet> m_sheet;
};

// Registers the flows of the four sheets, the view picker and the project
// menu with the app's flows.
void registerJpdSheetFlows();

} // namespace orvane::jpd_screen
