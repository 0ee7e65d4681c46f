#pragma once

// The strict JSON kit: the only code that sees the JSON library. Models read
// through `Node` and write through `ObjectWriter` / `ArrayWriter`.
//
// Reading rules:
//  - a text, integer, real or flag member takes the key's value when it has that
//    JSON type; an integer is a JSON integer only (7.0 is a real, not an integer),
//    a real accepts an integer or a real;
//  - a missing key or a JSON null leaves an optional member absent, and makes a
//    required member fail;
//  - any other JSON type fails with a `JsonError` that names the member path
//    ("fields.status.id: expected text, found integer").

#include "app/core/either.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace orvane::json {

enum class Kind { Null, Flag, Integer, Real, Text, List, Object };

QString kindName(Kind kind);

class JsonError : public std::exception
{
public:
    JsonError(QString path, QString message);

    const QString &path() const { return m_path; }
    const QString &message() const { return m_message; }
    // "path: message", or the message alone at the root.
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const JsonError &a, const JsonError &b)
    {
        return a.m_path == b.m_path && a.m_message == b.m_message;
    }

private:
    QString m_path;
    QString m_message;
    QByteArray m_what;
};

// One step of the way from the document root to a node. Segments live on the
// stack of the reader that descends, so a Node never outlives the read.
struct PathSegment {
    const PathSegment *parent = nullptr;
    std::string_view key;   // member name, when index < 0
    qsizetype index = -1;   // list position, when >= 0
};

QString pathText(const PathSegment *segment);

class JsonValue;

namespace detail {

// A key's length, first and last byte: cheap to make, and enough to tell
// apart nearly all keys of one object. Parsed documents keep it beside each key.
constexpr uint32_t keyTag(std::string_view key)
{
    if (key.empty())
        return 0;
    return ((uint32_t(key.size()) & 0xFF) << 16) | (uint32_t(uint8_t(key.front())) << 8) | uint8_t(key.back());
}

// The slot of a key tag in a KeySet's table of `bits` bits.
constexpr uint32_t keySlot(uint32_t tag, int bits) { return (tag * 0x9E3779B1u) >> (32 - bits); }

// What Node::findMembers needs of a KeySet.
struct KeyTable {
    const std::string_view *keys = nullptr;
    const uint32_t *tags = nullptr;
    const uint8_t *keyOfSlot = nullptr; // by slot: key index + 1, or 0 for a free slot
    int bits = 0;
    size_t count = 0;
};

} // namespace detail


// Bytes a buffer may hold past its end so that the parser reads it in place
// instead of copying it first; see JsonValue::parse and readPadded.
inline constexpr qsizetype kParsePadding = 64;

