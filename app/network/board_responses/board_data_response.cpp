#include "app/network/board_responses/board_data_response.h"

namespace orvane::models::board_data {

using field_io::readInto;
using field_io::writeInto;

Issue Issue::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Issue card;
    readInto(node, "id", card.id);
    readInto(node, "key", card.key);
    readInto(node, "hidden", card.hidden);
    readInto(node, "typeId", card.typeId);
    readInto(node, "summary", card.summary);
    readInto(node, "priorityId", card.priorityId);
    readInto(node, "epic", card.epic);
    readInto(node, "epicId", card.epicId);
    readInto(node, "done", card.done);
    readInto(node, "color", card.color);
    readInto(node, "assignee", card.assignee);
    readInto(node, "assigneeName", card.assigneeName);
    readInto(node, "avatarUrl", card.avatarUrl);
    readInto(node, "hasCustomUserAvatar", card.hasCustomUserAvatar);
    readInto(node, "estimateStatisticRequired", card.estimateStatisticRequired);
    readInto(node, "flagged", card.flagged);
    readInto(node, "statusId", card.statusId);
    readInto(node, "parentKey", card.parentKey);
    readInto(node, "projectId", card.projectId);
    readInto(node, "typeUrl", card.typeUrl);
    readInto(node, "priorityUrl", card.priorityUrl);

    // The epic lozenge is decoration: a malformed one leaves the card without it.
    node.with("epicField", [&card](const json::Node &epic) {
        if (!epic.isObject())
            return;
        try {
            card.epicField = EpicField::fromJson(epic);
        } catch (const json::JsonError &) {
            card.epicField.reset();
        }
        epic.with("text", [&card](const json::Node &text) {
            if (text.isText())
                card.text = text.toText();
        });
    });

    readInto(node, "columnStatistic", card.columnStatistic);
    readInto(node, "timeInColumn", card.timeInColumn);
    readInto(node, "extraFields", card.extraFields);
    return card;
}

json::JsonValue Issue::toJson() const
{
    json::ObjectWriter w;
    writeInto(w, "id", id, Write::Always);
    writeInto(w, "key", key, Write::Always);
    writeInto(w, "hidden", hidden, Write::Always);
    writeInto(w, "typeId", typeId, Write::Always);
    writeInto(w, "summary", summary, Write::Always);
    writeInto(w, "priorityId", priorityId, Write::Always);
    writeInto(w, "done", done, Write::Always);
    writeInto(w, "assignee", assignee, Write::Always);
    writeInto(w, "assigneeName", assigneeName, Write::Always);
    writeInto(w, "avatarUrl", avatarUrl, Write::Always);
    writeInto(w, "hasCustomUserAvatar", hasCustomUserAvatar, Write::Always);
    writeInto(w, "columnStatistic", columnStatistic, Write::IfSet);
    writeInto(w, "estimateStatisticRequired", estimateStatisticRequired, Write::Always);
    writeInto(w, "statusId", statusId, Write::Always);
    writeInto(w, "typeUrl", typeUrl, Write::IfSet);
    writeInto(w, "color", color, Write::IfSet);
    writeInto(w, "priorityUrl", priorityUrl, Write::IfSet);
    writeInto(w, "timeInColumn", timeInColumn, Write::IfSet);
    writeInto(w, "projectId", projectId, Write::Always);
    writeInto(w, "extraFields", extraFields, Write::IfSet);
    writeInto(w, "epicField", epicField, Write::IfSet);
    return std::move(w).build();
}

IssuesData IssuesData::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    IssuesData data;
    readInto(node, "rapidViewId", data.rapidViewId);
    node.with("issues", [&data](const json::Node &list) {
        if (list.isNull())
            return;
        data.issues.emplace();
        // Null entries are dropped; an odd card is left out and logged by its
        // member path, the others are shown.
        QList<json::SkippedItem> skipped;
        const auto read = json::itemsSkipping(
            list,
            [](const json::Node &e) -> std::optional<Issue> {
                if (e.isNull())
                    return std::nullopt;
                return Issue::fromJson(e);
            },
            skipped, "board cards");
        for (const auto &card : read)
            if (card)
                data.issues->push_back(*card);
    });
    readInto(node, "projects", data.projects);
    readInto(node, "canRelease", data.canRelease);
    readInto(node, "hasBulkChangePermission", data.hasBulkChangePermission);
    readInto(node, "issueArchivingEnabled", data.issueArchivingEnabled);
    return data;
}

json::JsonValue IssuesData::toJson() const
{
    json::ObjectWriter w;
    writeInto(w, "rapidViewId", rapidViewId, Write::Always);
    writeInto(w, "issues", issues, Write::IfSet);
    writeInto(w, "projects", projects, Write::IfSet);
    writeInto(w, "canRelease", canRelease, Write::Always);
    writeInto(w, "hasBulkChangePermission", hasBulkChangePermission, Write::Always);
    writeInto(w, "issueArchivingEnabled", issueArchivingEnabled, Write::Always);
    return std::move(w).build();
}

AllBoardDataResponse AllBoardDataResponse::fromJson(const json::Node &node)
{
    AllBoardDataResponse body = field_io::readFields<AllBoardDataResponse>(node);
    body.rawJson = RawObject{node.toValue()};
    return body;
}

ORVANE_FIELD_MODEL_DEFINITIONS(Columns)
ORVANE_FIELD_MODEL_DEFINITIONS(ColumnsData)
ORVANE_FIELD_MODEL_DEFINITIONS(Swimlanes)
ORVANE_FIELD_MODEL_DEFINITIONS(CustomSwimlanesData)
ORVANE_FIELD_MODEL_DEFINITIONS(SwimlanesData)
ORVANE_FIELD_MODEL_DEFINITIONS(EpicField)
ORVANE_FIELD_MODEL_DEFINITIONS(ExtraFields)
ORVANE_FIELD_MODEL_DEFINITIONS(TimeInColumn)
ORVANE_FIELD_MODEL_DEFINITIONS(StatFieldValue)
ORVANE_FIELD_MODEL_DEFINITIONS(ColumnStatistic)
ORVANE_FIELD_MODEL_DEFINITIONS(Projects)
ORVANE_FIELD_MODEL_DEFINITIONS(CanRankPerProject)
ORVANE_FIELD_MODEL_DEFINITIONS(OrderData)
ORVANE_FIELD_MODEL_DEFINITIONS(SprintsData)
ORVANE_FIELD_MODEL_DEFINITIONS(EtagData)
ORVANE_FIELD_MODEL_DEFINITIONS(EpicData)

} // namespace orvane::models::board_data
