/*
 * Shows a print preview for a PDF file and paints its pages onto a QPrinter. printPdf loads the
 * file, opens the dialog and returns at once; the dialog then emits paintRequested whenever it
 * needs the pages, for the preview as for the print. paintPdfPages answers that signal, and
 * centredPageRect places each page between header and footer. The lambdas connected to the dialog
 * share ownership of the printer and the document, which must outlast printPdf.
 */
#include "plugins/web_view_print_plugin.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPageLayout>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace orvane::plugins {

namespace {

// Pages are drawn at no more than this resolution, so a fine printer does not
// make the preview render enormous images.
constexpr qreal kMaxRenderDpi = 300;

} // namespace

void paintPdfPages(QPrinter *printer, QPdfDocument *pdf, const QString &title, const QString &url)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // The painter's origin is the corner of the printable area, so only the size of that rectangle
    // is used and its margin offset is dropped.
    const QRectF area(QPointF(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    // Measured against the printer, so heights are in its pixels; screen metrics would be far too
    // small at a high resolution.
    const QFontMetricsF metrics(font, printer);
    // One line for the text and one as a gap: with a line height of 30 the page starts at 60.
    const qreal band = metrics.height() * 2;
    const QRectF header(area.left(), area.top(), area.width(), metrics.height());
    const QRectF footer(area.left(), area.bottom() - metrics.height(), area.width(), metrics.height());
    const QRectF body = area.adjusted(0, band, 0, -band);
    const QString date = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    const int pages = pdf->pageCount();
    // A 1200 dpi printer renders at 300, a 96 dpi one at 96.
    const qreal dpi = std::min<qreal>(printer->resolution(), kMaxRenderDpi);

    for (int i = 0; i < pages; ++i) {
        // The painter already begins on a first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !printer->newPage())
            break;
        const QSizeF points = pdf->pagePointSize(i);
        const QRectF target = centredPageRect(points, body);
        // PDF sizes are in points, 72 to the inch: 595 x 842 at 300 dpi gives 2479 x 3508 pixels.
        // The image is then scaled to the target, so this sets its sharpness and not its printed
        // size.
        const QSize pixels = (points * dpi / 72.0).toSize();
        // A page without a usable size prints with header and footer only, which keeps the
        // numbering complete.
        if (!target.isEmpty() && !pixels.isEmpty()) {
            const QImage image = pdf->render(i, pixels);
            painter.drawImage(target, image);
        }
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(title, Qt::ElideRight, header.width() * 0.7));
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, date);
        // Elided in the middle so that both the host and the end of the address stay readable; the
        // remaining fifth is left for the page number.
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(url, Qt::ElideMiddle, footer.width() * 0.8));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(i + 1) + QLatin1Char('/') + QString::number(pages));
    }
    painter.end();
}

QRectF centredPageRect(const QSizeF &pageSize, const QRectF &paper)
{
    if (pageSize.isEmpty() || paper.isEmpty())
        return {};
    // A 100 x 200 page on 300 x 400 paper doubles to 200 x 400 and sits 50 from the left edge, 0
    // from the top.
    const QSizeF fitted = pageSize.scaled(paper.size(), Qt::KeepAspectRatio);
    return QRectF(paper.left() + (paper.width() - fitted.width()) / 2, paper.top() + (paper.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

bool WebViewPrintPlugin::printPdf(const Document &document, std::function<void()> finished)
{
    // The dialogs are widgets: a host without a QApplication has none.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    auto pdf = std::make_shared<QPdfDocument>(nullptr);
    // Checked before any dialog exists, so returning false leaves nothing to clean up and finished
    // is not called.
    if (pdf->load(document.pdfPath) != QPdfDocument::Error::None || pdf->pageCount() < 1)
        return false;

    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setCopyCount(1);
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setDocName(document.title);

    // The dialog only borrows the printer. It has no parent and deletes itself on closing, which
    // also releases what the lambdas hold.
    auto *dialog = new QPrintPreviewDialog(printer.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(document.title);
    // Copied because the dialog repaints long after the caller's document reference may have
    // ended.
    const QString title = document.title;
    const QString url = document.url;
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [pdf, title, url](QPrinter *target) { paintPdfPages(target, pdf.get(), title, url); });
    // The printer and the document live as long as the dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, [printer, pdf, finished = std::move(finished)](int) {
        if (finished)
            finished();
    });
    dialog->open();
    return true;
}

void registerWebViewPrintPlugin(engine::PluginRegistrar *registrar)
{
    registrar->publish(std::make_shared<WebViewPrintPlugin>());
}

} // namespace orvane::plugins
