// The object page's details bloc against the fake Jira site: the order of
// its requests, the rows it builds from each attribute kind, the linked
// objects and issues, the sections a failed request drops, a load that a
// newer one supersedes, the pages its taps open, and the media token that
// never reaches a log.

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/screens/asset_management/object_create_screen/bloc/object_create_fields.h"
#include "app/screens/asset_management/object_details_screen/view/object_details_screen_controller.h"
#include "app/screens/asset_management/object_details_screen/details_tab/bloc/object_details_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"
#include "tests/support/print_qstring.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace object_details_bloc_test {

using namespace orvane;
using namespace orvane::object_details;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kObjectDetailsWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;
const QString kDetails = kObjectDetailsWs + u"/v1/object/88"_s;
const QString kRefInfo = kObjectDetailsWs + u"/v1/object/88/referenceinfo"_s;
const QString kAql = kObjectDetailsWs + u"/v1/object/aql"_s;
const QString kCredentials = kObjectDetailsWs + u"/v1/attachments/object/88/credentials"_s;
const QString kAttachments = kObjectDetailsWs + u"/v1/attachments/object/88"_s;
const QString kTickets = kObjectDetailsWs + u"/v1/objectconnectedtickets/88/tickets"_s;
const QString kToken = u"eyJhbGciOiJIUzI1NiJ9.object-media-secret"_s;

QString inboundQuery(const QString &typeId)
{
    return u"object HAVING outR(Key = ITSM-88) AND objectTypeId = "_s + typeId;
}

Route inbound(const QString &typeId, int status, QByteArray body)
{
    Route r = Route::json("POST", kAql, status, std::move(body));
    r.bodyMatch = QJsonObject{{u"qlQuery"_s, inboundQuery(typeId)}};
    return r;
}

QByteArray objectsBody(const QStringList &keys)
{
    QByteArray out = R"({"values": [)";
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i)
            out += ',';
        out += R"({"id": ")" + QByteArray::number(100 + i) + R"(", "objectKey": ")" + keys[i].toUtf8() +
               R"(", "name": "Object )" + keys[i].toUtf8() +
               R"(", "avatar": {"url48": "https://api.example.net/a.png", "mediaClientConfig": {"mediaJwtToken": "inbound-avatar-secret"}},
                  "objectType": {"id": "40", "icon": {"url48": "https://api.example.net/i.png"}, "objectSchemaId": "6"}})";
    }
    return out + "]}";
}

// The whole page: every request answered.
QList<Route> fullSite()
{
    return {
        Route::json("GET", kDetails, 200, readFixture(u"asset_management/object_details.json"_s)),
        Route::json("GET", kRefInfo, 200, readFixture(u"asset_management/referenceinfo.json"_s)),
        inbound(u"40"_s, 200, objectsBody({u"SW-1"_s, u"SW-2"_s})),
        inbound(u"41"_s, 200, objectsBody({u"EMP-3"_s})),
        Route::json("GET", kCredentials, 200, readFixture(u"asset_management/object_credentials.json"_s)),
        Route::json("GET", kAttachments, 200, readFixture(u"asset_management/object_attachments.json"_s)),
        Route::json("GET", kTickets, 200, readFixture(u"asset_management/connected_tickets.json"_s)),
    };
}

// The site with some routes replaced (same method and path).
QList<Route> siteWith(QList<Route> replaced, QList<Route> base = fullSite())
{
    QList<Route> out = replaced;
    for (const auto &r : base) {
        const bool isReplaced = std::any_of(replaced.begin(), replaced.end(), [&](const Route &x) {
            return x.method == r.method && x.path == r.path && x.bodyMatch == r.bodyMatch;
        });
        if (!isReplaced)
            out << r;
    }
    return out;
}

QString objectJson(const QString &id, const QString &key)
{
    return u"{\"id\": \""_s + id + u"\", \"objectKey\": \""_s + key + u"\", \"name\": \"Laptop 12\"}"_s;
}

QVariantMap contentOf(const DynamicIssueField &row) { return row.content().toVariant().toMap(); }

class ObjectDetailsBlocTest : public FakeSiteTest
{
protected:
    void SetUp() override
    {
        FakeSiteTest::SetUp();
        useSite(true);
        bloc = std::make_unique<ObjectDetailsBloc>();
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [this] {
            kinds << bloc->stateMap().value(u"kind"_s).toString();
        });
    }
    void TearDown() override
    {
        bloc.reset();
        FakeSiteTest::TearDown();
    }

    void serve(QList<Route> routes)
    {
        jira.clearRequests();
        jira.setRoutes(routes);
    }
    // Loads object 88 and waits for the load's end.
    void load(QPointer<AppNavigator> navigator = nullptr, const QString &objectText = objectJson(u"88"_s, u"ITSM-88"_s))
    {
        QSignalSpy finished(bloc.get(), &ObjectDetailsBloc::loadFinished);
        const auto object = json::parseWith(objectText.toUtf8(), &AssetObject::fromJson).rightValue();
        bloc->add(GetObjectDetails{u"ws-1"_s, object, navigator});
        ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, std::chrono::seconds(20)));
    }
    QString kind() const { return bloc->stateMap().value(u"kind"_s).toString(); }
    QStringList requestPaths() const
    {
        QStringList out;
        for (const auto &r : jira.requests()) {
            QString p = r.path.mid(kObjectDetailsWs.size());
            if (r.method == u"POST"_s)
                p += u" "_s + QJsonDocument::fromJson(r.body).object().value(u"qlQuery"_s).toString().section(u' ', -1);
            out << p;
        }
        return out;
    }
    QStringList rowNames() const
    {
        QStringList out;
        for (const auto &r : bloc->rows())
            out << r.name() + u":"_s + contentOf(r).value(u"title"_s).toString();
        return out;
    }
    std::optional<DynamicIssueField> rowTitled(const QString &title) const
    {
        for (const auto &r : bloc->rows())
            if (contentOf(r).value(u"title"_s).toString() == title)
                return r;
        return std::nullopt;
    }
    bool hasAttachmentRow() const
    {
        return std::any_of(bloc->rows().begin(), bloc->rows().end(),
                           [](const DynamicIssueField &r) { return r.isAttachmentRow(); });
    }

    std::unique_ptr<ObjectDetailsBloc> bloc;
    QStringList kinds;
};

