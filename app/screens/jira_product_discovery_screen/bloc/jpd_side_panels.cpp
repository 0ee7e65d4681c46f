/*
 * Opens, swaps and closes the filter, sort, group-by and fields sheets, and supplies the flows
 * that ask for them. A flow picks a factory for its sheet model and awaits the bloc's panel
 * controller, which builds the model, takes ownership and publishes it through one private step
 * that closing uses too. That step also tells the bloc which sheet is open. A bottom sheet's flow
 * stays suspended until the closed signal, while a side panel's flow ends as soon as the panel is
 * shown.
 */
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_edit_sheets.h"

#include "app/analytics/analytics_manager.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/fields_bloc/fields_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/filter_bloc/filter_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/sort_bloc/sort_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_picker.h"

#include <QCoroSignal>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

JpdSidePanels::JpdSidePanels(JiraProductDiscoveryBloc *bloc)
    : QObject(bloc), m_bloc(bloc), m_kind(JpdSidePanel::None)
{
}

QString JpdSidePanels::kindName() const
{
    switch (m_kind) {
    case JpdSidePanel::None:
        return QString();
    case JpdSidePanel::Filter:
        return u"filter"_s;
    case JpdSidePanel::Sort:
        return u"sort"_s;
    case JpdSidePanel::GroupBy:
        return u"groupBy"_s;
    case JpdSidePanel::Fields:
        return u"fields"_s;
    }
    return QString();
}

void JpdSidePanels::show(JpdSidePanel kind, JpdSheet *sheet, bool sidePanel)
{
    // The old sheet is remembered here and deleted only after changed() has gone out, so bindings
    // can move to the new sheet first. deleteLater() also lets a sheet close itself from one of
    // its own methods.
    JpdSheet *previous = m_sheet;
    m_kind = kind;
    m_sidePanel = sidePanel;
    m_sheet = sheet;
    if (m_bloc)
        m_bloc->setSidePanel(kind);
    Q_EMIT changed();
    if (previous && previous != sheet)
        previous->deleteLater();
}

QCoro::Task<> JpdSidePanels::open(JpdSidePanel kind, const std::function<JpdSheet *(JiraProductDiscoveryBloc *)> &make)
{
    if (!m_bloc || kind == JpdSidePanel::None)
        co_return;
    // An open side panel gives way to a different kind, but an open bottom sheet refuses every
    // request. With the sort panel open on a wide window, asking for the filter replaces it, and
    // asking for sort again returns here.
    if (m_kind != JpdSidePanel::None && (!m_sidePanel || m_kind == kind))
        co_return;
    // Read once, so the sheet keeps the form it was opened in even if the window is resized while
    // it is open.
    const bool wide = m_bloc->isWide();
    JpdSheet *sheet = make(m_bloc);
    sheet->setParent(this);
    show(kind, sheet, wide);
    if (wide)
        co_return;
    // Only close() emits this signal. show() emits just changed(), so the wait depends on bottom
    // sheets being dismissed through close().
    co_await qCoro(this, &JpdSidePanels::closed);
}

void JpdSidePanels::close()
{
    // A repeated close stops here, so closed() is emitted once for each sheet that was open.
    if (m_kind == JpdSidePanel::None)
        return;
    // The state is cleared before closed() is emitted, so a flow that resumes on the signal finds
    // no sheet open and may open the next one.
    show(JpdSidePanel::None, nullptr, false);
    Q_EMIT closed();
}

// ---- the flows ----

namespace {

void logEvent(AnalyticsEventKey key)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(key);
}

QCoro::Task<> openSheet(JiraProductDiscoveryBloc &bloc, JpdSidePanel kind)
{
    // The factory lives in this coroutine's frame, which outlasts the awaited open() that takes it
    // by reference.
    std::function<JpdSheet *(JiraProductDiscoveryBloc *)> make;
    switch (kind) {
    case JpdSidePanel::Filter:
        logEvent(AnalyticsEventKey::jpdFiltering);
        make = [](JiraProductDiscoveryBloc *b) -> JpdSheet * { return new FilterSheetModel(b); };
        break;
    case JpdSidePanel::Sort:
        make = [](JiraProductDiscoveryBloc *b) -> JpdSheet * { return new SortSheetModel(b); };
        break;
    case JpdSidePanel::GroupBy:
        logEvent(AnalyticsEventKey::jpdGrouping);
        make = [](JiraProductDiscoveryBloc *b) -> JpdSheet * { return new GroupBySheetModel(b); };
        break;
    case JpdSidePanel::Fields:
        logEvent(AnalyticsEventKey::jpdFields);
        make = [](JiraProductDiscoveryBloc *b) -> JpdSheet * { return new FieldsSheetModel(b); };
        break;
    case JpdSidePanel::None:
        co_return;
    }
    QPointer<JpdSidePanels> panels(bloc.panels());
    if (!panels)
        co_return;
    co_await panels->open(kind, make);
}

QCoro::Task<> filterFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest) { co_await openSheet(bloc, JpdSidePanel::Filter); }
QCoro::Task<> sortFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest) { co_await openSheet(bloc, JpdSidePanel::Sort); }
QCoro::Task<> groupByFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest) { co_await openSheet(bloc, JpdSidePanel::GroupBy); }
QCoro::Task<> fieldsFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest) { co_await openSheet(bloc, JpdSidePanel::Fields); }

QCoro::Task<> viewPickerFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest)
{
    // The entries are rebuilt synchronously. The co_return below makes this a coroutine, as the
    // registry's handler type needs.
    if (JpdViewPicker *picker = bloc.viewPicker())
        picker->fillViewWidgets();
    co_return;
}

} // namespace

void registerJpdSheetFlows()
{
    // Registering replaces an existing entry, so calling this twice leaves the same table.
    JpdFlowRegistry::registerFlow(JpdFlow::FilterSheet, &filterFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::SortSheet, &sortFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::GroupBySheet, &groupByFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::FieldsSheet, &fieldsFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::ViewPicker, &viewPickerFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::RenameView, &renameViewFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::PickEmoji, &pickEmojiFlow);
}

} // namespace orvane::jpd_screen

#include "moc_jpd_side_panels.cpp"
