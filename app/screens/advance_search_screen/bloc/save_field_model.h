#pragma once

// The further fields a user added to the advanced search form, kept per
// account in the preference store as a JSON array of ListSaveModel objects.

#include "app/core/json/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::advance_search {

// One added field, always written with all five keys (null where absent).
struct SaveFieldModel {
    std::optional<QString> fieldName;
    std::optional<QString> cfid;
    std::optional<QString> type;
    std::optional<QString> autoSuggest; // "auto"
    std::optional<QString> value;

    static SaveFieldModel fromJson(const json::Node &node);
    json::JsonValue toJson() const;
    bool operator==(const SaveFieldModel &) const = default;
};

struct ListSaveModel {
    std::optional<QString> key;
    // Absent when the stored object has no "saveFieldModel".
    std::optional<QList<SaveFieldModel>> saveFieldModel;

    static ListSaveModel fromJson(const json::Node &node);
    json::JsonValue toMap() const;
    bool operator==(const ListSaveModel &) const = default;

    static QString encode(const QList<ListSaveModel> &list);
    // json::JsonError when the text is not such a list.
    static QList<ListSaveModel> decode(const QString &text);
};

// The preference key of an account's saved fields: base URL, "_", user name
// and "_saveFieldModel".
QString saveFieldModelKey(const QString &accountKey);

} // namespace orvane::advance_search
