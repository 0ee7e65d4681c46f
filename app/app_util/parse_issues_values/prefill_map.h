#pragma once

// The prefill map of the edit and transition forms: what each field editor
// starts with when a form opens on an existing issue. Keys are field ids
// ("summary", "customfield_10020"); the create form's map may instead hold
// "createLinkedIssue" with the key of the issue to link the new one to.
//
// An entry is either a record (what the editor shows and the value it sends
// back), or, for time tracking and cascading selects, the field's raw value.

#include "app/core/json/json.h"

#include <QHash>
#include <QString>

#include <optional>
#include <variant>

namespace orvane::app_util {

struct PrefillRecord {
    // What the editor shows: a text in most kinds, the project record for the
    // project field, a list of labels for Assets fields, the raw value for the
    // kinds that keep it.
    std::optional<json::JsonValue> value;
    // The chosen item's icon URL, already made loadable; written as the empty
    // text by the user and select kinds when the item has none.
    std::optional<QString> image;
    // The value in the shape Jira's update request takes: {"id": …}, a bare id,
    // {"name": …}, {"accountId": …}, the raw value, or [{"key": …}] for Assets.
    std::optional<json::JsonValue> wantedValue;
    // True for users (round avatars), false for the issue type.
    std::optional<bool> needRoundedImage;

    bool operator==(const PrefillRecord &) const = default;
};

using PrefillEntry = std::variant<PrefillRecord, json::JsonValue>;

class PrefillMap
{
public:
    // The key of the create form's entry naming the issue to link to.
    static inline const QString kCreateLinkedIssue = QStringLiteral("createLinkedIssue");

    bool contains(const QString &fieldId) const { return m_entries.contains(fieldId); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    QList<QString> keys() const { return m_entries.keys(); }

    // The record of a field; absent when the field has none or holds a raw value.
    const PrefillRecord *record(const QString &fieldId) const
    {
        const auto it = m_entries.constFind(fieldId);
        return it == m_entries.cend() ? nullptr : std::get_if<PrefillRecord>(&*it);
    }
    // The raw value of a field (time tracking, cascading select, the create
    // form's linked issue key); absent otherwise.
    const json::JsonValue *raw(const QString &fieldId) const
    {
        const auto it = m_entries.constFind(fieldId);
        return it == m_entries.cend() ? nullptr : std::get_if<json::JsonValue>(&*it);
    }
    const PrefillEntry *entry(const QString &fieldId) const
    {
        const auto it = m_entries.constFind(fieldId);
        return it == m_entries.cend() ? nullptr : &*it;
    }

    void insert(const QString &fieldId, PrefillEntry entry) { m_entries.insert(fieldId, std::move(entry)); }
    void remove(const QString &fieldId) { m_entries.remove(fieldId); }

    // The create form's map for a new issue linked to `issueKey`.
    static PrefillMap forLinkedIssue(const QString &issueKey)
    {
        PrefillMap map;
        map.insert(kCreateLinkedIssue, json::JsonValue::fromText(issueKey));
        return map;
    }

    bool operator==(const PrefillMap &) const = default;

private:
    QHash<QString, PrefillEntry> m_entries;
};

} // namespace orvane::app_util
