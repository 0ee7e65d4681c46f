// The object page's details bloc against the fake Jira site: the order of
// its requests, the rows it builds from each attribute kind, the linked
// objects and issues, the sections a failed request drops, a load that a
// newer one supersedes, the pages its taps open, and the media token that
// never reaches a log.

#include "app/main/app_navigator.h"
#include "app/screens/asset_management/object_details_screen/details_tab/bloc/object_details_bloc.h"
#include "tests/app/network/extensions/issues/fake_site_test.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::object_details;
using namespace orvane::test;
using orvane::fake::Route;
using namespace Qt::Literals::StringLiterals;

[[maybe_unused]] static void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

const QString kWs = u"/gateway/api/jsm/assets/workspace/ws-1"_s;
const QString kDetails = kWs + u"/v1/object/88"_s;
const QString kRefInfo = kWs + u"/v1/object/88/referenceinfo"_s;
const QString kAql = kWs + u"/v1/object/aql"_s;
const QString kCredentials = kWs + u"/v1/attachments/object/88/credentials"_s;
const QString kAttachments = kWs + u"/v1/attachments/object/88"_s;
const QString kTickets = kWs + u"/v1/objectconnectedtickets/88/tickets"_s;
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
            QString p = r.path.mid(kWs.size());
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
        {"reference info fails", {Route::json("GET", kRefInfo, 500, "{}")}, {cred, att, tick}, false, 0, true, true},
        {"no reference info", {Route::json("GET", kRefInfo, 200, "[]")}, {cred, att, tick}, false, 0, true, true},
        {"the second of three inbound requests fails",
         {Route::json("GET", kRefInfo, 200, threeEntries), inbound(u"41"_s, 500, "{}"),
          inbound(u"42"_s, 200, objectsBody({u"C-1"_s}))},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, u"/v1/object/aql 42"_s, cred, att, tick}, true, 3, true,
         true},
        {"an entry without reference types or object type is skipped",
         {Route::json("GET", kRefInfo, 200,
                      R"([{"objectType": {"id": "40"}}, {"referenceTypes": [{"name": "B"}]},
                          {"referenceTypes": [{"name": "B"}], "objectType": {"id": "41"}}])")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 1, true, true},
        {"credentials refused", {Route::json("GET", kCredentials, 403, "{}")}, {u"/v1/object/aql 40"_s,
         u"/v1/object/aql 41"_s, cred, tick}, true, 3, false, true},
        {"attachments fail", {Route::json("GET", kAttachments, 500, "{}")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 3, false, true},
        {"tickets fail", {Route::json("GET", kTickets, 500, "{}")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 3, true, false},
        {"no tickets", {Route::json("GET", kTickets, 200, R"({"tickets": []})")},
         {u"/v1/object/aql 40"_s, u"/v1/object/aql 41"_s, cred, att, tick}, true, 3, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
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

TEST_F(ObjectDetailsBlocTest, onlyAFailedDetailsRequestFailsThePage)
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

TEST_F(ObjectDetailsBlocTest, aNewerLoadSupersedesTheRunningOne)
{
    Route slow = Route::json("GET", kDetails, 200, readFixture(u"asset_management/object_details.json"_s));
    slow.delayMs = 700;
    const QString ws89 = kWs + u"/v1/object/89"_s;
    serve(siteWith({slow, Route::json("GET", ws89, 200,
                                      R"({"id": "89", "objectKey": "ITSM-89", "attributes": [
                                          {"objectTypeAttribute": {"name": "Serial", "type": 0,
                                           "defaultType": {"name": "Text"}, "position": 1},
                                           "objectAttributeValues": [{"displayValue": "S-89"}]}]})"),
                    Route::json("GET", kWs + u"/v1/object/89/referenceinfo"_s, 200, "[]"),
                    Route::json("GET", kWs + u"/v1/attachments/object/89/credentials"_s, 403, "{}"),
                    Route::json("GET", kWs + u"/v1/objectconnectedtickets/89/tickets"_s, 200, R"({"tickets": []})")}));
    QSignalSpy finished(bloc.get(), &ObjectDetailsBloc::loadFinished);
    bloc->add(GetObjectDetails{u"ws-1"_s, json::parseWith(objectJson(u"88"_s, u"ITSM-88"_s).toUtf8(),
                                                           &AssetObject::fromJson).rightValue(), nullptr});
    spin(150);
    bloc->add(GetObjectDetails{u"ws-1"_s, json::parseWith(objectJson(u"89"_s, u"ITSM-89"_s).toUtf8(),
                                                           &AssetObject::fromJson).rightValue(), nullptr});
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, std::chrono::seconds(20)));
    spin(1200); // the older reply arrives and is dropped
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rowNames(), QStringList{u"OtherType:Serial"_s});
    EXPECT_EQ(bloc->stateMap().value(u"rows"_s).toList().size(), 1);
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