TEST_F(ObjectDetailsBlocTest, aWholePageInItsOrder)
{
    serve(fullSite());
    load();
    EXPECT_EQ(requestPaths(),
              (QStringList{u"/v1/object/88"_s, u"/v1/object/88/referenceinfo"_s, u"/v1/object/aql 40"_s,
                           u"/v1/object/aql 41"_s, u"/v1/attachments/object/88/credentials"_s,
                           u"/v1/attachments/object/88"_s, u"/v1/objectconnectedtickets/88/tickets"_s}));
    EXPECT_EQ(kind(), u"ObjectDetailsLoaded"_s);
    // Attributes by position (the reply has them at 3, 1, 2, 4, ...).
    EXPECT_EQ(rowNames(), (QStringList{u"OtherType:Model"_s, u"OtherType:Owner"_s, u"OtherType:Name"_s,
                                       u"OtherType:Status"_s, u"Date:Bought"_s, u"OtherType:Location"_s,
                                       u"OtherType:Backup site"_s, u"Other:Linked Objects"_s, u"attachment:"_s,
                                       u"Other:Linked Issues"_s}));
    QStringList positions;
    for (const auto &a : bloc->sortedAttributes())
        positions << QString::number(*a.objectTypeAttribute->position);
    EXPECT_EQ(positions.join(u','), u"1,2,3,4,5,6,7"_s);
    EXPECT_EQ(bloc->sortedAttributeMaps().size(), 7);
    // The states: loading, loaded, then each section after a loading state.
    EXPECT_EQ(kinds.first(), u"ObjectDetailsLoading"_s);
    EXPECT_EQ(kinds.last(), u"ObjectDetailsLoaded"_s);
    EXPECT_EQ(bloc->stateMap().value(u"rows"_s).toList().size(), 10);

    // The credentials stay in the bloc.
    EXPECT_EQ(bloc->mediaToken(), kToken);
    EXPECT_EQ(bloc->mediaClientId(), u"client-88"_s);
    EXPECT_FALSE(QString::fromUtf8(QJsonDocument::fromVariant(bloc->stateMap()).toJson()).contains(kToken));
    ASSERT_TRUE(bloc->attachments());
    EXPECT_EQ(bloc->attachments()->size(), 2);
}

TEST_F(ObjectDetailsBlocTest, attributeRowsDrawTheirKind)
{
    serve(fullSite());
    load();
    // Select: a chip per value, no images.
    const QVariantMap select = contentOf(*rowTitled(u"Model"_s));
    EXPECT_EQ(select.value(u"kind"_s), u"chips"_s);
    ASSERT_EQ(select.value(u"chips"_s).toList().size(), 2);
    for (const auto &c : select.value(u"chips"_s).toList()) {
        EXPECT_FALSE(c.toMap().value(u"showImage"_s).toBool());
        EXPECT_FALSE(c.toMap().value(u"opens"_s).toBool());
    }
    EXPECT_EQ(select.value(u"chips"_s).toList().at(1).toMap().value(u"text"_s), u"B"_s);
    EXPECT_TRUE(rowTitled(u"Model"_s)->value().node().size() == 0);
    // User: the display name and avatar.
    const QVariantMap user = contentOf(*rowTitled(u"Owner"_s)).value(u"chips"_s).toList().at(0).toMap();
    EXPECT_EQ(user.value(u"text"_s), u"Mia Krystof"_s);
    EXPECT_EQ(user.value(u"image"_s), u"https://avatar.example.net/mia.png"_s);
    EXPECT_TRUE(user.value(u"showImage"_s).toBool());
    // Text with two values: only the first.
    const auto name = *rowTitled(u"Name"_s);
    EXPECT_EQ(contentOf(name).value(u"kind"_s), u"text"_s);
    EXPECT_EQ(contentOf(name).value(u"text"_s), u"Laptop 12"_s);
    EXPECT_EQ(name.issueKey(), u"ITSM-88"_s);
    EXPECT_EQ(name.value().toVariant().toMap().value(u"value"_s), u"Laptop 12"_s);
    // Status category 1: the green lozenge.
    const QVariantMap status = contentOf(*rowTitled(u"Status"_s));
    EXPECT_EQ(status.value(u"kind"_s), u"lozenge"_s);
    EXPECT_EQ(status.value(u"text"_s), u"Active"_s);
    EXPECT_EQ(status.value(u"background"_s), u"#350EBC3A"_s);
    // Date: its display value as text.
    const QVariantMap date = contentOf(*rowTitled(u"Bought"_s));
    EXPECT_EQ(date.value(u"kind"_s), u"text"_s);
    EXPECT_EQ(date.value(u"text"_s), u"16/Feb/21"_s);
    // A reference: chips that open the referenced object.
    const auto location = *rowTitled(u"Location"_s);
    const QVariantMap refChip = contentOf(location).value(u"chips"_s).toList().at(0).toMap();
    EXPECT_EQ(refChip.value(u"text"_s), u"Sydney"_s);
    EXPECT_EQ(refChip.value(u"image"_s), u"https://api.example.net/icon/5?size=48"_s);
    EXPECT_TRUE(refChip.value(u"opens"_s).toBool());
    EXPECT_EQ(location.value().toVariant().toMap().value(u"key"_s), u"Sydney"_s);
    EXPECT_EQ(bloc->referenceAttributes().size(), 2);
}

