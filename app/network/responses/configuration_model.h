/*
 * Plain value types nested by value: ConfigurationModel holds a WidgetConfiguration, which holds
 * an I18n. Each owns its data, so a copy is independent of the original and of the JSON it was
 * read from. The data members are all optional, which keeps "not sent" apart from an empty text, 0
 * or false; test for presence before reading one.
 */
#pragma once

// The configuration of an Elements Connect field of a create or edit form.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::responses::configuration_model {

struct I18n {
    std::optional<QString> noResultsText;
    std::optional<QString> pleaseSelectText;

    static I18n fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const I18n &) const = default;
};

struct WidgetConfiguration {
    std::optional<QString> widgetType;
    std::optional<I18n> i18n;
    std::optional<qint64> minChars;
    std::optional<qint64> maxSuggestions;
    std::optional<qint64> nbColumns;
    std::optional<QList<json::JsonValue>> columnSizes; // any values

    static WidgetConfiguration fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const WidgetConfiguration &) const = default;
};

struct ConfigurationModel {
    std::optional<QString> customFieldId;
    std::optional<bool> isMultiple;
    std::optional<bool> hasUserInputDependency;
    std::optional<bool> isAutoSelectAllResults;
    std::optional<bool> isAutoSelectUniqueResult;
    std::optional<QString> logLevel;
    // The fields this one depends on.
    std::optional<QList<QString>> directParentIds;
    std::optional<WidgetConfiguration> widgetConfiguration;

    static ConfigurationModel fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    // Compares member by member, nested structs included: two absent members are equal, but an
    // absent flag differs from false.
    bool operator==(const ConfigurationModel &) const = default;
};

} // namespace orvane::responses::configuration_model
