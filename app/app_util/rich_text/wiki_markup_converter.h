#pragma once

// Delta document → Jira wiki markup. One line renderer serves the comment
// editor and the rich-text fields; each flavour is a profile of two
// settings (below): how embeds are written and the blank line that sets a
// list off from the text after it.
//
// Line attributes sit on the "\n" that ends a line and wrap the whole line:
// "list" ("bullet" / "ordered"; other values are written as bullets),
// "blockquote", "header" (1–6), "table" (a row already written in table
// notation) and "code-block" (preformatted lines, written as one
// {noformat} block with their text as it stands). Character attributes:
// "code", "color", "bold", "italic", "underline", "strike", "link",
// "videoData", "file". In every flavour plain text that Jira would read as
// markup is escaped, so a text keeps what its readers saw through an edit.

#include "app/app_util/rich_text/delta.h"
#include "app/app_util/rich_text/editor_embeds.h"

#include <QString>
#include <QVariantMap>

namespace orvane::rich_text {

class WikiMarkupConverter
{
public:
    enum class Flavour { Comment, Field };

    struct Profile {
        // Images with the comment's spacing, icons of link attachments kept;
        // otherwise every picture stands in a paragraph of its own and the
        // link-attachment icon is left out.
        bool commentEmbeds = true;
        // A blank line after a list that text follows.
        bool listSeparator = true;
    };
    static Profile profileOf(Flavour flavour);

    explicit WikiMarkupConverter(ConvertContext context, Flavour flavour = Flavour::Comment);

    QString convert(const Delta &delta) const;

    // The character attributes of one run, applied to text that is already
    // escaped (or raw code).
    static QString applyAttributes(const QVariantMap &attributes, const QString &text);
    // Wraps text in the default text colour unless it already holds "color".
    static QString applyDefaultColour(const QString &text);
    // The Jira colour of an editor colour value; other values come back unchanged.
    static QString jiraColour(const QString &editorColour);
    // Escapes what Jira would read as markup. `lineStart` / `lineEnd` tell
    // whether the text begins or ends its line; where they are false the
    // neighbouring text is unknown and the escaping errs on the safe side.
    static QString escapeText(const QString &text, bool lineStart, bool lineEnd);
    // The markup of one embed with its operation's attributes.
    QString embedMarkup(const Embed &embed, const QVariantMap &attributes) const;

    static inline const QString kDefaultColour = QStringLiteral("#172b4d");

private:
    ConvertContext m_context;
    Profile m_profile;
};

} // namespace orvane::rich_text
