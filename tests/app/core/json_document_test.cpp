#include "app/core/json/json.h"
#include "app/core/json/json_parts.h"
#include "app/core/json/json_records.h"
#include "app/core/json/json_scopes.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

namespace json_document_test {

using namespace orvane::json;

namespace {

JsonValue parsed(const QByteArray &body)
{
    auto r = JsonValue::parse(body);
    if (r.isLeft())
        throw std::runtime_error(r.leftValue().toString().toStdString());
    return r.rightValue();
}

// The body in a buffer with spare room past its end, filled with bytes that
// would change the reading if the parser looked at them as part of the body.
QByteArray withSpareRoom(const QByteArray &body)
{
    QByteArray b = body;
    b.resize(body.size() + kParsePadding + 8, '9');
    b.resize(body.size());
    return b;
}

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// An object of `members` integer members "k0", "k1", ... with a list of them.
QByteArray wideObject(int members)
{
    QByteArray b = "{";
    for (int i = 0; i < members; ++i)
        b += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":" + QByteArray::number(i * 10);
    return b + "}";
}

} // namespace

TEST(JsonDocument, ReadsEveryBodyAsBefore)
{
    struct Case {
        QByteArray body;
        const char *serialized; // null: the body is refused
    };
    const Case cases[] = {
        // A repeated key keeps its first place and its last value.
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k1":"x"})",
         R"({"k0":0,"k1":"x","k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9})"},
        {R"([{"id":1},{"id":2,"id":null}])", R"([{"id":1},{"id":null}])"},
        // Integers past the 64-bit range read as reals; the largest unsigned stays an integer.
        {"[123456789012345678901234567890,-9223372036854775809]", "[1.2345678901234568e+29,-9223372036854775808.0]"},
        {"[18446744073709551615,-9223372036854775808,7.0,-0,1E2]", "[18446744073709551615,-9223372036854775808,7.0,0,100.0]"},
        {"[1e400]", "[null]"},
        {R"( {"t":"a\"\\\/\b\f\n\r\t\u0001\u00e9\ud83d\ude00"} )", "{\"t\":\"a\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\xc3\xa9\xf0\x9f\x98\x80\"}"},
        {"\"top\"", "\"top\""},
        {"-12.5e1", "-125.0"},
        {"[1,\"x\"]", "[1,\"x\"]"},
        {nested(512), nullptr /* checked below */},
        {nested(513), nullptr},
        {R"({"a":1,})", nullptr},
        {R"(["\ud800"])", nullptr},
        {"\xef\xbb\xbf[1]", nullptr},
        {"[\"\xff\"]", nullptr},
        {"", nullptr},
        {"[1] x", nullptr},
    };
    for (const auto &c : cases) {
        const auto r = JsonValue::parse(c.body);
        // A body read in place, from a buffer with spare room, reads the same.
        const QByteArray roomy = withSpareRoom(c.body);
        ASSERT_GE(QByteArray(roomy).data_ptr().freeSpaceAtEnd(), kParsePadding);
        const auto inPlace = JsonValue::parse(roomy);
        ASSERT_EQ(inPlace.isRight(), r.isRight()) << c.body.constData();
        if (r.isRight()) {
            EXPECT_EQ(inPlace.rightValue().serialize(), r.rightValue().serialize()) << c.body.constData();
        }
        if (c.body == nested(512)) {
            EXPECT_TRUE(r.isRight());
            continue;
        }
        if (!c.serialized) {
            ASSERT_TRUE(r.isLeft()) << c.body.constData();
            EXPECT_TRUE(r.leftValue().toString().startsWith(QStringLiteral("invalid JSON: "))) << c.body.constData();
            continue;
        }
        ASSERT_TRUE(r.isRight()) << c.body.constData() << ": " << qPrintable(r.leftValue().toString());
        EXPECT_EQ(r.rightValue().serialize(), QByteArray(c.serialized)) << c.body.constData();
    }

    // Kinds as read: an out-of-range integer is a real, the largest unsigned an integer out of range.
    const JsonValue kinds = parsed(R"({"big":123456789012345678901234567890,"u":18446744073709551615,"r":1.0,"i":-0})");
    EXPECT_EQ(kinds.node().optReal("big"), 1.2345678901234568e+29);
    EXPECT_EQ(kinds.node().with("big", [](const Node &n) { return n.kind(); }), Kind::Real);
    EXPECT_EQ(readWith(kinds.node(), [](const Node &n) { return n.integer("u"); }).leftValue().toString(),
              QStringLiteral("u: integer out of range"));
    EXPECT_EQ(kinds.node().optReal("u"), 18446744073709551615.0);
    EXPECT_EQ(kinds.node().with("r", [](const Node &n) { return n.kind(); }), Kind::Real);
    EXPECT_EQ(kinds.node().optInt("i"), 0);
}

