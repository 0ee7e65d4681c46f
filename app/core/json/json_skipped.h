#pragma once

// List replies whose items stand alone (the issues of a search page, the
// comments or worklogs of an issue, boards, filters, projects, dashboards)
// are read item by item: an item that breaks its model's rules is left out
// and named, so that one odd item never empties the whole list. The reply
// itself (its top object, the list's own kind) is still read strictly.

#include "app/core/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace orvane::json {

// One item of a list that could not be read and was left out.
struct SkippedItem {
    // What names the item to a person: its key or id when it carries one as a
    // text or an integer, else its position in the list ("#4", counted from 1).
    QString name;
    // Where inside the reply and what was wrong ("issues[3].fields.status: ...").
    JsonError error;

    // "KEY-1 (issues[3].fields.status: expected object, found text)"
    QString toString() const;
    bool operator==(const SkippedItem &) const = default;
};

// The names of the items, in list order.
QStringList skippedNames(const QList<SkippedItem> &items);

// The name of a list item for SkippedItem::name: the first of `keys` that the
// item holds as a text or an integer, else "#<index + 1>". Never fails.
QString itemName(const Node &item, qsizetype index, std::initializer_list<std::string_view> keys);

// Logs each item left out of the list `what` ("issues", "comments"), and
// hands them to the SkippedItemsWatch open on this thread, if any.
void noteSkipped(const char *what, const QList<SkippedItem> &items);

// While one is open on a thread, every item that a list reader on that thread
// leaves out is recorded here too (for tools that check recorded replies).
class SkippedItemsWatch
{
public:
    SkippedItemsWatch();
    ~SkippedItemsWatch();
    SkippedItemsWatch(const SkippedItemsWatch &) = delete;
    SkippedItemsWatch &operator=(const SkippedItemsWatch &) = delete;

    const QList<SkippedItem> &items() const { return m_items; }

private:
    friend void noteSkipped(const char *, const QList<SkippedItem> &);
    QList<SkippedItem> m_items;
    SkippedItemsWatch *m_outer = nullptr;
};

// Reads `list` (which must be a list) item by item with `read(Node)`. An item
// whose read fails is left out of the result and added to `skipped`, named by
// `nameKeys`; `what` names the list in the log.
template <class F>
auto itemsSkipping(const Node &list, F &&read, QList<SkippedItem> &skipped, const char *what,
                   std::initializer_list<std::string_view> nameKeys = {"key", "id"})
    -> QList<std::decay_t<std::invoke_result_t<F, const Node &>>>
{
    list.expect(Kind::List);
    const qsizetype n = list.size();
    QList<std::decay_t<std::invoke_result_t<F, const Node &>>> out;
    out.reserve(n);
    QList<SkippedItem> missed;
    Node::Cursor at = list.first();
    for (qsizetype i = 0; i < n; ++i) {
        PathSegment seg{list.pathSegment(), {}, i};
        const Node item = list.nextItem(at, &seg);
        try {
            out.push_back(read(item));
        } catch (const JsonError &e) {
            missed.push_back(SkippedItem{itemName(item, i, nameKeys), e});
        }
    }
    if (!missed.isEmpty()) {
        noteSkipped(what, missed);
        skipped += missed;
    }
    return out;
}

// The same for an optional list member: absent when the member is missing
// or null; the member must otherwise be a list.
template <class F>
auto optItemsSkipping(const Node &object, std::string_view key, F &&read, QList<SkippedItem> &skipped,
                      std::initializer_list<std::string_view> nameKeys = {"key", "id"})
    -> std::optional<QList<std::decay_t<std::invoke_result_t<F, const Node &>>>>
{
    const std::string what(key);
    return object.with(key, [&](const Node &list)
                                -> std::optional<QList<std::decay_t<std::invoke_result_t<F, const Node &>>>> {
        if (list.isNull())
            return std::nullopt;
        return itemsSkipping(list, read, skipped, what.c_str(), nameKeys);
    });
}

} // namespace orvane::json
