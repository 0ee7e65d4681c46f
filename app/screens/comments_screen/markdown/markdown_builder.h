#pragma once

// Walks the element tree of a parsed Markdown text and builds the view model
// a Markdown view lays out: blocks (columns, wraps of inline views, list
// items with their markers, quotes, code blocks, tables with striped rows,
// rules, gaps) and inline views (texts of merged spans, images). Link texts
// carry the id the delegate gave their link; a tap on them, or on an image
// inside the link, reports that link.

#include "app/screens/comments_screen/markdown/markdown_document.h"
#include "app/screens/comments_screen/markdown/markdown_style_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvane::markdown {

struct MarkdownSpan {
    QString text;
    std::optional<MarkdownTextStyle> style;
    int linkId = -1;
    bool operator==(const MarkdownSpan &) const = default;
};

struct MarkdownBlock;

struct MarkdownCell {
    MarkdownAlign align = MarkdownAlign::Start;
    QList<MarkdownBlock> children;
    bool operator==(const MarkdownCell &) const;
};

struct MarkdownRow {
    bool decorated = false;
    QList<MarkdownCell> cells;
    bool operator==(const MarkdownRow &) const;
};

struct MarkdownBlock {
    enum class Kind { Text, Image, DataText, Column, Wrap, ListItem, Table, Quote, Pre, Code, Rule, Gap, Empty };
    Kind kind = Kind::Empty;
    // Text: the merged spans and the alignment.
    QList<MarkdownSpan> spans;
    MarkdownAlign align = MarkdownAlign::Start;
    // Image: the address to load (empty: nothing to show), an explicit size, the link it runs.
    QString source;
    std::optional<double> width, height;
    int linkId = -1;
    // DataText, Code: the text.
    QString text;
    // Column, Wrap, Quote, Pre, ListItem (the content).
    QList<MarkdownBlock> children;
    // ListItem: "bullet", "number" or "checkbox"; the number text; ticked; the marker box width.
    QString marker;
    QString markerText;
    bool checked = false;
    double markerWidth = 0;
    // Table.
    QList<MarkdownRow> rows;
    // Gap.
    double gap = 0;

    bool operator==(const MarkdownBlock &) const;
};

struct MarkdownLink {
    int id = -1;
    QString text, href, title;
    bool operator==(const MarkdownLink &) const = default;
};

// Where relative image addresses resolve and which site's pictures carry the credential.
struct MarkdownSite {
    QString baseUrl;
    bool isCloud = false;
    // The provider address of a site picture; the file of an app asset (empty
    // when there is none). Without them such images show nothing.
    std::function<QString(const QUrl &)> siteImage;
    std::function<QUrl(const QString &)> asset;

    // The site's pictures through SiteImageProvider, assets from the app's folder.
    static MarkdownSite forAccount(QString baseUrl, bool isCloud);
    static MarkdownSite current();
};

class MarkdownBuilder
{
public:
    using CreateLink = std::function<int(const QString &text, const QString &href, const QString &title)>;

    MarkdownBuilder(CreateLink createLink, MarkdownStyleSheet sheet, MarkdownSite site);

    QList<MarkdownBlock> build(const QList<MarkdownNode> &nodes);

    // The texts of an element's descendants (an image's "alt" standing for
    // it); absent for a childless element without "alt" but with attributes.
    static std::optional<QString> extractTextFromElement(const MarkdownNode &node);
    // The code text as shown: one final line feed removed.
    static QString formatCode(const QString &code);
    // An image source: "address#WxH" gives the size when both parts are numbers.
    static MarkdownBlock buildImage(const QString &source, const MarkdownSite &site);
    // The image view of an address and its optional size.
    static MarkdownBlock imageFor(const QString &address, std::optional<double> width, std::optional<double> height,
                                  const MarkdownSite &site);
    // Decoded "data:" addresses larger than this are not shown.
    static constexpr qsizetype kMaxDataBytes = 4 * 1024 * 1024;

    static bool isBlockTag(QStringView tag);

private:
    struct BlockElement {
        QString tag;
        QList<MarkdownBlock> children;
        int counter = 0;
    };
    struct InlineElement {
        std::optional<MarkdownTextStyle> style;
        QList<MarkdownBlock> children;
    };

    void visit(const MarkdownNode &node);
    bool visitElementBefore(MarkdownNode &element);
    void visitText(const QString &text);
    void visitElementAfter(const MarkdownNode &element);
    void addAnonymousBlockIfNeeded();
    void addBlockChild(MarkdownBlock view);
    QList<MarkdownBlock> mergeInlineChildren(const QList<MarkdownBlock> &children, MarkdownAlign align) const;

    CreateLink m_createLink;
    MarkdownStyleSheet m_sheet;
    MarkdownSite m_site;
    QStringList m_listTags;
    QList<BlockElement> m_blocks;
    QList<QList<MarkdownRow>> m_tables;
    QList<InlineElement> m_inlines;
    QList<int> m_links;
    std::optional<QString> m_lastVisitedTag;
    bool m_inBlockQuote = false;
};

// The view model as QML reads it: a list of maps with "kind" and the fields
// of that kind; texts as Qt rich text with links as "mdlink:<id>".
QVariantList toVariant(const QList<MarkdownBlock> &blocks, const MarkdownStyleSheet &sheet);
QString spansToRichText(const QList<MarkdownSpan> &spans, double scale);

} // namespace orvane::markdown
