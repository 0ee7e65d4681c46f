#pragma once

// The Jira user key of the current account, which Data Center's Tempo names
// the user by. The REST client's account record carries the user name only;
// the app-wide state answers the key from the stored account row.

#include <QString>

#include <functional>

namespace orvane::network {

class CurrentUserKey
{
public:
    using Provider = std::function<QString()>;

    // The key, or the empty text while it is not known.
    static QString get();
    // The key, else the user name (the key on Server sites unless the user was renamed).
    static QString orUserName(const QString &userName);
    static void setProvider(Provider provider);
};

} // namespace orvane::network