TEST(JsonDocument, WideObjectsFindEveryMember)
{
    for (int members : {9, 40, 300}) {
        const JsonValue v = parsed(R"({"list":[)" + wideObject(members) + "]}");
        const auto read = parseWith(v.serialize(), [&](const Node &root) {
            return root.list("list", [&](const Node &o) {
                EXPECT_EQ(o.size(), members);
                for (int i = 0; i < members; ++i) {
                    const std::string key = "k" + std::to_string(i);
                    EXPECT_EQ(o.integer(key), i * 10) << key;
                    EXPECT_TRUE(o.has(key));
                }
                EXPECT_FALSE(o.has("k" + std::to_string(members)));
                EXPECT_FALSE(o.has("k"));
                EXPECT_FALSE(o.optInt("missing"));
                QList<std::string> keys;
                o.forEachMember([&](std::string_view k, const Node &n) {
                    EXPECT_EQ(n.path(), QStringLiteral("list[0].") + QString::fromUtf8(k.data(), qsizetype(k.size())));
                    keys << std::string(k);
                });
                EXPECT_EQ(keys.size(), members);
                EXPECT_EQ(keys.last(), "k" + std::to_string(members - 1));
                return o.text("k7");
            });
        });
        ASSERT_TRUE(read.isLeft());
        EXPECT_EQ(read.leftValue().toString(), QStringLiteral("list[0].k7: expected text, found integer"));
    }
}

TEST(JsonDocument, KeptValuesStandAlone)
{
    // A small body, and one large enough that a small member is kept on its own.
    QByteArray large = R"({"small":{"a":[1,2.5,"t",null,true]},"list":[)";
    for (int i = 0; i < 3000; ++i)
        large += (i ? "," : "") + wideObject(4);
    large += "]}";
    for (const QByteArray &body : {QByteArray(R"({"small":{"a":[1,2.5,"t",null,true]},"list":[{"k0":0}]})"), large}) {
        std::optional<JsonValue> small, list;
        {
            const JsonValue doc = parsed(body);
            small = doc.node().optValue("small");
            list = doc.node().optValue("list");
        } // the document goes; what was kept of it stays readable
        ASSERT_TRUE(small && list);
        EXPECT_EQ(*small, parsed(R"({"a":[1,2.5,"t",null,true]})"));
        EXPECT_EQ(small->serialize(), QByteArray(R"({"a":[1,2.5,"t",null,true]})"));
        EXPECT_EQ(small->toVariant().toMap().value("a").toList().size(), 5);
        EXPECT_EQ(list->node().size(), body == large ? 3000 : 1);
        const JsonValue copy = *list;
        EXPECT_EQ(copy, *list);
        EXPECT_EQ(copy.node().items([](const Node &n) { return n.integer("k0"); }).first(), 0);

        // Written into new bodies, kept values are copied whole.
        ObjectWriter w;
        w.add("kept", *small).add("n", 1);
        ArrayWriter a;
        a.push(*small);
        EXPECT_EQ(std::move(w).build().serialize(), QByteArray(R"({"kept":{"a":[1,2.5,"t",null,true]},"n":1})"));
        EXPECT_EQ(std::move(a).build().serialize(), QByteArray(R"([{"a":[1,2.5,"t",null,true]}])"));
    }
}

