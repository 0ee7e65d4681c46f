#pragma once

// The share sheet: hands local files to the desktop for passing on.

#include "engine/engine_api.h"

#include <QString>
#include <QStringList>

namespace orvane::plugins {

class ShareService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "share";

    // Offers the files (absolute paths of existing files) with an optional
    // text. False when nothing could be offered.
    virtual bool shareFiles(const QStringList &paths, const QString &text = {}) = 0;
};

} // namespace orvane::plugins
