// The Assets URL builder: every value on a Cloud site (its own gateway) and
// elsewhere (the public Assets host), with outside values kept inside their
// segment or query value.

#include "app/network/extensions/asset/asset_endpoints.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace asset_endpoints_test {

using namespace Qt::Literals::StringLiterals;
using namespace orvane::network;

namespace {

// Pins the URL text built for the Assets endpoints. The fixed prefixes and plainArgs feed a table
// in which each row gives one enumerator, its name and its expected URL tail, and the table runs
// through getStringRepresentation once per environment. A second test varies the two inputs that
// choose the host in assetsBaseUrl. The last test passes hostile and absent values through the
// same builder and compares whole URLs, so a change in escaping or in a default shows up as a text
// difference.
const QString kSite = u"https://acme.atlassian.net"_s;
// Both prefixes end in the workspace id that plainArgs sets, so the two must change together.
const QString kGateway = u"https://acme.atlassian.net/gateway/api/jsm/assets/workspace/ws-1"_s;
const QString kPublic = u"https://api.atlassian.com/jsm/assets/workspace/ws-1"_s;

// Fills every argument the table needs, so a single call serves all rows. Each id has its own
// value, which means a builder that mixed up schema 6, object 88, type 23 and attribute 134 would
// give a wrong path. Authentication stays at Cookie, leaving the environment alone to decide the
// host.
AssetEndpointArgs plainArgs(std::optional<EnvironmentType> environment)
{
    AssetEndpointArgs a;
    a.workspaceId = u"ws-1"_s;
    a.schemaId = u"6"_s;
    a.objectId = u"88"_s;
    a.objectTypeId = u"23"_s;
    a.attributeId = u"134"_s;
    a.query = u"laptop"_s;
    a.startAt = 40;
    // A full path with a space: only the file name may reach the URL, percent-encoded, so this
    // becomes name=scan%201.png.
    a.file = u"/home/me/Pictures/scan 1.png"_s;
    a.authenticationType = u"Cookie"_s;
    a.environmentType = environment;
    return a;
}

TEST(AssetEndpoints, everyValueOnCloudAndElsewhere)
{
    const struct {
        AssetEndpoints value;
        const char *name;
        const char *path; // after the workspace id; a full URL when it starts with "http"
    } cases[] = {
        {AssetEndpoints::getWorkspace, "getWorkspace", "https://acme.atlassian.net/rest/servicedeskapi/assets/workspace"},
        {AssetEndpoints::getObjectSchema, "getObjectSchema", "/v1/objectschema/list"},
        {AssetEndpoints::getObjectTypes, "getObjectTypes", "/v1/objectschema/6/objecttypes/flat?includeObjectCounts=true"},
        {AssetEndpoints::getAttributeEntries, "getAttributeEntries", "/v1/objectattributefilter/filterlist"},
        {AssetEndpoints::getObjectAttributeEntries, "getObjectAttributeEntries", "/v1/objecttypeattribute/134/options?query=laptop"},
        {AssetEndpoints::getObjectsByNavlist, "getObjectsByNavlist", "/v1/object/navlist"},
        {AssetEndpoints::getObjectsByAqlNavlist, "getObjectsByAqlNavlist", "/v1/object/navlist/aql"},
        {AssetEndpoints::getObjectsByAql, "getObjectsByAql", "/v1/object/aql"},
        {AssetEndpoints::getInboundReferencesObjects, "getInboundReferencesObjects", "/v1/object/aql"},
        {AssetEndpoints::getObjectReferenceInfo, "getObjectReferenceInfo", "/v1/object/88/referenceinfo"},
        {AssetEndpoints::rapidSearchObjects, "rapidSearchObjects", "/v1/rapidsearch/object?searchTerm=laptop"},
        {AssetEndpoints::rapidSearchObjectTypes, "rapidSearchObjectTypes", "/v1/rapidsearch/objecttype?searchTerm=laptop"},
        {AssetEndpoints::getSchemaAttributes, "getSchemaAttributes", "/v1/objectschema/6/attributes"},
        {AssetEndpoints::getAssetDetails, "getAssetDetails", "/v1/object/88"},
        {AssetEndpoints::deleteAssetAttachment, "deleteAssetAttachment", "/v1/attachments"},
        {AssetEndpoints::getObjectJWT, "getObjectJWT", "/v1/attachments/object/88/credentials"},
        {AssetEndpoints::uploadAssetAttachment, "uploadAssetAttachment", "https://api.media.atlassian.com/file/binary?name=scan%201.png"},
        {AssetEndpoints::getObjectConnectedTickets, "getObjectConnectedTickets", "/v1/objectconnectedtickets/88/tickets"},
        {AssetEndpoints::getObjectAttachments, "getObjectAttachments", "/v1/attachments/object/88"},
        {AssetEndpoints::getAssetActivity, "getAssetActivity", "/v1/object/88/activity?startAt=40&maxResults=20"},
        {AssetEndpoints::addCommentToObject, "addCommentToObject", "/v1/objectcomment"},
        {AssetEndpoints::getObjectTypesExecludesAbstracts, "getObjectTypesExecludesAbstracts", "/v1/objectschema/6/objecttypes?excludeAbstract=true"},
        {AssetEndpoints::getOnlyEditableObjectTypeAttributes, "getOnlyEditableObjectTypeAttributes", "/v1/objecttype/23/attributes?onlyValueEditable=true"},
        {AssetEndpoints::createObject, "createObject", "/v1/object/create"},
        {AssetEndpoints::editObject, "editObject", "/v1/object/88"},
    };
    // Holds the table at 25 rows, so adding or dropping a row has to be matched here.
    ASSERT_EQ(std::size(cases), 25u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The name is compared exactly as the enumerator is spelled, because toString must return
        // it with the type name in front.
        EXPECT_EQ(toString(c.value), u"AssetEndpoints."_s + QString::fromUtf8(c.name));
        const QString path = QString::fromUtf8(c.path);
        // Rows holding a full URL do not depend on the Assets base, so the same text is expected
        // in both environments.
        const bool full = path.startsWith(u"http"_s);
        EXPECT_EQ(getStringRepresentation(c.value, kSite, plainArgs(EnvironmentType::cloud)),
                  full ? path : kGateway + path);
        // The arguments still say Cookie here, so this also shows that Cookie without Cloud falls
        // back to the public host.
        EXPECT_EQ(getStringRepresentation(c.value, kSite, plainArgs(EnvironmentType::dataCenter)),
                  full ? path : kPublic + path);
    }
}

// Only the first row meets both conditions and keeps the site's own host. Each other row breaks
// one of them, by a different or an absent value, and must get the public host. The base ends in a
// slash because the workspace id follows it.
TEST(AssetEndpoints, theBaseNeedsCloudAndCookie)
{
    const struct {
        std::optional<EnvironmentType> environment;
        std::optional<QString> authenticationType;
        const char *base;
    } cases[] = {
        {EnvironmentType::cloud, u"Cookie"_s, "https://acme.atlassian.net/gateway/api/jsm/assets/workspace/"},
        {EnvironmentType::cloud, u"Basic"_s, "https://api.atlassian.com/jsm/assets/workspace/"},
        {EnvironmentType::cloud, std::nullopt, "https://api.atlassian.com/jsm/assets/workspace/"},
        {EnvironmentType::dataCenter, u"Cookie"_s, "https://api.atlassian.com/jsm/assets/workspace/"},
        {std::nullopt, u"Cookie"_s, "https://api.atlassian.com/jsm/assets/workspace/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(assetsBaseUrl(kSite, c.authenticationType, c.environment).toStdString(), c.base);
}

TEST(AssetEndpoints, outsideValuesStayInTheirSegmentOrValue)
{
    AssetEndpointArgs a = plainArgs(EnvironmentType::cloud);
    // The slashes must become %2F. The dots stay as they are, but with no bare slash around them
    // they cannot form a path segment of their own that climbs out of the workspace.
    a.workspaceId = u"ws/../x"_s;
    a.objectId = u"1/../x?y=1"_s;
    // Each of these characters has a meaning in a query: a bare & would start a new parameter, #
    // would end the query, and + can be read as a space. So "e+f" must arrive as e%2Bf.
    a.query = u"a b&c=d#e+f"_s;
    const QString gateway = u"https://acme.atlassian.net/gateway/api/jsm/assets/workspace/ws%2F..%2Fx"_s;
    EXPECT_EQ(getStringRepresentation(AssetEndpoints::getAssetDetails, kSite, a),
              gateway + u"/v1/object/1%2F..%2Fx%3Fy%3D1"_s);
    EXPECT_EQ(getStringRepresentation(AssetEndpoints::rapidSearchObjects, kSite, a),
              gateway + u"/v1/rapidsearch/object?searchTerm=a%20b%26c%3Dd%23e%2Bf"_s);

    // No query: an empty value; no start: the first page.
    a = plainArgs(EnvironmentType::cloud);
    // The parameter stays in the URL with nothing after the equals sign; it is not dropped.
    a.query.reset();
    // An absent start becomes startAt=0, while the page size stays at 20.
    a.startAt.reset();
    EXPECT_EQ(getStringRepresentation(AssetEndpoints::getObjectAttributeEntries, kSite, a),
              kGateway + u"/v1/objecttypeattribute/134/options?query="_s);
    EXPECT_EQ(getStringRepresentation(AssetEndpoints::getAssetActivity, kSite, a),
              kGateway + u"/v1/object/88/activity?startAt=0&maxResults=20"_s);

    // Unlike the query and the start, the file has no default: the upload URL needs a name, so
    // building it without one throws.
    a.file.reset();
    EXPECT_THROW(getStringRepresentation(AssetEndpoints::uploadAssetAttachment, kSite, a), std::invalid_argument);
    // The workspace discovery takes the base URL alone.
    EXPECT_EQ(getStringRepresentation(AssetEndpoints::getWorkspace, kSite),
              u"https://acme.atlassian.net/rest/servicedeskapi/assets/workspace"_s);
}

} // namespace

} // namespace asset_endpoints_test
