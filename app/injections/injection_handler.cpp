#include "app/injections/injection_handler.h"

#include "app/injections/log_work_injection_container.h"
#include "app/screens/jira_product_discovery_screen/bloc/issue_details_bloc/issue_details_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_side_panels.h"
#include "app/screens/jira_product_discovery_screen/view/jpd_screen_controller.h"

namespace orvane {

QCoro::Task<> InjectionHandler::setUp()
{
    LogWorkInjectionContainer::registerLogWorkService();
    jpd_screen::JpdScreenController::registerHomePage();
    jpd_screen::registerJpdSheetFlows();
    jpd_screen::registerJpdIdeaDetailsFlow();
    jpd_screen::registerJpdEditFlows();
    co_return;
}

} // namespace orvane