TEST(JsonDocument, ReadModesChangeOnlyWhatTextsAreMade)
{
    // Large enough for the parser's buffers to be kept for the next document.
    QByteArray page = R"({"list":[)";
    for (int i = 0; i < 3000; ++i)
        page += QByteArray(i ? "," : "") + R"({"status":{"name":"In Progress","id":"3"},"key":"PRJ-)" +
                QByteArray::number(i) + R"(","n":)" + QByteArray::number(i) + "}";
    page += "]}";
    struct Row {
        QString name, key;
        qint64 n = 0;
    };
    auto readPage = [](const QByteArray &body) {
        return parseWith(body, [](const Node &root) {
            const SharedTextsPage table;
            return root.list("list", [](const Node &item) {
                Row row;
                // Out of document order: every member is still found.
                row.n = item.integer("n");
                row.key = item.text("key");
                const ShareTexts sharing;
                row.name = item.object("status", [](const Node &s) { return s.text("name"); });
                return row;
            });
        });
    };
    for (int round = 0; round < 2; ++round) {
        // The second round reads a document parsed into the buffers the first one left.
        const QByteArray body = round ? QByteArray(page).replace("In Progress", "Done Now!!!") : page;
        const auto rows = readPage(body);
        ASSERT_TRUE(rows.isRight());
        ASSERT_EQ(rows.rightValue().size(), 3000);
        const Row &first = rows.rightValue().first(), &last = rows.rightValue().last();
        EXPECT_EQ(last.name, round ? u"Done Now!!!" : u"In Progress");
        EXPECT_EQ(last.key, u"PRJ-2999");
        EXPECT_EQ(last.n, 2999);
        // A repeated text is made once; a distinct one on its own.
        EXPECT_TRUE(first.name.isSharedWith(last.name));
        EXPECT_FALSE(first.key.isSharedWith(last.key));
    }

    // Types only: the texts are not made, and a wrong type still fails with its path.
    const JsonValue doc = parsed(R"({"a":"text","b":{"c":7}})");
    {
        const TypesOnly typesOnly;
        EXPECT_EQ(doc.node().optText("a"), QString());
        EXPECT_EQ(readWith(doc.node(), [](const Node &n) { return n.object("b", [](const Node &b) { return b.text("c"); }); })
                      .leftValue()
                      .toString(),
                  QStringLiteral("b.c: expected text, found integer"));
    }
    EXPECT_EQ(doc.node().optText("a"), QStringLiteral("text"));
}

TEST(JsonDocument, ABodyWhoseFrontWasRemovedIsNotReadPastItsEnd)
{
    // Removing the front of an array moves where its data starts and keeps
    // its capacity: the spare capacity then lies before the data, none after
    // it (the sanitizer build reports a read past the end).
    const QByteArray body = R"({"key":"value","list":[1,2,3]})";
    QByteArray b(400, ' ');
    b.append(body);
    b.squeeze();
    b.remove(0, 400);
    ASSERT_EQ(b, body);
    ASSERT_GE(b.capacity() - b.size(), kParsePadding);
    ASSERT_LT(b.data_ptr().freeSpaceAtEnd(), kParsePadding);
    EXPECT_EQ(parsed(b).serialize(), body);
}

