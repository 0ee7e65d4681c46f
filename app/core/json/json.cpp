#include "app/core/json/json.h"
#include "app/core/json/json_parts.h"
#include "app/core/json/json_records.h"
#include "app/core/json/json_scopes.h"

#include <boost/json.hpp>
#include <simdjson.h>

#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <semaphore>
#include <vector>

namespace bj = boost::json;

namespace orvane::json {

namespace {

// ---- parsed documents ----------------------------------------------------
//
// A document is parsed by simdjson onto its tape: one 64-bit word per value (two
// for numbers), the type in the top byte. An object or list word holds the
// index just past its closing word and the number of its members; a text word
// holds the offset of its length-prefixed bytes in the string buffer. The
// document is never changed after parsing, so every value read from it can
// share it. After parsing, each key word also carries a 24-bit tag of its key
// (see tagOf) above the 32-bit string offset, so that a
// lookup compares bytes only for a likely match. Objects of more than
// kLinearMembers members get a hash table of their keys, whose offset in
// `tables` is kept in the object's closing word; the closing word of a smaller
// object holds a filter of its key tags instead (one bit a tag), so that most
// look-ups of a key it does not have end without a scan.

constexpr uint64_t kPayload = 0x00FFFFFFFFFFFFFF;
constexpr uint32_t kCountSaturated = 0xFFFFFF;
constexpr qsizetype kLinearMembers = 8;
constexpr size_t kMaxDepth = 512;
// Larger documents go to Boost.JSON: string offsets must fit in 32 bits.
constexpr qsizetype kMaxTapeDocument = qsizetype(1) << 30;

// Buffers of large documents are kept for the next one of about their size:
// a tape and a string buffer are each larger than the text, and fresh ones
// cost a page fault for every page the parser writes.
struct Buffers {
    simdjson::dom::document dom;
    std::vector<uint32_t> tables;
};

constexpr size_t kPooledMinimum = size_t(1) << 16;  // smaller ones come cheap from the heap
constexpr size_t kPooledMaximum = size_t(1) << 25;  // larger ones are not held on to
constexpr size_t kPooledBuffers = 2;

struct BufferPool {
    std::mutex mutex;
    std::vector<Buffers> spare;
};

BufferPool &bufferPool()
{
    static BufferPool pool;
    return pool;
}

// Spare buffers for a text of `size` bytes: large enough, and not so large
// that a small document would keep much memory alive.
Buffers takeBuffers(size_t size)
{
    if (size < kPooledMinimum || size > kPooledMaximum)
        return {};
    BufferPool &pool = bufferPool();
    std::lock_guard lock(pool.mutex);
    for (auto it = pool.spare.begin(); it != pool.spare.end(); ++it) {
        const size_t capacity = it->dom.capacity();
        if (capacity >= size && capacity / 4 <= size) {
            Buffers out = std::move(*it);
            pool.spare.erase(it);
            return out;
        }
    }
    return {};
}

void returnBuffers(Buffers &&buffers)
{
    const size_t capacity = buffers.dom.capacity();
    if (capacity < kPooledMinimum || capacity > kPooledMaximum)
        return;
    buffers.tables.clear();
    BufferPool &pool = bufferPool();
    std::lock_guard lock(pool.mutex);
    if (pool.spare.size() < kPooledBuffers) {
        pool.spare.push_back(std::move(buffers));
        return;
    }
    // Full: the larger buffers serve more documents.
    auto smallest = std::min_element(pool.spare.begin(), pool.spare.end(), [](const Buffers &a, const Buffers &b) {
        return a.dom.capacity() < b.dom.capacity();
    });
    if (smallest->dom.capacity() < capacity)
        *smallest = std::move(buffers);
}

std::atomic<uint64_t> g_documentSerial{0};

struct Document : std::enable_shared_from_this<Document> {
    simdjson::dom::document dom;
    std::vector<uint32_t> tables;
    // Tells documents apart for the shared texts (an address may be reused).
    const uint64_t serial = ++g_documentSerial;

    explicit Document(Buffers buffers) : dom(std::move(buffers.dom)), tables(std::move(buffers.tables)) {}
    ~Document() { returnBuffers(Buffers{std::move(dom), std::move(tables)}); }

