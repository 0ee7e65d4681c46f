#pragma once

// How a picker item of any kind is named and drawn: its name, display name,
// id, value text and icon URL, and the row that lists it. An item is a JSON
// value (a record as a REST answer delivers it, or a text), a text, a typed
// model, nothing (std::monostate), or a std::variant of these.
//
// Typed models are read by the members they have: `name`, `displayName`,
// `id`, `iconUrl`, `avatarUrls` (with `avatar48`), `avatarUrl`; a model that
// lacks the member a rule reads gives the empty text for it.

#include "app/core/json/json.h"
#include "app/network/responses/fields_search_response.h"
#include "app/network/responses/jira_tempo_user_data_response.h"
#include "app/network/responses/jira_user.h"
#include "app/network/responses/project_meta_data.h"
#include "app/network/asset_responses/bitbucket_repo_model.h"
#include "app/network/asset_responses/object_details_model.h"
#include "app/network/asset_responses/object_schema_model.h"
#include "app/network/asset_responses/attribute_entrie_model.h"
#include "app/network/asset_responses/object_model.h"
#include "app/network/asset_responses/schema_objecttype_model.h"

#include <QList>
#include <QString>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvane::app_util {

// The picture a row shows while its icon loads or when it cannot be loaded.
enum class RowFallbackImage {
    None,             // the row's own default
    Projects,         // the projects icon
    DefaultIssueType, // the default issue-type picture
    DefaultItem,      // the generic default item picture
};

// One row of a picker list, as the image-and-text row draws it.
struct DynamicItemRow {
    QString text{};
    QString iconUrl{};         // empty: no image
    RowFallbackImage fallbackImage = RowFallbackImage::None;
    int maxLines = 3;
    bool elide = false;        // cut the last line with an ellipsis
    bool hidden = false;       // an empty, zero-size row takes the place
    int iconSize = 24;

    bool operator==(const DynamicItemRow &) const = default;
};

namespace dynamic_item_detail {

template <class T>
struct isVariant : std::false_type {};
template <class... Ts>
struct isVariant<std::variant<Ts...>> : std::true_type {};

template <class T>
QString optText(const T &member)
{
    if constexpr (requires { member.has_value(); *member; })
        return member ? QString(*member) : QString();
    else
        return QString(member);
}

// The text rules over JSON values and texts live in the source file.
QString recordName(const json::JsonValue &item, bool isLinkedIssue);
std::optional<QString> recordDisplayName(const json::JsonValue &item);
QString recordId(const json::JsonValue &item);
QString recordValues(const json::JsonValue &item);
QString recordImageUrl(const json::JsonValue &item);
bool recordDisabled(const json::JsonValue &item);
// The text content of an HTML text, with the character references left in it
// decoded once more.
QString htmlText(const QString &html);

template <class T>
QString modelName(const T &m)
{
    if constexpr (requires { m.displayValue; })
        return optText(m.displayValue);
    else if constexpr (requires { m.name; })
        return optText(m.name);
    else
        return QString();
}

template <class T>
std::optional<QString> modelDisplayName(const T &m)
{
    QString text;
    if constexpr (requires { m.displayName; })
        text = optText(m.displayName);
    if (text.isEmpty())
        text = modelName(m);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

template <class T>
QString modelId(const T &m)
{
    if constexpr (requires { m.id; }) {
        return optText(m.id);
    } else {
        // Users have no id of their own: the login name, else the account id, else the key.
        QString text;
        if constexpr (requires { m.name; })
            text = optText(m.name);
        if constexpr (requires { m.accountId; })
            if (text.isEmpty())
                text = optText(m.accountId);
        if constexpr (requires { m.key; })
            if (text.isEmpty())
                text = optText(m.key);
        return text;
    }
}

template <class T>
QString avatar48(const T &m)
{
    if constexpr (requires { m.avatarUrls->avatar48; })
        return m.avatarUrls ? optText(m.avatarUrls->avatar48) : QString();
    else if constexpr (requires { m.avatarUrls()->avatar48; }) {
        const auto urls = m.avatarUrls();
        return urls ? optText(urls->avatar48) : QString();
    } else
        return QString();
}

template <class T>
QString iconUrlOf(const T &m)
{
    if constexpr (requires { m.iconUrl(); })
        return optText(m.iconUrl());
    else if constexpr (requires { m.iconUrl; })
        return optText(m.iconUrl);
    else
        return QString();
}

template <class T>
QString objectTypeIcon(const T &m)
{
    return m.objectType && m.objectType->icon ? optText(m.objectType->icon->url48) : QString();
}

// An object type's own icon.
inline QString typeIcon(const asset_management::schema_objecttype_model::SchemaObjecttype &m)
{
    return m.icon ? optText(m.icon->url48) : QString();
}

// Assets objects, wherever they come from, show their object type's icon.
template <class T>
inline constexpr bool isAssetsObject = std::is_same_v<T, asset_management::object_model::AssetObject>
                                       || std::is_same_v<T, asset_management::object_details_model::ReferencedObject>;

template <class T>
QString modelImageUrl(const T &m)
{
    if constexpr (isAssetsObject<T>) {
        return objectTypeIcon(m);
    } else if constexpr (std::is_same_v<T, asset_management::schema_objecttype_model::SchemaObjecttype>) {
        return typeIcon(m);
    } else if constexpr (std::derived_from<T, responses::jira_user::JiraUser>) {
        return avatar48(m);
    } else {
        const QString icon = iconUrlOf(m);
        return icon.isEmpty() ? avatar48(m) : icon;
    }
}

template <class T>
QString modelValues(const T &m)
{
    return modelDisplayName(m).value_or(QString());
}

} // namespace dynamic_item_detail

class DynamicItemBuilder
{
public:
    using JsonValue = json::JsonValue;