// A non-owning view of one value of a parsed document.
class Node
{
public:
    Node() = default;

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isList() const { return kind() == Kind::List; }
    bool isText() const { return kind() == Kind::Text; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool isFlag() const { return kind() == Kind::Flag; }
    QString path() const { return pathText(m_path); }

    // Strict conversions of this node; each fails naming the path.
    QString toText() const;
    qint64 toInt() const;
    double toReal() const;
    bool toFlag() const;
    JsonValue toValue() const;

    // Object members. Each fails when this node is not an object.
    bool has(std::string_view key) const;          // present, null included
    bool present(std::string_view key) const;      // present and not null

    std::optional<QString> optText(std::string_view key) const;
    std::optional<qint64> optInt(std::string_view key) const;
    std::optional<double> optReal(std::string_view key) const;
    std::optional<bool> optFlag(std::string_view key) const;
    std::optional<JsonValue> optValue(std::string_view key) const; // any type, kept as JSON; null → absent

    QString text(std::string_view key) const;      // required
    qint64 integer(std::string_view key) const;    // required
    double real(std::string_view key) const;       // required
    bool flag(std::string_view key) const;         // required

    // Reads a nested object member with `read(Node)`; absent when missing or null,
    // fails when present and not an object.
    template <class F>
    auto optObject(std::string_view key, F &&read) const
        -> std::optional<std::decay_t<std::invoke_result_t<F, const Node &>>>
    {
        PathSegment seg{m_path, key, -1};
        Node child = member(key, &seg);
        if (child.isNull())
            return std::nullopt;
        child.expect(Kind::Object);
        return std::forward<F>(read)(child);
    }

    template <class F>
    auto object(std::string_view key, F &&read) const
        -> std::decay_t<std::invoke_result_t<F, const Node &>>
    {
        PathSegment seg{m_path, key, -1};
        Node child = member(key, &seg);
        if (child.isNull())
            child.failMissing();
        child.expect(Kind::Object);
        return std::forward<F>(read)(child);
    }

    // Reads a list member item by item with `read(Node)`; absent when missing or
    // null, fails when present and not a list.
    template <class F>
    auto optList(std::string_view key, F &&read) const
        -> std::optional<QList<std::decay_t<std::invoke_result_t<F, const Node &>>>>
    {
        PathSegment seg{m_path, key, -1};
        Node child = member(key, &seg);
        if (child.isNull())
            return std::nullopt;
        return child.items(std::forward<F>(read));
    }

    template <class F>
    auto list(std::string_view key, F &&read) const
        -> QList<std::decay_t<std::invoke_result_t<F, const Node &>>>
    {
        PathSegment seg{m_path, key, -1};
        Node child = member(key, &seg);
        if (child.isNull())
            child.failMissing();
        return child.items(std::forward<F>(read));
    }

    // Reads any member (object, list, scalar) with `read(Node)`; the node may be null.
    template <class F>
    decltype(auto) with(std::string_view key, F &&read) const
    {
        PathSegment seg{m_path, key, -1};
        Node child = member(key, &seg);
        return std::forward<F>(read)(static_cast<const Node &>(child));
    }

    // This node as a list, each item read with `read(Node)`.
    template <class F>
    auto items(F &&read) const -> QList<std::decay_t<std::invoke_result_t<F, const Node &>>>
    {
        expect(Kind::List);
        const qsizetype n = size();
        QList<std::decay_t<std::invoke_result_t<F, const Node &>>> out;
        out.reserve(n);
        Cursor at = first();
        for (qsizetype i = 0; i < n; ++i) {
            PathSegment seg{m_path, {}, i};
            out.push_back(read(nextItem(at, &seg)));
        }
        return out;
    }

    // Calls f(key, Node) for each member of this object, in document order.
    template <class F>
    void forEachMember(F &&f) const
    {
        expect(Kind::Object);
        const qsizetype n = size();
        Cursor at = first();
        for (qsizetype i = 0; i < n; ++i) {
            std::string_view key = keyAt(at);
            PathSegment seg{m_path, key, -1};
            f(key, nextMember(at, &seg));
        }
    }

    // Number of items of a list or members of an object; 0 otherwise.
    qsizetype size() const;

    // Fails the read at this node.
    [[noreturn]] void fail(const QString &message) const;
    [[noreturn]] void failMissing() const;
    // Fails unless this node has the kind.
    void expect(Kind kind) const;

    // For the kit's own use.
    Node(const void *value, const PathSegment *path) : m_value(value), m_path(path) {}
    Node(const void *document, const void *value, const PathSegment *path)
        : m_value(value), m_document(document), m_path(path)
    {
    }
    Node member(std::string_view key, const PathSegment *seg) const;
    // Of this object, which must be one: the value of each key of `keys`
    // (null when missing), found in one pass over its members.
    void findMembers(const detail::KeyTable &keys, const void **values) const;
    const PathSegment *pathSegment() const { return m_path; }
    Node item(qsizetype i, const PathSegment *seg) const;
    std::string_view memberKey(qsizetype i) const;
    Node memberAt(qsizetype i, const PathSegment *seg) const;
    const void *raw() const { return m_value; }
    const void *document() const { return m_document; }

    // Walks the items of a list or the members of an object in document order.
    struct Cursor {
        const void *at = nullptr;
    };
    Cursor first() const;
    Node nextItem(Cursor &at, const PathSegment *seg) const;
    std::string_view keyAt(const Cursor &at) const;
    Node nextMember(Cursor &at, const PathSegment *seg) const;

private:
    // A boost::json::value, or a value on the tape of a parsed document when
    // m_document is set; null for "missing".
    const void *m_value = nullptr;
    const void *m_document = nullptr;
    const PathSegment *m_path = nullptr;
};

// The keys a reader takes from a wide object whose members it asks for out
// of their document order (the fields of an issue): Members finds all of them
// in one pass over the object instead of one look-up each. Made at compile
// time with keySet("a", "b", ...); index(key) gives a key's position, and a
// key not in the set does not compile.
template <size_t N>
class KeySet
{
public:
    static_assert(N > 0 && N < 255, "a key set holds 1 to 254 keys");