TEST(JsonDocument, SmallObjectsTellMissingKeysApart)
{
    // Keys of one length and the same first and last bytes, present and
    // missing, in objects small enough to be scanned rather than hashed.
    const JsonValue doc = parsed(
        R"({"list":[{"ab":1,"axb":2,"aab":3,"b":4,"":5},{},{"a1b":6,"a2b":7,"a3b":8,"a4b":9,"a5b":10,"a6b":11,"a7b":12,"a8b":13}]})");
    struct Case {
        qsizetype item;
        const char *key;
        std::optional<qint64> value;
    };
    const Case cases[] = {
        {0, "ab", 1}, {0, "axb", 2}, {0, "aab", 3}, {0, "b", 4}, {0, "", 5}, {0, "ayb", {}}, {0, "abb", {}},
        {0, "a", {}}, {1, "", {}}, {1, "ab", {}}, {2, "a8b", 13}, {2, "a1b", 6}, {2, "a9b", {}}, {2, "a0b", {}},
    };
    for (const auto &c : cases) {
        const auto read = doc.node().list("list", [&](const Node &item) {
            return std::pair{item.optInt(c.key), item.has(c.key)};
        });
        EXPECT_EQ(read.at(c.item).first, c.value) << c.item << " " << c.key;
        EXPECT_EQ(read.at(c.item).second, c.value.has_value()) << c.item << " " << c.key;
    }
}

namespace {

struct ReadStatus {
    QString name;
    qint64 id = 0;
};

int g_statusReads = 0;

ReadStatus readStatus(const Node &n)
{
    ++g_statusReads;
    return {n.text("name"), n.integer("id")};
}

// Another reader of the same type: the records of one are not the other's.
ReadStatus readDoubled(const Node &n) { return {n.text("name") + n.text("name"), 2 * n.integer("id")}; }

} // namespace

TEST(JsonDocument, SharedRecordsAreReadOncePerContent)
{
    // Equal statuses in different places, one that differs only in a number,
    // one that differs only in a text, and two with a wrong type.
    const JsonValue doc = parsed(R"({"list":[
        {"s":{"name":"In Progress","id":3,"cat":{"key":"k","n":[1,"x"]}}},
        {"s":{"name":"In Progress","id":3,"cat":{"key":"k","n":[1,"x"]}}},
        {"s":{"name":"In Progress","id":4,"cat":{"key":"k","n":[1,"x"]}}},
        {"s":{"name":"In Progresz","id":3,"cat":{"key":"k","n":[1,"x"]}}},
        {"s":{"name":"In Progress","id":3,"cat":{"key":"k","n":[1,"x"]}}},
        {"s":{"name":7,"id":3,"cat":{"key":"k","n":[1,"x"]}}},
        {"s":{"name":7,"id":3,"cat":{"key":"k","n":[1,"x"]}}}]})");
    auto readAll = [&](ReadStatus (*read)(const Node &), int count) {
        return readWith(doc.node(), [&](const Node &root) {
            int seen = 0;
            QList<ReadStatus> out;
            root.list("list", [&](const Node &item) {
                if (seen++ < count)
                    out << item.object("s", [&](const Node &s) { return readShared(s, read); });
                return 0;
            });
            return out;
        });
    };
    {
        const SharedTextsPage page;
        g_statusReads = 0;
        const auto statuses = readAll(readStatus, 5);
        ASSERT_TRUE(statuses.isRight());
        const auto &s = statuses.rightValue();
        EXPECT_EQ(g_statusReads, 3); // the first, the other number and the other text
        EXPECT_EQ(s[1].name, u"In Progress");
        EXPECT_EQ(s[2].id, 4);
        EXPECT_EQ(s[3].name, u"In Progresz");
        EXPECT_EQ(s[4].id, 3);
        EXPECT_TRUE(s[0].name.isSharedWith(s[4].name));

        const auto doubled = readAll(readDoubled, 2);
        ASSERT_TRUE(doubled.isRight());
        EXPECT_EQ(doubled.rightValue()[1].name, u"In ProgressIn Progress");
        EXPECT_EQ(doubled.rightValue()[1].id, 6);

        // A failed read keeps nothing: its repeat fails the same way, with its own path.
        const auto failed = readWith(doc.node(), [&](const Node &root) {
            int seen = 0;
            return root.list("list", [&](const Node &item) {
                if (seen++ < 5)
                    return 0;
                try {
                    item.object("s", [](const Node &s) { return readShared(s, readStatus); });
                } catch (const JsonError &) {
                    if (seen == 7)
                        throw;
                }
                return 1;
            });
        });
        ASSERT_TRUE(failed.isLeft());
        EXPECT_EQ(failed.leftValue().toString(), QStringLiteral("list[6].s.name: expected text, found integer"));

        // Read for types only, a record is not taken for a full one.
        {
            const TypesOnly typesOnly;
            EXPECT_EQ(readAll(readStatus, 1).rightValue()[0].name, QString());
        }
        EXPECT_EQ(readAll(readStatus, 1).rightValue()[0].name, u"In Progress");
    }
    // Without a page nothing is kept.
    g_statusReads = 0;
    EXPECT_TRUE(readAll(readStatus, 5).isRight());
    EXPECT_EQ(g_statusReads, 5);
}

