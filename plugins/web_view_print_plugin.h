#pragma once

#include "plugins/web_view_print_service.h"

#include <QRectF>
#include <QSizeF>

class QPdfDocument;
class QPrinter;

namespace orvane::plugins {

// The print preview dialog of QtPrintSupport over the pages of the PDF file,
// drawn with QtPdf. Needs the host's application object to be a QApplication.
class WebViewPrintPlugin final : public WebViewPrintService
{
public:
    bool printPdf(const Document &document, std::function<void()> finished) override;
};

// Where a page of `pageSize` goes on a paper area `paper` (both in the same
// unit): as large as fits without distortion, centred both ways.
QRectF centredPageRect(const QSizeF &pageSize, const QRectF &paper);

// Draws every page of `pdf` onto `printer`, one printed page each, centred,
// under a header (the title and the date) and over a footer (the URL and the
// page number): what the preview shows and what gets printed.
void paintPdfPages(QPrinter *printer, QPdfDocument *pdf, const QString &title, const QString &url);

void registerWebViewPrintPlugin(engine::PluginRegistrar *registrar);

} // namespace orvane::plugins
