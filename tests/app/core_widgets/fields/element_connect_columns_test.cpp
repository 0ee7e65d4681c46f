// The multi-column Elements Connect field: columns narrowing each other and
// clearing cascading down, for single-choice and multiple-choice columns.

#include "app/core_widgets/fields/configs/element_connect_field_editor.h"
#include "app/core_widgets/fields/integrations/element_connect_field_builder.h"
#include "app/core_widgets/fields/functions/server_values.h"

#include <gtest/gtest.h>

namespace element_connect_columns_test {

using namespace orvane;
using namespace orvane::fields;
using namespace orvane::fields::integrations;
using namespace Qt::Literals::StringLiterals;

namespace {

json::JsonValue elementConnectColumnsParsed(const QByteArray &text)
{
    return json::JsonValue::parse(text).rightValue();
}

const QList<ElementConnectOptionRow> kRows{{u"1"_s, {u"A"_s, u"X"_s, u"1"_s}},
                                           {u"2"_s, {u"A"_s, u"Y"_s, u"2"_s}},
                                           {u"3"_s, {u"B"_s, u"X"_s, u"3"_s}}};

QStringList texts(const FieldItems &items)
{
    QStringList out;
    for (const FieldItem &item : items)
        out << textForm(*fieldItemJson(item)).value_or(QString());
    return out;
}

std::shared_ptr<ElementConnectFieldModel> elementConnectColumnsField(bool multiple, std::shared_ptr<const app_util::PrefillMap> prefill = {})
{
    const auto meta = SingleIssueField::fromJson(
        elementConnectColumnsParsed(R"({"fieldId":"customfield_800","name":"Place","schema":{"custom":"x","customId":800}})").node());
    const ElementConnectField builder(nullptr, meta, std::nullopt, std::nullopt, std::move(prefill));
    auto model = std::make_shared<ElementConnectFieldModel>(multiple ? u"MULTI"_s : u"SELECT"_s,
                                                            builder.columns(kRows, 3, multiple, std::nullopt),
                                                            u"customfield_800"_s, u"Place"_s, kRows);
    installColumnReports(model, {});
    return model;
}

// A pick as the single-choice editor makes it: the display pair, the value,
// then the chosen text reported again.
void pick(const std::shared_ptr<ElementConnectFieldModel> &model, int column, const QString &text)
{
    auto select = std::static_pointer_cast<SelectFieldModel>(model->columnFields.at(column));
    select->setDisplayValue(SelectFieldParam(text, QString()));
    select->setServerValue(json::JsonValue::fromText(text));
    select->onDisplayValueChanged(SelectFieldParam(text, std::nullopt));
}

void tick(const std::shared_ptr<ElementConnectFieldModel> &model, int column, const QStringList &values)
{
    auto multi = std::static_pointer_cast<MultiSelectFieldModel>(model->columnFields.at(column));
    multi->selectedItems->clear();
    json::ArrayWriter server;
    for (const QString &v : values) {
        multi->selectedItems->append(FieldItem(json::JsonValue::fromText(v)));
        server.push(v);
    }
    multi->setServerValue(std::move(server).build());
    multi->onSelectionChanged(*multi->selectedItems);
}

TEST(ElementConnectColumnsTest, singleChoiceColumnsNarrowInTurn)
{
    const auto model = elementConnectColumnsField(false);
    EXPECT_EQ(texts(model->columnFields.at(0)->items()), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(texts(model->columnFields.at(1)->items()), (QStringList{u"X"_s, u"Y"_s}));
    EXPECT_EQ(model->columnFields.at(2)->getDisplayValue()->value(), u"Please Select"_s);
    EXPECT_EQ(model->columnFields.at(1)->getDisplayValue()->value(), u"Filter With"_s);
    EXPECT_EQ(model->getServerValue(), elementConnectColumnsParsed("{}"));

    pick(model, 0, u"A"_s);
    EXPECT_EQ(texts(model->columnFields.at(1)->items()), (QStringList{u"X"_s, u"Y"_s}));
    EXPECT_TRUE(model->columnFields.at(2)->items().isEmpty());

    pick(model, 1, u"X"_s);
    EXPECT_EQ(texts(model->columnFields.at(2)->items()), QStringList{u"1"_s});
    EXPECT_EQ(model->getServerValue(), elementConnectColumnsParsed(R"(["A","X",{}])"));

    // Another first choice: column 2 keeps X but now offers X alone.
    pick(model, 0, u"B"_s);
    EXPECT_EQ(texts(model->columnFields.at(1)->items()), QStringList{u"X"_s});
    EXPECT_EQ(model->columnFields.at(1)->getDisplayValue()->value(), u"X"_s);

    // Clearing column 1 clears the later columns and empties their candidates.
    model->columnFields.at(0)->clearValue();
    for (int k : {1, 2}) {
        EXPECT_TRUE(model->columnFields.at(k)->items().isEmpty()) << k;
        EXPECT_EQ(model->columnFields.at(k)->getServerValue(), elementConnectColumnsParsed("{}")) << k;
    }
    EXPECT_EQ(model->getServerValue(), elementConnectColumnsParsed("[{},{},{}]"));

    // The model's own clear leaves the columns' choices.
    pick(model, 0, u"A"_s);
    model->clearValue();
    EXPECT_EQ(model->getServerValue(), elementConnectColumnsParsed("{}"));
    EXPECT_EQ(model->columnFields.at(0)->getDisplayValue()->value(), u"A"_s);
}

TEST(ElementConnectColumnsTest, multipleChoiceColumnsWithoutChoicesDoNotNarrow)
{
    const auto model = elementConnectColumnsField(true);
    tick(model, 1, {u"X"_s});
    EXPECT_EQ(texts(model->columnFields.at(2)->items()), (QStringList{u"1"_s, u"3"_s}));
    tick(model, 0, {u"A"_s});
    EXPECT_EQ(texts(model->columnFields.at(1)->items()), (QStringList{u"X"_s, u"Y"_s}));
    EXPECT_EQ(texts(model->columnFields.at(2)->items()), QStringList{u"1"_s});
    EXPECT_EQ(model->getServerValue(), elementConnectColumnsParsed(R"([["A"],["X"],{}])"));

    tick(model, 0, {});
    for (int k : {1, 2})
        EXPECT_TRUE(std::static_pointer_cast<MultiSelectFieldModel>(model->columnFields.at(k))->selectedItems->isEmpty());
}

TEST(ElementConnectColumnsTest, prefillShowsTheChosenRowsValuesAndAnUnknownIdFails)
{
    auto prefill = std::make_shared<app_util::PrefillMap>();
    app_util::PrefillRecord r;
    r.value = elementConnectColumnsParsed(R"(["2"])");
    r.wantedValue = elementConnectColumnsParsed(R"(["2"])");
    prefill->insert(u"customfield_800"_s, r);
    const auto single = elementConnectColumnsField(false, prefill);
    EXPECT_EQ(single->columnFields.at(1)->getDisplayValue()->value(), u"Y"_s);
    const auto multi = elementConnectColumnsField(true, prefill);
    EXPECT_EQ(texts(*std::static_pointer_cast<MultiSelectFieldModel>(multi->columnFields.at(2))->defaultValues),
              QStringList{u"2"_s});

    r.value = elementConnectColumnsParsed(R"(["9"])");
    r.wantedValue = elementConnectColumnsParsed(R"(["9"])");
    prefill->insert(u"customfield_800"_s, r);
    EXPECT_THROW(elementConnectColumnsField(false, prefill), std::exception);
}

} // namespace

} // namespace element_connect_columns_test
