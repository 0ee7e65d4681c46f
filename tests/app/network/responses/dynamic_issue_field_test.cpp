#include "app/network/responses/dynamic_issue_field.h"

#include <gtest/gtest.h>

namespace dynamic_issue_field_test {

using namespace orvane;
using namespace orvane::responses::dynamic_issue_field;

TEST(DynamicIssueField, KeepsItsRowDataForTheView)
{
    const auto value = json::JsonValue::parse(R"({"Status":["Open"],"Owner":{"name":"Ann"}})").rightValue();
    const DynamicIssueField row(QStringLiteral("Other"), value,
                                {QStringLiteral("Details"), FieldTypeEnum::System, QStringLiteral("OBJ-7")});
    const QVariantMap m = row.toVariant();
    EXPECT_EQ(m.value("name").toString(), QStringLiteral("Other"));
    EXPECT_EQ(m.value("label").toString(), QStringLiteral("Details"));
    EXPECT_EQ(m.value("fieldType").toString(), QStringLiteral("System"));
    EXPECT_EQ(m.value("issueKey").toString(), QStringLiteral("OBJ-7"));
    EXPECT_EQ(m.value("value").toMap().value("Owner").toMap().value("name").toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(row.isAttachmentRow());

    // Options default to empty; the attachment row is found by its tag.
    const DynamicIssueField attachments(QStringLiteral("attachment"), json::JsonValue::parse("[]").rightValue());
    EXPECT_TRUE(attachments.isAttachmentRow());
    EXPECT_EQ(attachments.toVariant().value("fieldType").toString(), QString());
    EXPECT_FALSE(row == attachments);
}

} // namespace dynamic_issue_field_test
