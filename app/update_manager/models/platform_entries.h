#pragma once

// The update documents keep one entry per app platform under the keys
// "android", "ios", "huawei", "macos_direct", "macos_store", "windows_direct"
// and "windows_store"; the release notes and the app versions are such
// records. Each writes its platforms in its own order.

#include "app/core/json/json.h"

#include <array>
#include <optional>
#include <string_view>

namespace orvane::updates {

template <class Entry>
struct PlatformEntries {
    std::optional<Entry> android;
    std::optional<Entry> ios;
    std::optional<Entry> huawei;
    std::optional<Entry> macosDirect;
    std::optional<Entry> macosStore;
    std::optional<Entry> windowsDirect;
    std::optional<Entry> windowsStore;

    using Member = std::optional<Entry> PlatformEntries::*;
    struct Key {
        std::string_view key;
        Member member;
    };
    // The platforms in reading order.
    static constexpr std::array<Key, 7> platformKeys()
    {
        return {{{"android", &PlatformEntries::android},
                 {"ios", &PlatformEntries::ios},
                 {"huawei", &PlatformEntries::huawei},
                 {"macos_direct", &PlatformEntries::macosDirect},
                 {"macos_store", &PlatformEntries::macosStore},
                 {"windows_direct", &PlatformEntries::windowsDirect},
                 {"windows_store", &PlatformEntries::windowsStore}}};
    }

    // Each present platform's object read by `read`.
    template <class Read>
    void readPlatforms(const json::Node &node, Read read)
    {
        for (const Key &k : platformKeys())
            this->*k.member = node.optObject(k.key, read);
    }

    // Every platform in the order of `keys`, an absent one as null.
    template <class Write>
    json::JsonValue writePlatforms(const std::array<Key, 7> &keys, Write write) const
    {
        json::ObjectWriter w;
        for (const Key &k : keys) {
            if (const auto &entry = this->*k.member)
                w.add(k.key, write(*entry));
            else
                w.addNull(k.key);
        }
        return std::move(w).build();
    }

    friend bool operator==(const PlatformEntries &, const PlatformEntries &) = default;
};

} // namespace orvane::updates
