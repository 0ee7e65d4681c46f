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
    // escaped (or raw code). A mark the user set is written in braces with the
    // default text colour inside; a mark read from a stored text (named in
    // kReadMarks) is written as such texts write it: "*x*" where `plainEdges`
    // says the characters beside the run allow it, else "{*}x{*}", and without
    // a colour the text did not have.
    static QString applyAttributes(const QVariantMap &attributes, const QString &text, bool plainEdges = false);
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
    // The character attribute naming the phrase marks of a run that were read
    // from a stored text ("bold italic"), blank-separated.
    static inline const QString kReadMarks = QStringLiteral("read-marks");
    // The line attribute of a heading read from a stored text: written as
    // such texts write it ("h2. Title"), without the default text colour.
    static inline const QString kHeadingRead = QStringLiteral("heading-read");
    // Whether a character beside a run lets its marks be written in the short
    // form ("*x*"): a blank or a punctuation mark that ends no other markup;
    // a null character stands for the edge of the line.
    static bool allowsPlainMark(QChar beside);

private:
    ConvertContext m_context;
    Profile m_profile;
};

} // namespace orvane::rich_text