TEST_F(ObjectDetailsBlocTest, linkedObjectsAndIssues)
{
    serve(fullSite());
    load();
    const QVariantMap linked = contentOf(*rowTitled(u"Linked Objects"_s));
    EXPECT_EQ(linked.value(u"outboundHeading"_s), u"Outbound References"_s);
    EXPECT_EQ(linked.value(u"outboundBottomPadding"_s).toInt(), 10);
    const QVariantList outbound = linked.value(u"outbound"_s).toList();
    ASSERT_EQ(outbound.size(), 2);
    EXPECT_EQ(outbound[0].toMap().value(u"key"_s), u"ITSM-30"_s);
    EXPECT_EQ(outbound[0].toMap().value(u"lozengeText"_s), u"Located in"_s);
    EXPECT_EQ(outbound[0].toMap().value(u"lozengeColor"_s), u"#FF0052CC"_s);
    // A reference type without colour: black.
    EXPECT_EQ(outbound[1].toMap().value(u"lozengeColor"_s), u"#FF000000"_s);
    // Inbound: one entry per referencing type, named and coloured by its last reference type.
    EXPECT_EQ(linked.value(u"inboundHeading"_s), u"Inbound References"_s);
    const QVariantList inboundRows = linked.value(u"inbound"_s).toList();
    ASSERT_EQ(inboundRows.size(), 3);
    EXPECT_EQ(inboundRows[0].toMap().value(u"key"_s), u"SW-1"_s);
    EXPECT_EQ(inboundRows[0].toMap().value(u"lozengeText"_s), u"Used by"_s);
    EXPECT_EQ(inboundRows[0].toMap().value(u"lozengeColor"_s), u"#FF6554C0"_s);
    EXPECT_EQ(inboundRows[2].toMap().value(u"lozengeText"_s), u"Kept by"_s);
    EXPECT_EQ(inboundRows[2].toMap().value(u"lozengeColor"_s), u"#FF00B8D9"_s);
    ASSERT_EQ(bloc->inboundReferences().size(), 2);
    EXPECT_EQ(bloc->inboundReferences()[1].objectTypeId, u"41"_s);

    // Issues: green → the second status colour, anything else the first.
    const QVariantList tickets = contentOf(*rowTitled(u"Linked Issues"_s)).value(u"rows"_s).toList();
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_EQ(tickets[0].toMap().value(u"key"_s), u"SUP-7"_s);
    EXPECT_EQ(tickets[0].toMap().value(u"lozengeColorKey"_s), u"SecondStatusCategoryBackground"_s);
    EXPECT_EQ(tickets[0].toMap().value(u"picture"_s), u"https://example.atlassian.net/icons/incident.png"_s);
    EXPECT_EQ(tickets[1].toMap().value(u"lozengeColorKey"_s), u"FirstStatusCategoryBackground"_s);
    EXPECT_EQ(ticketStatusColorKey(u"blue-gray"_s), u"ThirdStatusCategoryBackground"_s);
    EXPECT_EQ(ticketStatusColorKey(std::nullopt), u"FirstStatusCategoryBackground"_s);
}

// A failed or missing reply drops its own section; only the details fail the page.
struct SectionCase {
    const char *name;
    QList<Route> routes;
    QStringList requests;   // the requests after details and reference info
    bool inboundHeading;
    int inboundRows;
    bool attachments;
    bool linkedIssues;
    QString failure = {}; // what the attachments row says, when they could not be read
};

