#pragma once

// A 401 from the current account's own site to a request that carried the
// account's credential: the site refused the sign-in. The app installs what
// it then offers (signing that account in again); the stored account and its
// data stay as they are. Sign-in calls, which carry the credential being
// tested instead of the account's, are never reported.

#include "app/network/app_service/active_account.h"

#include <QUrl>

#include <functional>

namespace orvane::network {

class SignInRefusal
{
public:
    using Handler = std::function<void(const ActiveAccount &account)>;
    // Replaces what a refusal starts (none: nothing).
    static void setHandler(Handler handler);
    // A 401 answered `url` to a request sent with the account's credential.
    static void report(const QUrl &url);
};

} // namespace orvane::network
