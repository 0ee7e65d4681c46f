/*
 * Translates sign-in kinds to and from their stored text and answers who is signed in through one
 * replaceable provider function, which get() calls anew each time.
 */
#include "app/network/app_service/active_account.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString authKindStoredText(AuthKind kind)
{
    switch (kind) {
    case AuthKind::Cookie:
        return u"Cookie"_s;
    case AuthKind::Unnamed:
        return QString();
    case AuthKind::Token:
        return u"generate_token"_s;
    case AuthKind::Basic:
        return u"Basic"_s;
    case AuthKind::PAT:
        return u"PAT"_s;
    }
    return QString();
}

std::optional<AuthKind> authKindFromStoredText(const QString &text)
{
    // Searching through authKindStoredText keeps one table for both directions; the empty text
    // gives Unnamed, not nullopt.
    for (AuthKind k : {AuthKind::Cookie, AuthKind::Unnamed, AuthKind::Token, AuthKind::Basic, AuthKind::PAT}) {
        if (authKindStoredText(k) == text)
            return k;
    }
    return std::nullopt;
}

namespace {
CurrentAccount::Provider &provider()
{
    static CurrentAccount::Provider p;
    return p;
}
} // namespace

std::optional<ActiveAccount> CurrentAccount::get()
{
    const auto &p = provider();
    return p ? p() : std::nullopt;
}

void CurrentAccount::setProvider(Provider p) { provider() = std::move(p); }

void CurrentAccount::set(std::optional<ActiveAccount> account)
{
    if (!account) {
        provider() = nullptr;
        return;
    }
    // The account is copied into the closure, so later changes to the caller's object do not show
    // until set() runs again.
    provider() = [a = *account]() -> std::optional<ActiveAccount> { return a; };
}

} // namespace orvane::network
