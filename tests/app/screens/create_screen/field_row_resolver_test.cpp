// The create form's row rules: which editor a model's exact class gets, which
// model a tab row shows, and the description read from the quick-create
// form's edit HTML.

#include "app/screens/create_screen/widgets/field_row_resolver.h"

#include "app/core/json/json.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/element_connect_field_model.h"
#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"

#include <gtest/gtest.h>

namespace field_row_resolver_test {

using namespace orvane;
using namespace orvane::create_screen;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model class the table does not know: a select model's subclass.
class AppSelectFieldModel : public fields::SelectFieldModel
{
public:
    using SelectFieldModel::SelectFieldModel;
};

TEST(FieldRowResolverTest, editorFollowsTheExactClassOfTheModel)
{
    using F = FieldRowResolver::Fresh;
    struct Case {
        const char *name;
        fields::FieldModelPtr model;
        QString view; // empty: the empty row
        QString indexProperty;
        F fresh;
    } cases[] = {
        {"select", std::make_shared<fields::SelectFieldModel>(u"priority"_s), u"widgets/SelectField.qml"_s, u"index"_s,
         F::Always},
        {"text", std::make_shared<fields::CreateTextFieldModel>(u"summary"_s), u"widgets/TextInputField.qml"_s, QString(),
         F::Never},
        {"date", std::make_shared<fields::DateTimeFieldModel>(u"duedate"_s, false, false),
         u"configs/CreateDateTimeField.qml"_s, u"position"_s, F::WithTabsOnly},
        {"time tracking", std::make_shared<fields::TimeTrackingModel>(std::nullopt, u"timetracking"_s, std::nullopt),
         u"configs/TimeTrackingField.qml"_s, QString(), F::Never},
        {"a subclass of a known class", std::make_shared<AppSelectFieldModel>(u"x"_s), QString(), QString(), F::Never},
        {"rich text", std::make_shared<fields::MarkdownFieldModel>(u"description"_s, std::nullopt),
         u"widgets/MarkdownBaseWidget.qml"_s, u"index"_s, F::Never},
        {"attachments", std::make_shared<fields::AttachmentFieldModel>(u"attachment"_s),
         u"configs/AttachmentField.qml"_s, u"position"_s, F::Always},
        {"no model", nullptr, QString(), QString(), F::Never},
        // The transition form takes its editors from this table too: a
        // required field there without an editor would block the transition.
        {"multi-level cascade",
         std::make_shared<fields::MultiLevelCascadeFieldModel>(u"customfield_7"_s, u"Region"_s, fields::SelectLevels{}),
         u"widgets/MultiLevelCascade.qml"_s, u"index"_s, F::Always},
        {"Elements Connect",
         std::make_shared<fields::ElementConnectFieldModel>(u"SELECT"_s, fields::FieldModelList{}, u"customfield_8"_s,
                                                            u"Server"_s, QList<fields::ElementConnectOptionRow>{}),
         u"configs/ElementConnectFieldConfig.qml"_s, u"index"_s, F::Always},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto editor = FieldRowResolver::editorFor(c.model.get());
        if (c.view.isEmpty()) {
            EXPECT_FALSE(editor);
            continue;
        }
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->view, QUrl(u"qrc:/Orvane/core_widgets/fields/"_s + c.view));
        EXPECT_EQ(editor->indexProperty, c.indexProperty);
        EXPECT_EQ(editor->fresh, c.fresh);
        const QVariantMap props = FieldRowResolver::editorProperties(*editor, nullptr, 4, nullptr);
        EXPECT_TRUE(props.contains(u"model"_s));
        if (!c.indexProperty.isEmpty()) {
            EXPECT_EQ(props.value(c.indexProperty).toInt(), 4);
        }
    }
    const auto date = FieldRowResolver::editorFor(std::make_shared<fields::DateTimeFieldModel>(u"d"_s, true, false).get());
    EXPECT_FALSE(FieldRowResolver::freshOnBuild(*date, false));
    EXPECT_TRUE(FieldRowResolver::freshOnBuild(*date, true));
}

FieldOrder orderOf(const char *json)
{
    return json::parseWith(QByteArray(json), [](const json::Node &n) { return FieldOrder::fromJson(n); }).rightValue();
}

