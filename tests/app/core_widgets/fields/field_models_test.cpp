#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_form_changes.h"
#include "app/core_widgets/fields/functions/field_functions.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/pending_field_items.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet_params.h"
#include "app/network/app_service/active_account.h"
#include "tests/support/test_support.h"

#include <QCoro/QCoroTimer>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::fields;
using json::JsonValue;

namespace {

JsonValue fieldModelsParse(const char *text)
{
    return JsonValue::parse(QByteArray(text)).rightValue();
}

const JsonValue kEmptyMap = fieldModelsParse("{}");

// A form that records what its editors post.
class FieldModelsRecordingForm : public QObject, public FieldForm
{
public:
    struct Update {
        int position;
        FieldModelPtr model;
    };
    QList<Update> updates;

    void updateField(int position, FieldModelPtr model) override { updates.append({position, std::move(model)}); }
    FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}
};

} // namespace

TEST(SelectFieldModelTest, ModelWithOnlyAnIdShowsThePlaceholderAsAHint)
{
    SelectFieldModel model(u"priority"_s);

    ASSERT_TRUE(model.getDisplayValue());
    EXPECT_EQ(model.getDisplayValue()->value(), u"Select a Value"_s);
    EXPECT_EQ(model.getServerValue(), kEmptyMap);
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_EQ(model.fieldType(), FieldType::SelectField);
    EXPECT_TRUE(model.isLocalSearch);
    EXPECT_TRUE(model.updateBlock);
    EXPECT_FALSE(model.isDisabled().has_value());
    EXPECT_EQ(model.getLabelText(), QString());

    const MiddleView middle = model.getMiddleWidget();
    EXPECT_EQ(middle.text, u"Select a Value"_s);
    EXPECT_TRUE(middle.isHint);
    // An empty image address leaves no leading view, hence no gap.
    EXPECT_FALSE(model.getLeadingWidget());
    EXPECT_EQ(model.getTrailingWidget(), TrailingView{u"selectFieldRightIcon"_s});
}

TEST(SelectFieldModelTest, HintColourFollowsThePlaceholderTexts)
{
    struct Case {
        std::optional<QString> text;
        bool hint;
    };
    const Case cases[] = {
        {std::nullopt, true},
        {u"please select"_s, true},
        {u"PLEASE Select"_s, true},
        {u"Select an IssueType"_s, true},
        {u"Filter with"_s, true},
        {u"please select one"_s, false},
        {u"Highest"_s, false},
        {u""_s, false},
    };
    for (const Case &c : cases) {
        SelectFieldModel model(u"f"_s, {.selectFieldParam = SelectFieldParam(c.text, QString())});
        EXPECT_EQ(model.getMiddleWidget().isHint, c.hint) << c.text.value_or(u"<absent>"_s).toStdString();
    }
}

TEST(SelectFieldModelTest, TranslatedPlaceholderIsAHintToo)
{
    using localization::AppLocalization;
    using localization::LanguageSource;
    AssetBundle::setRoot((orvane::test::sourceDir() + QStringLiteral("/assets")));
    AppLocalization::setLanguageSource([] { return LanguageSource{u"de"_s, std::nullopt}; });
    AppLocalization::reload();

    SelectFieldModel model(u"f"_s);
    MultiSelectFieldModel multi(u"g"_s, std::nullopt, std::nullopt);
    const MiddleView middle = model.getMiddleWidget();

    AppLocalization::setLanguageSource({});
    AppLocalization::reload();
    EXPECT_EQ(middle.text, u"Wert auswählen"_s);
    EXPECT_TRUE(middle.isHint);
    EXPECT_EQ(multi.getDisplayValue()->value(), u"Wert auswählen"_s);
}