namespace {

constexpr auto kPickedKeys = keySet("k3", "k0", "", "k39", "absent", "nul", "k12", "k21");

} // namespace

TEST(JsonDocument, MembersFindAKeySetInOnePass)
{
    // Wide (hashed) and small (scanned) objects, on a tape and, with a repeated
    // key, as Boost.JSON reads them; keys taken out of their document order,
    // some missing, one null, the empty key among them.
    struct Case {
        int members;
        bool repeatedKey;
    };
    for (const Case c : {Case{40, false}, Case{40, true}, Case{4, false}, Case{4, true}}) {
        QByteArray object = wideObject(c.members);
        object.chop(1);
        object += R"(,"":"empty","nul":null)";
        if (c.repeatedKey)
            object += R"(,"k0":0)";
        object += "}";
        const JsonValue doc = parsed(R"({"list":[{"x":1},)" + object + "]}");
        const auto read = readWith(doc.node(), [&](const Node &root) {
            return root.list("list", [&](const Node &o) {
                const Members m(o, kPickedKeys);
                auto intOf = [&](std::string_view key) -> std::optional<qint64> {
                    size_t i = 0;
                    while (kPickedKeys.key(i) != key)
                        ++i;
                    const Node n = m.at(i);
                    return n.isNull() ? std::nullopt : std::optional<qint64>(n.toInt());
                };
                if (o.size() == 1) {
                    EXPECT_TRUE(m.at(kPickedKeys.index("k0")).isNull());
                    return QString();
                }
                EXPECT_EQ(intOf("k3"), 30);
                EXPECT_EQ(intOf("k0"), 0);
                EXPECT_EQ(intOf("k39"), c.members > 39 ? std::optional<qint64>(390) : std::nullopt);
                EXPECT_EQ(intOf("k12"), c.members > 12 ? std::optional<qint64>(120) : std::nullopt);
                EXPECT_TRUE(m.at(kPickedKeys.index("absent")).isNull());
                EXPECT_TRUE(m.at(kPickedKeys.index("nul")).isNull());
                EXPECT_EQ(m.at(kPickedKeys.index("k21")).path(),
                          QStringLiteral("list[1].k21"));
                return m.at(kPickedKeys.index("")).toText();
            });
        });
        ASSERT_TRUE(read.isRight()) << read.leftValue().toString().toStdString();
        EXPECT_EQ(read.rightValue().at(1), QStringLiteral("empty")) << c.members << c.repeatedKey;

        // A member of the wrong type fails with its path; a non-object fails at the object.
        const auto wrong = readWith(doc.node(), [&](const Node &root) {
            return root.list("list", [&](const Node &o) {
                const Members m(o, kPickedKeys);
                return o.size() == 1 ? QString() : m.at(kPickedKeys.index("k3")).toText();
            });
        });
        ASSERT_TRUE(wrong.isLeft());
        EXPECT_EQ(wrong.leftValue().toString(), QStringLiteral("list[1].k3: expected text, found integer"));
    }
    const auto notObject = readWith(parsed(R"({"list":[[1]]})").node(), [](const Node &root) {
        return root.list("list", [](const Node &o) {
            const Members m(o, kPickedKeys);
            return 0;
        });
    });
    ASSERT_TRUE(notObject.isLeft());
    EXPECT_EQ(notObject.leftValue().toString(), QStringLiteral("list[0]: expected object, found list"));
}

