// The editing flows of a Product Discovery board, registered with the app's
// flows at start-up.

#include "app/screens/jira_product_discovery_screen/bloc/create_idea/create_idea_form.h"
#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_sheet.h"
#include "app/screens/jira_product_discovery_screen/bloc/edit_status_bloc/edit_status_bloc_extensions.h"
#include "app/screens/jira_product_discovery_screen/bloc/project_configuration_bloc/project_configuration_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/show_card_options_bloc/show_card_options_bloc_extension.h"

namespace orvane::jpd_screen {

// The five flows can be reached through JpdFlowRegistry only once this has run, so it has to come
// before a board first asks for one of them. Each entry is a plain function pointer, so a flow
// needs the parameters and coroutine return type that editStatusFlow has, and its own line here.
void registerJpdEditFlows()
{
    JpdFlowRegistry::registerFlow(JpdFlow::EditIdea, &editIdeaFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::CreateIdea, &createIdeaFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::EditStatus, &editStatusFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::CardOptions, &cardOptionsFlow);
    JpdFlowRegistry::registerFlow(JpdFlow::ProjectConfiguration, &projectConfigurationFlow);
}

} // namespace orvane::jpd_screen
