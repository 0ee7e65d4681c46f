#pragma once

// Colours that arrive as codes or names in Jira and release-note bodies.

#include <QColor>
#include <QString>

#include <optional>

namespace orvane {

class ColorHelper
{
public:
    // A hexadecimal code read as ARGB after "FF" is put in front (the first
    // "#" removed): six digits give an opaque colour, eight keep their alpha,
    // three give a transparent one. Nothing when the text is not hexadecimal.
    static std::optional<QColor> parseColor(const QString &code);
    // The fill of an epic lozenge from its label class ("ghx-label-1" …
    // "ghx-label-14"); the palette follows the current account's kind.
    static QColor getEpicColorFromCode(const QString &code);
    static QColor getEpicColorFromCode(const QString &code, bool cloud);
    // The Material colour of a Jira colour name (exact case); nothing for an
    // unknown name.
    static std::optional<QColor> getColorFromName(const QString &name);
};

} // namespace orvane