TEST(JsonDocument, SharedRecordsTellApartObjectsOfEqualTexts)
{
    // Each pair has the same texts in the same order and the same size on the
    // tape; only the types or the places of values differ, so no record of
    // one may stand for the other.
    const char *pairs[][2] = {
        {R"({"a":"b","c":[]})", R"({"a":[],"b":"c"})"},
        {R"({"a":true,"b":"x"})", R"({"a":false,"b":"x"})"},
        {R"({"a":null,"b":"x"})", R"({"a":true,"b":"x"})"},
        {R"({"a":1,"b":"x"})", R"({"a":1.0,"b":"x"})"},
        {R"({"a":7,"b":"x"})", R"({"a":8,"b":"x"})"},
        {R"({"a":{"b":1},"c":2})", R"({"a":{"b":1,"c":2}})"},
        // Of one size on the tape, with numbers in one of them only.
        {R"({"x":[],"y":[]})", R"({"x":7,"y":8})"},
        {R"({"x":7,"y":8})", R"({"x":[],"y":[]})"},
    };
    auto serialized = [](const Node &n) { return n.toValue().serialize(); };
    for (const auto &pair : pairs) {
        // Each one twice over, alternating, so that both the last record of
        // the reader and the table of records are asked.
        const QByteArray body = QByteArray("{\"list\":[") + pair[0] + "," + pair[1] + "," + pair[0] + "," + pair[1] + "]}";
        const JsonValue doc = parsed(body);
        const SharedTextsPage page;
        const auto read = readWith(doc.node(), [&](const Node &root) {
            return root.list("list", [&](const Node &o) { return readShared(o, serialized); });
        });
        ASSERT_TRUE(read.isRight());
        const QList<QByteArray> expected = {pair[0], pair[1], pair[0], pair[1]};
        EXPECT_EQ(read.rightValue(), expected) << pair[0];
    }

    // Many distinct records, each repeated: all kept, each read once.
    QByteArray page = R"({"list":[)";
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 300; ++i)
            page += QByteArray(round || i ? "," : "") + R"({"name":"Status )" + QByteArray::number(i) + R"(","id":)" +
                    QByteArray::number(i) + "}";
    page += "]}";
    const JsonValue doc = parsed(page);
    const SharedTextsPage sharing;
    g_statusReads = 0;
    const auto statuses = readWith(doc.node(), [](const Node &root) {
        return root.list("list", [](const Node &o) { return readShared(o, readStatus); });
    });
    ASSERT_TRUE(statuses.isRight());
    const auto &s = statuses.rightValue();
    ASSERT_EQ(s.size(), 900);
    EXPECT_EQ(g_statusReads, 300);
    for (int i = 0; i < 900; ++i) {
        EXPECT_EQ(s[i].id, i % 300);
        EXPECT_EQ(s[i].name, QStringLiteral("Status %1").arg(i % 300));
    }
    EXPECT_TRUE(s[5].name.isSharedWith(s[605].name));
}

