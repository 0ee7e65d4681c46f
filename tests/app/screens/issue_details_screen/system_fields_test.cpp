// Jira's own fields in a reply that left out "names" and "schema": each gets
// its label and type back, so dates show as dates under their labels.
#include "app/screens/issue_details_screen/bloc/system_fields.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_state.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::issue_details;
using namespace Qt::Literals::StringLiterals;
using responses::issues_details_response::InstanceField;

namespace {

InstanceField bare(const QString &id, const char *value)
{
    InstanceField f;
    f.id = id;
    f.value = json::JsonValue::parse(QByteArray(value)).rightValue();
    return f;
}

} // namespace

TEST(SystemFieldsTest, JirasOwnFieldsGetTheirLabelAndTypeBackAndOthersStayAsTheyCame)
{
    struct Case {
        QString id;
        const char *value;
        QString name;
        QString view;
    };
    const Case cases[] = {
        {u"created"_s, R"("2024-03-01T10:00:00.000+0100")", u"Created"_s, u"DateTimeFieldWidget"_s},
        {u"updated"_s, R"("2024-03-05T16:20:00.000+0100")", u"Updated"_s, u"DateTimeFieldWidget"_s},
        {u"duedate"_s, R"("2024-03-09")", u"Due date"_s, u"DateFieldWidget"_s},
        {u"labels"_s, R"(["demo"])", u"Labels"_s, u"LabelsFieldWidget"_s},
        {u"components"_s, R"([{"id":"1","name":"UI"}])", u"Components"_s, u"ComponentsFieldWidget"_s},
        {u"priority"_s, R"({"id":"3","name":"Medium"})", u"Priority"_s, u"PriorityFieldWidget"_s},
    };
    for (const Case &c : cases) {
        InstanceField f = bare(c.id, c.value);
        completeSystemField(f);
        EXPECT_EQ(f.name, c.name) << c.id.toStdString();
        EXPECT_EQ(f.schema.system, c.id) << c.id.toStdString();
        EXPECT_EQ(IssueFieldsWidget::forField(f).tableViewName(), c.view) << c.id.toStdString();
    }

    // What the reply did say is kept.
    InstanceField named = bare(u"created"_s, R"("2024-03-01T10:00:00.000+0100")");
    named.name = u"Erstellt"_s;
    named.schema.type = u"datetime"_s;
    completeSystemField(named);
    EXPECT_EQ(named.name, u"Erstellt"_s);
    EXPECT_EQ(named.schema.system, std::nullopt);

    // A custom field is not guessed at.
    InstanceField custom = bare(u"customfield_10020"_s, R"("2024-03-01")");
    completeSystemField(custom);
    EXPECT_EQ(custom.name, std::nullopt);
    EXPECT_EQ(custom.schema, responses::issues_details_response::InstanceFieldSchema{});
}
