#pragma once

// Paths of the Elements Connect fields (nFeed) and of the Insight (Assets)
// objects and field data.

#include "app/network/data_models/environment_type.h"

#include <QString>

#include <optional>

namespace orvane::network {

enum class ElementConnectEndpoints { getInsight, getInsightFieldsData, getOptions, getConfiguration };

// "ElementConnectEndpoints.getOptions".
QString toString(ElementConnectEndpoints value);

struct ElementConnectArgs {
    std::optional<EnvironmentType> environmentType = {};
    std::optional<QString> id = {};
    std::optional<QString> insightKey = {};
    std::optional<QString> nFieldKey = {}; // "&fieldId=<id>" pairs, appended as they are
    std::optional<QString> workspaceId = {};
};

// The base URL followed by the value's path; ids and keys are
// percent-encoded path segments.
QString getStringPresentation(ElementConnectEndpoints value, const QString &baseUrl,
                              const ElementConnectArgs &args = {});

} // namespace orvane::network