TEST(SelectFieldModelTest, GivenPlaceholdersAndViewsByKind)
{
    SelectFieldModel model(u"issueType"_s,
                           {.defaultSelectFieldParam = SelectFieldParam(u"Pick a type"_s, u"https://x/t.png"_s),
                            .fieldType = FieldType::CascadeField});
    EXPECT_EQ(model.getDisplayValue(), SelectFieldParam(u"Pick a type"_s, u"https://x/t.png"_s));
    EXPECT_EQ(model.getLeadingWidget(), (LeadingView{u"https://x/t.png"_s, 22, LeadingPlaceholder::IssueType}));
    EXPECT_DOUBLE_EQ(model.getMiddleWidget().maxWidthShare, 0.45);

    SelectFieldModel project(u"project"_s, {.selectFieldParam = SelectFieldParam(u"Demo"_s, u"https://x/p.png"_s)});
    EXPECT_EQ(project.getLeadingWidget()->placeholder, LeadingPlaceholder::Project);
    EXPECT_EQ(project.getMiddleWidget().maxWidthShare, 0.0);
    // No placeholder given: the stored one has no image address.
    ASSERT_TRUE(project.defaultSelectFieldParam);
    EXPECT_FALSE(project.defaultSelectFieldParam->imageUrl().has_value());
}

TEST(SelectFieldModelTest, ClearValueCallsDisplayTwiceThenServerOnce)
{
    QStringList calls;
    SelectFieldModel model(u"f"_s, {.onSetServerValue = [&calls](const ServerValue &value) {
                                        calls.append(u"server "_s + QString::fromUtf8(value->serialize()));
                                    },
                                    .selectFieldParam = SelectFieldParam(u"Chosen"_s, u"https://x/a.png"_s)});
    model.onDisplayValueChanged = [&calls](const SelectFieldParam &param) {
        calls.append(u"display "_s + param.value().value_or(u"<absent>"_s));
    };
    model.setServerValue(fieldModelsParse(R"({"id":"10"})"));

    model.clearValue();

    EXPECT_EQ(calls, (QStringList{u"display Select a Value"_s, u"display "_s, u"server {}"_s}));
    EXPECT_EQ(model.getServerValue(), kEmptyMap);
    EXPECT_EQ(model.getDisplayValue()->value(), u"Select a Value"_s);
    EXPECT_FALSE(model.getLeadingWidget());
}

TEST(SelectFieldModelTest, SetDisplayValueStoresThenNotifies)
{
    SelectFieldModel model(u"f"_s);
    std::optional<SelectFieldParam> seenStored;
    model.onDisplayValueChanged = [&](const SelectFieldParam &) { seenStored = model.getDisplayValue(); };
    model.setDisplayValue(SelectFieldParam(u"A"_s, std::nullopt));
    EXPECT_EQ(seenStored, SelectFieldParam(u"A"_s, std::nullopt));
}

TEST(MultiSelectFieldModelTest, DefaultsAndClear)
{
    MultiSelectFieldModel model(u"labels"_s, u"Labels"_s, FieldValueTypeEnum::Labels,
                                {.fieldType = FieldType::LabelField,
                                 .selectFieldParam = SelectFieldParam(u"two chosen"_s, QString())});
    EXPECT_EQ(model.getServerValue(), kEmptyMap);
    EXPECT_TRUE(model.selectedItems->isEmpty());
    EXPECT_EQ(model.getMiddleWidget().text, u"two chosen"_s);
    EXPECT_TRUE(model.getMiddleWidget().isHint);

    // The sheet holds the same list object and adds to it in place.
    const SharedFieldItems shared = model.selectedItems;
    shared->append(JsonValue::fromText(u"a"_s));
    model.setServerValue(fieldModelsParse(R"(["a"])"));
    model.setIsUpdated(true);

    model.clearValue();

    EXPECT_EQ(model.getDisplayValue(), SelectFieldParam(u"Select a Value"_s, std::nullopt));
    EXPECT_EQ(model.getServerValue(), kEmptyMap);
    EXPECT_TRUE(model.selectedItems->isEmpty());
    EXPECT_NE(model.selectedItems, shared);
    EXPECT_TRUE(model.isUpdated());

    // Only a missing pair shows the literal placeholder.
    model.selectFieldParam.reset();
    EXPECT_EQ(model.getMiddleWidget().text, u"Select a value"_s);
    model.chipsView = true;
    EXPECT_TRUE(model.getMiddleWidget().showsChips);
}