    const uint64_t *base() const { return dom.tape.get(); }
    // Words in use: the root word holds the index just past the last one.
    size_t used() const { return size_t(base()[0] & kPayload); }
};

const Document &docOf(const void *p) { return *static_cast<const Document *>(p); }
const uint64_t *wordOf(const void *p) { return static_cast<const uint64_t *>(p); }

char typeOf(const uint64_t *w) { return char(*w >> 56); }

// Whether a word of this type is a number's, its value in the word after it.
constexpr bool isNumberType(char type) { return type == 'l' || type == 'u' || type == 'd'; }

// The word just past a value.
Q_ALWAYS_INLINE const uint64_t *after(const Document &d, const uint64_t *w)
{
    switch (typeOf(w)) {
    case '[':
    case '{': return d.base() + uint32_t(*w);
    case 'l':
    case 'u':
    case 'd': return w + 2;
    default: return w + 1;
    }
}

// The closing word of an object or list.
const uint64_t *closing(const Document &d, const uint64_t *w) { return d.base() + uint32_t(*w) - 1; }

std::string_view textOf(const Document &d, const uint64_t *w)
{
    const uint8_t *p = d.dom.string_buf.get() + uint32_t(*w);
    uint32_t len;
    std::memcpy(&len, p, sizeof len);
    return std::string_view(reinterpret_cast<const char *>(p + sizeof len), len);
}

template <class T>
T numberOf(const uint64_t *w)
{
    T v;
    std::memcpy(&v, w + 1, sizeof v);
    return v;
}

qsizetype countOf(const Document &d, const uint64_t *w)
{
    const uint32_t n = uint32_t(*w >> 32) & kCountSaturated;
    if (n < kCountSaturated)
        return qsizetype(n);
    // Saturated: count the hard way.
    const bool object = typeOf(w) == '{';
    const uint64_t *end = closing(d, w);
    qsizetype count = 0;
    for (const uint64_t *p = w + 1; p < end; ++count)
        p = object ? after(d, p + 1) : after(d, p);
    return count;
}

Q_ALWAYS_INLINE uint64_t hashKey(std::string_view key)
{
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t h = uint64_t(key.size()) * k;
    const char *p = key.data();
    size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        h = (h ^ chunk) * k;
        h ^= h >> 29;
    }
    if (n) {
        // The last bytes as a copy of them into a zeroed word would give
        // them, in fixed-size loads (a copy of variable length is a call).
        uint64_t chunk = 0;
        if (key.size() >= 8) {
            std::memcpy(&chunk, key.data() + key.size() - 8, 8);
            chunk >>= (8 - n) * 8;
        } else {
            size_t at = 0;
            if (n & 4) {
                uint32_t part;
                std::memcpy(&part, p, 4);
                chunk = part;
                at = 4;
            }
            if (n & 2) {
                uint16_t part;
                std::memcpy(&part, p + at, 2);
                chunk |= uint64_t(part) << (8 * at);
                at += 2;
            }
            if (n & 1)
                chunk |= uint64_t(uint8_t(p[at])) << (8 * at);
        }
        h = (h ^ chunk) * k;
    }
    return h ^ (h >> 32);
}

// A key's tag (see detail::keyTag), as the key words hold it.
uint64_t tagOf(std::string_view key) { return detail::keyTag(key); }

uint64_t tagOfWord(const uint64_t *w) { return (*w >> 32) & 0xFFFFFF; }

// The bit of a key tag in the filter of a small object's closing word (one
// of 32, in the word's payload).
Q_ALWAYS_INLINE uint64_t filterBit(uint64_t tag) { return uint64_t(1) << ((uint32_t(tag) * 0x9E3779B1u) >> 27); }

// Stores the tag of a key in its word.
uint64_t tagKey(const Document &d, uint64_t *k)
{
    const std::string_view key = textOf(d, k);
    const uint64_t tag = tagOf(key);
    *k = (uint64_t('"') << 56) | (tag << 32) | uint32_t(*k);
    return tag;
}

size_t tableSize(qsizetype members)
{
    size_t size = 16;
    while (size < size_t(members) * 2)
        size *= 2;
    return size;
}

// Whether a key word holds `key`, whose tag (length, first and last byte) it
// is known to carry: short keys compare in a few fixed-size loads instead of
// a call.
Q_ALWAYS_INLINE bool keyIs(const Document &d, const uint64_t *k, std::string_view key)
{
    const size_t n = key.size();
    const uint8_t *text = d.dom.string_buf.get() + uint32_t(*k);
    uint32_t length;
    std::memcpy(&length, text, sizeof length);
    if (length != n)
        return false; // the tag holds the length modulo 256 only
    if (n <= 2)
        return true; // the tag holds the rest
    const char *a = key.data();
    const char *b = reinterpret_cast<const char *>(text + sizeof length);
    if (n >= 8) {
        if (n > 16)
            return std::memcmp(a, b, n) == 0;
        uint64_t x, y, u, v;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        std::memcpy(&u, a + n - 8, 8);
        std::memcpy(&v, b + n - 8, 8);
        return ((x ^ y) | (u ^ v)) == 0;
    }
    if (n >= 4) {
        uint32_t x, y, u, v;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        std::memcpy(&u, a + n - 4, 4);
        std::memcpy(&v, b + n - 4, 4);
        return ((x ^ y) | (u ^ v)) == 0;
    }
    return a[1] == b[1];
}

// Builds the key tables of the large objects and checks every object for
// repeated keys; false when one has some (those documents are read the way
// Boost.JSON reads them: the first position, the last value).
bool indexObjects(Document &d)
{
    uint64_t *tape = d.dom.tape.get();
    const uint64_t *end = d.base() + d.used();
    const uint64_t *keys[kLinearMembers];
    for (uint64_t *w = tape + 1; w < end;) {
        // Branches rather than a table: the next word's place is then known
        // before this word's type has been loaded.
        const char type = typeOf(w);
        if (isNumberType(type)) {
            w += 2;
            continue;
        }
        if (type != '{') {
            ++w;
            continue;
        }
        const qsizetype n = countOf(d, w);
        const uint64_t *close = closing(d, w);
        if (n <= kLinearMembers) {
            qsizetype i = 0;
            uint64_t filter = 0;
            for (uint64_t *k = w + 1; k < close; k = const_cast<uint64_t *>(after(d, k + 1))) {
                const uint64_t tag = tagKey(d, k);
                const uint64_t bit = filterBit(tag);
                // A key whose bit no earlier key set is not a repeat.
                if (filter & bit) {
                    for (qsizetype j = 0; j < i; ++j)
                        if (tagOfWord(keys[j]) == tag && textOf(d, keys[j]) == textOf(d, k))
                            return false;
                }
                keys[i++] = k;
                filter |= bit;
            }
            tape[close - tape] = (uint64_t('}') << 56) | filter;
        } else {
            const size_t size = tableSize(n);
            const size_t offset = d.tables.size();
            d.tables.resize(offset + 1 + size, 0);
            uint32_t *table = d.tables.data() + offset + 1;
            table[-1] = uint32_t(size - 1);
            for (uint64_t *k = w + 1; k < close; k = const_cast<uint64_t *>(after(d, k + 1))) {
                tagKey(d, k);
                const std::string_view key = textOf(d, k);
                size_t slot = hashKey(key) & (size - 1);
                while (table[slot]) {
                    if (textOf(d, tape + table[slot]) == key)
                        return false;
                    slot = (slot + 1) & (size - 1);
                }
                table[slot] = uint32_t(k - tape);
            }
            tape[close - tape] = (uint64_t('}') << 56) | uint64_t(offset);
        }
        ++w;
    }
    return true;
}

// The value of a key in an object on the tape, or null. `next`, when set, is
// a key word of the object (or its closing word) where the search starts; on
// a match it moves to the member after the one found.
Q_ALWAYS_INLINE const uint64_t *findMember(const Document &d, const uint64_t *object, std::string_view key,
                                           const uint64_t **next = nullptr)
{
    const uint64_t *close = closing(d, object);
    const uint64_t tag = tagOf(key);
    const uint64_t *start = next && *next ? *next : object + 1;
    auto found = [&](const uint64_t *k) {
        if (next)
            *next = after(d, k + 1);
        return k + 1;
    };
    if (start < close && tagOfWord(start) == tag && keyIs(d, start, key))
        return found(start);
    const qsizetype n = countOf(d, object);
    if (n <= kLinearMembers) {
        if (!(*close & filterBit(tag)))
            return nullptr;
        // From the starting point to the end, then from the first member on.
        for (const uint64_t *k = start < close ? after(d, start + 1) : close; k < close; k = after(d, k + 1)) {
            if (tagOfWord(k) == tag && keyIs(d, k, key))
                return found(k);
        }
        for (const uint64_t *k = object + 1; k < start; k = after(d, k + 1)) {
            if (tagOfWord(k) == tag && keyIs(d, k, key))
                return found(k);
        }
        return nullptr;
    }
    const uint32_t *table = d.tables.data() + (*close & kPayload) + 1;
    const size_t mask = table[-1];
    for (size_t slot = hashKey(key) & mask; table[slot]; slot = (slot + 1) & mask) {
        const uint64_t *k = d.base() + table[slot];
        if (tagOfWord(k) == tag && keyIs(d, k, key))
            return found(k);
    }
    return nullptr;
}

constexpr Kind tapeKindOf(char type)
{
    switch (type) {
    case 't':
    case 'f': return Kind::Flag;
    case 'l':
    case 'u': return Kind::Integer;
    case 'd': return Kind::Real;
    case '"': return Kind::Text;
    case '[': return Kind::List;
    case '{': return Kind::Object;
    default: return Kind::Null;
    }
}

struct TapeKinds {
    Kind kinds[256];
    constexpr TapeKinds() : kinds()
    {
        for (int c = 0; c < 256; ++c)
            kinds[c] = tapeKindOf(char(c));
    }
};
constexpr TapeKinds kTapeKinds;

Kind tapeKind(const uint64_t *w) { return kTapeKinds.kinds[uint8_t(*w >> 56)]; }

bj::value tapeToBoost(const Document &d, const uint64_t *w)
{
    switch (typeOf(w)) {
    case 't': return true;
    case 'f': return false;
    case 'l': return numberOf<std::int64_t>(w);
    case 'u': return numberOf<std::uint64_t>(w);
    case 'd': return numberOf<double>(w);
    case '"': {
        const auto s = textOf(d, w);
        return bj::string(bj::string_view(s.data(), s.size()));
    }
    case '[': {
        bj::array a;
        a.reserve(size_t(countOf(d, w)));
        const uint64_t *close = closing(d, w);
        for (const uint64_t *p = w + 1; p < close; p = after(d, p))
            a.push_back(tapeToBoost(d, p));
        return a;
    }
    case '{': {
        bj::object o;
        o.reserve(size_t(countOf(d, w)));
        const uint64_t *close = closing(d, w);
        for (const uint64_t *k = w + 1; k < close; k = after(d, k + 1)) {
            const auto key = textOf(d, k);
            o.emplace(bj::string_view(key.data(), key.size()), tapeToBoost(d, k + 1));
        }
        return o;
    }
    default: return nullptr;
    }
}

// One parser per thread keeps its buffers from one document to the next.
simdjson::dom::parser &threadParser()
{
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser p;
        // Deeper documents fail here and are left to Boost.JSON, which refuses them too.
        [[maybe_unused]] const auto error = p.allocate(4096, kMaxDepth);
        return p;
    }();
    return parser;
}

