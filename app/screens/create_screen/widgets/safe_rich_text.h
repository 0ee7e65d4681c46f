#pragma once

// Server HTML shown through Qt's rich-text subset: the markup is kept, while
// everything that would load from elsewhere (images, frames, objects, style
// sheets, scripts, background pictures) is dropped.

#include <QString>

namespace orvane::create_screen {

QString safeRichText(const QString &html);

} // namespace orvane::create_screen
