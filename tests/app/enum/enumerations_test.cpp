#include "app/enum/account_authentication_type.h"
#include "app/enum/enum_text.h"
#include "app/enum/field_api_type_enum.h"
#include "app/enum/field_type.h"
#include "app/enum/field_type_enum.h"
#include "app/enum/field_value_type_enum.h"
#include "app/enum/flavor_type.h"
#include "app/enum/home_page_selection.h"
#include "app/enum/local_user_state.h"
#include "app/enum/login_type.h"
#include "app/enum/page_state.h"
#include "app/enum/platform_type.h"
#include "app/enum/screens_enum.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that E declares exactly `names`, in order, and that each value's
// text form is "<enumName>.<name>" and reads back to the same value.
template <class E>
void expectDeclared(const char *enumName, const QStringList &names)
{
    SCOPED_TRACE(enumName);
    const QList<E> values = enumValues<E>();
    ASSERT_EQ(values.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const E value = values[i];
        EXPECT_EQ(static_cast<int>(value), i) << names[i].toStdString();
        EXPECT_EQ(enumValueName(value), names[i]);
        const QString text = QString::fromLatin1(enumName) + u'.' + names[i];
        EXPECT_EQ(enumText(value), text);
        EXPECT_EQ(enumFromText<E>(text), value);
        EXPECT_EQ(enumFromValueName<E>(names[i]), value);
    }
}

} // namespace

TEST(SharedEnumerations, declareTheirValuesInOrderWithTheirTextForms)
{
    expectDeclared<LocalUserState>("LocalUserState", {u"IsLoggedIn"_s, u"MultiAccount"_s, u"IsFirstTime"_s, u"IsLoggedOut"_s});
    expectDeclared<AccountAuthenticationType>("AccountAuthenticationType",
                                              {u"Cookie"_s, u"Unset"_s, u"Token"_s, u"Basic"_s, u"PAT"_s});
    expectDeclared<FlavorType>("FlavorType", {u"vlm"_s, u"rdx"_s, u"desktop"_s, u"pellor"_s, u"brindle"_s});
    expectDeclared<LoginType>("LoginType", {u"BASIC"_s, u"SSO"_s, u"BOTH"_s});
    expectDeclared<PageState>("PageState", {u"LOADED"_s});
    expectDeclared<ScreensEnum>("ScreensEnum", {u"CreateScreen"_s, u"EditScreen"_s, u"TransitionFieldsScreens"_s,
                                                u"ObjectCreateScreen"_s});
    expectDeclared<FieldTypeEnum>("FieldTypeEnum", {u"System"_s});
    expectDeclared<FieldType>("FieldType",
                              {u"SelectField"_s, u"MultiSelectField"_s, u"CascadeField"_s, u"MultiLevelCascade"_s,
                               u"LabelField"_s, u"TextField"_s, u"DateField"_s, u"DateTimeField"_s, u"LinkedIssues"_s,
                               u"Sprint"_s, u"SearchNumberField"_s, u"SearchTextField"_s, u"LocationFields"_s});
    expectDeclared<FieldApiTypeEnum>(
        "FieldApiTypeEnum",
        {u"VLinksAPI"_s, u"Switch"_s, u"GetCustomUser"_s, u"GetInsightCloud"_s, u"GetTeams"_s, u"GetAccounts"_s,
         u"GetLabels"_s, u"GetGroups"_s, u"GetCustomFieldData"_s, u"GetSprints"_s, u"GetRequestType"_s,
         u"GetEpics"_s, u"GetUsers"_s, u"GetOrganization"_s, u"GetElementConnect"_s, u"GetTableElementConnect"_s,
         u"GetVersions"_s, u"GetIssuePicker"_s, u"GetDataAuto"_s, u"GetInsightDefaults"_s,
         u"GetObjectTypeAttribute"_s, u"GetObjectTypeAttributeObjRef"_s, u"GetObjectTypeAttributeUser"_s,
         u"GetObjectTypeAttributeGroup"_s, u"GetObjectTypeAttributeProject"_s, u"GetObjectTypeAttributeStatus"_s,
         u"GetObjectTypeAttributeBitbucketRepo"_s, u"TempoUserPicker"_s});
    expectDeclared<FieldValueTypeEnum>(
        "FieldValueTypeEnum",
        {u"VLinkValue"_s, u"StringValue"_s, u"IntegerValue"_s, u"User"_s, u"RequestParticipant"_s, u"Insight"_s,
         u"UserAdvancedSearch"_s, u"CustomerRequest"_s, u"NFeedString"_s, u"NFeedStandard"_s, u"NFeedMultiLevel"_s,
         u"ElementConnect"_s, u"Labels"_s, u"Organization"_s, u"SearchPageValue"_s, u"OrderBy"_s,
         u"SearchStatus"_s, u"otherFieldSearch"_s, u"userNFeed"_s, u"stringArray"_s, u"CheckBox"_s,
         u"LinkedIssues"_s, u"IssuesLinks"_s, u"IssueKeyId"_s, u"SelectType"_s, u"People"_s, u"LinkIssueType"_s,
         u"RequestType"_s, u"ObjectType"_s, u"ObjectTypeAttribute"_s, u"ObjectSchema"_s,
         u"ObjectTypeAttributeObjRef"_s, u"ObjectTypeAttributeUser"_s, u"ObjectTypeAttributeGroup"_s,
         u"ObjectTypeAttributeProject"_s, u"ObjectTypeAttributeStatus"_s, u"TempoUser"_s});
    expectDeclared<HomePageSelection>(
        "HomePageSelection",
        {u"Dynamic"_s, u"Dashboards"_s, u"Boards"_s, u"Projects"_s, u"Filters"_s, u"AssignedToMe"_s,
         u"ReportedByMe"_s, u"RecentlyViewedItems"_s, u"WatchedByMe"_s, u"SingleBoard"_s, u"SingleBacklog"_s,
         u"SingleDashboard"_s, u"SingleSavedFilter"_s, u"SingleProject"_s, u"JQL"_s, u"Tempo"_s,
         u"AssetManagement"_s, u"SingleSchema"_s, u"ObjectsList"_s});

    // The two ends of the platform list are the ones the folder providers use.
    EXPECT_EQ(static_cast<int>(PlatformType::ios), 0);
    EXPECT_EQ(static_cast<int>(PlatformType::windows), 4);
    EXPECT_EQ(enumText(PlatformType::windows), u"PlatformType.windows"_s);
}