TEST_F(ObjectDetailsBlocTest, aFailedRequestDropsOnlyItsSection)
{
    const QString cred = u"/v1/attachments/object/88/credentials"_s;
    const QString att = u"/v1/attachments/object/88"_s;
    const QString tick = u"/v1/objectconnectedtickets/88/tickets"_s;
    const QByteArray threeEntries = R"([
        {"referenceTypes": [{"name": "A", "color": "111111"}], "objectType": {"id": "40"}},
        {"referenceTypes": [{"name": "B", "color": "222222"}], "objectType": {"id": "41"}},
        {"referenceTypes": [{"name": "C", "color": "333333"}], "objectType": {"id": "42"}}])";
    const QList<SectionCase> cases = {
        {"no reference info", {Route::json("GET", kRefInfo, 200, "[]")}, {cred, att, tick}, false, 0, true, true},
        {"the second of three inbound requests fails",
         {Route::json("GET", kRefInfo, 200, threeEntries), inbound(u"41"_s, 500, "{}"),
          inbound(u"42"_s, 200, objectsBody({u"C-1"_s}))},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, u"/v1/object/aql 42"_s, cred, att, tick}, true, 3, true,
         true},
        {"an entry without reference types is skipped",
         {Route::json("GET", kRefInfo, 200,
                      R"([{"objectType": {"id": "40"}},
                          {"referenceTypes": [{"name": "B"}], "objectType": {"id": "41"}}])")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 1, true, true},
        {"credentials refused", {Route::json("GET", kCredentials, 403, R"({"errorMessages": ["No media access"]})")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, tick}, true, 3, true, true,
         u"The attachments of this object could not be loaded."_s},
        {"attachments fail", {Route::json("GET", kAttachments, 500, "{}")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 3, true, true,
         u"The attachments of this object could not be loaded. "_s},
        {"tickets fail", {Route::json("GET", kTickets, 500, "{}")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 3, true, false},
        {"no tickets", {Route::json("GET", kTickets, 200, R"({"tickets": []})")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 3, true, false},
    };
    QStringList told;
    QObject::connect(bloc.get(), &ObjectDetailsBloc::attachmentMessage, [&told](const QString &text) { told << text; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        serve(siteWith(c.routes));
        load();
        EXPECT_EQ(kind(), u"ObjectDetailsLoaded"_s);
        EXPECT_EQ(requestPaths().mid(2), c.requests);
        const QVariantMap linked = contentOf(*rowTitled(u"Linked Objects"_s));
        EXPECT_EQ(!linked.value(u"inboundHeading"_s).isNull(), c.inboundHeading);
        EXPECT_EQ(linked.value(u"inbound"_s).toList().size(), c.inboundRows);
        EXPECT_EQ(linked.value(u"outbound"_s).toList().size(), 2); // the attributes' references stay
        EXPECT_EQ(hasAttachmentRow(), c.attachments);
        EXPECT_EQ(rowTitled(u"Linked Issues"_s).has_value(), c.linkedIssues);
        EXPECT_EQ(rowTitled(u"Name"_s).has_value(), true);
        // Attachments that could not be read: their row says why, with no toast;
        // the words never hold the reply.
        EXPECT_TRUE(told.isEmpty()) << told.join(u" | "_s).toStdString();
        const auto row = std::find_if(bloc->rows().begin(), bloc->rows().end(),
                                      [](const DynamicIssueField &r) { return r.isAttachmentRow(); });
        const QVariantMap content = row == bloc->rows().end() ? QVariantMap() : contentOf(*row);
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(content.isEmpty()) << c.name;
        } else {
            ASSERT_NE(row, bloc->rows().end());
            EXPECT_EQ(content.value(u"kind"_s), u"attachmentsError"_s);
            const QString message = content.value(u"message"_s).toString();
            EXPECT_TRUE(message.startsWith(c.failure)) << message.toStdString();
            EXPECT_FALSE(message.contains(u'{')) << message.toStdString();
            EXPECT_TRUE(row->value().toVariant().toList().isEmpty());
        }
    }
}

TEST_F(ObjectDetailsBlocTest, referencesOnlyWhereThereAreAny)
{
    // No references at all: no linked-objects row.
    const QByteArray plain = R"({"id": "88", "objectKey": "ITSM-88", "attributes": [
        {"objectTypeAttribute": {"name": "Name", "type": 0, "defaultType": {"id": 0, "name": "Text"}, "position": 0},
         "objectAttributeValues": []},
        {"objectTypeAttribute": {"name": "Kind", "type": 0, "position": 1}, "objectAttributeValues": [{"value": "x"}]}]})";
    serve(siteWith({Route::json("GET", kDetails, 200, plain), Route::json("GET", kRefInfo, 200, "[]")}));
    load();
    EXPECT_FALSE(rowTitled(u"Linked Objects"_s));
    // An empty value list: an empty text; kind 0 without value kind: nothing drawn.
    EXPECT_EQ(contentOf(*rowTitled(u"Name"_s)).value(u"text"_s), u""_s);
    EXPECT_EQ(rowTitled(u"Kind"_s)->name(), u"Other"_s);
    EXPECT_EQ(contentOf(*rowTitled(u"Kind"_s)).value(u"kind"_s), u"none"_s);

    // A reference without values: no chips, an empty outbound list.
    const QByteArray bare = R"({"id": "88", "objectKey": "ITSM-88", "attributes": [
        {"objectTypeAttribute": {"name": "Site", "type": 1, "referenceObjectType": {"id": "30"}, "position": 2}}]})";
    serve(siteWith({Route::json("GET", kDetails, 200, bare), Route::json("GET", kRefInfo, 200, "[]")}));
    load();
    EXPECT_TRUE(contentOf(*rowTitled(u"Site"_s)).value(u"chips"_s).toList().isEmpty());
    EXPECT_TRUE(contentOf(*rowTitled(u"Linked Objects"_s)).value(u"outbound"_s).toList().isEmpty());

    // Inbound only: no outbound heading and no padding; an entry without
    // "objects" adds no rows, one without a colour is black.
    const QByteArray noRefs = R"({"id": "88", "objectKey": "ITSM-88", "attributes": []})";
    serve(siteWith({Route::json("GET", kDetails, 200, noRefs),
                    Route::json("GET", kRefInfo, 200,
                                R"([{"referenceTypes": [{"name": "Uses"}], "objectType": {"id": "40"}},
                                    {"referenceTypes": [{"name": "Has", "color": "00FF00"}], "objectType": {"id": "41"}}])"),
                    inbound(u"40"_s, 200, objectsBody({u"SW-1"_s})), inbound(u"41"_s, 200, "{}")}));
    load();
    const QVariantMap linked = contentOf(*rowTitled(u"Linked Objects"_s));
    EXPECT_TRUE(linked.value(u"outboundHeading"_s).isNull());
    EXPECT_TRUE(linked.value(u"outbound"_s).toList().isEmpty());
    EXPECT_EQ(linked.value(u"outboundBottomPadding"_s).toInt(), 0);
    const QVariantList rows = linked.value(u"inbound"_s).toList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toMap().value(u"lozengeColor"_s), u"#FF000000"_s);
    EXPECT_EQ(bloc->inboundReferences().size(), 2);
}