    template <class... K>
    consteval explicit KeySet(const K &...keys) : m_keys{std::string_view(keys)...}
    {
        while ((size_t(1) << m_bits) < 4 * N)
            ++m_bits;
        for (size_t i = 0; i < N; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (m_keys[j] == m_keys[i])
                    throw "a key set holds each key once";
            }
            m_tags[i] = detail::keyTag(m_keys[i]);
            const uint32_t mask = (uint32_t(1) << m_bits) - 1;
            uint32_t at = detail::keySlot(m_tags[i], m_bits);
            while (m_slots[at])
                at = (at + 1) & mask;
            m_slots[at] = uint8_t(i + 1);
        }
    }

    consteval size_t index(std::string_view key) const
    {
        for (size_t i = 0; i < N; ++i) {
            if (m_keys[i] == key)
                return i;
        }
        throw "the key is not in the set";
    }

    constexpr std::string_view key(size_t i) const { return m_keys[i]; }
    constexpr detail::KeyTable table() const { return {m_keys, m_tags, m_slots, m_bits, N}; }

private:
    std::string_view m_keys[N];
    uint32_t m_tags[N] = {};
    uint8_t m_slots[1024] = {};
    int m_bits = 4;
};

template <class... K>
consteval auto keySet(const K &...keys)
{
    return KeySet<sizeof...(K)>(keys...);
}

// The members of one object for the keys of a KeySet: `at(i)` is the value
// of key i as `node.with(key(i), ...)` would see it (null when missing), with
// its own path. Lives on the stack of the reader, like the nodes it gives.
template <size_t N>
class Members
{
public:
    Members(const Node &object, const KeySet<N> &keys) : m_document(object.document())
    {
        object.findMembers(keys.table(), m_values);
        for (size_t i = 0; i < N; ++i)
            m_segments[i] = PathSegment{object.pathSegment(), keys.key(i), -1};
    }
    Members(const Members &) = delete;
    Members &operator=(const Members &) = delete;

    Node at(size_t i) const { return Node(m_document, m_values[i], &m_segments[i]); }

private:
    const void *m_document;
    const void *m_values[N];
    PathSegment m_segments[N];
};

// An owned JSON value: a parsed document, a raw member kept as JSON, or a value
// built by a writer. Values are immutable, so a parsed document and the members
// kept from it share one read-only copy of the document; equality is
// structural (object members compare in order).
class JsonValue
{
public:
    JsonValue();                        // null
    JsonValue(const JsonValue &other);
    JsonValue(JsonValue &&other) noexcept;
    JsonValue &operator=(const JsonValue &other);
    JsonValue &operator=(JsonValue &&other) noexcept;
    ~JsonValue();

    static JsonValue fromText(const QString &text);
    static JsonValue fromInt(qint64 value);
    static JsonValue fromReal(double value);
    static JsonValue fromFlag(bool value);
    // Maps QVariant types to JSON: maps to objects (QVariantMap sorts its keys),
    // lists to lists, numbers, flags, texts; an invalid or null variant to null.
    static JsonValue fromVariant(const QVariant &value);

    // Parses a whole document; the left side names what is wrong and where.
    static Either<JsonError, JsonValue> parse(QByteArrayView bytes);
    // The same for a byte array; one with kParsePadding bytes of spare
    // room past its end is read in place, without a copy. Only the room
    // after the data counts: an array whose front was removed keeps its
    // capacity while its data moved towards the end.
    template <std::same_as<QByteArray> Bytes>
    static Either<JsonError, JsonValue> parse(const Bytes &bytes)
    {
        // data_ptr() has no const form; reading the free room changes nothing.
        const qsizetype roomAfter = const_cast<Bytes &>(bytes).data_ptr().freeSpaceAtEnd();
        return parseBytes(QByteArrayView(bytes), roomAfter >= kParsePadding);
    }

    Node node() const;
    Kind kind() const { return node().kind(); }
    bool isNull() const { return kind() == Kind::Null; }

