// The Jira searches of the Assets object form's group and project pickers,
// with a typed text that needs encoding, checked against Jira Cloud's
// published platform API.

#include "tests/contract/prism_harness.h"

#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/network/extensions/search/search_api_calls.h"
#include "app/screens/asset_management/object_create_screen/bloc/object_create_fields.h"

namespace assets_pickers_contract_test {

using namespace orvane;
using namespace orvane::network;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Awaits the call and drops both its result and any exception. These tests judge the request that
// was sent, so an answer the application cannot read must not fail them.
template <class T>
QCoro::Task<> ignoring(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

class AssetsPickersContractTest : public PrismContractTest
{
protected:
    void SetUp() override
    {
        PrismContractTest::SetUp();
        // A skip or a fatal failure in the base class returns only from its own SetUp, so it has
        // to be checked here before the account is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto account = mockAccount();
        account.isCloud = true;
        activate(account);
    }

    // Builds the field as the form does, from the attribute's JSON to a field model, and returns
    // the model's search address. The JSON must be valid, since rightValue() is taken without a
    // check. Any other kind of model, or none, gives an empty text, which the caller's
    // startsWith() check rejects.
    QString pickerUrl(const QString &attributeJson) const
    {
        object_create::FieldBuilderContext ctx;
        ctx.siteBase = object_create::currentSiteBase();
        ctx.workspaceBase = object_create::currentWorkspaceBase(u"ws-1"_s);
        const auto attribute = object_create::ObjectSchemaAttribute::fromJson(
            json::JsonValue::parse(attributeJson.toUtf8()).rightValue().node());
        const auto model = object_create::buildObjectCreateField(attribute, ctx);
        if (auto single = std::dynamic_pointer_cast<fields::SelectFieldModel>(model))
            return single->autoCompleteUrl;
        if (auto multi = std::dynamic_pointer_cast<fields::MultiSelectFieldModel>(model))
            return multi->autoCompleteUrl;
        return {};
    }
};

} // namespace

TEST_F(AssetsPickersContractTest, theGroupAndProjectSearchesKeepThePublishedContract)
{
    const QString group = pickerUrl(uR"({"id":"5","type":4,"maximumCardinality":1})"_s);
    const QString project = pickerUrl(uR"({"id":"6","type":6,"maximumCardinality":-1})"_s);
    // Stops here if an address is missing or leads away from the mock server, because the harness
    // could not judge such a request.
    ASSERT_TRUE(group.startsWith(baseUrl()));
    ASSERT_TRUE(project.startsWith(baseUrl()));
    // Unencoded, "&" would start a new query parameter, "#" would cut the address off, and "+"
    // could be read as a space.
    const QString typed = u"R&D #1 + ops?"_s;
    runTask(ignoring(SearchApiCalls::searchGroupsInBottomSheet(fields::searchUrlWithText(group, typed))),
            std::chrono::seconds(30));
    runTask(ignoring(SearchApiCalls::searchOtherFieldInBottomSheet(fields::searchUrlWithText(project, typed))),
            std::chrono::seconds(30));
    // Read once both searches have run, so the list covers the two requests together.
    const auto violations = requestViolations();
    EXPECT_TRUE(violations.isEmpty()) << violations.join("\n").toStdString();
}

} // namespace assets_pickers_contract_test