// The reference information is part of the page: when it fails, or names
// an entry that cannot be asked about, the load fails with its text and
// nothing after it is asked for.
TEST_F(ObjectDetailsBlocTest, aFailedReferenceInformationFailsTheLoad)
{
    struct Case {
        const char *name;
        QList<Route> routes;
        QString object;
        QString message; // a part of the error's text
        QStringList requests;
    };
    const QList<Case> cases{
        {"the request fails", {Route::json("GET", kRefInfo, 500, R"({"errorMessages": ["index down"]})")},
         objectJson(u"88"_s, u"ITSM-88"_s), u"index down"_s, {u"/v1/object/88"_s, u"/v1/object/88/referenceinfo"_s}},
        {"an entry without an object type",
         {Route::json("GET", kRefInfo, 200, R"([{"referenceTypes": [{"name": "B"}]}])")},
         objectJson(u"88"_s, u"ITSM-88"_s), u"A reference entry names no object type"_s,
         {u"/v1/object/88"_s, u"/v1/object/88/referenceinfo"_s}},
        {"a shown object without a key", {}, uR"({"id": "88", "name": "Laptop 12"})"_s,
         u"The object has no key to find its inbound references by"_s,
         {u"/v1/object/88"_s, u"/v1/object/88/referenceinfo"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(siteWith(c.routes));
        load(nullptr, c.object);
        EXPECT_EQ(kind(), u"ObjectDetailsLoadingError"_s);
        EXPECT_TRUE(bloc->stateMap().value(u"message"_s).toString().contains(c.message))
            << bloc->stateMap().value(u"message"_s).toString().toStdString();
        EXPECT_EQ(requestPaths(), c.requests);
        EXPECT_FALSE(bloc->detailsLoaded());
    }
}

TEST_F(ObjectDetailsBlocTest, aFailedDetailsRequestFailsThePage)
{
    serve(siteWith({Route::json("GET", kDetails, 404, R"({"errorMessages": ["No object"]})")}));
    load();
    EXPECT_EQ(kind(), u"ObjectDetailsLoadingError"_s);
    EXPECT_TRUE(bloc->stateMap().value(u"message"_s).toString().contains(u"No object"_s));
    EXPECT_EQ(requestPaths(), QStringList{u"/v1/object/88"_s});

    // A reply that breaks the model fails it too.
    serve(siteWith({Route::json("GET", kDetails, 200, R"({"hasAvatar": "true"})")}));
    load();
    EXPECT_EQ(bloc->stateMap().value(u"message"_s), u"hasAvatar: expected flag, found text"_s);
}

// The edit form starts from the values the page loaded: the page offers it
// only once the details of the current load are here, and hands them over as
// received (a user value keeps its user, so the form can show and keep it).
TEST_F(ObjectDetailsBlocTest, theEditFormWaitsForTheDetailsAndGetsThemWhole)
{
    Route slow = Route::json("GET", kDetails, 200, readFixture(u"asset_management/object_details.json"_s));
    slow.delayMs = 600;
    serve(siteWith({slow}));
    QSignalSpy finished(bloc.get(), &ObjectDetailsBloc::loadFinished);
    bloc->add(GetObjectDetails{u"ws-1"_s, json::parseWith(objectJson(u"88"_s, u"ITSM-88"_s).toUtf8(),
                                                           &AssetObject::fromJson).rightValue(), nullptr});
    spin(200);
    EXPECT_FALSE(bloc->detailsLoaded()) << "no edit before the details";
    EXPECT_TRUE(bloc->sortedAttributeMaps().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, std::chrono::seconds(20)));
    EXPECT_TRUE(bloc->detailsLoaded());

    const QByteArray handed = QJsonDocument::fromVariant(bloc->sortedAttributeMaps()).toJson();
    const auto existing = object_create::existingValuesById(json::JsonValue::parse(handed).rightValue());
    ASSERT_TRUE(existing.contains(u"142"_s));
    const auto owner = object_create::buildObjectCreateField(
        object_create::ObjectSchemaAttribute::fromJson(
            json::JsonValue::parse(R"({"id":"142","name":"Owner","type":2,"maximumCardinality":1})").rightValue().node()),
        object_create::FieldBuilderContext{u"https://site.example/ws"_s, u"https://site.example"_s, u"6"_s, true,
                                           existing});
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner->getServerValue());
    EXPECT_EQ(owner->getServerValue()->node().toText(), u"JIRAUSER10000"_s);
    EXPECT_EQ(owner->getDisplayValue()->value(), u"Mia Krystof"_s);

    // A failed reload leaves the edit off.
    serve(siteWith({Route::json("GET", kDetails, 500, R"({"errorMessages": ["down"]})")}));
    load();
    EXPECT_FALSE(bloc->detailsLoaded());
}