static_assert(orvane::json::kParsePadding >= qsizetype(simdjson::SIMDJSON_PADDING));

// With `padded`, the bytes are readable kParsePadding bytes past their end and
// the parser reads them where they are; otherwise it copies them first.
std::shared_ptr<Document> parseToTape(QByteArrayView bytes, bool padded)
{
    // An empty body is refused by Boost.JSON with its own message.
    if (bytes.isEmpty() || bytes.size() > kMaxTapeDocument)
        return nullptr;
    auto d = std::make_shared<Document>(takeBuffers(size_t(bytes.size())));
    auto root = threadParser().parse_into_document(d->dom, bytes.data(), size_t(bytes.size()), !padded);
    if (root.error() || !indexObjects(*d))
        return nullptr;
    return d;
}

// ---- Boost.JSON values ---------------------------------------------------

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

QString textFrom(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The blocks of packed texts of one thread while a PackTexts is open: each
// text is a view of the current block that holds a reference to it, ended by
// the zero a QString's data ends with. A block's part that a text uses is
// never written again: while other texts hold the block a text's own
// change copies it first, and once a text is the block's only holder the
// rest of the block is free for it to grow into.
class TextBlocks
{
public:
    int depth = 0;

    TextBlocks() = default;
    TextBlocks(const TextBlocks &) = delete;
    TextBlocks &operator=(const TextBlocks &) = delete;
    ~TextBlocks() { release(); }

    // The text of `bytes`, packed when it is short and ASCII; else made on its own.
    QString text(std::string_view bytes)
    {
        const size_t n = bytes.size();
        if (n == 0 || n > kMaxPacked)
            return textFrom(bytes);
        const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
        uint8_t high = 0;
        for (size_t i = 0; i < n; ++i)
            high |= p[i];
        if (high & 0x80)
            return textFrom(bytes);
        if (!m_block || m_left < qsizetype(n) + 1)
            startBlock();
        char16_t *out = m_next;
        for (size_t i = 0; i < n; ++i)
            out[i] = char16_t(p[i]);
        out[n] = u'\0';
        m_next += n + 1;
        m_left -= qsizetype(n) + 1;
        m_block->ref();
        return QString(QStringPrivate(m_block, out, qsizetype(n)));
    }

    // Lets go of the current block; the texts made in it keep it.
    void release()
    {
        if (m_block && !m_block->deref())
            QTypedArrayData<char16_t>::deallocate(m_block);
        m_block = nullptr;
        m_next = nullptr;
        m_left = 0;
    }

private:
    void startBlock()
    {
        release();
        auto [block, data] = QTypedArrayData<char16_t>::allocate(kBlockChars);
        if (!block)
            qBadAlloc();
        m_block = block;
        m_next = data;
        m_left = kBlockChars;
    }

    // Of UTF-16 units, the ending zeros included.
    static constexpr qsizetype kBlockChars = 2048;
    static constexpr size_t kMaxPacked = 256;

    QTypedArrayData<char16_t> *m_block = nullptr;
    char16_t *m_next = nullptr;
    qsizetype m_left = 0;
};

// The shared texts of one thread while a SharedTextsPage is open: the texts
// made from one document, by their bytes in its string buffer. A read of
// another document starts it afresh.
class SharedTexts
{
public:
    int depth = 0;

    template <class Make>
    QString text(const Document &d, std::string_view bytes, Make &&make)
    {
        if (d.serial != m_document || m_slots.empty()) {
            clear();
            m_slots.resize(kInitialSlots);
            m_document = d.serial;
        }
        const uint64_t hash = hashKey(bytes);
        const size_t mask = m_slots.size() - 1;
        size_t at = hash & mask;
        for (; m_slots[at].data; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (slot.hash == hash && slot.size == bytes.size() && std::memcmp(slot.data, bytes.data(), bytes.size()) == 0)
                return slot.text;
        }
        QString made = make(bytes);
        if (m_used >= kMaxTexts)
            return made;
        m_slots[at] = Slot{hash, bytes.data(), bytes.size(), made};
        if (++m_used * 2 > m_slots.size())
            grow();
        return made;
    }

    void clear()
    {
        m_slots.clear();
        if (m_slots.capacity() > kInitialSlots)
            m_slots.shrink_to_fit();
        m_used = 0;
        m_document = 0;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        const char *data = nullptr;
        size_t size = 0;
        QString text;
    };
    static constexpr size_t kInitialSlots = 256;
    // Past this many, texts are made each time: a page of distinct texts
    // gains nothing from the table.
    static constexpr size_t kMaxTexts = size_t(1) << 14;

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot &slot : old) {
            if (!slot.data)
                continue;
            size_t at = slot.hash & mask;
            while (m_slots[at].data)
                at = (at + 1) & mask;
            m_slots[at] = std::move(slot);
        }
    }

    uint64_t m_document = 0;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// The texts of a value on a tape lie next to each other in the string
