/*
 * Exercises the JSON kit in both directions: typed reading into small structs, and untyped values
 * that are parsed, compared, edited, converted and serialised. For typed reads, parseWith hands
 * the document's root node to Sample::fromJson, which passes the nested object on to
 * Status::fromJson; the outcome is a right value holding the struct or a left error whose text
 * starts with the member path. The writer tests go the other way and check exact bytes, so member
 * order and number format count. The last test reads a list in which unreadable items are set
 * aside instead of failing the whole read.
 */
#include "app/core/json/json.h"
#include "app/core/json/json_skipped.h"

#include <gtest/gtest.h>

namespace json_test {

using namespace orvane::json;

namespace {

struct Status {
    std::optional<QString> id;
    QString name;
    friend bool operator==(const Status &, const Status &) = default;
    // The two readers differ on absence: optText leaves id empty when the member is missing or
    // null, while text turns the same situation into a "required member is missing" error.
    static Status fromJson(const Node &n) { return {n.optText("id"), n.text("name")}; }
};

// Every member is optional, so a document with none of them reads as Sample{}. The defaulted
// comparison covers all members, which lets the tests compare whole results and takes in a new
// member by itself.
struct Sample {
    std::optional<QString> key;
    std::optional<qint64> count;
    std::optional<double> ratio;
    std::optional<bool> done;
    std::optional<Status> status;
    std::optional<QList<QString>> labels;
    friend bool operator==(const Sample &, const Sample &) = default;