// The edit form works in the object's own schema, named by its type: a page
// reached from a list without a schema or from another schema's search row
// still edits in the right one.
TEST(ObjectDetailsScreenControllerTest, theEditFormTakesTheObjectsOwnSchema)
{
    const QString inSix = uR"({"id":"88","objectType":{"id":"23","name":"Laptops","objectSchemaId":"6"}})"_s;
    const QString noSchema = uR"({"id":"88","objectType":{"id":"23","name":"Laptops"}})"_s;
    const QString itSchema = uR"({"id":"6","name":"IT Assets"})"_s;
    struct Case {
        const char *name;
        QString object;
        QString pageSchema;
        std::optional<QString> id;   // of the schema handed to the form
        std::optional<QString> schemaName; // its name (absent: looked up by the form)
    };
    const QList<Case> cases{
        {"the page's own schema", inSix, itSchema, u"6"_s, u"IT Assets"_s},
        {"a list without a schema", inSix, QString(), u"6"_s, std::nullopt},
        {"another schema's search", inSix, uR"({"id":"9","name":"HR"})"_s, u"6"_s, std::nullopt},
        {"a page schema that does not read", inSix, u"not json"_s, u"6"_s, std::nullopt},
        {"a type without its schema", noSchema, itSchema, u"6"_s, u"IT Assets"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto schema = asset_management::object_schema_model::ObjectSchema::fromJson(
            ObjectDetailsScreenController::editSchemaJson(c.object, c.pageSchema));
        EXPECT_EQ(schema.id, c.id);
        EXPECT_EQ(schema.name, c.schemaName);
    }
}

namespace {

const QString kMedia = u"/media"_s;

class ObjectAttachmentsTest : public ObjectDetailsBlocTest
{
protected:
    void SetUp() override
    {
        ObjectDetailsBlocTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ObjectDetailsBloc::setDownloadFolderForTests(folder.path() + u"/downloads"_s);
        FileOpener::setOpenerForTests([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        QObject::connect(bloc.get(), &ObjectDetailsBloc::attachmentMessage,
                         [this](const QString &text) { messages << text; });
        QObject::connect(bloc.get(), &bloc::BlocBase::stateChanged, [this] {
            for (const auto &row : bloc->rows())
                if (row.isAttachmentRow() && row.showLoader())
                    loaderShown = true;
        });
        serve(site());
        load();
        ASSERT_TRUE(bloc->attachments());
    }
    void TearDown() override
    {
        FileOpener::setOpenerForTests({});
        ObjectDetailsBloc::setDownloadFolderForTests(QString());
        ObjectDetailsBlocTest::TearDown();
    }
    // The whole page, whose media store is on the site itself.
    QList<Route> site(QList<Route> extra = {}) const
    {
        const QByteArray credentials = R"({"clientId": "client-88", "mediaBaseUrl": ")" + jira.httpUrl().toUtf8() +
                                       kMedia.toUtf8() + R"(", "mediaJwtToken": ")" + kToken.toUtf8() + R"("})";
        return siteWith(extra + QList<Route>{Route::json("GET", kCredentials, 200, credentials)});
    }
    QStringList attachmentNames() const
    {
        for (const auto &row : bloc->rows()) {
            if (!row.isAttachmentRow())
                continue;
            EXPECT_FALSE(row.showLoader());
            QStringList names;
            for (const auto &a : row.value().toVariant().toList())
                names << a.toMap().value(u"filename"_s).toString();
            return names;
        }
        return {u"no attachments row"_s};
    }
    QList<fake::RecordedRequest> sent(const QString &method, const QString &path) const
    {
        QList<fake::RecordedRequest> out;
        for (const auto &r : jira.requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    bool waitChanged(QSignalSpy &spy) { return waitUntil([&] { return spy.count() > 0; }, std::chrono::seconds(20)); }

    QTemporaryDir folder;
    QStringList opened;
    QStringList messages;
    bool loaderShown = false;
};

} // namespace

TEST_F(ObjectAttachmentsTest, anAttachmentOpensFromTheMediaStoreWithTheObjectsMediaAccess)
{
    serve(site({Route::json("GET", kMedia + u"/file/m-501/binary"_s, 200, "%PDF-1.4 invoice")}));
    QSignalSpy openedSpy(bloc.get(), &ObjectDetailsBloc::attachmentOpened);
    bloc->openAttachment(u"501"_s);
    ASSERT_TRUE(waitUntil([&] { return openedSpy.count() > 0; }, std::chrono::seconds(20)));
    const auto request = sent(u"GET"_s, kMedia + u"/file/m-501/binary"_s);
    ASSERT_EQ(request.size(), 1);
    EXPECT_EQ(request.first().header(u"authorization"_s), u"Bearer "_s + kToken);
    EXPECT_EQ(request.first().header(u"x-client-id"_s), u"client-88"_s);
    const QString path = openedSpy.first().first().toString();
    EXPECT_TRUE(path.startsWith(folder.path() + u"/downloads/assets/501/"_s)) << path.toStdString();
    EXPECT_TRUE(path.endsWith(u"/invoice.pdf"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-1.4 invoice"));
    EXPECT_EQ(opened, QStringList{path});

    // A file the store refuses opens nothing and says so.
    serve(site({Route::json("GET", kMedia + u"/file/m-502/binary"_s, 403, "{}")}));
    bloc->openAttachment(u"502"_s);
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(messages.last().startsWith(u"Failed to download file"_s)) << messages.last().toStdString();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(ObjectAttachmentsTest, aDownloadShowsWhatArrivedAndCanBeStopped)
{
    Route slow = Route::json("GET", kMedia + u"/file/m-501/binary"_s, 200, QByteArray(4 * 1024 * 1024, 'p'));
    slow.headers = {{u"Content-Type"_s, u"application/pdf"_s}};
    slow.paceMs = 150;
    serve(site({slow}));
    bloc->openAttachment(u"501"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc->downloadTexts().value(u"501"_s).toString().endsWith(u" of 4.00 MB"_s); },
                          std::chrono::seconds(20)));
    bloc->openAttachment(u"501"_s); // a second tap while it runs starts nothing
    bloc->cancelAttachmentDownload(u"501"_s);
    ASSERT_TRUE(waitUntil([&] { return bloc->downloadTexts().isEmpty(); }, std::chrono::seconds(10)));
    spin(300);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u", "_s).toStdString();
    EXPECT_EQ(sent(u"GET"_s, kMedia + u"/file/m-501/binary"_s).size(), 1);
    EXPECT_TRUE(QDir(folder.path() + u"/downloads/assets/501"_s).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ObjectAttachmentsTest, filesAreUploadedToTheMediaStoreAndAddedToTheObject)
{
    const QString path = folder.path() + u"/notes.txt"_s;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("battery replaced");
    }
    Route stored = Route::json("POST", kMedia + u"/file/binary"_s, 201, R"({"data": {"id": "m-777"}})");
    stored.queryMatch = {{u"name"_s, u"notes.txt"_s}};
    const QByteArray three = R"([
        {"id": "501", "objectId": "88", "mediaId": "m-501", "filename": "invoice.pdf"},
        {"id": "502", "objectId": "88", "mediaId": "m-502", "filename": "photo.png"},
        {"id": "503", "objectId": "88", "mediaId": "m-777", "filename": "notes.txt"}])";
    serve(site({stored, Route::json("POST", kAttachments, 200, "[]"), Route::json("GET", kAttachments, 200, three)}));
    QSignalSpy changed(bloc.get(), &ObjectDetailsBloc::attachmentsChanged);
    // A dropped address that is not a local file is not fetched.
    bloc->dropFiles({QVariant(QUrl(u"https://elsewhere.example/x.exe"_s)), QVariant(QUrl::fromLocalFile(path))});
    ASSERT_TRUE(waitChanged(changed));

    const auto toStore = sent(u"POST"_s, kMedia + u"/file/binary"_s);
    ASSERT_EQ(toStore.size(), 1);
    EXPECT_EQ(toStore.first().body, QByteArray("battery replaced"));
    EXPECT_EQ(toStore.first().header(u"authorization"_s), u"Bearer "_s + kToken) << "never the site's credential";
    EXPECT_EQ(toStore.first().header(u"x-client-id"_s), u"client-88"_s);
    const auto added = sent(u"POST"_s, kAttachments);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(sameJson(added.first().body,
                         R"({"attachments":[{"contentType":"text/plain","filename":"notes.txt","mediaFileId":"m-777","size":16}]})"))
        << added.first().body.toStdString();
    EXPECT_TRUE(loaderShown);
    EXPECT_EQ(attachmentNames(), (QStringList{u"invoice.pdf"_s, u"photo.png"_s, u"notes.txt"_s}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u"; "_s).toStdString();

    // A file the store refuses is named in the message; the list is read again all the same.
    serve(site({Route::json("POST", kMedia + u"/file/binary"_s, 500, R"({"error": "store full"})"),
                Route::json("GET", kAttachments, 200, three)}));
    changed.clear();
    bloc->uploadFiles({path});
    ASSERT_TRUE(waitChanged(changed));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Cannot upload the attachment: notes.txt: "_s)) << messages.first().toStdString();
    EXPECT_TRUE(sent(u"POST"_s, kAttachments).isEmpty()) << "nothing is added for a file the store did not take";
    EXPECT_EQ(sent(u"GET"_s, kAttachments).size(), 1);
}

TEST_F(ObjectAttachmentsTest, aDeletedAttachmentLeavesTheList)
{
    serve(site({Route::json("DELETE", kObjectDetailsWs + u"/v1/attachments/501"_s, 204, ""),
                Route::json("GET", kAttachments, 200,
                            R"([{"id": "502", "objectId": "88", "mediaId": "m-502", "filename": "photo.png"}])")}));
    QSignalSpy changed(bloc.get(), &ObjectDetailsBloc::attachmentsChanged);
    bloc->deleteAttachment(u"501"_s);
    ASSERT_TRUE(waitChanged(changed));
    EXPECT_EQ(sent(u"DELETE"_s, kObjectDetailsWs + u"/v1/attachments/501"_s).size(), 1);
    EXPECT_TRUE(loaderShown);
    EXPECT_EQ(attachmentNames(), QStringList{u"photo.png"_s});

    // A refused deletion keeps the list and says why.
    serve(site({Route::json("DELETE", kObjectDetailsWs + u"/v1/attachments/502"_s, 403, R"({"errorMessages": ["No permission"]})")}));
    changed.clear();
    bloc->deleteAttachment(u"502"_s);
    ASSERT_TRUE(waitChanged(changed));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Cannot delete the attachment: "_s));
    EXPECT_TRUE(messages.first().contains(u"No permission"_s)) << messages.first().toStdString();
    EXPECT_EQ(attachmentNames(), QStringList{u"photo.png"_s});
}

TEST_F(ObjectDetailsBlocTest, theMediaTokenGoesOnlyWhereItMay)
{
    struct Case {
        const char *name;
        std::optional<QString> given;
        QString base;
    };
    const QString atlassian = u"https://api.media.atlassian.com"_s;
    const QList<Case> cases{
        {"none", std::nullopt, atlassian},
        {"an https store", u"https://media.example.net/"_s, u"https://media.example.net"_s},
        {"another host in clear", u"http://media.example.net"_s, atlassian},
        {"the account's own site", jira.httpUrl() + u"/media"_s, jira.httpUrl() + u"/media"_s},
        {"with a user", u"https://user:pw@media.example.net"_s, atlassian},
        {"not an address", u"media store"_s, atlassian},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(network::AssetApiCalls::mediaStoreBase(c.given), c.base);
    }
}

TEST_F(ObjectDetailsBlocTest, aNewerLoadSupersedesTheRunningOne)
{
    Route slow = Route::json("GET", kDetails, 200, readFixture(u"asset_management/object_details.json"_s));
    slow.delayMs = 700;
    const QString ws89 = kObjectDetailsWs + u"/v1/object/89"_s;
    serve(siteWith({slow, Route::json("GET", ws89, 200,
                                      R"({"id": "89", "objectKey": "ITSM-89", "attributes": [
                                          {"objectTypeAttribute": {"name": "Serial", "type": 0,
                                           "defaultType": {"name": "Text"}, "position": 1},
                                           "objectAttributeValues": [{"displayValue": "S-89"}]}]})"),
                    Route::json("GET", kObjectDetailsWs + u"/v1/object/89/referenceinfo"_s, 200, "[]"),
                    Route::json("GET", kObjectDetailsWs + u"/v1/attachments/object/89/credentials"_s, 403, "{}"),
                    Route::json("GET", kObjectDetailsWs + u"/v1/objectconnectedtickets/89/tickets"_s, 200, R"({"tickets": []})")}));
    QSignalSpy finished(bloc.get(), &ObjectDetailsBloc::loadFinished);
    bloc->add(GetObjectDetails{u"ws-1"_s, json::parseWith(objectJson(u"88"_s, u"ITSM-88"_s).toUtf8(),
                                                           &AssetObject::fromJson).rightValue(), nullptr});
    spin(150);
    bloc->add(GetObjectDetails{u"ws-1"_s, json::parseWith(objectJson(u"89"_s, u"ITSM-89"_s).toUtf8(),
                                                           &AssetObject::fromJson).rightValue(), nullptr});
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, std::chrono::seconds(20)));
    spin(1200); // the older reply arrives and is dropped
    EXPECT_EQ(finished.count(), 1);
    // Object 89's media access is refused: its attachments row says so.
    EXPECT_EQ(rowNames(), (QStringList{u"OtherType:Serial"_s, u"attachment:"_s}));
    EXPECT_EQ(bloc->stateMap().value(u"rows"_s).toList().size(), 2);
    // The older load sent nothing after its details.
    EXPECT_FALSE(requestPaths().contains(u"/v1/object/88/referenceinfo"_s));
}

