/*
 * Converts the saved search fields between their structs and the JSON text that is stored. encode
 * and decode handle the whole list, and each level passes its nested objects to the fromJson and
 * toJson or toMap of the level below. Reading checks the kind of each node first, and a key that
 * is absent stays an empty optional instead of becoming an empty text.
 */
#include "app/screens/advance_search_screen/bloc/save_field_model.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::advance_search {

SaveFieldModel SaveFieldModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SaveFieldModel m;
    m.fieldName = node.optText("fieldName");
    m.cfid = node.optText("cfid");
    m.type = node.optText("type");
    // The JSON key is "auto", a C++ keyword, hence the other member name. toJson has to write the
    // same key, or saved values would not be read back.
    m.autoSuggest = node.optText("auto");
    m.value = node.optText("value");
    return m;
}

json::JsonValue SaveFieldModel::toJson() const
{
    json::ObjectWriter w;
    w.add("fieldName", fieldName);
    w.add("cfid", cfid);
    w.add("type", type);
    w.add("auto", autoSuggest);
    w.add("value", value);
    return std::move(w).build();
}

ListSaveModel ListSaveModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ListSaveModel m;
    m.key = node.optText("key");
    m.saveFieldModel = node.optList("saveFieldModel", [](const json::Node &n) { return SaveFieldModel::fromJson(n); });
    return m;
}

json::JsonValue ListSaveModel::toMap() const
{
    json::ObjectWriter w;
    w.add("key", key);
    // An absent list is written as null and an empty one as an array without entries, so the two
    // stay distinct in the stored text.
    if (saveFieldModel) {
        json::ArrayWriter fields;
        for (const SaveFieldModel &f : *saveFieldModel)
            fields.push(f.toJson());
        w.add("saveFieldModel", std::move(fields));
    } else {
        w.addNull("saveFieldModel");
    }
    return std::move(w).build();
}

QString ListSaveModel::encode(const QList<ListSaveModel> &list)
{
    json::ArrayWriter out;
    for (const ListSaveModel &m : list)
        out.push(m.toMap());
    return QString::fromUtf8(std::move(out).build().serialize());
}

QList<ListSaveModel> ListSaveModel::decode(const QString &text)
{
    const auto parsed = json::JsonValue::parse(text.toUtf8());
    // The parse error is thrown as it is, so a caller handles malformed text and a wrong structure
    // in the same way, by catching.
    if (!parsed.isRight())
        throw parsed.leftValue();
    const json::JsonValue value = parsed.rightValue();
    value.node().expect(json::Kind::List);
    return value.node().items([](const json::Node &n) { return ListSaveModel::fromJson(n); });
}

// The suffix is part of the stored key: changing it would leave the fields saved so far out of
// reach.
QString saveFieldModelKey(const QString &accountKey) { return accountKey + u"_saveFieldModel"_s; }

} // namespace orvane::advance_search