// buffer, in document order (keys included), so that two values of equal
// content have equal structure on the tape and equal bytes in one range of
// the buffer. `Shape` is a value's size on the tape and that range.
struct Shape {
    uint64_t words = 0;
    const uint8_t *texts = nullptr;
    size_t textBytes = 0;
};

Shape shapeOf(const Document &d, const uint64_t *w)
{
    const uint64_t *end = after(d, w);
    Shape shape;
    shape.words = uint64_t(end - w);
    const uint64_t *firstText = w + 1;
    if (typeOf(firstText) != '"')
        return shape; // an empty object
    // The texts of the value end where the next text of the document starts.
    const uint64_t *documentEnd = d.base() + d.used();
    for (const uint64_t *p = end; p < documentEnd;) {
        const char type = typeOf(p);
        if (type == '"') {
            shape.texts = d.dom.string_buf.get() + uint32_t(*firstText);
            shape.textBytes = size_t(uint32_t(*p) - uint32_t(*firstText));
            return shape;
        }
        p += isNumberType(type) ? 2 : 1;
    }
    // The last texts of the document: up to the end of the last one.
    const uint64_t *lastText = firstText;
    for (const uint64_t *p = firstText; p < end;) {
        const char type = typeOf(p);
        if (type == '"')
            lastText = p;
        p += isNumberType(type) ? 2 : 1;
    }
    const std::string_view last = textOf(d, lastText);
    shape.texts = d.dom.string_buf.get() + uint32_t(*firstText);
    // Up to and with the zero byte that ends each text, as for any other value.
    shape.textBytes = size_t(reinterpret_cast<const uint8_t *>(last.data()) + last.size() + 1 - shape.texts);
    return shape;
}

// Equal content gives equal hashes; sameContent tells apart the few others
// that meet. The texts of a record run to hundreds of bytes, so they are
// hashed in four independent lanes of eight bytes each, a multiply a word;
// each lane's high bits are folded down once at the end.
uint64_t contentHash(const Shape &shape)
{
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    const char *p = reinterpret_cast<const char *>(shape.texts);
    size_t n = shape.textBytes;
    uint64_t h = (shape.words * k) ^ n;
    if (n >= 32) {
        uint64_t lane[4] = {h, h ^ 0x243F6A8885A308D3ull, h ^ 0x13198A2E03707344ull, h ^ 0xA4093822299F31D0ull};
        for (; n >= 32; p += 32, n -= 32) {
            for (int i = 0; i < 4; ++i) {
                uint64_t chunk;
                std::memcpy(&chunk, p + 8 * i, 8);
                lane[i] = (lane[i] ^ chunk) * k;
            }
        }
        for (uint64_t &l : lane) {
            l ^= l >> 32;
            l *= k;
            l ^= l >> 29;
        }
        h = ((lane[0] * 31 + lane[1]) * 31 + lane[2]) * 31 + lane[3];
    }
    return h ^ hashKey(std::string_view(p, n));
}

// Whether two values of one tape, `a` of shape `sa`, have the same content.
bool sameContent(const Document &d, const uint64_t *a, const Shape &sa, const uint64_t *b, bool bHasNumbers)
{
    const uint64_t *end = after(d, a);
    if (end - a != after(d, b) - b)
        return false;
    // The texts first: there most records differ.
    const uint8_t *textsOfB = nullptr;
    if (sa.textBytes) {
        if (typeOf(b + 1) != '"')
            return false;
        textsOfB = d.dom.string_buf.get() + uint32_t(b[1]);
        if (std::memcmp(sa.texts, textsOfB, sa.textBytes) != 0)
            return false;
    }
    // Then the structure: the type, and the count or key tag, in the top half
    // of each word, and every number. Equal texts in one run of the buffer
    // put each text at the same distance from the first, and equal types put
    // each closing word at the same distance from its opening one, so the
    // offsets in the lower halves follow.
    const size_t words = size_t(end - a);
    uint64_t differ = 0;
    for (size_t i = 0; i < words; ++i)
        differ |= (a[i] ^ b[i]) >> 32;
    // Equal top halves give equal types: when `b` holds no number, neither
    // does `a`, and the structure is all there is to compare.
    if (differ || !bHasNumbers)
        return differ == 0;
    // A number's value word follows its type word: equal in full.
    for (size_t i = 0; i < words; ++i) {
        if (isNumberType(typeOf(a + i))) {
            if (a[i + 1] != b[i + 1])
                return false;
            ++i;
        }
    }
    return true;
}

// The records kept while a SharedTextsPage is open (see json_records.h), for
// the objects of one document: an open-addressed table of entries by content
// hash, and for each reader the entry it used last, which a page's next
// record of that reader mostly repeats (the same status, priority or project
// in every issue), so that it is found without hashing.
class SharedRecords
{
public:
    struct Entry {
        uint64_t hash = 0;
        const void *reader = nullptr;
        int modes = 0;
        const uint64_t *word = nullptr;
        Shape shape;
        std::shared_ptr<const void> record;
        bool numbers = false; // whether the object holds a number (set by keep)
    };

    // The entry for a record like `w` (of shape `shape`) read by `reader`, or
    // null; `hash` is set when it had to be made.
    const Entry *find(const Document &d, const uint64_t *w, const Shape &shape, const void *reader, int modes,
                      uint64_t *hash)
    {
        if (d.serial != m_document)
            return nullptr;
        Recent &recent = recentFor(reader, modes);
        if (recent.reader == reader && recent.modes == modes) {
            const Entry &e = m_entries[recent.entry];
            if (e.shape.words == shape.words && e.shape.textBytes == shape.textBytes &&
                sameContent(d, w, shape, e.word, e.numbers))
                return &e;
        }
        *hash = contentHash(shape) ^ uint64_t(reinterpret_cast<uintptr_t>(reader));
        const size_t mask = m_slots.size() - 1;
        for (size_t at = *hash & mask; m_slots[at]; at = (at + 1) & mask) {
            const uint32_t index = m_slots[at] - 1;
            const Entry &e = m_entries[index];
            if (e.hash == *hash && e.reader == reader && e.modes == modes && e.shape.words == shape.words &&
                e.shape.textBytes == shape.textBytes && sameContent(d, w, shape, e.word, e.numbers)) {
                recent = {reader, modes, index};
                return &e;
            }
        }
        return nullptr;
    }

