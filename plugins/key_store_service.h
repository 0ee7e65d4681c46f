#pragma once

// The desktop's key store (the Secret Service of the session: GNOME Keyring,
// KWallet, KeePassXC, …): small secrets kept for this user, outside the
// application's own files.

#include "engine/engine_api.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace orvane::plugins {

class KeyStoreService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "key_store";

    enum class Status {
        Ok,          // read or written
        NotFound,    // the store answers and holds no such entry
        Locked,      // the store holds its entries locked (or the user refused to unlock them)
        Unavailable, // the session offers no key store (no session bus, no Secret Service on it)
        Failed,      // the store answered with another failure
    };

    struct Result {
        Status status = Status::Failed;
        QByteArray secret; // what was read; empty otherwise
        QString reason;    // why it failed, for the log; never holds the secret
    };

    using Done = std::function<void(Result)>;

    // Each completes later, on the calling thread's event loop, with `done`.
    // An entry is named by the application's service name and a key.
    virtual void readSecret(const QString &service, const QString &key, Done done) = 0;
    virtual void writeSecret(const QString &service, const QString &key, const QByteArray &secret, Done done) = 0;
};

} // namespace orvane::plugins
