#pragma once

// Markdown to the view model, fed with arbitrary bytes: the libFuzzer target
// and the test suite's bounded random test call it. The first byte picks the
// site shape; it returns the number of blocks and spans built, so a caller can
// check that output stays linear in input.

#include "app/screens/comments_screen/markdown/markdown_builder.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace orvane::fuzz {

inline std::size_t countViews(const QList<markdown::MarkdownBlock> &blocks)
{
    std::size_t n = 0;
    for (const auto &b : blocks) {
        n += 1 + std::size_t(b.spans.size()) + countViews(b.children);
        for (const auto &row : b.rows)
            for (const auto &cell : row.cells)
                n += 1 + countViews(cell.children);
    }
    return n;
}

inline std::size_t runMarkdownToViews(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    markdown::MarkdownSite site;
    site.baseUrl = QStringLiteral("https://site.example/jira");
    site.isCloud = (data[0] & 1) != 0;
    site.siteImage = [](const QUrl &url) { return url.toString(); };
    const auto sheet = markdown::MarkdownStyleSheet::fromTheme(markdown::MarkdownTheme::standard());
    int links = 0;
    markdown::MarkdownBuilder builder([&links](const QString &, const QString &, const QString &) { return links++; },
                                      sheet, site);
    const auto blocks = builder.build(markdown::MarkdownParser::parse(text));
    const QVariantList views = markdown::toVariant(blocks, sheet); // the QML face too
    return countViews(blocks) + std::size_t(views.size() > 0 ? 0 : 0);
}

} // namespace orvane::fuzz
