// The rows of the transition form: every model gets the editor of its class,
// the multi-level cascade and Elements Connect fields included (a required
// one without an editor could never be filled, so Jira would refuse the
// transition every time).

#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/element_connect_field_model.h"
#include "app/core_widgets/fields/models/element_connect_read_only_model.h"
#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"
#include "app/screens/edit_screen/view/issue_form_rows.h"

#include <QObject>

#include <gtest/gtest.h>

namespace issue_form_rows_test {

using namespace orvane;
using namespace orvane::issue_forms;
using namespace Qt::Literals::StringLiterals;

namespace {

// The page's side of the form; the rows are built once when it is set, so it
// needs no built() signal here.
class TransitionFormSource : public QObject, public IssueFormSource
{
public:
    fields::FieldModelList fields;

    fields::FieldModelList formFields() const override { return fields; }
    std::optional<responses::create_field_order_response::ScreenFieldOrderResponse> formFieldOrder() const override
    {
        return std::nullopt;
    }
    ScreensEnum formScreen() const override { return ScreensEnum::TransitionFieldsScreens; }
    fields::FieldFormScope *formScope() const override { return nullptr; }
    QString formIssueKey() const override { return u"DEMO-7"_s; }
};

TEST(IssueFormRowsTest, theTransitionFormGivesEveryKnownFieldKindItsEditor)
{
    TransitionFormSource source;
    source.fields = {
        std::make_shared<fields::CreateTextFieldModel>(u"summary"_s),
        std::make_shared<fields::MultiLevelCascadeFieldModel>(u"customfield_7"_s, u"Region"_s, fields::SelectLevels{}),
        std::make_shared<fields::ElementConnectFieldModel>(u"SELECT"_s, fields::FieldModelList{}, u"customfield_8"_s,
                                                           u"Server"_s, QList<fields::ElementConnectOptionRow>{}),
        std::make_shared<fields::ElementConnectReadOnlyModel>(u"customfield_9"_s, u"Owner"_s, false, std::nullopt,
                                                              std::nullopt, u"Avery"_s, QStringList{}, false, false,
                                                              fields::SelectFieldParam()),
    };
    IssueFormRows rows;
    rows.setController(&source);
    const struct {
        const char *fieldId;
        const char *editor; // the editor's file
    } expected[] = {
        {"summary", "/widgets/TextInputField.qml"},
        {"customfield_7", "/widgets/MultiLevelCascade.qml"},
        {"customfield_8", "/configs/ElementConnectFieldConfig.qml"},
        {"customfield_9", "/configs/ElementConnectReadOnlyConfig.qml"},
    };
    ASSERT_EQ(rows.rowCount(), int(std::size(expected)));
    for (int i = 0; i < rows.rowCount(); ++i) {
        SCOPED_TRACE(expected[i].fieldId);
        const QModelIndex at = rows.index(i);
        EXPECT_EQ(rows.data(at, IssueFormRows::RowKindRole).toString(), u"field"_s);
        EXPECT_TRUE(rows.data(at, IssueFormRows::EditorUrlRole).toUrl().path().endsWith(QLatin1String(expected[i].editor)))
            << rows.data(at, IssueFormRows::EditorUrlRole).toUrl().toString().toStdString();
        EXPECT_EQ(rows.data(at, IssueFormRows::IndexRole).toInt(), i);
    }
}

} // namespace

} // namespace issue_form_rows_test