    void keep(const Document &d, Entry entry)
    {
        if (d.serial != m_document) {
            clear();
            m_document = d.serial;
            m_slots.assign(kInitialSlots, 0);
        }
        if (m_entries.size() >= kMaxRecords)
            return;
        const uint32_t index = uint32_t(m_entries.size());
        for (const uint64_t *p = entry.word, *end = after(d, entry.word); p < end && !entry.numbers; ++p) {
            entry.numbers = isNumberType(typeOf(p));
        }
        recentFor(entry.reader, entry.modes) = {entry.reader, entry.modes, index};
        const uint64_t hash = entry.hash;
        m_entries.push_back(std::move(entry));
        if (m_entries.size() * 2 > m_slots.size())
            rehash(m_slots.size() * 2);
        else
            place(hash, index);
    }

    void clear()
    {
        m_entries.clear();
        m_slots.clear();
        for (Recent &r : m_recent)
            r = {};
        m_document = 0;
    }

private:
    struct Recent {
        const void *reader = nullptr;
        int modes = 0;
        uint32_t entry = 0;
    };

    Recent &recentFor(const void *reader, int modes)
    {
        const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(reader)) ^ uint64_t(modes)) * 0x9E3779B97F4A7C15ull;
        return m_recent[h >> (64 - kRecentBits)];
    }

    void place(uint64_t hash, uint32_t index)
    {
        const size_t mask = m_slots.size() - 1;
        size_t at = hash & mask;
        while (m_slots[at])
            at = (at + 1) & mask;
        m_slots[at] = index + 1;
    }

    void rehash(size_t size)
    {
        m_slots.assign(size, 0);
        for (uint32_t i = 0; i < m_entries.size(); ++i)
            place(m_entries[i].hash, i);
    }

    // Past this many, records are read each time: a page of distinct records
    // gains nothing from keeping them.
    static constexpr size_t kMaxRecords = size_t(1) << 12;
    static constexpr size_t kInitialSlots = 64;
    static constexpr int kRecentBits = 6;
    uint64_t m_document = 0;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_slots;
    Recent m_recent[1 << kRecentBits];
};

// How texts are read on this thread (see json_scopes.h), and where the last
// look-ups in a few objects ended.
struct ReadModes {
    int typesOnly = 0;
    int sharing = 0;
    SharedTexts table;
    TextBlocks blocks;
    SharedRecords records;

    int modeBits() const { return (typesOnly ? 1 : 0) | (sharing ? 2 : 0); }

    // Of an object on a tape: the member after the one found last, where the
    // next look-up starts (readers mostly ask for members in document order).
    struct Hint {
        uint64_t serial = 0;
        const uint64_t *object = nullptr;
        const uint64_t *next = nullptr;
    };
    Hint hints[8];

    Hint &hintFor(const uint64_t *object)
    {
        return hints[(uint64_t(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull) >> 61];
    }
};

// The modes are reached through a plain pointer: a thread_local of a type
// with a destructor costs a guard and more than one look-up of the thread's
// storage at every use, and every member read and text made uses them.
thread_local ReadModes *t_readModes = nullptr;

struct ReadModesOwner {
    std::unique_ptr<ReadModes> modes;
    ~ReadModesOwner() { t_readModes = nullptr; }
};

Q_NEVER_INLINE ReadModes &makeReadModes()
{
    thread_local ReadModesOwner owner;
    owner.modes = std::make_unique<ReadModes>();
    t_readModes = owner.modes.get();
    return *owner.modes;
}

inline ReadModes &readModes()
{
    if (ReadModes *modes = t_readModes) [[likely]]
        return *modes;
    return makeReadModes();
}
QString fromUtf8(bj::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bj::string_view toUtf8View(const QByteArray &utf8) { return bj::string_view(utf8.constData(), size_t(utf8.size())); }

} // namespace

TypesOnly::TypesOnly() { ++readModes().typesOnly; }
TypesOnly::~TypesOnly() { --readModes().typesOnly; }

PackTexts::PackTexts() { ++readModes().blocks.depth; }

PackTexts::~PackTexts()
{
    TextBlocks &blocks = readModes().blocks;
    if (--blocks.depth == 0)
        blocks.release();
}

ShareTexts::ShareTexts() { ++readModes().sharing; }
ShareTexts::~ShareTexts() { --readModes().sharing; }

SharedTextsPage::SharedTextsPage() { ++readModes().table.depth; }

SharedTextsPage::~SharedTextsPage()
{
    ReadModes &modes = readModes();
    if (--modes.table.depth == 0) {
        modes.table.clear();
        modes.records.clear();
    }
}

namespace records {

bool keeping(const Node &object)
{
    return object.document() && object.raw() && typeOf(wordOf(object.raw())) == '{' && readModes().table.depth;
}

const void *find(const Node &object, const void *reader, uint64_t *hash)
{
    const Document &d = docOf(object.document());
    const uint64_t *w = wordOf(object.raw());
    ReadModes &modes = readModes();
    const Shape shape = shapeOf(d, w);
    *hash = 0;
    const SharedRecords::Entry *e = modes.records.find(d, w, shape, reader, modes.modeBits(), hash);
    return e ? e->record.get() : nullptr;
}

void keep(const Node &object, const void *reader, uint64_t hash, std::shared_ptr<const void> record)
{
    ReadModes &modes = readModes();
    if (!modes.table.depth)
        return;
    const Document &d = docOf(object.document());
    const uint64_t *w = wordOf(object.raw());
    const Shape shape = shapeOf(d, w);
    if (!hash)
        hash = contentHash(shape) ^ uint64_t(reinterpret_cast<uintptr_t>(reader));
    modes.records.keep(d, {hash, reader, modes.modeBits(), w, shape, std::move(record)});
}

} // namespace records

namespace {

// A list is read in parts of at least this many items, on up to this many
// threads (the caller's included), in a few parts a thread: a part must be
// long enough to pay for handing it to another thread, and short enough that
// a thread that starts late leaves the caller little to wait for.
constexpr qsizetype kItemsPerPart = 64;
constexpr int kMostParts = 4;
constexpr int kPartsPerThread = 4;

// The threads that read parts of lists: none where the machine has one core.
class PartsPool : public QThreadPool
{
public:
    const int readers = std::min(QThread::idealThreadCount(), kMostParts) - 1;

    PartsPool() { setMaxThreadCount(std::max(1, readers)); }
};

PartsPool &partsPool()
{
    static PartsPool pool;
    return pool;
}

// The ways of reading texts open on a thread, to open them on another.
struct OpenModes {
    bool page = false;
    bool packing = false;
    bool sharing = false;
    bool typesOnly = false;

