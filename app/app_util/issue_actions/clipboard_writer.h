#pragma once

// Where the helpers put copied text: the system clipboard, or a writer that
// tests install.

#include <QString>

namespace orvane {

class ClipboardWriter
{
public:
    virtual ~ClipboardWriter() = default;
    // True once the clipboard holds the text.
    virtual bool setText(const QString &text) = 0;

    // The installed writer; the system clipboard when none is.
    static ClipboardWriter &current();
    // Installs a writer (null: back to the system clipboard); not owned.
    static void install(ClipboardWriter *writer);
};

} // namespace orvane
