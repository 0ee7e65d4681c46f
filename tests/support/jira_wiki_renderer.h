#pragma once

// A test-only renderer of Jira's text formatting notation into the HTML that
// Jira's REST replies carry (renderedBody, renderedFields), for the subset the
// comment editor writes and the recorded fixtures hold: paragraphs and line
// breaks, phrase marks in both forms, colours, headings with their anchors,
// nested and "-" lists, tables, code and noformat panels, panels, quotes,
// mentions, links, issue keys, attachment links, images and emoticons,
// backslash escapes and character references.

#include <QMap>
#include <QString>
#include <QStringList>

namespace orvane::test {

struct JiraSite {
    bool isCloud = false;
    QString baseUrl;
    QMap<QString, QString> users;        // user name or account id → display name
    QMap<QString, QString> attachments;  // file name → "id" or "id/media-services-id"
    QString issueKey;
    QMap<QString, QString> issues;       // issue key → summary: keys that Jira links
    QStringList resolved;                // keys of resolved issues (drawn struck out)
};

QString renderJiraWiki(const QString &wiki, const JiraSite &site);

} // namespace orvane::test