    // The item's name without HTML. A text is returned unchanged; a record
    // follows the record rule (the issue picker's "KEY- summary" first when
    // `isLinkedIssue`); a typed model gives its name; an empty name falls back
    // to the display name, then to "key - summaryText".
    template <class Item>
    static QString checkTypeAndReturnName(const Item &item, bool isLinkedIssue = false)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value) {
            return std::visit([isLinkedIssue](const auto &alt) { return checkTypeAndReturnName(alt, isLinkedIssue); },
                              item);
        } else if constexpr (std::is_same_v<T, std::monostate>) {
            return QString();
        } else if constexpr (std::is_same_v<T, QString>) {
            return item;
        } else if constexpr (std::is_same_v<T, JsonValue>) {
            return recordName(item, isLinkedIssue);
        } else {
            QString name = modelName(item);
            if (name.isEmpty())
                name = modelDisplayName(item).value_or(QString());
            return htmlText(name);
        }
    }

    // The display name: a record's "displayName" when it has that key (null:
    // none), else its "name", "value" or "label"; a text itself; a model's
    // display name, else its name. Absent when there is none.
    template <class Item>
    static std::optional<QString> checkTypeAndReturnDisplayName(const Item &item)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value)
            return std::visit([](const auto &alt) { return checkTypeAndReturnDisplayName(alt); }, item);
        else if constexpr (std::is_same_v<T, std::monostate>)
            return std::nullopt;
        else if constexpr (std::is_same_v<T, QString>)
            return item;
        else if constexpr (std::is_same_v<T, JsonValue>)
            return recordDisplayName(item);
        else
            return modelDisplayName(item);
    }

    // The id a multi-select sends: a record's "name", "accountId",
    // "objectKey", "label" or "key" (the first it has), else its "id"; a
    // model's id.
    template <class Item>
    static QString checkTypeAndReturnId(const Item &item)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value)
            return std::visit([](const auto &alt) { return checkTypeAndReturnId(alt); }, item);
        else if constexpr (std::is_same_v<T, std::monostate>)
            return QString();
        else if constexpr (std::is_same_v<T, QString>)
            return item;
        else if constexpr (std::is_same_v<T, JsonValue>)
            return recordId(item);
        else
            return modelId(item);
    }

    // The value text: an Elements Connect row's first "values" element with
    // each tag and character reference turned into a blank; another record's
    // "id"; a text itself; a model's display name, else its name.
    template <class Item>
    static QString checkTypeAndReturnValues(const Item &item)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value)
            return std::visit([](const auto &alt) { return checkTypeAndReturnValues(alt); }, item);
        else if constexpr (std::is_same_v<T, std::monostate>)
            return QString();
        else if constexpr (std::is_same_v<T, QString>)
            return item;
        else if constexpr (std::is_same_v<T, JsonValue>)
            return recordValues(item);
        else
            return modelValues(item);
    }

    // The icon URL by what the item holds; the empty text when it has none.
    // A text is read as HTML: the "src" of its first img element.
    template <class Item>
    static QString getImageURL(const Item &item)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value)
            return std::visit([](const auto &alt) { return getImageURL(alt); }, item);
        else if constexpr (std::is_same_v<T, std::monostate>)
            return QString();
        else if constexpr (std::is_same_v<T, QString>)
            return recordImageUrl(JsonValue::fromText(item));
        else if constexpr (std::is_same_v<T, JsonValue>)
            return recordImageUrl(item);
        else
            return modelImageUrl(item);
    }

    // The icon URL by the item's exact kind, falling back to getImageURL.
    template <class Item>
    static QString buildImageUrlBasedOnClassType(const Item &item)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value)
            return std::visit([](const auto &alt) { return buildImageUrlBasedOnClassType(alt); }, item);
        else if constexpr (std::is_same_v<T, responses::project_meta_data::ProjectMetaData> ||
                           std::is_same_v<T, responses::jira_user::JiraUser>)
            return avatar48(item);
        else if constexpr (std::is_same_v<T, responses::project_meta_data::Issuetypes>)
            return optText(item.iconUrl);
        else if constexpr (std::is_same_v<T, responses::jira_tempo_user_data_response::JiraTempoUser> ||
                           std::is_same_v<T, asset_management::bitbucket_repo_model::BitbucketRepo>)
            return optText(item.avatarUrl);
        else if constexpr (isAssetsObject<T>)
            return objectTypeIcon(item);
        else if constexpr (std::is_same_v<T, asset_management::schema_objecttype_model::SchemaObjecttype>)
            return typeIcon(item);
        else
            return getImageURL(item);
    }

    // The row that lists the item.
    template <class Item>
    static DynamicItemRow rowOf(const Item &item, bool isLinkedIssue = false)
    {
        using namespace dynamic_item_detail;
        using T = std::decay_t<Item>;
        if constexpr (isVariant<T>::value) {
            return std::visit([isLinkedIssue](const auto &alt) { return rowOf(alt, isLinkedIssue); }, item);
        } else {
            DynamicItemRow row;
            if constexpr (std::is_same_v<T, responses::project_meta_data::ProjectMetaData> ||
                          std::is_same_v<T, responses::project_meta_data::Issuetypes> ||
                          std::is_same_v<T, responses::fields_search_response::VisibleFieldNames>) {
                row.text = checkTypeAndReturnName(item, isLinkedIssue).replace(u'\n', u' ');
                row.iconUrl = buildImageUrlBasedOnClassType(item);
                row.fallbackImage = std::is_same_v<T, responses::project_meta_data::Issuetypes>
                                        ? RowFallbackImage::DefaultIssueType
                                        : RowFallbackImage::Projects;
                row.maxLines = 1;
                row.elide = true;
            } else if constexpr (isAssetsObject<T> ||
                                 std::is_same_v<T, asset_management::schema_objecttype_model::SchemaObjecttype> ||
                                 std::is_same_v<T, asset_management::bitbucket_repo_model::BitbucketRepo>) {
                row.text = checkTypeAndReturnName(item, isLinkedIssue);
                row.iconUrl = buildImageUrlBasedOnClassType(item);
                row.fallbackImage = RowFallbackImage::DefaultItem;
            } else if constexpr (std::is_same_v<T, asset_management::object_schema_model::ObjectSchema> ||
                                 std::is_same_v<T, asset_management::attribute_entrie_model::AttributeEntrie>) {
                // Schemas and attribute values have no icon of their own.
                row.text = checkTypeAndReturnName(item, isLinkedIssue);
                row.fallbackImage = RowFallbackImage::DefaultItem;
            } else {
                if constexpr (std::is_same_v<T, JsonValue>) {
                    if (recordDisabled(item)) {
                        row.hidden = true;
                        return row;
                    }
                }
                row.text = checkTypeAndReturnDisplayName(item).value_or(QString());
                if (row.text.isEmpty())
                    row.text = checkTypeAndReturnName(item, isLinkedIssue);
                if (row.text.isEmpty())
                    row.text = checkTypeAndReturnValues(item);
                row.iconUrl = buildImageUrlBasedOnClassType(item);
            }
            return row;
        }
    }

    // Rows of a list of items; a tap hands the item to `onTap`.
    template <class Item>
    class RowBuilder
    {
    public:
        RowBuilder(QList<Item> items, std::function<void(const Item &)> onTap, bool isLinkedIssue)
            : m_items(std::move(items)), m_onTap(std::move(onTap)), m_isLinkedIssue(isLinkedIssue)
        {
        }
        qsizetype count() const { return m_items.size(); }
        DynamicItemRow row(qsizetype position) const { return rowOf(m_items.at(position), m_isLinkedIssue); }
        // Hidden rows take no taps.
        void tap(qsizetype position) const
        {
            if (position < 0 || position >= m_items.size() || !m_onTap || row(position).hidden)
                return;
            m_onTap(m_items.at(position));
        }

    private:
        QList<Item> m_items;
        std::function<void(const Item &)> m_onTap;
        bool m_isLinkedIssue = false;
    };

    template <class Item>
    static RowBuilder<Item> buildDynamicItemBuilder(QList<Item> items, std::function<void(const Item &)> onTap,
                                                    bool isLinkedIssue = false)
    {
        return RowBuilder<Item>(std::move(items), std::move(onTap), isLinkedIssue);
    }
};

} // namespace orvane::app_util
