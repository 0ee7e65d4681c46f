#pragma once

// The embedded web view's printing: the platform's print dialog, with a
// preview, for a page the web view has already rendered into a PDF file.

#include "engine/engine_api.h"

#include <QString>

#include <functional>

namespace orvane::plugins {

class WebViewPrintService : public engine::PluginService
{
public:
    static constexpr std::string_view kPluginName = "web_view";

    // What the header and footer of each printed page show.
    struct Document {
        QString pdfPath; // an existing PDF file; it must stay until `finished` runs
        QString title;   // the header
        QString url;     // the footer
    };

    // Opens the print dialog with the preview (one copy, portrait, each page
    // centred, header and footer on; page range, copies, paper size,
    // orientation and scaling offered). `finished` runs once the dialog has
    // closed, printed or not. False, and `finished` never runs, when no dialog
    // could be shown (the document is unreadable or the host has no widgets).
    virtual bool printPdf(const Document &document, std::function<void()> finished) = 0;
};

} // namespace orvane::plugins
