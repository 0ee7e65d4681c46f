#pragma once

#include "plugins/key_store_service.h"

namespace orvane::plugins {

// The key store of the desktop session through QtKeychain, which talks to
// the Secret Service on the session bus. Secrets never fall back to a file:
// without a Secret Service the answer is Unavailable.
class KeyStorePlugin final : public KeyStoreService
{
public:
    void readSecret(const QString &service, const QString &key, Done done) override;
    void writeSecret(const QString &service, const QString &key, const QByteArray &secret, Done done) override;
};

void registerKeyStorePlugin(engine::PluginRegistrar *registrar);

} // namespace orvane::plugins