TEST(FieldValueTest, EmptyValues)
{
    struct Case {
        ServerValue value;
        bool choiceEmpty;
        bool otherEmpty;
    };
    const Case cases[] = {
        {std::nullopt, true, true},
        {JsonValue(), true, true},
        {JsonValue::fromText(u""_s), true, true},
        {fieldModelsParse("{}"), true, true},
        {fieldModelsParse("[]"), true, true},
        {fieldModelsParse(R"({"value":"Select a Value"})"), true, false},
        {fieldModelsParse(R"({"value":"Select a Value","id":"1"})"), false, false},
        {fieldModelsParse(R"({"value":"select a value"})"), false, false},
        {fieldModelsParse(R"({"value":"High"})"), false, false},
        {fieldModelsParse(R"([{"id":"1"}])"), false, false},
        {JsonValue::fromText(u" "_s), false, false},
        {JsonValue::fromInt(0), false, false},
    };
    for (const Case &c : cases) {
        const QString shown = c.value ? QString::fromUtf8(c.value->serialize()) : u"<absent>"_s;
        EXPECT_EQ(isEmptyFieldValue(c.value, true), c.choiceEmpty) << shown.toStdString();
        EXPECT_EQ(isEmptyFieldValue(c.value, false), c.otherEmpty) << shown.toStdString();
    }
}

TEST(FieldFunctionsTest, UpdateUiPostsTheSameModelToTheFormOfItsScreen)
{
    FieldModelsRecordingForm create, edit, transition, objectCreate;
    FieldFormScope scope;
    scope.setForm(ScreensEnum::CreateScreen, &create);
    scope.setForm(ScreensEnum::EditScreen, &edit);
    scope.setForm(ScreensEnum::TransitionFieldsScreens, &transition);
    scope.setForm(ScreensEnum::ObjectCreateScreen, &objectCreate);

    const std::pair<ScreensEnum, FieldModelsRecordingForm *> forms[] = {
        {ScreensEnum::CreateScreen, &create},
        {ScreensEnum::EditScreen, &edit},
        {ScreensEnum::TransitionFieldsScreens, &transition},
        {ScreensEnum::ObjectCreateScreen, &objectCreate},
    };
    int position = -2;
    for (const auto &[screen, form] : forms) {
        auto model = std::make_shared<SelectFieldModel>(u"f"_s);
        model->setScreensType(screen);
        FieldFunctions::updateUi(&scope, model, position);
        for (const auto &[other, otherForm] : forms)
            EXPECT_EQ(otherForm->updates.size(), other == screen ? 1 : 0);
        ASSERT_EQ(form->updates.size(), 1);
        EXPECT_EQ(form->updates[0].model.get(), model.get());
        EXPECT_EQ(form->updates[0].position, position);
        form->updates.clear();
        ++position;
    }

    // Without a screen type nothing is posted; the change stays in the model.
    auto loose = std::make_shared<SelectFieldModel>(u"f"_s);
    FieldFunctions::updateUi(&scope, loose, 0);
    // A text model keeps no screen type at all.
    auto text = std::make_shared<CreateTextFieldModel>(u"summary"_s);
    text->setScreensType(ScreensEnum::CreateScreen);
    FieldFunctions::updateUi(&scope, text, 0);
    for (const auto &[screen, form] : forms)
        EXPECT_TRUE(form->updates.isEmpty());
}

TEST(FieldFunctionsTest, AFormThatWentAwayGetsNothing)
{
    FieldFormScope scope;
    auto model = std::make_shared<SelectFieldModel>(u"f"_s);
    model->setScreensType(ScreensEnum::EditScreen);
    {
        FieldModelsRecordingForm edit;
        scope.setForm(ScreensEnum::EditScreen, &edit);
        EXPECT_EQ(scope.form(ScreensEnum::EditScreen), &edit);
    }
    EXPECT_EQ(scope.form(ScreensEnum::EditScreen), nullptr);
    FieldFunctions::updateUi(&scope, model, 0); // must not touch the destroyed form
    FieldFunctions::updateUi(nullptr, model, 0);

    // Through the handle QML holds.
    FieldModelsRecordingForm edit;
    scope.setForm(ScreensEnum::EditScreen, &edit);
    FieldModelHandle handle(model);
    scope.updateUi(&handle, 3);
    ASSERT_EQ(edit.updates.size(), 1);
    EXPECT_EQ(edit.updates[0].model, model);
    EXPECT_EQ(edit.updates[0].position, 3);
}