TEST(SharedEnumerations, readBackOnlyTheirExactTextForms)
{
    const QString rejected[] = {u""_s, u"IsLoggedIn"_s, u"LocalUserState."_s, u"localuserstate.IsLoggedIn"_s,
                                u"LocalUserState.isLoggedIn"_s, u"LocalUserState.IsLoggedIn "_s,
                                u"LocalUserState::IsLoggedIn"_s, u"HomePageSelection.Dynamic"_s};
    for (const QString &text : rejected)
        EXPECT_FALSE(enumFromText<LocalUserState>(text).has_value()) << text.toStdString();
    EXPECT_FALSE(enumFromValueName<LocalUserState>(u"LocalUserState::IsLoggedIn").has_value());
    EXPECT_TRUE(enumText(static_cast<LocalUserState>(9)).isEmpty());
}

TEST(AccountAuthenticationType, storedTextsAndCredentials)
{
    // Base64 of "ann@example.com:tok€n" and "ann:pa:ss"; the token carries a
    // non-Latin character so the UTF-8 step shows.
    const CredentialParts parts{u"JSESSIONID=abc; atl=xyz"_s, u"ann@example.com"_s, u"ann"_s, u"pa:ss"_s,
                                u"tok\u20acn"_s};
    struct Case {
        AccountAuthenticationType type;
        QString stored;
        QString credential;
    } cases[] = {
        {AccountAuthenticationType::Cookie, u"Cookie"_s, u"JSESSIONID=abc; atl=xyz"_s},
        {AccountAuthenticationType::Unset, u""_s, u""_s},
        {AccountAuthenticationType::Token, u"generate_token"_s, u"Basic YW5uQGV4YW1wbGUuY29tOnRva+KCrG4="_s},
        {AccountAuthenticationType::Basic, u"Basic"_s, u"Basic YW5uOnBhOnNz"_s},
        {AccountAuthenticationType::PAT, u"PAT"_s, u"Bearer tok\u20acn"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(enumText(c.type).toStdString());
        EXPECT_EQ(storedText(c.type), c.stored);
        EXPECT_EQ(credentialFor(c.type, parts), c.credential);
    }
    EXPECT_TRUE(storedText(AccountAuthenticationType::Unset).isEmpty());

    // Missing parts count as empty texts.
    const CredentialParts none;
    EXPECT_EQ(credentialFor(AccountAuthenticationType::PAT, none), u"Bearer "_s);
    EXPECT_EQ(credentialFor(AccountAuthenticationType::Basic, none), u"Basic Og=="_s); // Base64 of ":"
    EXPECT_EQ(credentialFor(AccountAuthenticationType::Cookie, none), QString());
}

TEST(HomePageSelection, storedKeysRoundTripAndOutOfRangeIsObjectsList)
{
    const QString keys[] = {u"Dynamic"_s,       u"dashboards"_s,      u"boards"_s,       u"projects"_s,
                            u"filters"_s,       u"assignedToMe"_s,    u"reportedByMe"_s, u"recentlyViewed"_s,
                            u"watchedByMe"_s,   u"SingleBoard"_s,     u"SingleBacklog"_s, u"SingleDashboard"_s,
                            u"SingleFilter"_s,  u"SingleProject"_s,   u"JQL"_s,          u"tempoTimesheets"_s,
                            u"assets"_s,        u"SingleSchema"_s,    u"ObjectsList"_s};
    const QList<HomePageSelection> values = enumValues<HomePageSelection>();
    ASSERT_EQ(values.size(), int(std::size(keys)));
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(storedKey(values[i]), keys[i]);
        EXPECT_EQ(homePageStoredKeyAt(i), keys[i]);
        EXPECT_EQ(homePageSelectionFromStoredKey(keys[i]), values[i]);
    }
    EXPECT_EQ(storedKey(HomePageSelection::Tempo), u"tempoTimesheets"_s);
    EXPECT_EQ(storedKey(HomePageSelection::AssetManagement), u"assets"_s);

    for (int position : {18, 19, -1, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(homePageStoredKeyAt(position), u"ObjectsList"_s) << position;
    EXPECT_EQ(storedKey(static_cast<HomePageSelection>(42)), u"ObjectsList"_s);

    // Keys are compared exactly: the value names and other cases are not keys.
    for (const QString &text : {u"Tempo"_s, u"AssetManagement"_s, u"Dashboards"_s, u"dynamic"_s, u""_s, u"JQL "_s})
        EXPECT_FALSE(homePageSelectionFromStoredKey(text).has_value()) << text.toStdString();
}
