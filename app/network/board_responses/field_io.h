#pragma once

// Field-table reading and writing for the agile, worklog, Tempo and
// service-desk models.
//
// A model lists its members once, in key order, in a static `fields(self, v)`:
//
//     template <class Self, class V>
//     static void fields(Self &s, V &&v)
//     {
//         v("id", s.id);                      // written with null when absent
//         v("filter", s.filter, Write::IfSet); // left out when absent
//         v("canUpdateSprint", Check<bool>{});  // type-checked, not kept
//     }
//
// `ORVANE_FIELD_TABLE(T, s, v)` opens that table and gives the model its
// reader, writer and comparison in one line:
//
//     struct Sprint {
//         std::optional<qint64> id;
//         ORVANE_FIELD_TABLE(Sprint, s, v)
//         {
//             v("id", s.id);
//         }
//     };
//
// `readFields<T>(node)` fills a T from an object node by that table and
// `writeFields(model)` writes it back in the same order. Every reader is strict
// (the JSON kit's rules): a missing key or null leaves a member absent, a value
// of another JSON type fails the whole read naming the member path.

#include "app/core/json/json.h"

#include "app/core/json/json_skipped.h"

#include <QList>
#include <QString>

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace orvane::models {

// A JSON array kept exactly as decoded (elements unchecked).
struct RawList {
    json::JsonValue value;
    friend bool operator==(const RawList &, const RawList &) = default;
};

// A JSON object kept exactly as decoded (members unchecked, in order).
struct RawObject {
    json::JsonValue value;
    friend bool operator==(const RawObject &, const RawObject &) = default;
};

// How a member is written back.
enum class Write { Always, IfSet, Never };

// A key that belongs to the body's format: its value must have type T when
// present, but the model does not keep it.
template <class T>
struct Check {
};

namespace field_io {

// A class read from an object node by `T::fromJson(node)`.
template <class T>
concept Readable = requires(const json::Node &n) {
    { T::fromJson(n) } -> std::same_as<T>;
};

// A class written back by `toJson()`.
template <class T>
concept Writable = requires(const T &m) {
    { m.toJson() } -> std::same_as<json::JsonValue>;
};

// --- reading one value ---------------------------------------------------

inline void readInto(const json::Node &n, std::string_view k, std::optional<QString> &f) { f = n.optText(k); }
inline void readInto(const json::Node &n, std::string_view k, std::optional<qint64> &f) { f = n.optInt(k); }
inline void readInto(const json::Node &n, std::string_view k, std::optional<bool> &f) { f = n.optFlag(k); }
inline void readInto(const json::Node &n, std::string_view k, std::optional<double> &f) { f = n.optReal(k); }
inline void readInto(const json::Node &n, std::string_view k, std::optional<json::JsonValue> &f)
{
    f = n.optValue(k);
}

inline void readInto(const json::Node &n, std::string_view k, std::optional<RawList> &f)
{
    f = n.with(k, [](const json::Node &c) -> std::optional<RawList> {
        if (c.isNull())
            return std::nullopt;
        c.expect(json::Kind::List);
        return RawList{c.toValue()};
    });
}

inline void readInto(const json::Node &n, std::string_view k, std::optional<RawObject> &f)
{
    f = n.with(k, [](const json::Node &c) -> std::optional<RawObject> {
        if (c.isNull())
            return std::nullopt;
        c.expect(json::Kind::Object);
        return RawObject{c.toValue()};
    });
}

template <Readable T>
void readInto(const json::Node &n, std::string_view k, std::optional<T> &f)
{
    f = n.optObject(k, [](const json::Node &c) { return T::fromJson(c); });
}

template <Readable T>
void readInto(const json::Node &n, std::string_view k, std::optional<QList<T>> &f)
{
    f = n.optList(k, [](const json::Node &e) {
        e.expect(json::Kind::Object);
        return T::fromJson(e);
    });
}

// A list of models read entry by entry: an entry that breaks its model's rules
// is left out and logged by its member path (json::itemsSkipping), so that one
// odd entry never empties a board, a backlog or a sprint.
template <Readable T>
void readSkipping(const json::Node &n, std::string_view k, std::optional<QList<T>> &f)
{
    QList<json::SkippedItem> skipped;
    f = json::optItemsSkipping(
        n, k,
        [](const json::Node &e) {
            e.expect(json::Kind::Object);
            return T::fromJson(e);
        },
        skipped);
}

// The same for a list of ids: an id that is not an integer is left out and logged.
inline void readSkipping(const json::Node &n, std::string_view k, std::optional<QList<qint64>> &f)
{
    QList<json::SkippedItem> skipped;
    f = json::optItemsSkipping(n, k, [](const json::Node &e) { return e.toInt(); }, skipped);
}

// Lists of scalars are never absent: a missing key or null gives an empty list.
inline void readInto(const json::Node &n, std::string_view k, QList<QString> &f)
{
    f = n.optList(k, [](const json::Node &e) { return e.toText(); }).value_or(QList<QString>{});
}

inline void readInto(const json::Node &n, std::string_view k, QList<qint64> &f)
{
    f = n.optList(k, [](const json::Node &e) { return e.toInt(); }).value_or(QList<qint64>{});
}

// A list of models that is never absent (empty when the key is missing or null).
template <Readable T>
void readInto(const json::Node &n, std::string_view k, QList<T> &f)
{
    std::optional<QList<T>> read;
    readInto(n, k, read);
    f = read.value_or(QList<T>{});
}

template <class T>
void readInto(const json::Node &n, std::string_view k, Check<T>)
{
    std::optional<T> discarded;
    readInto(n, k, discarded);
}

// The first of `keys` that is present and not null, read into `f`; absent
// when none is.
template <class T>
void readFirst(const json::Node &n, std::initializer_list<std::string_view> keys, std::optional<T> &f)
{
    f.reset();
    for (std::string_view k : keys) {
        if (n.present(k)) {
            readInto(n, k, f);
            return;
        }
    }
}

// An integer given as a JSON integer or as a text holding one (ids that some
// APIs send as texts). Any other value, or a text that is not an integer,
// fails naming the member.
std::optional<qint64> optIntOrText(const json::Node &n, std::string_view k);

// The text form of any value: a text itself, an integer in decimal, a real
// with 17 significant digits, anything else (null included) its JSON text.
QString textForm(const json::Node &value);

// --- writing one value ---------------------------------------------------

inline json::JsonValue toValue(const QString &v) { return json::JsonValue::fromText(v); }
inline json::JsonValue toValue(qint64 v) { return json::JsonValue::fromInt(v); }
inline json::JsonValue toValue(bool v) { return json::JsonValue::fromFlag(v); }
inline json::JsonValue toValue(double v) { return json::JsonValue::fromReal(v); }
inline json::JsonValue toValue(const json::JsonValue &v) { return v; }
inline json::JsonValue toValue(const RawList &v) { return v.value; }
inline json::JsonValue toValue(const RawObject &v) { return v.value; }

template <Writable T>
json::JsonValue toValue(const T &v)
{
    return v.toJson();
}

// Accepts any field-table entry; used to detect a field table.
struct TableProbe {
    template <class... A>
    void operator()(A &&...) const
    {
    }
};

template <class T>
concept HasFieldTable = requires(const T &m) { T::fields(m, TableProbe{}); };

template <class T>
json::JsonValue writeFields(const T &model);

// A model without a writer of its own but with a field table is written by
// the table (to show what was read, as the model check tool does).
template <class T>
    requires(!Writable<T> && HasFieldTable<T>)
json::JsonValue toValue(const T &v)
{
    return writeFields(v);
}

template <class T>
json::JsonValue toValue(const QList<T> &items)
{
    json::ArrayWriter out;
    for (const auto &item : items)
        out.push(toValue(item));
    return std::move(out).build();
}

template <class T>
void writeInto(json::ObjectWriter &w, std::string_view k, const std::optional<T> &f, Write mode)
{
    if (mode == Write::Never)
        return;
    if (f)
        w.add(k, toValue(*f));
    else if (mode == Write::Always)
        w.addNull(k);
}

// Members that are never absent are always written (unless Never).
template <class T>
void writeInto(json::ObjectWriter &w, std::string_view k, const QList<T> &f, Write mode)
{
    if (mode != Write::Never)
        w.add(k, toValue(f));
}

template <class T>
void writeInto(json::ObjectWriter &, std::string_view, Check<T>, Write)
{
}

// --- whole tables --------------------------------------------------------

struct Reader {
    const json::Node &node;
    template <class F>
    void operator()(std::string_view key, F &&field, Write = Write::Always) const
    {
        readInto(node, key, std::forward<F>(field));
    }
};

struct Writer {
    json::ObjectWriter &out;
    template <class F>
    void operator()(std::string_view key, const F &field, Write mode = Write::Always) const
    {
        writeInto(out, key, field, mode);
    }
};

template <class T>
T readFields(const json::Node &node)
{
    node.expect(json::Kind::Object);
    T model;
    T::fields(model, Reader{node});
    return model;
}

template <class T>
json::JsonValue writeFields(const T &model)
{
    json::ObjectWriter out;
    T::fields(model, Writer{out});
    return std::move(out).build();
}

} // namespace field_io
} // namespace orvane::models

