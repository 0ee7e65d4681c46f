#include "app/core/json/json.h"

#include <boost/json.hpp>

#include <QVariantList>
#include <QVariantMap>

#include <charconv>
#include <cmath>

namespace bj = boost::json;

namespace orvane::json {

namespace {

const bj::value &val(const void *p) { return *static_cast<const bj::value *>(p); }

Kind kindOf(const bj::value &v)
{
    switch (v.kind()) {
    case bj::kind::null: return Kind::Null;
    case bj::kind::bool_: return Kind::Flag;
    case bj::kind::int64: return Kind::Integer;
    case bj::kind::uint64: return Kind::Integer;
    case bj::kind::double_: return Kind::Real;
    case bj::kind::string: return Kind::Text;
    case bj::kind::array: return Kind::List;
    case bj::kind::object: return Kind::Object;
    }
    return Kind::Null;
}

QString fromUtf8(bj::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bj::string_view toUtf8View(const QByteArray &utf8) { return bj::string_view(utf8.constData(), size_t(utf8.size())); }

} // namespace

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Flag: return QStringLiteral("flag");
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Real: return QStringLiteral("real");
    case Kind::Text: return QStringLiteral("text");
    case Kind::List: return QStringLiteral("list");
    case Kind::Object: return QStringLiteral("object");
    }
    return {};
}

JsonError::JsonError(QString path, QString message)
    : m_path(std::move(path)), m_message(std::move(message)), m_what(toString().toUtf8())
{
}

QString JsonError::toString() const
{
    return m_path.isEmpty() ? m_message : m_path + QStringLiteral(": ") + m_message;
}

QString pathText(const PathSegment *segment)
{
    // Collect root-first.
    QList<const PathSegment *> chain;
    for (auto *s = segment; s; s = s->parent)
        chain.prepend(s);
    QString out;
    for (auto *s : std::as_const(chain)) {
        if (s->index >= 0) {
            out += QLatin1Char('[') + QString::number(s->index) + QLatin1Char(']');
        } else {
            if (!out.isEmpty())
                out += QLatin1Char('.');
            out += QString::fromUtf8(s->key.data(), qsizetype(s->key.size()));
        }
    }
    return out;
}

// ---- Node ---------------------------------------------------------------

Kind Node::kind() const { return m_value ? kindOf(val(m_value)) : Kind::Null; }

void Node::fail(const QString &message) const { throw JsonError(path(), message); }

void Node::failMissing() const { fail(QStringLiteral("required member is missing")); }

void Node::expect(Kind k) const
{
    const Kind actual = kind();
    if (actual != k)
        fail(QStringLiteral("expected %1, found %2").arg(kindName(k), kindName(actual)));
}

QString Node::toText() const
{
    expect(Kind::Text);
    return fromUtf8(val(m_value).get_string());
}

qint64 Node::toInt() const
{
    expect(Kind::Integer);
    const auto &v = val(m_value);
    if (v.is_uint64())
        fail(QStringLiteral("integer out of range"));
    return v.get_int64();
}

double Node::toReal() const
{
    const auto &v = val(m_value);
    if (m_value && v.is_int64())
        return double(v.get_int64());
    if (m_value && v.is_uint64())
        return double(v.get_uint64());
    expect(Kind::Real);
    return v.get_double();
}

bool Node::toFlag() const
{
    expect(Kind::Flag);
    return val(m_value).get_bool();
}

JsonValue Node::toValue() const
{
    JsonValue out;
    if (m_value)
        *static_cast<bj::value *>(out.rawValue()) = val(m_value);
    return out;
}

Node Node::member(std::string_view key, const PathSegment *seg) const
{
    expect(Kind::Object);
    const auto &obj = val(m_value).get_object();
    auto it = obj.find(bj::string_view(key.data(), key.size()));
    if (it == obj.end())
        return Node(nullptr, seg);
    return Node(&it->value(), seg);
}

Node Node::item(qsizetype i, const PathSegment *seg) const
{
    return Node(&val(m_value).get_array()[size_t(i)], seg);
}

std::string_view Node::memberKey(qsizetype i) const
{
    auto k = (val(m_value).get_object().begin() + i)->key();
    return std::string_view(k.data(), k.size());
}

