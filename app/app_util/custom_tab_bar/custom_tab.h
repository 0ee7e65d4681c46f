#pragma once

// One tab of the tab bar: its label and an optional badge text. An empty badge
// still draws the badge's circle; only an absent one draws none. QML takes it
// as the map {"label", "badge"} (no "badge" when absent).

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

struct CustomTab {
    QString label;
    std::optional<QString> badge;

    QVariantMap toVariant() const
    {
        QVariantMap map{{QStringLiteral("label"), label}};
        if (badge)
            map.insert(QStringLiteral("badge"), *badge);
        return map;
    }
    friend bool operator==(const CustomTab &, const CustomTab &) = default;
};

} // namespace orvane
