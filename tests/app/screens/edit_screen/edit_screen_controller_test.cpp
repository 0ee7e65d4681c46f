// The edit page hands the form the issue the issue view holds. That map has
// come through JavaScript, where every number is a real; the form still reads
// it as the issue Jira sent, integers and all, instead of reading it again.

#include "app/screens/edit_screen/view/edit_screen_controller.h"

#include "app/network/responses/issues_details_response.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every integer of a value as JavaScript gives it back: a real.
QVariant asJavaScriptHandsIt(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = asJavaScriptHandsIt(it.value());
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &v : list)
            v = asJavaScriptHandsIt(v);
        return list;
    }
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    return value;
}

} // namespace

TEST(EditScreenController, theIssueHandedThroughJavaScriptIsReadWithItsIntegers)
{
    using responses::issues_details_response::IssuesDetailsResponse;
    const auto doc = json::JsonValue::parse(test::readFixture(u"issue_details/dc_issue.json"_s));
    ASSERT_TRUE(doc.isRight());
    const IssuesDetailsResponse issue = IssuesDetailsResponse::fromJson(doc.rightValue().node());
    std::optional<qint64> customId;
    for (const auto &f : issue.instanceFields)
        if (f.schema.customId && !customId)
            customId = f.schema.customId;
    ASSERT_TRUE(customId) << "the fixture has a custom field";

    edit_screen::EditScreenController controller;
    controller.setProperty("issueKey", u"SHOP-7"_s);
    controller.setProperty("details", asJavaScriptHandsIt(issue.toVariantMap()));
    const auto request = controller.startRequest(false);
    ASSERT_TRUE(request.issueDetailsResponse) << "the form would read the issue again";
    EXPECT_EQ(request.issueDetailsResponse->key, issue.key);
    std::optional<qint64> read;
    for (const auto &f : request.issueDetailsResponse->instanceFields)
        if (f.schema.customId && !read)
            read = f.schema.customId;
    EXPECT_EQ(read, customId);
}