    static OpenModes ofThisThread()
    {
        const ReadModes &m = readModes();
        return {m.table.depth > 0, m.blocks.depth > 0, m.sharing > 0, m.typesOnly > 0};
    }
};

class ModesOpened
{
public:
    explicit ModesOpened(const OpenModes &open)
    {
        if (open.page)
            m_page.emplace();
        if (open.packing)
            m_packing.emplace();
        if (open.sharing)
            m_sharing.emplace();
        if (open.typesOnly)
            m_typesOnly.emplace();
    }

private:
    std::optional<SharedTextsPage> m_page;
    std::optional<PackTexts> m_packing;
    std::optional<ShareTexts> m_sharing;
    std::optional<TypesOnly> m_typesOnly;
};

// Reads items [begin, end) of `list`, the first of them at `at`.
void readRange(const Node &list, Node::Cursor at, qsizetype begin, qsizetype end, void *context,
               void (*read)(void *, const Node &, qsizetype))
{
    for (qsizetype i = begin; i < end; ++i) {
        PathSegment seg{list.pathSegment(), {}, i};
        read(context, list.nextItem(at, &seg), i);
    }
}

// Items [begin, end) of a list, read on a thread of the pool or by the caller.
class ItemsPart final : public QRunnable
{
public:
    const Node *list = nullptr;
    Node::Cursor start;
    qsizetype begin = 0;
    qsizetype end = 0;
    void *context = nullptr;
    void (*read)(void *, const Node &, qsizetype) = nullptr;
    OpenModes modes;
    std::exception_ptr failure;
    std::binary_semaphore done{0};

    ItemsPart() { setAutoDelete(false); }

    // On the caller's thread, whose modes are open already.
    void readHere() noexcept
    {
        try {
            readItems();
        } catch (...) {
            failure = std::current_exception();
        }
    }