TEST(JsonDocument, KeysWhoseTagsMeetAreToldApart)
{
    // Key tags hold the length modulo 256 with the first and last byte: keys
    // of 2 and 258 bytes, or 3 and 259, meet there and must still differ.
    const std::string long2 = "a" + std::string(256, 'x') + "b";
    const std::string long3 = "a" + std::string(257, 'y') + "c";
    for (const bool wide : {false, true}) {
        QByteArray object = "{\"" + QByteArray::fromStdString(long2) + "\":1,\"" + QByteArray::fromStdString(long3) + "\":2";
        if (wide)
            object += ",\"w1\":0,\"w2\":0,\"w3\":0,\"w4\":0,\"w5\":0,\"w6\":0,\"w7\":0";
        const JsonValue doc = parsed(object + "}");
        const Node n = doc.node();
        EXPECT_FALSE(n.has("ab")) << wide;
        EXPECT_FALSE(n.optInt("ayc")) << wide;
        EXPECT_EQ(n.optInt(long2), 1) << wide;
        EXPECT_EQ(n.optInt(long3), 2) << wide;
        constexpr auto keys = keySet("ab", "ayc");
        const Members m(n, keys);
        EXPECT_TRUE(m.at(0).isNull()) << wide;
        EXPECT_TRUE(m.at(1).isNull()) << wide;
    }
}

TEST(JsonDocument, PackedTextsReadAndChangeLikeTextsOfTheirOwn)
{
    // Short ASCII texts go into blocks; empty, long and non-ASCII ones are made
    // on their own; a repeated text under sharing is made once.
    const QByteArray longText(300, 'x');
    QByteArray page = R"({"list":[)";
    for (int i = 0; i < 400; ++i)
        page += QByteArray(i ? "," : "") + R"({"key":"PRJ-)" + QByteArray::number(i) + R"(","size":"Größe )" +
                QByteArray::number(i) + R"(","long":")" + longText + R"(","empty":"","status":"In Progress"})";
    page += "]}";
    struct Row {
        QString key, size, longText, empty, status;
        bool operator==(const Row &) const = default;
    };
    auto readPage = [](const QByteArray &body, bool pack) {
        const JsonValue doc = parsed(body);
        const SharedTextsPage table;
        std::optional<PackTexts> packing;
        if (pack)
            packing.emplace();
        return doc.node().list("list", [](const Node &item) {
            Row row{item.text("key"), item.text("size"), item.text("long"), item.text("empty"), {}};
            const ShareTexts sharing;
            row.status = item.text("status");
            return row;
        });
    };
    const QList<Row> plain = readPage(page, false);
    QList<Row> packed = readPage(page, true); // read from a document that is gone now
    ASSERT_EQ(packed.size(), 400);
    EXPECT_EQ(packed, plain);
    EXPECT_EQ(packed[7].key, u"PRJ-7");
    EXPECT_EQ(packed[7].size, u"Größe 7");
    EXPECT_EQ(packed[7].empty.isNull(), plain[7].empty.isNull());
    EXPECT_TRUE(packed[3].status.isSharedWith(packed[399].status));
    // Each packed text ends with the zero its data must end with.
    for (const Row &row : std::as_const(packed))
        EXPECT_EQ(row.key.utf16()[row.key.size()], 0);

    // A change to one text leaves its neighbours in the block as they were.
    QString &a = packed[10].key;
    a.append(u"-changed");
    a[0] = u'Q';
    a.prepend(u">");
    EXPECT_EQ(a, u">QRJ-10-changed");
    EXPECT_EQ(packed[11].key, u"PRJ-11");
    EXPECT_EQ(packed[9].key, u"PRJ-9");

    // A text that outlives every other text of its block grows in place or
    // moves, and reads right either way.
    QString lone = packed[200].key;
    packed.clear();
    lone.append(QString(5000, u'z'));
    lone.prepend(u"<");
    EXPECT_EQ(lone.size(), 1 + 7 + 5000);
    EXPECT_TRUE(lone.startsWith(u"<PRJ-200zz"));
    EXPECT_EQ(lone.utf16()[lone.size()], 0);
}