TEST(FieldModelHandleTest, FirstShowingClearsAnAbsentDisabledFlagOnly)
{
    auto model = std::make_shared<SelectFieldModel>(u"f"_s);
    FieldModelHandle handle(model);
    handle.markShown();
    EXPECT_EQ(model->isDisabled(), false);

    auto disabled = std::make_shared<SelectFieldModel>(u"g"_s);
    disabled->setIsDisabled(true);
    FieldModelHandle disabledHandle(disabled);
    disabledHandle.markShown();
    EXPECT_EQ(disabled->isDisabled(), true);
    EXPECT_TRUE(disabledHandle.isDisabled());
}

TEST(PendingFieldItemsTest, TheSameAnswerCanBeAwaitedAgain)
{
    struct Load {
        static QCoro::Task<FieldItems> items()
        {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(20);
            co_await timer;
            FieldItems out;
            out.append(JsonValue::fromText(u"Bug"_s));
            co_return out;
        }
        static QCoro::Task<FieldItems> failing()
        {
            throw std::runtime_error("site answered 500");
            co_return FieldItems{};
        }
    };
    SelectFieldModel model(u"issueType"_s, {.apiCallOnInit = true});
    model.itemsFuture = PendingFieldItems::start(Load::items());
    const auto first = test::runTask(PendingFieldItems::await(model.itemsFuture));
    const auto again = test::runTask(PendingFieldItems::await(model.itemsFuture));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 1);
    EXPECT_EQ(first, again);

    const auto failed = PendingFieldItems::start(Load::failing());
    EXPECT_FALSE(test::runTask(PendingFieldItems::await(failed)).has_value());
}

TEST(TimeTrackingModelTest, EstimatesFollowTheSiteKind)
{
    network::ActiveAccount account;
    account.isCloud = true;
    network::CurrentAccount::set(account);
    TimeTrackingModel cloud(std::nullopt, u"timetracking"_s, u"Time Tracking"_s);
    EXPECT_EQ(cloud.getServerValue(), fieldModelsParse(R"({"originalEstimate":""})"));

    account.isCloud = false;
    network::CurrentAccount::set(account);
    TimeTrackingModel dataCenter(std::nullopt, u"timetracking"_s, u"Time Tracking"_s);
    EXPECT_EQ(dataCenter.getServerValue(), fieldModelsParse(R"({"originalEstimate":"","remainingEstimate":""})"));
    dataCenter.setEstimates(u"2h"_s, std::nullopt);
    EXPECT_EQ(dataCenter.getServerValue(), fieldModelsParse(R"({"originalEstimate":"2h","remainingEstimate":null})"));
    network::CurrentAccount::set(std::nullopt);
}

TEST(CreateTextFieldModelTest, DefaultsReadAsTheFieldsNumberKind)
{
    CreateTextFieldModel decimal(u"customfield_1"_s, {.isNumber = true, .isFloat = true,
                                                      .defaultValue = JsonValue::fromText(u"2.5"_s)});
    EXPECT_EQ(decimal.getServerValue(), JsonValue::fromReal(2.5));
    EXPECT_EQ(decimal.textEditingController->text(), u"2.5"_s);
    EXPECT_EQ(decimal.getDisplayValue()->value(), u"2.5"_s);

    CreateTextFieldModel integer(u"customfield_2"_s, {.isNumber = true, .defaultValue = JsonValue::fromInt(7)});
    EXPECT_EQ(integer.getServerValue(), JsonValue::fromInt(7));

    // A default that is no number stays as it came instead of failing the form.
    CreateTextFieldModel odd(u"customfield_3"_s, {.isNumber = true, .defaultValue = JsonValue::fromText(u"n/a"_s)});
    EXPECT_EQ(odd.getServerValue(), JsonValue::fromText(u"n/a"_s));

    CreateTextFieldModel empty(u"summary"_s, {.fieldType = std::nullopt});
    EXPECT_FALSE(empty.getServerValue());
    EXPECT_FALSE(empty.fieldType());
    EXPECT_EQ(empty.getDisplayValue()->value(), u"Start typing here"_s);
}

