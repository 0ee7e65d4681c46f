#pragma once

// Reads the rich-text fixture files (see tests/fixtures/rich_text/README.md)
// and compares documents the way an unchanged edit must keep them.

#include "app/app_util/rich_text/delta.h"
#include "app/app_util/rich_text/editor_embeds.h"
#include "tests/support/jira_wiki_renderer.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvane::test {

struct RichTextFixture {
    QString file;
    QString reference;
    JiraSite site;
    QMap<QString, QString> sections;   // name → text

    bool has(const QString &name) const { return sections.contains(name); }
    QString section(const QString &name) const { return sections.value(name); }
    rich_text::ConvertContext context() const { return {site.isCloud, site.baseUrl}; }
};

QList<RichTextFixture> loadRichTextFixtures();

// What a reader sees of a document: texts with blank runs collapsed, a
// mention as "@id", an image as "!name", an attachment as "^name".
QString visibleText(const rich_text::Delta &delta, bool isCloud);

// Each visible non-blank character with its marks ("b", "i", "u", "s",
// "c=<jira colour>", "l=<link>"); the default text colour counts as none.
QStringList characterMarks(const rich_text::Delta &delta);

// What a reader sees of rendered HTML, read without the app's converters:
// one line per run of visible characters that share their block and marks
// ("li* [b,c=#de350b] text"), a "¶" line where an item, heading, row or cell
// starts, a line per preformatted line with its blanks, "img name" for a
// picture. Blanks outside preformatted text and paragraph breaks do not
// count; colours are compared as "#rrggbb", the default text colour as none.
QStringList readerView(const QString &html);

} // namespace orvane::test
