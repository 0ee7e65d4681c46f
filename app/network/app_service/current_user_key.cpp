#include "app/network/app_service/current_user_key.h"

namespace orvane::network {

namespace {

CurrentUserKey::Provider &currentUserKeyProvider()
{
    static CurrentUserKey::Provider p;
    return p;
}

} // namespace

QString CurrentUserKey::get() { return currentUserKeyProvider() ? currentUserKeyProvider()() : QString(); }

QString CurrentUserKey::orUserName(const QString &userName)
{
    const QString key = get();
    return key.isEmpty() ? userName : key;
}

void CurrentUserKey::setProvider(Provider p) { currentUserKeyProvider() = std::move(p); }

} // namespace orvane::network
