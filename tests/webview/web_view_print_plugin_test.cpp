// The web view's printing: where a rendered page lands on the paper, and the
// pages the preview and the printer get from a rendered PDF.

#include "plugins/web_view_print_plugin.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane::plugins;
using namespace Qt::Literals::StringLiterals;

TEST(WebViewPrintPlugin, aPageIsScaledToFitAndCentredBothWays)
{
    struct Case {
        const char *name;
        QSizeF page;
        QRectF paper, expected;
    };
    const Case cases[] = {
        {"a tall page on wide paper: full height, centred across", {100, 200}, {0, 0, 400, 100}, {175, 0, 50, 100}},
        {"a wide page on tall paper: full width, centred down", {200, 100}, {10, 20, 100, 300}, {10, 145, 100, 50}},
        {"a small page grows to the paper", {10, 10}, {0, 0, 50, 50}, {0, 0, 50, 50}},
        {"an empty page: nowhere", {0, 100}, {0, 0, 50, 50}, {}},
        {"no paper: nowhere", {10, 10}, {0, 0, 0, 50}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centredPageRect(c.page, c.paper), c.expected);
    }
}

TEST(WebViewPrintPlugin, everyRenderedPageBecomesOnePortraitPrintedPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(u"page.pdf"_s);
    {
        // What the web view renders: a page of the dashboard over three pages.
        QPdfWriter writer(source);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                writer.newPage();
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::black);
        }
    }
    QPdfDocument pdf(nullptr);
    ASSERT_EQ(pdf.load(source), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 3);

    const QString printed = dir.filePath(u"printed.pdf"_s);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    paintPdfPages(&printer, &pdf, u"Team overview"_s, u"https://jira.example/secure/Dashboard.jspa"_s);

    QPdfDocument out(nullptr);
    ASSERT_EQ(out.load(printed), QPdfDocument::Error::None);
    ASSERT_EQ(out.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QSizeF size = out.pagePointSize(i);
        EXPECT_LT(size.width(), size.height()) << "page " << i << " is portrait";
        // The rendered page's black shows in the middle of the printed page.
        const QImage image = out.render(i, (size / 2).toSize());
        ASSERT_FALSE(image.isNull());
        EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 64) << "page " << i;
    }
}
