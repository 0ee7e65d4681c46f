#pragma once

// One entry point per rich-text converter, fed with arbitrary bytes. The
// libFuzzer targets in this folder call them, and so does the test suite's
// bounded random-input test. Each returns the size of what it produced, so a
// caller can check that output stays linear in input.

#include "app/app_util/rich_text/delta.h"
#include "app/app_util/rich_text/delta_to_html.h"
#include "app/app_util/rich_text/html_to_delta.h"
#include "app/app_util/rich_text/html_to_markdown.h"
#include "app/app_util/rich_text/wiki_markup_converter.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

namespace orvane::fuzz {

using rich_text::ConvertContext;
using rich_text::Delta;
using rich_text::Embed;

inline ConvertContext contextFor(std::uint8_t selector)
{
    return ConvertContext{(selector & 1) != 0, QStringLiteral("https://site.example")};
}

// Reads a document from the bytes: a JSON document when they start with
// "[", otherwise a compact encoding that reaches every attribute and embed.
inline Delta deltaFromBytes(const std::uint8_t *data, std::size_t size)
{
    if (size > 0 && data[0] == '[') {
        const auto parsed = Delta::parse(QByteArrayView(data, qsizetype(size)));
        return parsed.isRight() ? parsed.rightValue() : Delta();
    }
    static const QStringList colours = {QStringLiteral("#FF505F79"), QStringLiteral("#DEDE350B"),
                                        QStringLiteral("#ff0000"), QStringLiteral("red}{x")};
    Delta delta;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    auto take = [&](std::size_t n) {
        const std::size_t count = std::min(n, size - std::min(size, i));
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + i), qsizetype(count));
        i += count;
        return text;
    };
    while (i < size) {
        const std::uint8_t head = next();
        const std::size_t length = (head >> 3) % 16 + 1;
        switch (head % 8) {
        case 5: {
            QVariantMap line;
            switch (next() % 9) {
            case 1: line.insert(QStringLiteral("list"), QStringLiteral("bullet")); break;
            case 2: line.insert(QStringLiteral("list"), QStringLiteral("ordered")); break;
            case 3: line.insert(QStringLiteral("header"), int(next() % 8)); break;
            case 4: line.insert(QStringLiteral("blockquote"), true); break;
            case 5: line.insert(QStringLiteral("table"), true); break;
            case 6: line.insert(QStringLiteral("list"), QStringLiteral("checked")); break;
            case 7: line.insert(QStringLiteral("header"), true); break;
            case 8: line.insert(QStringLiteral("code-block"), true); break;
            default: break;
            }
            delta.insert(QStringLiteral("\n"), line);
            break;
        }
        case 6: {
            const std::uint8_t kind = next();
            const QString value = take(length);
            QVariantMap attributes;
            Embed embed;
            switch (kind % 7) {
            case 0:
                embed = Embed{rich_text::embed_type::kMention,
                              QVariantMap{{QStringLiteral("accountId"), value}, {QStringLiteral("name"), value},
                                          {QStringLiteral("displayName"), value}}};
                break;
            case 1: embed = Embed{rich_text::embed_type::kMention, value}; break;
            case 2:
                embed = Embed{rich_text::embed_type::kImage, value};
                if (kind & 8)
                    attributes.insert(QStringLiteral("name"), value);
                break;
            case 3: embed = Embed{rich_text::embed_type::kVideo, value}; break;
            case 4:
                embed = Embed{rich_text::embed_type::kVoice, value};
                if (kind & 8)
                    attributes.insert(QStringLiteral("audio"), value);
                break;
            case 5: embed = Embed{rich_text::embed_type::kDocument, value}; break;
            default: embed = Embed{QStringLiteral("widget"), value}; break;
            }
            delta.insert(embed, attributes);
            break;
        }
        default: {
            const QString text = take(length);
            const std::uint8_t a = next();
            QVariantMap attributes;
            if (a & 1) attributes.insert(QStringLiteral("bold"), true);
            if (a & 2) attributes.insert(QStringLiteral("italic"), true);
            if (a & 4) attributes.insert(QStringLiteral("underline"), true);
            if (a & 8) attributes.insert(QStringLiteral("strike"), true);
            if (a & 16) attributes.insert(QStringLiteral("code"), true);
            if (a & 32) attributes.insert(QStringLiteral("color"), colours[(a >> 6) % colours.size()]);
            if (a & 64) attributes.insert(QStringLiteral("link"), QStringLiteral("https://x.example/|]"));
            if ((a & 128) && (head % 8) == 7)
                attributes.insert((a & 1) ? QStringLiteral("videoData") : QStringLiteral("file"), text);
            delta.insert(text, attributes);
            break;
        }
        }
    }
    return delta;
}

inline QString htmlFromBytes(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The first byte picks the site kind (and the flavour); the rest is the input.
inline std::size_t runWikiMarkup(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto flavour = (data[0] & 2) ? rich_text::WikiMarkupConverter::Flavour::Field
                                       : rich_text::WikiMarkupConverter::Flavour::Comment;
    const Delta delta = deltaFromBytes(data + 1, size - 1);
    return std::size_t(rich_text::WikiMarkupConverter(contextFor(data[0]), flavour).convert(delta).size());
}

inline std::size_t runHtmlToDelta(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ConvertContext context = contextFor(data[0]);
    const Delta delta = rich_text::HtmlToDelta(context).convert(htmlFromBytes(data + 1, size - 1));
    // What an edit would save: the document goes on to wiki markup.
    return std::size_t(delta.toJsonBytes().size()
                       + rich_text::WikiMarkupConverter(context).convert(delta).size());
}

inline std::size_t runDeltaToHtml(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Delta delta = deltaFromBytes(data + 1, size - 1);
    return std::size_t(rich_text::DeltaToHtml(contextFor(data[0])).convert(delta).size());
}

inline std::size_t runHtmlToMarkdown(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    return std::size_t(rich_text::HtmlToMarkdown(contextFor(data[0])).convert(htmlFromBytes(data + 1, size - 1)).size());
}

} // namespace orvane::fuzz
