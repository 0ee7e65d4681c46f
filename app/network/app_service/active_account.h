#pragma once

// The current account as the REST client sees it. The account row itself lives
// with the local store; until the app-wide state hands it over, a provider set
// here answers "who is signed in right now". Every request reads it afresh.

#include <QString>

#include <functional>
#include <optional>

namespace orvane::network {

// How an account signs in, in the order of the stored account types.
enum class AuthKind { Cookie, Unnamed, Token, Basic, PAT };

// The stored text of a sign-in kind: "Cookie", "", "generate_token", "Basic", "PAT".
QString authKindStoredText(AuthKind kind);
// The kind for a stored text; absent for a text that names none.
std::optional<AuthKind> authKindFromStoredText(const QString &text);

struct ActiveAccount {
    QString baseUrl;                    // the site's base URL without a trailing slash
    QString authentication;             // the complete credential as sent, or the cookie text
    QString authenticationType;         // the stored text ("Cookie", "", "generate_token", "Basic", "PAT")
    bool isCloud = false;
    QString username;
    QString accountId;
    std::optional<QString> jiraVersion;
    QString tempoToken;                 // the Tempo Cloud token; empty until set

    friend bool operator==(const ActiveAccount &, const ActiveAccount &) = default;
};

class CurrentAccount
{
public:
    using Provider = std::function<std::optional<ActiveAccount>()>;

    // The account current at this moment, or absent before the first sign-in.
    static std::optional<ActiveAccount> get();
    // Replaces the provider (the app-wide state installs its own).
    static void setProvider(Provider provider);
    // Installs a provider that answers this fixed account (absent clears it).
    static void set(std::optional<ActiveAccount> account);
};

} // namespace orvane::network