namespace {

// A list of `n` items {"n": i, "t": "text i", "s": "Done"}, with "t" an
// integer in the items of `wrong`.
QByteArray itemList(int n, std::initializer_list<int> wrong = {})
{
    QByteArray b = "[";
    for (int i = 0; i < n; ++i) {
        const bool bad = std::find(wrong.begin(), wrong.end(), i) != wrong.end();
        b += (i ? ",{\"n\":" : "{\"n\":") + QByteArray::number(i) +
             (bad ? QByteArray(",\"t\":5") : QByteArray(",\"t\":\"text " + QByteArray::number(i) + "\"")) + ",\"s\":\"Done\"}";
    }
    return b + "]";
}

struct ReadItem {
    qint64 n = -1;
    QString t;
    QString s;
    std::thread::id reader;
    int reads = 0;
};

// Reads the items of `list` in parts into a slot each. The first item waits
// (for at most a few seconds) until an item of another part has been read on
// another thread, so that a machine with more than one core reads in parts at
// once whatever its load.
QList<ReadItem> readInParts(const Node &list)
{
    QList<ReadItem> out(list.size());
    ReadItem *into = out.data();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    const bool waitForAnother = QThread::idealThreadCount() > 1 && list.size() >= 128;
    readItemsInParts(list, [&](const Node &item, qsizetype i) {
        if (i == 0 && waitForAnother) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!elsewhere.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ReadItem &r = into[i];
        r.n = item.integer("n");
        r.t = item.text("t");
        r.s = item.text("s");
        r.reader = std::this_thread::get_id();
        ++r.reads;
        if (r.reader != caller)
            elsewhere.store(true);
    });
    return out;
}

} // namespace

TEST(JsonDocument, LongListsAreReadInPartsAsInOrder)
{
    for (int n : {0, 5, 127, 1000}) {
        const JsonValue doc = parsed(itemList(n));
        const SharedTextsPage page;
        const PackTexts packing;
        const ShareTexts sharing;
        const auto read = readWith(doc.node(), [](const Node &list) { return readInParts(list); });
        ASSERT_TRUE(read.isRight()) << n << ": " << qPrintable(read.leftValue().toString());
        const QList<ReadItem> &items = read.rightValue();
        ASSERT_EQ(items.size(), n);
        std::set<std::thread::id> readers;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(items[i].reads, 1) << i;
            EXPECT_EQ(items[i].n, i);
            EXPECT_EQ(items[i].t, QStringLiteral("text %1").arg(i));
            EXPECT_EQ(items[i].s, u"Done");
            readers.insert(items[i].reader);
        }
        if (n == 1000 && QThread::idealThreadCount() > 1) {
            EXPECT_GT(readers.size(), 1);
        }
        if (n <= 127) {
            EXPECT_LE(readers.size(), 1);
        }
    }

    // The ways of reading texts open on the caller hold on every thread.
    {
        const JsonValue doc = parsed(itemList(1000));
        const TypesOnly typesOnly;
        const auto read = readWith(doc.node(), [](const Node &list) { return readInParts(list); });
        ASSERT_TRUE(read.isRight());
        const QList<ReadItem> &items = read.rightValue();
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].n, i);
            EXPECT_TRUE(items[i].t.isEmpty()) << i;
            EXPECT_TRUE(items[i].s.isEmpty()) << i;
        }
    }

    // The failure is the first failing item's, whichever part fails first.
    struct Case {
        std::initializer_list<int> wrong;
        const char *error;
    };
    const Case cases[] = {
        {{300, 700}, "[300].t: expected text, found integer"},
        {{999}, "[999].t: expected text, found integer"},
        {{600, 501, 0}, "[0].t: expected text, found integer"},
    };
    for (const Case &c : cases) {
        const JsonValue doc = parsed(itemList(1000, c.wrong));
        const auto read = readWith(doc.node(), [](const Node &list) { return readInParts(list); });
        ASSERT_TRUE(read.isLeft()) << c.error;
        EXPECT_EQ(read.leftValue().toString(), QString::fromUtf8(c.error));
    }
    EXPECT_EQ(readWith(parsed(R"({"a":1})").node(), [](const Node &o) { return readInParts(o).size(); })
                  .leftValue()
                  .toString(),
              u"expected list, found object");
}

} // namespace json_document_test
