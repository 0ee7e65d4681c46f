#include "app/network/app_service/sign_in_refusal.h"

#include "app/app_util/common_functions.h"

namespace orvane::network {

namespace {

SignInRefusal::Handler &installed()
{
    static SignInRefusal::Handler handler;
    return handler;
}

} // namespace

void SignInRefusal::setHandler(Handler handler) { installed() = std::move(handler); }

void SignInRefusal::report(const QUrl &url)
{
    const std::optional<ActiveAccount> account = CurrentAccount::get();
    // Only the current account's own site, and only when its credential went there.
    if (!account || account->authentication.isEmpty() || !installed() ||
        !CommonFunctions::isSameOrigin(QUrl(account->baseUrl), url))
        return;
    installed()(*account);
}

} // namespace orvane::network