Node Node::memberAt(qsizetype i, const PathSegment *seg) const
{
    return Node(&(val(m_value).get_object().begin() + i)->value(), seg);
}

qsizetype Node::size() const
{
    if (!m_value)
        return 0;
    const auto &v = val(m_value);
    if (v.is_array())
        return qsizetype(v.get_array().size());
    if (v.is_object())
        return qsizetype(v.get_object().size());
    return 0;
}

bool Node::has(std::string_view key) const
{
    expect(Kind::Object);
    return val(m_value).get_object().contains(bj::string_view(key.data(), key.size()));
}

bool Node::present(std::string_view key) const
{
    PathSegment seg{m_path, key, -1};
    return !member(key, &seg).isNull();
}

#define ORVANE_OPT_READ(Type, Name, Conv)                                     \
    std::optional<Type> Node::Name(std::string_view key) const              \
    {                                                                        \
        PathSegment seg{m_path, key, -1};                                    \
        Node child = member(key, &seg);                                      \
        if (child.isNull())                                                  \
            return std::nullopt;                                             \
        return child.Conv();                                                 \
    }

ORVANE_OPT_READ(QString, optText, toText)
ORVANE_OPT_READ(qint64, optInt, toInt)
ORVANE_OPT_READ(double, optReal, toReal)
ORVANE_OPT_READ(bool, optFlag, toFlag)
ORVANE_OPT_READ(JsonValue, optValue, toValue)
#undef ORVANE_OPT_READ

#define ORVANE_REQ_READ(Type, Name, Conv)                                     \
    Type Node::Name(std::string_view key) const                              \
    {                                                                        \
        PathSegment seg{m_path, key, -1};                                    \
        Node child = member(key, &seg);                                      \
        if (child.isNull())                                                  \
            child.failMissing();                                             \
        return child.Conv();                                                 \
    }

ORVANE_REQ_READ(QString, text, toText)
ORVANE_REQ_READ(qint64, integer, toInt)
ORVANE_REQ_READ(double, real, toReal)
ORVANE_REQ_READ(bool, flag, toFlag)
#undef ORVANE_REQ_READ

// ---- JsonValue ----------------------------------------------------------

struct JsonValue::Impl : bj::value {
    using bj::value::value;
    Impl() = default;
};

void JsonValue::ImplDeleter::operator()(Impl *p) const { delete p; }

JsonValue::JsonValue() : m_impl(new Impl()) {}
JsonValue::JsonValue(const JsonValue &other) : m_impl(new Impl(*other.m_impl)) {}
JsonValue::JsonValue(JsonValue &&other) noexcept : m_impl(std::move(other.m_impl))
{
    // A moved-from value stays a valid null.
    other.m_impl.reset(new Impl());
}
JsonValue &JsonValue::operator=(const JsonValue &other)
{
    if (this != &other)
        *static_cast<bj::value *>(m_impl.get()) = *other.m_impl;
    return *this;
}
JsonValue &JsonValue::operator=(JsonValue &&other) noexcept
{
    std::swap(m_impl, other.m_impl);
    return *this;
}
JsonValue::~JsonValue() = default;

JsonValue JsonValue::fromText(const QString &text)
{
    JsonValue v;
    const QByteArray utf8 = text.toUtf8();
    *static_cast<bj::value *>(v.rawValue()) = bj::string(toUtf8View(utf8));
    return v;
}

JsonValue JsonValue::fromInt(qint64 value)
{
    JsonValue v;
    *static_cast<bj::value *>(v.rawValue()) = std::int64_t(value);
    return v;
}

JsonValue JsonValue::fromReal(double value)
{
    JsonValue v;
    *static_cast<bj::value *>(v.rawValue()) = value;
    return v;
}

JsonValue JsonValue::fromFlag(bool value)
{
    JsonValue v;
    *static_cast<bj::value *>(v.rawValue()) = value;
    return v;
}

