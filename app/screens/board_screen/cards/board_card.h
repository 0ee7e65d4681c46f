#pragma once

// What one card of an agile board shows, built from a card of the board's
// data: the summary cut for the card, the extra-field texts as plain text, the
// epic lozenge, the icons and avatar, the colour bar and the flag, and for a
// sub-task the header naming its parent. On Data Center the epic, type and
// priority come from the body's "entityData" map.

#include "app/network/board_responses/board_data_response.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvane::board {

struct BoardCardData {
    QString issueKey;
    QString issueId;     // decimal text
    QString statusId;
    QString summary;     // the full summary ("" when none)
    QString shownSummary; // at most 80 characters
    QStringList extraFields; // plain texts, empty ones and "null" left out
    // "text", "epicKey", "epicId" (Data Center), "textColor" (Cloud), "color".
    QVariantMap epicLink;
    QString epicLabel;   // the lozenge text ("" shows no lozenge)
    QString typeUrl;
    QString priorityUrl;
    QString avatarUrl;
    std::optional<QColor> borderColor;
    bool flagged = false;
    bool isSubTask = false;
    QString parentKey;
    QString parentHeader; // sub-tasks: "KEY :summary", at most 50 characters
    QString typeId;
    QString projectId;   // decimal text, "" when none

    friend bool operator==(const BoardCardData &, const BoardCardData &) = default;
};

class BoardCardBuilder
{
public:
    // `rawBody` is the whole board body (its "entityData" is read on Data Center);
    // `issues` are all of the body's cards (sub-task headers name their parents).
    BoardCardBuilder(bool cloud, const QVariantMap &entityData, const QList<models::board_data::Issue> &issues);

    BoardCardData build(const models::board_data::Issue &issue) const;

    // At most `limit` characters: a longer text becomes its first limit-1 and "…".
    static QString cut(const QString &text, int limit);
    // The plain text of an extra field: its text content as HTML, references
    // decoded; absent for an empty text and "null".
    static std::optional<QString> extraFieldText(const QString &fragment);
    // The extra-field fragments of a card: "text", else "html" without "&nbsp;",
    // of its first three extra fields.
    static QStringList extraFieldFragments(const models::board_data::Issue &issue);
    // "#rrggbb" as an opaque colour.
    static std::optional<QColor> cardColor(const std::optional<QString> &code);

private:
    QVariant entity(const QString &map, const QString &id, const QString &key) const;

    bool m_cloud;
    QVariantMap m_entityData;
    bool m_hasEntityData;
    QHash<QString, QString> m_summaryByKey;
};

} // namespace orvane::board