// The three members every table-driven model has. The reader and writer are
// only declared here: ORVANE_FIELD_MODEL_DEFINITIONS(T), in the model's own
// source, defines them once, so a source that reads or writes the model does
// not instantiate the whole table reader again.
#define ORVANE_FIELD_MODEL(T)                                                                    \
    static T fromJson(const ::orvane::json::Node &node);                                         \
    ::orvane::json::JsonValue toJson() const;                                                    \
    friend bool operator==(const T &, const T &) = default;

// The definitions of ORVANE_FIELD_MODEL's reader and writer, in the model's
// namespace.
#define ORVANE_FIELD_MODEL_DEFINITIONS(T)                                                        \
    T T::fromJson(const ::orvane::json::Node &node)                                              \
    {                                                                                            \
        return ::orvane::models::field_io::readFields<T>(node);                                  \
    }                                                                                            \
    ::orvane::json::JsonValue T::toJson() const                                                  \
    {                                                                                            \
        return ::orvane::models::field_io::writeFields(*this);                                   \
    }

// The head of a field table; the table's body follows the macro.
#define ORVANE_FIELD_TABLE_HEAD(SELF, VISIT)                                                     \
    template <class Self_, class V_>                                                             \
    static void fields(Self_ &SELF, V_ &&VISIT)

// The three members of ORVANE_FIELD_MODEL, followed by the head of the field
// table.
#define ORVANE_FIELD_TABLE(T, SELF, VISIT)                                                      \
    ORVANE_FIELD_MODEL(T)                                                                        \
    ORVANE_FIELD_TABLE_HEAD(SELF, VISIT)

// ORVANE_FIELD_TABLE for a class template: its reader and writer are defined
// in the class, as every instantiation needs them.
#define ORVANE_FIELD_TABLE_TEMPLATE(T, SELF, VISIT)                                             \
    static T fromJson(const ::orvane::json::Node &node)                                          \
    {                                                                                            \
        return ::orvane::models::field_io::readFields<T>(node);                                  \
    }                                                                                            \
    ::orvane::json::JsonValue toJson() const { return ::orvane::models::field_io::writeFields(*this); } \
    friend bool operator==(const T &, const T &) = default;                                     \
    ORVANE_FIELD_TABLE_HEAD(SELF, VISIT)