namespace {

bj::value variantToBoost(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return std::int64_t(value.toLongLong());
    case QMetaType::ULongLong: {
        const auto u = value.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::uint64_t(u);
        return std::int64_t(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QVariantMap: {
        bj::object obj;
        const auto map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QByteArray k = it.key().toUtf8();
            obj.emplace(toUtf8View(k), variantToBoost(it.value()));
        }
        return obj;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        bj::array arr;
        const auto list = value.toList();
        for (const auto &item : list)
            arr.push_back(variantToBoost(item));
        return arr;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return bj::string(toUtf8View(utf8));
    }
    }
}

QVariant boostToVariant(const bj::value &v)
{
    switch (v.kind()) {
    case bj::kind::null: return QVariant::fromValue(nullptr);
    case bj::kind::bool_: return v.get_bool();
    case bj::kind::int64: return qlonglong(v.get_int64());
    case bj::kind::uint64: return qulonglong(v.get_uint64());
    case bj::kind::double_: return v.get_double();
    case bj::kind::string: return fromUtf8(v.get_string());
    case bj::kind::array: {
        QVariantList out;
        out.reserve(qsizetype(v.get_array().size()));
        for (const auto &item : v.get_array())
            out.push_back(boostToVariant(item));
        return out;
    }
    case bj::kind::object: {
        QVariantMap out;
        for (const auto &kv : v.get_object())
            out.insert(fromUtf8(kv.key()), boostToVariant(kv.value()));
        return out;
    }
    }
    return {};
}

bool structurallyEqual(const bj::value &a, const bj::value &b)
{
    // Integers of either signedness compare by value; objects compare in order.
    if (a.is_object() && b.is_object()) {
        const auto &oa = a.get_object();
        const auto &ob = b.get_object();
        if (oa.size() != ob.size())
            return false;
        auto ib = ob.begin();
        for (auto ia = oa.begin(); ia != oa.end(); ++ia, ++ib) {
            if (ia->key() != ib->key() || !structurallyEqual(ia->value(), ib->value()))
                return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        const auto &xa = a.get_array();
        const auto &xb = b.get_array();
        if (xa.size() != xb.size())
            return false;
        for (size_t i = 0; i < xa.size(); ++i) {
            if (!structurallyEqual(xa[i], xb[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

JsonValue JsonValue::fromVariant(const QVariant &value)
{
    JsonValue v;
    *static_cast<bj::value *>(v.rawValue()) = variantToBoost(value);
    return v;
}

Either<JsonError, JsonValue> JsonValue::parse(QByteArrayView bytes)
{
    boost::system::error_code ec;
    bj::parse_options opts;
    opts.max_depth = 512;
    bj::value parsed = bj::parse(bj::string_view(bytes.data(), size_t(bytes.size())), ec, {}, opts);
    if (ec)
        return Left(JsonError(QString(), QStringLiteral("invalid JSON: %1").arg(QString::fromStdString(ec.message()))));
    JsonValue out;
    *static_cast<bj::value *>(out.rawValue()) = std::move(parsed);
    return Right(std::move(out));
}

namespace {

// Reals in their shortest round-trip form ("2.5", "7.0", "1e+300"), always
// readable back as reals; everything else as the library writes it.
void serializeTo(const bj::value &v, std::string &out)
{
    switch (v.kind()) {
    case bj::kind::double_: {
        const double d = v.get_double();
        if (!std::isfinite(d)) {
            out += "null"; // JSON has no infinities or NaN
            return;
        }
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, d);
        std::string_view text(buf, size_t(res.ptr - buf));
        out += text;
        if (text.find_first_of(".eE") == std::string_view::npos)
            out += ".0";
        return;
    }
    case bj::kind::array: {
        out += '[';
        bool first = true;
        for (const auto &item : v.get_array()) {
            if (!first)
                out += ',';
            first = false;
            serializeTo(item, out);
        }
        out += ']';
        return;
    }
    case bj::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &kv : v.get_object()) {
            if (!first)
                out += ',';
            first = false;
            out += bj::serialize(bj::string_view(kv.key()));
            out += ':';
            serializeTo(kv.value(), out);
        }
        out += '}';
        return;
    }
    default:
        out += bj::serialize(v);
        return;
    }
}

} // namespace

QByteArray JsonValue::serialize() const
{
    std::string s;
    serializeTo(*m_impl, s);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QVariant JsonValue::toVariant() const { return boostToVariant(*m_impl); }

bool operator==(const JsonValue &a, const JsonValue &b) { return structurallyEqual(*a.m_impl, *b.m_impl); }

// ---- writers ------------------------------------------------------------

namespace {
bj::object &objOf(JsonValue &v) { return static_cast<bj::value *>(v.rawValue())->as_object(); }
bj::array &arrOf(JsonValue &v) { return static_cast<bj::value *>(v.rawValue())->as_array(); }
bj::value &valOf(JsonValue &v) { return *static_cast<bj::value *>(v.rawValue()); }
bj::value takeVal(JsonValue &&v) { return std::move(*static_cast<bj::value *>(v.rawValue())); }

void put(bj::object &obj, std::string_view key, bj::value v)
{
    // Writers set each key once; a repeated key replaces its value in place.
    obj.insert_or_assign(bj::string_view(key.data(), key.size()), std::move(v));
}
} // namespace

ObjectWriter::ObjectWriter() { valOf(m_value) = bj::object(); }
ObjectWriter::ObjectWriter(ObjectWriter &&) noexcept = default;
ObjectWriter &ObjectWriter::operator=(ObjectWriter &&) noexcept = default;
ObjectWriter::~ObjectWriter() = default;

ObjectWriter &ObjectWriter::add(std::string_view key, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    put(objOf(m_value), key, bj::string(toUtf8View(utf8)));
    return *this;
}
ObjectWriter &ObjectWriter::add(std::string_view key, qint64 value)
{
    put(objOf(m_value), key, std::int64_t(value));
    return *this;
}
ObjectWriter &ObjectWriter::add(std::string_view key, double value)
{
    put(objOf(m_value), key, value);
    return *this;
}
ObjectWriter &ObjectWriter::add(std::string_view key, bool value)
{
    put(objOf(m_value), key, value);
    return *this;
}
ObjectWriter &ObjectWriter::add(std::string_view key, const JsonValue &value)
{
    put(objOf(m_value), key, bj::value(*static_cast<const bj::value *>(value.rawValue())));
    return *this;
}
ObjectWriter &ObjectWriter::add(std::string_view key, ObjectWriter &&value)
{
    put(objOf(m_value), key, takeVal(std::move(value).build()));
    return *this;
}
ObjectWriter &ObjectWriter::add(std::string_view key, ArrayWriter &&value)
{
    put(objOf(m_value), key, takeVal(std::move(value).build()));
    return *this;
}
ObjectWriter &ObjectWriter::addNull(std::string_view key)
{
    put(objOf(m_value), key, nullptr);
    return *this;
}
JsonValue ObjectWriter::build() && { return std::move(m_value); }

ArrayWriter::ArrayWriter() { valOf(m_value) = bj::array(); }
ArrayWriter::ArrayWriter(ArrayWriter &&) noexcept = default;
ArrayWriter &ArrayWriter::operator=(ArrayWriter &&) noexcept = default;
ArrayWriter::~ArrayWriter() = default;

ArrayWriter &ArrayWriter::push(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    arrOf(m_value).push_back(bj::string(toUtf8View(utf8)));
    return *this;
}
ArrayWriter &ArrayWriter::push(qint64 value)
{
    arrOf(m_value).push_back(std::int64_t(value));
    return *this;
}
ArrayWriter &ArrayWriter::push(double value)
{
    arrOf(m_value).push_back(value);
    return *this;
}
ArrayWriter &ArrayWriter::push(bool value)
{
    arrOf(m_value).push_back(value);
    return *this;
}
ArrayWriter &ArrayWriter::push(const JsonValue &value)
{
    arrOf(m_value).push_back(*static_cast<const bj::value *>(value.rawValue()));
    return *this;
}
ArrayWriter &ArrayWriter::push(ObjectWriter &&value)
{
    arrOf(m_value).push_back(takeVal(std::move(value).build()));
    return *this;
}
ArrayWriter &ArrayWriter::push(ArrayWriter &&value)
{
    arrOf(m_value).push_back(takeVal(std::move(value).build()));
    return *this;
}
ArrayWriter &ArrayWriter::pushNull()
{
    arrOf(m_value).push_back(nullptr);
    return *this;
}
JsonValue ArrayWriter::build() && { return std::move(m_value); }

} // namespace orvane::json