TEST(ArraySearchBottomSheetParamsTest, SharesTheModelsObjectsAndLeavesThemOutOfItsText)
{
    MultiSelectFieldModel model(u"customfield_5"_s, u"Objects"_s, FieldValueTypeEnum::Insight,
                                {.apiParam = std::make_shared<QVariantMap>(),
                                 .apiType = FieldApiTypeEnum::GetInsightCloud,
                                 .isLocalSearch = false});
    ArraySearchBottomSheetParams params{.hintText = u"Search"_s,
                                        .selectedItem = model.selectedItems,
                                        .url = u"https://site/rest/x?q="_s,
                                        .apiType = model.apiType(),
                                        .defaultValue = JsonValue::fromText(u"secret-default"_s),
                                        .apiParam = model.apiParam,
                                        .references = QStringList{u"customfield_9"_s}};
    EXPECT_FALSE(params.searchesLocally()) << "no local-search flag means a remote lookup";

    // What the sheet and its sources change, the model sees.
    params.selectedItem->append(fieldModelsParse(R"({"id":"1"})"));
    params.apiParam->insert(u"userInput"_s, u"lap"_s);
    EXPECT_EQ(model.selectedItems->size(), 1);
    EXPECT_EQ(model.apiParam->value(u"userInput"_s), u"lap"_s);

    params.textEditingController = std::make_shared<TextEditingController>(u"lap"_s);
    EXPECT_EQ(params.toString(),
              uR"(ArraySearchBottomSheetParams{bottomSheetHeight: null, hintText: Search, textEditingController: TextEditingController(text: lap), searchArray: null, leftIcon: null, selectedItem: [{"id":"1"}], rightIcon: null, customBodyWidget: null, onRightIconClicked: null, onSearchFiledChanged: null, itemBuilder: null, isLocalSearch: null, url: https://site/rest/x?q=, apiType: FieldApiTypeEnum.GetInsightCloud, onClick: null})"_s);

    const MultiSelectSearchModel row{JsonValue::fromText(u"a"_s), true};
    EXPECT_EQ(row.toString(),
              u"MultiSelectSearchModel{object: a, isSelected: true}"_s);
    EXPECT_TRUE(model.toString().startsWith(u"MultiSelectFieldModel{fieldId: customfield_5, labelText: Objects, value:null, "_s));
}

TEST(FieldFormChangesTest, TheRowsOwnFillIsUnchangedAndWhatThePersonTypesAtOnceIsAChange)
{
    // A row fills in its value by itself once shown; the person may type
    // before the form's settle time is up.
    for (const bool typesAtOnce : {false, true}) {
        SCOPED_TRACE(typesAtOnce ? "types at once" : "leaves the form alone");
        QObject context;
        auto summary = std::make_shared<CreateTextFieldModel>(
            u"summary"_s, CreateTextFieldSettings{.defaultValue = JsonValue::fromText(u"Old"_s)});
        FieldFormChanges changes;
        changes.track(&context, {summary});
        summary->takeTypedText(u"Old filled"_s); // the row's own fill
        if (typesAtOnce) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, u"n"_s);
            QCoreApplication::sendEvent(&context, &press);
            summary->takeTypedText(u"Old filled soon"_s);
        }
        test::spin(600);
        EXPECT_EQ(changes.differs({summary}), typesAtOnce);
        summary->takeTypedText(u"Old filled"_s);
        EXPECT_FALSE(changes.differs({summary})) << "the fill is the unchanged value";
    }
}
