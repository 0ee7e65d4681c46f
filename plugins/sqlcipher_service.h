#pragma once

// The SQLite-with-encryption library the local database runs on.

#include "engine/engine_api.h"

#include <QString>

namespace orvane::plugins {

class SqlCipherService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "sqlcipher";

    // The SQLite version of the linked library ("3.15.2").
    virtual QString sqliteVersion() const = 0;
    // What "pragma cipher_version" answers; empty when the library has no cipher.
    virtual QString cipherVersion() const = 0;
};

} // namespace orvane::plugins
