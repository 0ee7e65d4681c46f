#pragma once

// The texts of the activity timeline of an Assets object: a comment's body
// (Atlassian Document Format) as Markdown, the sentence of a history entry,
// the absolute creation time of either, and the document a new comment is
// sent as.
//
// The Markdown is shown by the comments' renderer, which never renders raw
// HTML; a node the converter does not know contributes nothing.

#include "app/network/asset_responses/object_activity_models.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace orvane::asset_management::object_activity {

// The words of the history sentences and the time texts.
struct ActivityTexts {
    QString updatedThe = QStringLiteral("updated the");
    QString attribute = QStringLiteral("attribute");
    QString added = QStringLiteral("added");
    QString anAttachment = QStringLiteral("an attachment");
    QString toThisObject = QStringLiteral("to this object");
    QString created = QStringLiteral("created");
    QString thisObject = QStringLiteral("this object");
    QString none = QStringLiteral("None");
    QString createdOn = QStringLiteral("Created on");
    QString commented = QStringLiteral("commented");

    // The texts of the current language.
    static ActivityTexts localized();
};

// ---- ADF to Markdown; nodes are the JSON maps of the document ----
// The block nodes of a document.
QString parseDocContent(const QVariantList &nodes);
// Inline nodes: text nodes with their marks, nested paragraphs' own content;
// every other inline node is dropped; a line break ends the result.
QString parseParagraph(const QVariantList &nodes);
// One text node with its marks applied, and a space after it.
QString parseText(const QVariantMap &node);
// The Markdown delimiter of a mark ("" for marks without one).
QString applyMark(const QString &markType);
QString parseHeading(qint64 level, const QVariantList &nodes);
QString parseOrderedList(qint64 first, const QVariantList &items);
QString parseCodeBlock(const QString &language, const QVariantList &nodes);

// A comment's body as Markdown; "" for anything but a comment.
QString parseCommentActivity(const Activities &activity);
// The sentence of a history entry: a tab, the verb, the attribute, the noun,
// and on its own line the change ("None" for an empty old value); "" for
// anything but a history entry.
QString parseHistoryActivity(const Activities &activity, const ActivityTexts &texts = {});

// "Created on" + separator + the time in the date-and-time form of the
// language `localeName` names (the app's language when empty), in local time;
// the bare label when the time cannot be read.
QString createdOnText(const QString &isoTime, const QString &separator, const QString &localeName = {},
                      const ActivityTexts &texts = {});
// The time stamp of an activity; invalid when it cannot be read.
QDateTime parseCreated(const QString &isoTime);

// The document of a new comment: one paragraph holding the text as it was
// typed.
json::JsonValue commentDocument(const QString &text);

} // namespace orvane::asset_management::object_activity
