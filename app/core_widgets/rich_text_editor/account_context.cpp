#include "app/core_widgets/rich_text_editor/account_context.h"

#include "app/network/app_service/active_account.h"

namespace orvane::rich_text::editor {

ConvertContext accountContext()
{
    ConvertContext context;
    if (const auto account = network::CurrentAccount::get()) {
        context.isCloud = account->isCloud;
        context.baseUrl = account->baseUrl;
    }
    return context;
}

} // namespace orvane::rich_text::editor
