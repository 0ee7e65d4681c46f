#pragma once

// Screen queries: the displays, their bounds and scale, the cursor position.

#include "engine/engine_api.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace orvane::plugins {

struct Display {
    QString id;
    QString name;
    QRectF bounds;         // logical pixels
    QRectF visibleBounds;  // without panels and docks
    double scaleFactor = 1.0;

    friend bool operator==(const Display &, const Display &) = default;
};

class ScreenService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "screen";

    virtual Display primaryDisplay() const = 0;
    virtual QList<Display> allDisplays() const = 0;
    virtual QPointF cursorScreenPoint() const = 0;
};

} // namespace orvane::plugins