TEST_F(ObjectDetailsBlocTest, tapsOpenTheObjectOrTheIssue)
{
    serve(fullSite());
    load(nullptr);
    QSignalSpy pages(bloc.get(), &ObjectDetailsBloc::pageRequested);
    const QString refJson =
        contentOf(*rowTitled(u"Location"_s)).value(u"chips"_s).toList().at(0).toMap().value(u"objectJson"_s).toString();
    // Without a navigator the taps open nothing.
    bloc->openObject(refJson);
    bloc->openTicket(u"SUP-7"_s);
    EXPECT_EQ(pages.count(), 0);

    load(AppNavigator::instance());
    bloc->openObject(refJson);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages[0][0].toUrl(), ObjectDetailsBloc::objectDetailsScreen());
    const QVariantMap props = pages[0][1].toMap();
    EXPECT_EQ(props.value(u"workspaceId"_s), u"ws-1"_s);
    const auto opened = json::parseWith(props.value(u"objectJson"_s).toString().toUtf8(), &AssetObject::fromJson);
    ASSERT_TRUE(opened.isRight());
    EXPECT_EQ(opened.rightValue().objectKey, u"ITSM-30"_s);
    EXPECT_EQ(opened.rightValue().name, u"Sydney"_s);
    EXPECT_EQ(asset_management::object_schema_model::ObjectSchema::fromJson(props.value(u"schemaJson"_s).toString()).id,
              u"6"_s);
    // An inbound row opens its object as it came.
    const QString inboundJson = contentOf(*rowTitled(u"Linked Objects"_s))
                                    .value(u"inbound"_s).toList().at(0).toMap().value(u"objectJson"_s).toString();
    bloc->openObject(inboundJson);
    ASSERT_EQ(pages.count(), 2);
    EXPECT_TRUE(pages[1][1].toMap().value(u"objectJson"_s).toString().contains(u"SW-1"_s));

    bloc->openTicket(u"SUP-7"_s);
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages[2][0].toUrl(), ObjectDetailsBloc::issueDetailsScreen());
    EXPECT_EQ(pages[2][1].toMap().value(u"issue"_s).toMap().value(u"key"_s), u"SUP-7"_s);
}

// Collects every Qt message while alive.
struct MessageCapture {
    static inline QStringList messages;
    QtMessageHandler previous;
    MessageCapture()
    {
        messages.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { messages << m; });
    }
    ~MessageCapture() { qInstallMessageHandler(previous); }
};

TEST_F(ObjectDetailsBlocTest, mediaTokensReachNoLog)
{
    QLoggingCategory::setFilterRules(u"orvane.*=true"_s);
    MessageCapture capture;
    serve(fullSite());
    load();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(bloc->mediaToken(), kToken);
    const QString everything = logRecords().join(u'\n') + capture.messages.join(u'\n');
    EXPECT_TRUE(everything.contains(u"Success get object inbound objects: SW-1, SW-2"_s)) << everything.toStdString();
    for (const QString &secret : {kToken, u"inbound-avatar-secret"_s, u"attachment-secret"_s})
        EXPECT_FALSE(everything.contains(secret)) << secret.toStdString();
}

} // namespace

} // namespace object_details_bloc_test
