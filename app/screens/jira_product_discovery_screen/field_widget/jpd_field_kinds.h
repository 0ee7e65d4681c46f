#pragma once

// Field kinds, view kinds, the field entry that holds one value of one idea,
// and the card the board shows. Entries and cards are plain values: the QML
// factory asks an entry which field view to make and with which inputs.

#include "app/core/json/json.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::jpd_screen {

using responses::jira_product_discovery_responses::JiraProductDiscoveryField;
using responses::jira_product_discovery_responses::ProjectField;

enum class JiraProductDiscoveryFieldFactoryType {
    select,
    date,
    project,
    rating,
    formula,
    slider,
    labels,
    issuekey,
    textfield,
    issuetype,
    boolean,
    resolution,
    interval,
    summary,
    people,
    rank,
    datetime,
    priority,
    status,
    nullField,
    multicheckboxes,
    comments,
    insights,
    linkedIssues,
    deliveryProgress,
    deliveryStatus,
    documents,
    description,
    vote,
};

// The kind of a type key, compared exactly; an unknown, empty or absent key
// gives nullField.
JiraProductDiscoveryFieldFactoryType jpdFieldfromStringToEnum(const std::optional<QString> &typeKey);

enum class JiraProductDiscoveryViewEnum { table, board, matrix, section, timeline };

// The view kind of a view's "visualizationType"; anything unknown is a table.
JiraProductDiscoveryViewEnum fromStringToJiraProductDiscoveryViewEnum(const std::optional<QString> &text);
// The kind's name ("table", "board", ...), also its translation key.
QString viewKindName(JiraProductDiscoveryViewEnum kind);
// The "visualizationType" a new view of the kind is created with.
QString viewKindVisualizationType(JiraProductDiscoveryViewEnum kind);

// What a field view is made with.
enum JpdFieldViewInput : unsigned {
    IdeaKeyInput = 1u << 0,     // the idea key, "" when absent
    ValueInput = 1u << 1,       // the raw value
    ValueAsTextInput = 1u << 2, // the raw value as text ("" when it is none)
    FieldInput = 1u << 3,
    DetailsInput = 1u << 4,       // the details flag as held, absent included
    DetailsOrFalseInput = 1u << 5, // the details flag, false when absent
    ContextInput = 1u << 6,
    AllInputs = IdeaKeyInput | ValueInput | FieldInput | DetailsInput | ContextInput,
};

struct JpdFieldView {
    QString viewName;     // the QML view of the kind
    unsigned inputs = 0;  // JpdFieldViewInput bits
    bool freshIdentity = false; // a new identity every time the view is made
};

// The view of a kind; none for the kinds shown as an empty box.
std::optional<JpdFieldView> jpdFieldViewOf(JiraProductDiscoveryFieldFactoryType kind);

// One field value of one idea.
struct JpdFieldEntry {
    JiraProductDiscoveryFieldFactoryType fieldKind = JiraProductDiscoveryFieldFactoryType::nullField;
    std::optional<json::JsonValue> value;
    ProjectField field;
    std::optional<QString> ideaKey;
    std::optional<bool> isInIdeaDetails;

    // The view to make for this entry, with its identity: a fresh positive
    // number on every call for views that need one, 0 otherwise.
    struct ViewRequest {
        JpdFieldView view;
        quint64 identity = 0;
    };
    std::optional<ViewRequest> viewRequest() const;
};

// One idea on the board.
struct JpdCard {
    QList<JpdFieldEntry> entries;
    QString rankText;
    QString identityKey; // the idea's key, "" when it has none
};

} // namespace orvane::jpd_screen