    static Sample fromJson(const Node &n)
    {
        Sample s;
        s.key = n.optText("key");
        // The integer reader is strict about kind: 7 is accepted, but 7.0 is an error even though
        // its value is whole.
        s.count = n.optInt("count");
        // The real reader is wider than the integer one: the first case below gives "ratio":7 and
        // still succeeds.
        s.ratio = n.optReal("ratio");
        s.done = n.optFlag("done");
        // Reading the nested object through this call puts the outer name before the inner one in
        // errors, as in "status.id".
        s.status = n.optObject("status", &Status::fromJson);
        // Items are read one at a time, and a failing one is reported by its zero-based index:
        // ["a",2] fails at labels[1].
        s.labels = n.optList("labels", [](const Node &i) { return i.toText(); });
        return s;
    }
};

} // namespace

TEST(JsonKit, TypeErrorsNameTheMemberPath)
{
    struct Case {
        const char *body;
        const char *error; // empty: the read succeeds
    };
    // Each body has at most one fault, so the expected text does not depend on the order in which
    // members are read. The value 18446744073709551615 is 2^64 - 1, above the qint64 limit of
    // 9223372036854775807, and has to be refused rather than wrapped to -1.
    const Case cases[] = {
        {R"({"key":"A-1","count":7,"ratio":7,"done":true})", ""},
        {R"({"count":7.0})", "count: expected integer, found real"},
        {R"({"count":"7"})", "count: expected integer, found text"},
        {R"({"count":18446744073709551615})", "count: integer out of range"},
        {R"({"key":12})", "key: expected text, found integer"},
        {R"({"done":1})", "done: expected flag, found integer"},
        {R"({"ratio":"0.5"})", "ratio: expected real, found text"},
        {R"({"status":[]})", "status: expected object, found list"},
        {R"({"status":{"id":3,"name":"Open"}})", "status.id: expected text, found integer"},
        {R"({"status":{"id":"3"}})", "status.name: required member is missing"},
        {R"({"status":{"id":"3","name":null}})", "status.name: required member is missing"},
        {R"({"labels":"a"})", "labels: expected list, found text"},
        {R"({"labels":["a",2]})", "labels[1]: expected text, found integer"},
        {R"([1,2])", "expected object, found list"},
        {R"({"key":)", "invalid JSON"},
    };
    for (const auto &c : cases) {
        const auto r = parseWith(QByteArray(c.body), &Sample::fromJson);
        if (!*c.error) {
            // The left value is read only when there is one, because the message is put together
            // with the value still unchecked.
            EXPECT_TRUE(r.isRight()) << c.body << " " << (r.isLeft() ? qPrintable(r.leftValue().toString()) : "");
            continue;
        }
        // A fatal check, since the next line reads the left value. It also ends the test, so later
        // cases do not run after a failure here.
        ASSERT_TRUE(r.isLeft()) << c.body;
        // Only the start is compared, which leaves the kit free to add detail after the path and
        // reason.
        EXPECT_TRUE(r.leftValue().toString().startsWith(QString::fromUtf8(c.error)))
            << c.body << " gave: " << qPrintable(r.leftValue().toString());
    }
}

TEST(JsonKit, MissingAndNullLeaveMembersAbsent)
{
    // Three ways of being absent are mixed here: key, status and labels are null, count, ratio and
    // done are missing, and "other" is a member that Sample does not read and that must not cause
    // an error.
    const auto a = parseWith(QByteArray(R"({"key":null,"status":null,"labels":null,"other":{"x":1}})"), &Sample::fromJson);
    ASSERT_TRUE(a.isRight());
    EXPECT_EQ(a.rightValue(), Sample{});
    const auto b = parseWith(QByteArray(R"({"key":"K","count":-3,"ratio":0.25,"done":false,
        "status":{"name":"Done"},"labels":["x","y"]})"), &Sample::fromJson);
    ASSERT_TRUE(b.isRight());
    // Aggregate initialisation follows the declaration order of Sample, so moving a member there
    // means moving its value here. The status has no id in the document, hence the nullopt.
    const Sample expected{QStringLiteral("K"), -3, 0.25, false, Status{std::nullopt, QStringLiteral("Done")},
                          QList<QString>{QStringLiteral("x"), QStringLiteral("y")}};
    EXPECT_EQ(b.rightValue(), expected);
}

TEST(JsonKit, RawValuesKeepDocumentOrderAndRoundTrip)
{
    // The keys are deliberately not alphabetical: a store that sorted them would give a, m, z and
    // fail the order checks below.
    const QByteArray body = R"({"z":1,"a":{"y":[1,2.5,"t",null,true],"b":false},"m":"é"})";
    auto parsed = JsonValue::parse(body);
    ASSERT_TRUE(parsed.isRight());
    const JsonValue &v = parsed.rightValue();
    // Serialising and reading back gives the same value, members in the same order.
    EXPECT_EQ(JsonValue::parse(v.serialize()).rightValue(), v);
    EXPECT_TRUE(v.serialize().startsWith(R"({"z":1,"a":{"y":[1,)"));

    QStringList keys;
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    v.node().forEachMember([&](std::string_view k, const Node &) { keys << QString::fromUtf8(k.data(), k.size()); });
    EXPECT_EQ(keys, (QStringList{"z", "a", "m"}));

    // A raw member compares structurally; order of members matters.
    const auto inner = v.node().optValue("a");
    ASSERT_TRUE(inner);
    EXPECT_EQ(*inner, JsonValue::parse(R"({"y":[1,2.5,"t",null,true],"b":false})").rightValue());
    EXPECT_FALSE(*inner == JsonValue::parse(R"({"b":false,"y":[1,2.5,"t",null,true]})").rightValue());
    // Kind is part of equality: an integer 7 and a real 7.0 differ, although their numeric values
    // are the same.
    EXPECT_FALSE(JsonValue::fromInt(7) == JsonValue::fromReal(7.0));
}

TEST(JsonKit, WritersKeepInsertionOrderAndNullRules)
{
    ObjectWriter w;
    std::optional<QString> absent;
    // The same empty optional goes through both calls to show the difference: add writes
    // "missing":null, while addIfPresent leaves "skipped" out altogether.
    w.add("name", QStringLiteral("x"))
        .add("count", 3)
        .add("missing", absent)
        .addIfPresent("skipped", absent)
        .add("nested", std::move(ObjectWriter().add("flag", true)))
        .add("list", std::move(ArrayWriter().push(1).push(QStringLiteral("two")).pushNull()))
        .add("real", 1.5);
    // The writer is given up to build here and is not used again; the reals below start from a
    // fresh one.
    EXPECT_EQ(std::move(w).build().serialize(),
              QByteArray(R"({"name":"x","count":3,"missing":null,"nested":{"flag":true},"list":[1,"two",null],"real":1.5})"));
    // Reals stay reals when written and read back.
    ObjectWriter reals;
    reals.add("a", 7.0).add("b", 1e300).add("c", 0.1);
    EXPECT_EQ(std::move(reals).build().serialize(),
              QByteArray(R"({"a":7.0,"b":1e+300,"c":0.1})"));
    // If 7.0 were written as 7, it would come back as an integer and no longer equal the value it
    // came from.
    EXPECT_EQ(JsonValue::parse(JsonValue::fromReal(7.0).serialize()).rightValue().kind(), Kind::Real);
}

TEST(JsonKit, WithMemberReplacesInPlaceOrAddsLast)
{
    const JsonValue object = JsonValue::parse(QByteArray(R"({"a":1,"b":{"x":true},"c":"three"})")).rightValue();
    const struct {
        std::string_view key;
        QByteArray expected;
    } cases[] = {
        {"b", R"({"a":1,"b":"new","c":"three"})"},
        {"d", R"({"a":1,"b":{"x":true},"c":"three","d":"new"})"},
    };
    // Both cases start from the same constant object, so the second does not see the first one's
    // change. Replacing "b" keeps it between "a" and "c"; the unknown "d" goes to the end.
    for (const auto &c : cases)
        EXPECT_EQ(withMember(object, c.key, JsonValue::fromText(QStringLiteral("new"))).serialize(), c.expected) << c.key;
}

TEST(JsonKit, VariantConversion)
{
    const auto v = JsonValue::parse(R"({"n":1,"r":0.5,"t":"x","l":[true,null],"o":{"k":"v"}})").rightValue();
    const QVariantMap m = v.toVariant().toMap();
    // The type is checked as well as the value, because an integer that became a double would lose
    // precision above 2^53.
    EXPECT_EQ(m.value("n").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(m.value("r").toDouble(), 0.5);
    EXPECT_EQ(m.value("t").toString(), QStringLiteral("x"));
    // The null counts as an item, so [true,null] keeps two places.
    EXPECT_EQ(m.value("l").toList().size(), 2);
    EXPECT_EQ(m.value("o").toMap().value("k").toString(), QStringLiteral("v"));
    // The round trip compares variants, not JSON text: QVariantMap sorts its keys, so the document
    // order n, r, t, l, o cannot come back.
    EXPECT_EQ(JsonValue::fromVariant(m).toVariant(), QVariant(m));
}

TEST(JsonKit, ListItemsThatCannotBeReadAreLeftOutAndNamed)
{
    // Each item is named by the first name key it carries as a text or an
    // integer, else by its place in the list; the others keep their order.
    const QByteArray body = R"({"values": [
        {"key": "A-1"},
        {"key": "A-2", "status": "Open"},
        {"id": 30, "status": {"id": 3}},
        {"key": {"no": "name"}, "status": []},
        7,
        {"key": "A-6", "labels": []}]})";
    const auto doc = JsonValue::parse(body);
    ASSERT_TRUE(doc.isRight());
    QList<SkippedItem> skipped;
    // Opened before the read, so that it is in place when the items are skipped.
    const SkippedItemsWatch watch;
    const auto read = optItemsSkipping(doc.rightValue().node(), "values", &Sample::fromJson, skipped);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2);
    EXPECT_EQ(read->at(0).key, QStringLiteral("A-1"));
    EXPECT_EQ(read->at(1).key, QStringLiteral("A-6"));
    // Fallback names count from one and error paths from zero, so the bare 7 is "#5" here and
    // values[4] below. The fourth item does have a "key", but it is an object and cannot serve as
    // a name.
    EXPECT_EQ(skippedNames(skipped), (QStringList{"A-2", "30", "#4", "#5"}));
    EXPECT_EQ(skipped[0].error.toString(), QStringLiteral("values[1].status: expected object, found text"));
    EXPECT_EQ(skipped[1].error.toString(), QStringLiteral("values[2].status.id: expected text, found integer"));
    EXPECT_EQ(skipped[3].error.toString(), QStringLiteral("values[4]: expected object, found integer"));
    // A watch open on the thread sees the same items.
    EXPECT_EQ(watch.items(), skipped);

    // Missing or null: absent. The list itself of another kind still fails.
    const auto none = JsonValue::parse(QByteArray(R"({"values": null})"));
    EXPECT_FALSE(optItemsSkipping(none.rightValue().node(), "values", &Sample::fromJson, skipped));
    const auto notList = JsonValue::parse(QByteArray(R"({"values": {"key": "A-1"}})"));
    EXPECT_THROW(optItemsSkipping(notList.rightValue().node(), "values", &Sample::fromJson, skipped), JsonError);
    // Still the four items from the first read: neither the null list nor the failed one added
    // anything.
    EXPECT_EQ(skipped.size(), 4);
}

} // namespace json_test