    // Compact serialisation; object members in their order.
    QByteArray serialize() const;
    // Objects become QVariantMap, lists QVariantList, integers qlonglong.
    QVariant toVariant() const;

    friend bool operator==(const JsonValue &a, const JsonValue &b);

    // For the kit's own use: the boost::json::value of a value built here. A
    // value read from a parsed document has none (null); the non-const form
    // copies it into one first.
    const void *rawValue() const;
    void *rawValue();

private:
    static Either<JsonError, JsonValue> parseBytes(QByteArrayView bytes, bool padded);

    friend class Node;
    struct Impl;
    struct ImplDeleter {
        void operator()(Impl *p) const;
    };
    std::unique_ptr<Impl, ImplDeleter> m_impl;
};

class ArrayWriter;

// Builds a JSON object, members in the order they are added.
class ObjectWriter
{
public:
    ObjectWriter();
    ObjectWriter(ObjectWriter &&) noexcept;
    ObjectWriter &operator=(ObjectWriter &&) noexcept;
    ~ObjectWriter();

    ObjectWriter &add(std::string_view key, const QString &value);
    ObjectWriter &add(std::string_view key, const char *value) { return add(key, QString::fromUtf8(value)); }
    ObjectWriter &add(std::string_view key, qint64 value);
    ObjectWriter &add(std::string_view key, int value) { return add(key, qint64(value)); }
    ObjectWriter &add(std::string_view key, double value);
    ObjectWriter &add(std::string_view key, bool value);
    ObjectWriter &add(std::string_view key, const JsonValue &value);
    ObjectWriter &add(std::string_view key, ObjectWriter &&value);
    ObjectWriter &add(std::string_view key, ArrayWriter &&value);
    ObjectWriter &addNull(std::string_view key);

    // Absent → null.
    template <class T>
    ObjectWriter &add(std::string_view key, const std::optional<T> &value)
    {
        if (value)
            return add(key, *value);
        return addNull(key);
    }
    // Absent → the key is left out.
    template <class T>
    ObjectWriter &addIfPresent(std::string_view key, const std::optional<T> &value)
    {
        if (value)
            add(key, *value);
        return *this;
    }

    JsonValue build() &&;

private:
    JsonValue m_value;
};

class ArrayWriter
{
public:
    ArrayWriter();
    ArrayWriter(ArrayWriter &&) noexcept;
    ArrayWriter &operator=(ArrayWriter &&) noexcept;
    ~ArrayWriter();

    ArrayWriter &push(const QString &value);
    ArrayWriter &push(qint64 value);
    ArrayWriter &push(int value) { return push(qint64(value)); }
    ArrayWriter &push(double value);
    ArrayWriter &push(bool value);
    ArrayWriter &push(const JsonValue &value);
    ArrayWriter &push(ObjectWriter &&value);
    ArrayWriter &push(ArrayWriter &&value);
    ArrayWriter &pushNull();

    JsonValue build() &&;

private:
    JsonValue m_value;
};

// A copy of `object` with the member `key` set to `value`: replaced in place,
// or added last when the object has no such member.
JsonValue withMember(const JsonValue &object, std::string_view key, const JsonValue &value);

// Writes each item with `write(item)` (returning a JsonValue, an ObjectWriter or a scalar).
template <class T, class F>
JsonValue writeList(const QList<T> &items, F &&write)
{
    ArrayWriter out;
    for (const auto &item : items)
        out.push(write(item));
    return std::move(out).build();
}

// Parses bytes and reads the root with `read(Node)`; any parse or read failure
// becomes the left side.
template <class F>
auto parseWith(QByteArrayView bytes, F &&read)
    -> Either<JsonError, std::decay_t<std::invoke_result_t<F, const Node &>>>
{
    auto doc = JsonValue::parse(bytes);
    if (doc.isLeft())
        return Left(doc.leftValue());
    try {
        return Right(std::forward<F>(read)(doc.rightValue().node()));
    } catch (const JsonError &e) {
        return Left(e);
    }
}

// Reads a node that is already parsed, catching a failure into the left side.
template <class F>
auto readWith(const Node &node, F &&read)
    -> Either<JsonError, std::decay_t<std::invoke_result_t<F, const Node &>>>
{
    try {
        return Right(std::forward<F>(read)(node));
    } catch (const JsonError &e) {
        return Left(e);
    }
}

} // namespace orvane::json