    void run() override
    {
        try {
            const ModesOpened opened(modes);
            readItems();
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    }

private:
    void readItems() { readRange(*list, start, begin, end, context, read); }
};

} // namespace

void readItemsInParts(const Node &list, void *context, void (*read)(void *, const Node &, qsizetype))
{
    list.expect(Kind::List);
    const qsizetype n = list.size();
    PartsPool &pool = partsPool();
    const int count =
        pool.readers < 1 ? 1 : int(std::min<qsizetype>(n / kItemsPerPart, (pool.readers + 1) * kPartsPerThread));
    if (count <= 1) {
        readRange(list, list.first(), 0, n, context, read);
        return;
    }
    const OpenModes modes = OpenModes::ofThisThread();
    std::vector<std::unique_ptr<ItemsPart>> parts;
    parts.reserve(size_t(count));
    Node::Cursor at = list.first();
    for (int p = 0; p < count; ++p) {
        auto part = std::make_unique<ItemsPart>();
        part->list = &list;
        part->start = at;
        part->begin = n * p / count;
        part->end = n * (p + 1) / count;
        part->context = context;
        part->read = read;
        part->modes = modes;
        if (p + 1 < count) {
            for (qsizetype i = part->begin; i < part->end; ++i)
                list.nextItem(at, nullptr);
        }
        parts.push_back(std::move(part));
    }
    for (int p = 1; p < count; ++p)
        pool.start(parts[size_t(p)].get());
    // The pool's threads take parts from the front; the caller reads the
    // first, then takes back the ones no thread has started, from the back.
    parts.front()->readHere();
    std::vector<bool> takenBack(size_t(count), false);
    for (int p = count - 1; p >= 1; --p) {
        if (pool.tryTake(parts[size_t(p)].get())) {
            parts[size_t(p)]->readHere();
            takenBack[size_t(p)] = true;
        }
    }
    // Every part is waited for, failed or not: they read into the caller's
    // slots and name the caller's path.
    for (int p = 1; p < count; ++p) {
        if (!takenBack[size_t(p)])
            parts[size_t(p)]->done.acquire();
    }
    for (const auto &part : parts) {
        if (part->failure)
            std::rethrow_exception(part->failure);
    }
}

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

// ---- JsonValue: representation -------------------------------------------

// Either a value of its own (built here, or read by Boost.JSON) or a value on
// the tape of a shared parsed document.
struct JsonValue::Impl {
    bj::value value;
    std::shared_ptr<const Document> document;
    const uint64_t *word = nullptr;
};

namespace {

// A value on the tape of a large document is kept on its own when it is small
// beside the document, so that keeping a few members does not keep the whole
// document alive.
constexpr size_t kSmallDocumentWords = 1 << 14;

bool sharesDocument(const Document &d, const uint64_t *w)
{
    const size_t used = d.used();
    if (used <= kSmallDocumentWords)
        return true;
    return size_t(after(d, w) - w) * 4 >= used;
}

} // namespace

// ---- Node ---------------------------------------------------------------

Kind Node::kind() const
{
    if (!m_value)
        return Kind::Null;
    return m_document ? tapeKind(wordOf(m_value)) : kindOf(val(m_value));
}

void Node::fail(const QString &message) const { throw JsonError(path(), message); }

void Node::failMissing() const { fail(QStringLiteral("required member is missing")); }

void Node::expect(Kind k) const
{
    const Kind actual = kind();
    if (actual != k)
        fail(QStringLiteral("expected %1, found %2").arg(kindName(k), kindName(actual)));
}

namespace {

// A text word of a tape as a text, by the modes of this thread.
QString tapeText(const Document &d, const uint64_t *w)
{
    ReadModes &modes = readModes();
    if (modes.typesOnly)
        return QString();
    if (modes.blocks.depth) {
        auto packed = [&modes](std::string_view bytes) { return modes.blocks.text(bytes); };
        if (modes.sharing && modes.table.depth)
            return modes.table.text(d, textOf(d, w), packed);
        return packed(textOf(d, w));
    }
    if (modes.sharing && modes.table.depth)
        return modes.table.text(d, textOf(d, w), textFrom);
    return textFrom(textOf(d, w));
}

} // namespace

QString Node::toText() const
{
    if (m_document && m_value && typeOf(wordOf(m_value)) == '"')
        return tapeText(docOf(m_document), wordOf(m_value));
    expect(Kind::Text);
    if (readModes().typesOnly)
        return QString();
    return fromUtf8(val(m_value).get_string());
}



qint64 Node::toInt() const
{
    expect(Kind::Integer);
    if (m_document) {
        if (typeOf(wordOf(m_value)) == 'u')
            fail(QStringLiteral("integer out of range"));
        return numberOf<std::int64_t>(wordOf(m_value));
    }
    const auto &v = val(m_value);
    if (v.is_uint64())
        fail(QStringLiteral("integer out of range"));
    return v.get_int64();
}

double Node::toReal() const
{
    if (m_value && m_document) {
        const uint64_t *w = wordOf(m_value);
        switch (typeOf(w)) {
        case 'l': return double(numberOf<std::int64_t>(w));
        case 'u': return double(numberOf<std::uint64_t>(w));
        case 'd': return numberOf<double>(w);
        default: fail(QStringLiteral("expected real, found %1").arg(kindName(kind())));
        }
    }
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
    if (m_document)
        return typeOf(wordOf(m_value)) == 't';
    return val(m_value).get_bool();
}

JsonValue Node::toValue() const
{
    JsonValue out;
    if (!m_value)
        return out;
    if (!m_document) {
        out.m_impl->value = val(m_value);
        return out;
    }
    const Document &d = docOf(m_document);
    const uint64_t *w = wordOf(m_value);
    if (sharesDocument(d, w)) {
        out.m_impl->document = d.shared_from_this();
        out.m_impl->word = w;
    } else {
        out.m_impl->value = tapeToBoost(d, w);
    }
    return out;
}

Node Node::member(std::string_view key, const PathSegment *seg) const
{
    if (!m_document || !m_value || typeOf(wordOf(m_value)) != '{')
        expect(Kind::Object);
    if (m_document) {
        const Document &d = docOf(m_document);
        const uint64_t *object = wordOf(m_value);
        ReadModes::Hint &hint = readModes().hintFor(object);
        const uint64_t *next = hint.serial == d.serial && hint.object == object ? hint.next : nullptr;
        const uint64_t *found = findMember(d, object, key, &next);
        hint = {d.serial, object, next};
        return Node(m_document, found, seg);
    }
    const auto &obj = val(m_value).get_object();
    auto it = obj.find(bj::string_view(key.data(), key.size()));
    if (it == obj.end())
        return Node(nullptr, seg);
    return Node(&it->value(), seg);
}

void Node::findMembers(const detail::KeyTable &keys, const void **values) const
{
    if (!m_document || !m_value || typeOf(wordOf(m_value)) != '{')
        expect(Kind::Object);
    std::fill(values, values + keys.count, nullptr);
    if (m_document) {
        const Document &d = docOf(m_document);
        const uint64_t *base = d.base();
        const uint64_t *object = wordOf(m_value);
        const uint64_t *close = closing(d, object);
        const uint32_t mask = (uint32_t(1) << keys.bits) - 1;
        for (const uint64_t *k = object + 1; k < close;) {
            const uint32_t tag = uint32_t(tagOfWord(k));
            const uint64_t *value = k + 1;
            const char type = typeOf(value);
            const uint64_t *next = type == '{' || type == '[' ? base + uint32_t(*value)
                                   : isNumberType(type)                       ? value + 2
                                                                               : value + 1;
            for (uint32_t at = detail::keySlot(tag, keys.bits); keys.keyOfSlot[at]; at = (at + 1) & mask) {
                const size_t i = keys.keyOfSlot[at] - 1;
                if (keys.tags[i] == tag && keyIs(d, k, keys.keys[i])) {
                    values[i] = value;
                    break;
                }
            }
            k = next;
        }
        return;
    }
    const auto &obj = val(m_value).get_object();
    for (size_t i = 0; i < keys.count; ++i) {
        const auto it = obj.find(bj::string_view(keys.keys[i].data(), keys.keys[i].size()));
        values[i] = it == obj.end() ? nullptr : &it->value();
    }
}

Node::Cursor Node::first() const
{
    if (!m_value)
        return {};
    if (m_document)
        return {wordOf(m_value) + 1};
    const auto &v = val(m_value);
    if (v.is_array())
        return {v.get_array().data()};
    if (v.is_object())
        return {v.get_object().begin()};
    return {};
}

Node Node::nextItem(Cursor &at, const PathSegment *seg) const
{
    if (m_document) {
        const uint64_t *w = wordOf(at.at);
        at.at = after(docOf(m_document), w);
        return Node(m_document, w, seg);
    }
    const auto *v = static_cast<const bj::value *>(at.at);
    at.at = v + 1;
    return Node(v, seg);
}

std::string_view Node::keyAt(const Cursor &at) const
{
    if (m_document)
        return textOf(docOf(m_document), wordOf(at.at));
    const auto k = static_cast<const bj::key_value_pair *>(at.at)->key();
    return std::string_view(k.data(), k.size());
}

Node Node::nextMember(Cursor &at, const PathSegment *seg) const
{
    if (m_document) {
        const uint64_t *value = wordOf(at.at) + 1;
        at.at = after(docOf(m_document), value);
        return Node(m_document, value, seg);
    }
    const auto *kv = static_cast<const bj::key_value_pair *>(at.at);
    at.at = kv + 1;
    return Node(&kv->value(), seg);
}

Node Node::item(qsizetype i, const PathSegment *seg) const
{
    if (m_document) {
        Cursor at = first();
        for (qsizetype j = 0; j < i; ++j)
            at.at = after(docOf(m_document), wordOf(at.at));
        return Node(m_document, at.at, seg);
    }
    return Node(&val(m_value).get_array()[size_t(i)], seg);
}

std::string_view Node::memberKey(qsizetype i) const
{
    if (m_document) {
        Cursor at = first();
        for (qsizetype j = 0; j < i; ++j)
            at.at = after(docOf(m_document), wordOf(at.at) + 1);
        return keyAt(at);
    }
    auto k = (val(m_value).get_object().begin() + i)->key();
    return std::string_view(k.data(), k.size());
}

Node Node::memberAt(qsizetype i, const PathSegment *seg) const
{
    if (m_document) {
        Cursor at = first();
        for (qsizetype j = 0; j < i; ++j)
            at.at = after(docOf(m_document), wordOf(at.at) + 1);
        return nextMember(at, seg);
    }
    return Node(&(val(m_value).get_object().begin() + i)->value(), seg);
}

qsizetype Node::size() const
{
    if (!m_value)
        return 0;
    if (m_document) {
        const uint64_t *w = wordOf(m_value);
        const char type = typeOf(w);
        return type == '[' || type == '{' ? countOf(docOf(m_document), w) : 0;
    }
    const auto &v = val(m_value);
    if (v.is_array())
        return qsizetype(v.get_array().size());
    if (v.is_object())
        return qsizetype(v.get_object().size());
    return 0;
}

bool Node::has(std::string_view key) const
{
    if (!m_document || !m_value || typeOf(wordOf(m_value)) != '{')
        expect(Kind::Object);
    if (m_document) {
        // Looks from where the next read starts, without moving it: the read
        // of the same member mostly follows.
        const Document &d = docOf(m_document);
        const uint64_t *object = wordOf(m_value);
        const ReadModes::Hint &hint = readModes().hintFor(object);
        const uint64_t *next = hint.serial == d.serial && hint.object == object ? hint.next : nullptr;
        return findMember(d, object, key, &next) != nullptr;
    }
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

std::optional<QString> Node::optText(std::string_view key) const
{
    PathSegment seg{m_path, key, -1};
    const Node child = member(key, &seg);
    if (child.m_document) {
        // Straight from the tape for the usual cases: missing, null or a text.
        if (!child.m_value || typeOf(wordOf(child.m_value)) == 'n')
            return std::nullopt;
        if (typeOf(wordOf(child.m_value)) == '"')
            return tapeText(docOf(child.m_document), wordOf(child.m_value));
    }
    if (child.isNull())
        return std::nullopt;
    return child.toText();
}

std::optional<qint64> Node::optInt(std::string_view key) const
{
    PathSegment seg{m_path, key, -1};
    const Node child = member(key, &seg);
    if (child.m_document) {
        if (!child.m_value || typeOf(wordOf(child.m_value)) == 'n')
            return std::nullopt;
        if (typeOf(wordOf(child.m_value)) == 'l')
            return numberOf<std::int64_t>(wordOf(child.m_value));
    }
    if (child.isNull())
        return std::nullopt;
    return child.toInt();
}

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
        *m_impl = *other.m_impl;
    return *this;
}
JsonValue &JsonValue::operator=(JsonValue &&other) noexcept
{
    std::swap(m_impl, other.m_impl);
    return *this;
}
JsonValue::~JsonValue() = default;

Node JsonValue::node() const
{
    if (m_impl->document)
        return Node(m_impl->document.get(), m_impl->word, nullptr);
    return Node(&m_impl->value, nullptr);
}

const void *JsonValue::rawValue() const { return m_impl->document ? nullptr : &m_impl->value; }

void *JsonValue::rawValue()
{
    if (m_impl->document) {
        m_impl->value = tapeToBoost(*m_impl->document, m_impl->word);
        m_impl->document.reset();
        m_impl->word = nullptr;
    }
    return &m_impl->value;
}

namespace {

bj::value &valOf(JsonValue &v) { return *static_cast<bj::value *>(v.rawValue()); }

// A Boost.JSON copy of any value.
bj::value boostCopy(const JsonValue &v)
{
    if (const void *own = v.rawValue())
        return val(own);
    const Node n = v.node();
    return tapeToBoost(docOf(n.document()), wordOf(n.raw()));
}

// The Boost.JSON form of a value: its own, or a copy made into `scratch`.
const bj::value &boostForm(const JsonValue &v, bj::value &scratch)
{
    if (const void *own = v.rawValue())
        return val(own);
    scratch = boostCopy(v);
    return scratch;
}

} // namespace

JsonValue JsonValue::fromText(const QString &text)
{
    JsonValue v;
    const QByteArray utf8 = text.toUtf8();
    valOf(v) = bj::string(toUtf8View(utf8));
    return v;
}

JsonValue JsonValue::fromInt(qint64 value)
{
    JsonValue v;
    valOf(v) = std::int64_t(value);
    return v;
}

JsonValue JsonValue::fromReal(double value)
{
    JsonValue v;
    valOf(v) = value;
    return v;
}

JsonValue JsonValue::fromFlag(bool value)
{
    JsonValue v;
    valOf(v) = value;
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
    valOf(v) = variantToBoost(value);
    return v;
}

Either<JsonError, JsonValue> JsonValue::parse(QByteArrayView bytes) { return parseBytes(bytes, false); }

Either<JsonError, JsonValue> JsonValue::parseBytes(QByteArrayView bytes, bool padded)
{
    if (auto document = parseToTape(bytes, padded)) {
        JsonValue out;
        out.m_impl->word = document->base() + 1;
        out.m_impl->document = std::move(document);
        return Right(std::move(out));
    }
    // What the tape parser refuses or reads differently (numbers out of its
    // range, repeated keys) and every error go through Boost.JSON, whose reading
    // and messages are the kit's own.
    boost::system::error_code ec;
    bj::parse_options opts;
    opts.max_depth = kMaxDepth;
    bj::value parsed = bj::parse(bj::string_view(bytes.data(), size_t(bytes.size())), ec, {}, opts);
    if (ec)
        return Left(JsonError(QString(), QStringLiteral("invalid JSON: %1").arg(QString::fromStdString(ec.message()))));
    JsonValue out;
    valOf(out) = std::move(parsed);
    return Right(std::move(out));
}

namespace {

void serializeReal(double d, std::string &out)
{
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
}

// Reals in their shortest round-trip form ("2.5", "7.0", "1e+300"), always
// readable back as reals; everything else as the library writes it.
void serializeTo(const bj::value &v, std::string &out)
{
    switch (v.kind()) {
    case bj::kind::double_: serializeReal(v.get_double(), out); return;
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

void serializeTo(const Document &d, const uint64_t *w, std::string &out)
{
    switch (typeOf(w)) {
    case 't': out += "true"; return;
    case 'f': out += "false"; return;
    case 'n': out += "null"; return;
    case 'l': out += std::to_string(numberOf<std::int64_t>(w)); return;
    case 'u': out += std::to_string(numberOf<std::uint64_t>(w)); return;
    case 'd': serializeReal(numberOf<double>(w), out); return;
    case '"': {
        const auto s = textOf(d, w);
        out += bj::serialize(bj::string_view(s.data(), s.size()));
        return;
    }
    case '[': {
        out += '[';
        const uint64_t *close = closing(d, w);
        for (const uint64_t *p = w + 1; p < close; p = after(d, p)) {
            if (p != w + 1)
                out += ',';
            serializeTo(d, p, out);
        }
        out += ']';
        return;
    }
    case '{': {
        out += '{';
        const uint64_t *close = closing(d, w);
        for (const uint64_t *k = w + 1; k < close; k = after(d, k + 1)) {
            if (k != w + 1)
                out += ',';
            const auto key = textOf(d, k);
            out += bj::serialize(bj::string_view(key.data(), key.size()));
            out += ':';
            serializeTo(d, k + 1, out);
        }
        out += '}';
        return;
    }
    default: return;
    }
}

} // namespace

QByteArray JsonValue::serialize() const
{
    std::string s;
    if (m_impl->document)
        serializeTo(*m_impl->document, m_impl->word, s);
    else
        serializeTo(m_impl->value, s);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QVariant JsonValue::toVariant() const
{
    bj::value scratch;
    return boostToVariant(boostForm(*this, scratch));
}

bool operator==(const JsonValue &a, const JsonValue &b)
{
    if (a.m_impl->document && a.m_impl->document == b.m_impl->document && a.m_impl->word == b.m_impl->word)
        return true;
    bj::value sa, sb;
    return structurallyEqual(boostForm(a, sa), boostForm(b, sb));
}

// ---- writers ------------------------------------------------------------

namespace {
bj::object &objOf(JsonValue &v) { return valOf(v).as_object(); }
bj::array &arrOf(JsonValue &v) { return valOf(v).as_array(); }
bj::value takeVal(JsonValue &&v) { return std::move(valOf(v)); }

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
    put(objOf(m_value), key, boostCopy(value));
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
    arrOf(m_value).push_back(boostCopy(value));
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

JsonValue withMember(const JsonValue &object, std::string_view key, const JsonValue &value)
{
    ObjectWriter out;
    bool replaced = false;
    object.node().forEachMember([&](std::string_view name, const Node &member) {
        if (name == key) {
            out.add(name, value);
            replaced = true;
        } else {
            out.add(name, member.toValue());
        }
    });
    if (!replaced)
        out.add(key, value);
    return std::move(out).build();
}

} // namespace orvane::json
