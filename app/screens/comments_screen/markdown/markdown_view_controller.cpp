/*
 * Turns Markdown text into the block list a QML view shows, and taps on its links back into
 * signals. Each setter stores its value, announces it and calls parseIfChanged(), which merges the
 * style sheet, compares it and the text with those of the last build, and makes blocks and links
 * anew when either differs.
 */
#include "app/screens/comments_screen/markdown/markdown_view_controller.h"

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace orvane::markdown {

namespace {
// One counter for all controllers, so an id from another view or an earlier build finds no entry
// in m_links.
std::atomic<int> nextLinkId{1};
}

MarkdownViewController::MarkdownViewController(QObject *parent) : QObject(parent) {}

void MarkdownViewController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    parseIfChanged();
}

void MarkdownViewController::setSheetName(const QString &name)
{
    if (name == m_sheetName)
        return;
    m_sheetName = name;
    Q_EMIT sheetChanged();
    parseIfChanged();
}

void MarkdownViewController::setStyleSheet(const QVariantMap &map)
{
    if (map == m_styleSheetMap)
        return;
    m_styleSheetMap = map;
    Q_EMIT sheetChanged();
    parseIfChanged();
}

void MarkdownViewController::componentComplete()
{
    m_complete = true;
    parseIfChanged();
}

MarkdownStyleSheet MarkdownViewController::mergedSheet() const
{
    // Later layers win property by property: h4 is 16 at weight 400 from the theme, 20 at 700 with
    // the comment sheet, and a map with {h4: {fontSize: 18}} makes it 18, still at 700.
    MarkdownStyleSheet sheet = MarkdownStyleSheet::fromTheme(MarkdownTheme::standard());
    if (m_sheetName == u"comment")
        sheet = sheet.merge(MarkdownStyleSheet::commentSheet());
    if (!m_styleSheetMap.isEmpty())
        sheet = sheet.merge(MarkdownStyleSheet::fromVariant(m_styleSheetMap));
    return sheet;
}

void MarkdownViewController::parseIfChanged()
{
    // classBegin() clears the flag, so the properties QML sets at creation lead to a single parse
    // in componentComplete().
    if (!m_complete)
        return;
    const MarkdownStyleSheet sheet = mergedSheet();
    if (m_parsed && m_parsedText == m_text && m_parsedSheet == sheet)
        return;
    // The links of the last build end before the new one is made.
    m_links.clear();
    auto createLink = [this](const QString &text, const QString &href, const QString &title) {
        const int id = nextLinkId.fetch_add(1);
        m_links.insert(id, MarkdownLink{id, text, href, title});
        return id;
    };
    MarkdownBuilder builder(createLink, sheet, MarkdownSite::current());
    m_blocks = toVariant(builder.build(MarkdownParser::parse(m_text)), sheet);
    m_parsed = true;
    m_parsedText = m_text;
    m_parsedSheet = sheet;
    ++m_parseCount;
    Q_EMIT blocksChanged();
}

void MarkdownViewController::activateLink(const QString &href)
{
    if (!href.startsWith(u"mdlink:"_s))
        return;
    bool ok = false;
    // Skips the seven characters of "mdlink:"; a remainder that is no number is ignored.
    const int id = href.mid(7).toInt(&ok);
    if (ok)
        activateLinkId(id);
}

void MarkdownViewController::activateLinkId(int id)
{
    const auto it = m_links.constFind(id);
    if (it == m_links.cend())
        return;
    Q_EMIT linkTapped(it->text, it->href, it->title);
}

} // namespace orvane::markdown

#include "moc_markdown_view_controller.cpp"