TEST(FieldRowResolverTest, tabRowFindsTheLastModelOfItsFieldThroughTheOrder)
{
    const FieldOrder order = orderOf(R"({"fields":[
        {"id":"summary","label":"Summary","tab":{"label":"Main","position":0}},
        {"id":"labels","label":"Labels","tab":{"label":"More","position":1}},
        {"id":"nowhere","label":"No tab"},
        {"id":"gone","label":"Gone","tab":{"label":"More","position":1}},
        {"id":"priority","label":"Priority","tab":{"label":"More","position":1}}],
      "sortedTabs":[{"label":"Main","fields":[{"id":"summary"}]},
                    {"label":"More","fields":[{"id":"labels"},{"id":"gone"},{"id":"priority"}]}]})");
    const fields::FieldModelList models{std::make_shared<fields::CreateTextFieldModel>(u"priority"_s),
                                        std::make_shared<fields::CreateTextFieldModel>(u"summary"_s),
                                        std::make_shared<fields::CreateTextFieldModel>(u"labels"_s),
                                        std::make_shared<fields::CreateTextFieldModel>(u"priority"_s)};
    struct Case {
        int tab, row, expected;
    } cases[] = {{0, 0, 1}, {1, 0, 2}, {1, 1, -1}, {1, 2, 3}, {1, 3, -1}, {2, 0, -1}, {-1, 0, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(FieldRowResolver::tabRowModel(order, c.tab, c.row, models), c.expected)
            << "tab " << c.tab << " row " << c.row;
}

TEST(FieldRowResolverTest, descriptionComesFromTheEditHtml)
{
    struct Case {
        const char *name;
        QString html;
        std::optional<QString> expected;
    } cases[] = {
        {"character references decoded", u"<div class=\"description\">Use &lt;b&gt;bold&lt;/b&gt; &amp; more</div>"_s,
         u"Use <b>bold</b> & more"_s},
        {"the first paragraph only",
         u"<label>X</label><div class=\"description\">&lt;p&gt;First &amp;amp; one&lt;/p&gt;&lt;p&gt;Second&lt;/p&gt;</div>"_s,
         u"First &amp; one"_s},
        {"the first element of the class", u"<span class=\"description\">a</span><div class=\"description\">b</div>"_s,
         u"a"_s},
        {"no such class", u"<div class=\"field-group\"><input id=\"x\"></div>"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldRowResolver::descriptionFromEditHtml(c.html), c.expected);
    }

    // Preparing the row: a field without the class clears the description;
    // one without edit HTML, or absent from the order, leaves it.
    const FieldOrder order = orderOf(R"({"fields":[
        {"id":"summary","editHtml":"<div class=\"description\">Short &amp;amp; clear</div>"},
        {"id":"labels","editHtml":"<input id=\"labels\">"},
        {"id":"priority"}]})");
    auto model = [](const QString &id) {
        auto m = std::make_shared<fields::CreateTextFieldModel>(id);
        m->setDescription(u"before"_s);
        return m;
    };
    const auto summary = model(u"summary"_s), labels = model(u"labels"_s), priority = model(u"priority"_s),
               other = model(u"other"_s), inRequestMode = model(u"summary"_s);
    for (const auto &m : {summary, labels, priority, other})
        FieldRowResolver::prepareCreateRow(*m, order, false);
    FieldRowResolver::prepareCreateRow(*inRequestMode, order, true);
    EXPECT_EQ(summary->description(), u"Short &amp; clear"_s);
    EXPECT_EQ(labels->description(), std::nullopt);
    EXPECT_EQ(priority->description(), u"before"_s);
    EXPECT_EQ(other->description(), u"before"_s);
    EXPECT_EQ(inRequestMode->description(), u"before"_s) << "request-type fields have no field order";
    auto select = std::make_shared<fields::SelectFieldModel>(u"priority"_s);
    FieldRowResolver::prepareCreateRow(*select, std::nullopt, false);
    EXPECT_EQ(select->screensType(), ScreensEnum::CreateScreen);
}

} // namespace

} // namespace field_row_resolver_test
