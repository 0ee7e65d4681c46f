/*
 * Builds the named groups of issues that the picker offers. getIssuePickerFilters() loads the
 * favourite keys, then the saved sections, and runs the searches one after another, adding each
 * result to a shared outcome; the favourites come first because every later group marks its issues
 * with them. A group that cannot be loaded is left out, but a failed favourites group also leaves
 * a record of its place. The apply...Fallbacks() methods later turn such records into empty
 * groups, so they belong after the build. getCloudInitialIssues() is a separate route with four
 * fixed searches and no favourites.
 */
#include "app/screens/tempo_time_sheets_screen/issue_picker/bloc/issue_picker_groups.h"

#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/call_mapping/call_mapping.h"
#include "app/network/extensions/filters/filters_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/jql/jql.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoPicker, "orvane.tempo.picker")

namespace orvane::tempo {

using network::IssuesApiCalls;
using network::TempoApiCalls;

namespace {

const QString kRecentJql = u"issuekey in issueHistory() order by lastViewed DESC"_s;
const QString kAssignedJql = u"assignee in (currentUser()) order by lastViewed DESC"_s;
const QString kWatchedJql = u"watcher = currentUser() order by lastViewed DESC"_s;

// Accepts keys such as "ABC-12" or "a_1-7"; "ABC-" and "12-3" do not match. The pattern is static,
// so it is compiled once.
bool isIssueKey(const QString &text)
{
    static const QRegularExpression pattern(u"^[A-Za-z][A-Za-z0-9_]*-[0-9]+$"_s);
    return pattern.match(text).hasMatch();
}

// Used on ids cut out of section names, which are joined to the JQL text without quoting. An empty
// text does not match.
bool isDigits(const QString &text)
{
    static const QRegularExpression pattern(u"^[0-9]+$"_s);
    return pattern.match(text).hasMatch();
}

QString baseUrl()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

// How a search hit becomes an issue: strictly (fields and issue type must be
// there) or leniently (absent parts give empty texts).
enum class HitReading { Strict, Lenient };

// In strict reading one incomplete hit throws, and searchGroup() then gives up the whole group,
// not just that issue. Key and id are copied as they are, present or not, in both readings.
TempoLogTimeIssue issueOfHit(const responses::issue::Issue &hit, HitReading reading, bool favorite)
{
    TempoLogTimeIssue issue;
    issue.key = hit.key;
    issue.id = hit.id;
    issue.isFavorite = favorite;
    if (reading == HitReading::Strict) {
        if (!hit.fields || !hit.fields->issuetype)
            throw std::runtime_error("a search hit without fields or issue type");
        // An absent summary or icon stays absent here, whereas the lenient branch turns it into an
        // empty text.
        issue.summary = hit.fields->summary;
        issue.iconUrl = hit.fields->issuetype->iconUrl;
    } else {
        issue.summary = hit.fields && hit.fields->summary ? *hit.fields->summary : QString();
        issue.iconUrl = hit.fields && hit.fields->issuetype && hit.fields->issuetype->iconUrl
                            ? *hit.fields->issuetype->iconUrl
                            : QString();
    }
    return issue;
}

// One search; absent when it failed or answered with an error text.
QCoro::Task<std::optional<QList<TempoLogTimeIssue>>> searchGroup(QString className, QString jql, QStringList fields,
                                                                 HitReading reading, QStringList favoriteKeys,
                                                                 bool allFavorite)
{
    try {
        const std::optional<QStringList> named = fields;
        const std::optional<qint64> startAt = qint64(0);
        const auto outcome = co_await IssuesApiCalls::getTasksList(className, jql, named, startAt);
        // Absent and empty mean different things to the callers: a search without hits returns an
        // empty list and still becomes a group, a failed one returns nothing and does not.
        if (!outcome || !std::holds_alternative<responses::issue::IssueList>(*outcome))
            co_return std::nullopt;
        QList<TempoLogTimeIssue> issues;
        for (const auto &hit : std::get<responses::issue::IssueList>(*outcome).issues) {
            // With allFavorite set the key is not looked up, since the query itself asked for the
            // favourites. Otherwise a hit without a key is never a favourite.
            const bool favorite = allFavorite || (hit.key && favoriteKeys.contains(*hit.key));
            issues.push_back(issueOfHit(hit, reading, favorite));
        }
        co_return issues;
    } catch (const std::exception &e) {
        qCDebug(lcTempoPicker) << "a picker search failed:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<TempoLogTimeIssue>>> defaultSearch(QString jql, QStringList favoriteKeys,
                                                                   bool allFavorite)
{
    const QStringList fields{u"summary"_s, u"issuetype"_s, u"key"_s};
    co_return co_await searchGroup(u"Log Tempotime Screen"_s, jql, fields, HitReading::Strict, favoriteKeys,
                                   allFavorite);
}

// Reads the internal issues from a reply of its own shape, with "group" and "item" lists instead
// of search hits. Only the first group is used, and every failure ends as an absent result.
QCoro::Task<std::optional<QList<TempoLogTimeIssue>>> internalIssues(QStringList favoriteKeys)
{
    try {
        const QVariant raw = co_await IssuesApiCalls::getInternalIssues();
        const auto response = network::mapping::responseIn(raw);
        if (!response || response->statusCode != 200)
            co_return std::nullopt;
        const json::JsonValue body = network::mapping::bodyJson(*response);
        const QString base = baseUrl();
        QList<TempoLogTimeIssue> issues;
        const json::Node root = body.node();
        const auto groups = root.list("group", [](const json::Node &n) { return n.toValue(); });
        // The throw lands in the catch below, so a reply without groups counts as a failed load
        // and not as an empty group.
        if (groups.isEmpty())
            throw json::JsonError(u"group"_s, u"no first element"_s);
        const json::Node first = groups.first().node();
        first.list("item", [&](const json::Node &item) {
            TempoLogTimeIssue issue;
            issue.key = item.optText("key");
            issue.summary = item.optText("name");
            // The icon is joined to the account's base URL as a path. Without an icon the result
            // is the base URL alone.
            issue.iconUrl = base + item.optText("icon").value_or(QString());
            // The id may come as text or as a number; both end up as text, so 10010 and "10010"
            // are the same id.
            if (const auto idValue = item.optValue("id"))
                issue.id = idValue->node().isText() ? idValue->node().toText() : QString::number(idValue->node().toInt());
            issue.isFavorite = issue.key && favoriteKeys.contains(*issue.key);
            issues.push_back(issue);
            return 0;
        });
        co_return issues;
    } catch (const std::exception &e) {
        qCDebug(lcTempoPicker) << "the internal issues could not be read:" << e.what();
        co_return std::nullopt;
    }
}

// The name of a filter or project reply with status 200; absent otherwise.
std::optional<QString> nameOf(const std::optional<network::ApiResponse> &response)
{
    if (!response || response->statusCode != 200)
        return std::nullopt;
    try {
        const json::JsonValue body = network::mapping::bodyJson(*response);
        // A body that is not an object makes the name absent, and the section is dropped. An
        // object without a name gives an empty text instead, and the group is still built.
        if (!body.node().isObject())
            return std::nullopt;
        return body.node().optText("name").value_or(QString());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The list of groups only grows at its end while it is built, which keeps favoritesGroup and the
// recorded failure positions valid.
void append(IssuePickerGroupsOutcome &outcome, const QString &name, QList<TempoLogTimeIssue> issues,
            bool favorites = false)
{
    TempoLogTimeFilter group;
    group.filterName = name;
    group.issues = std::move(issues);
    // The index is taken before the group is added, so with two groups present it becomes 2. Only
    // the first favourites group is remembered.
    if (favorites && outcome.favoritesGroup < 0)
        outcome.favoritesGroup = int(outcome.filters.size());
    outcome.filters.push_back(std::move(group));
}

// The position is the number of groups built so far, which is the index the missing group would
// have had. After Recent and Assigned it is 2.
void favoriteFailed(IssuePickerGroupsOutcome &outcome, bool defaultGroup)
{
    IssuePickerGroupsOutcome::FavoriteFailure failure;
    failure.position = outcome.filters.size();
    failure.defaultGroup = defaultGroup;
    outcome.favoriteFailures.push_back(failure);
}

// The second "_" piece of a section id; absent when there is none.
std::optional<QString> secondPart(const QString &section)
{
    const QStringList pieces = section.split(u'_');
    // "JF_10010" gives "10010", and further pieces are ignored. A text without "_" splits into one
    // piece and gives nothing.
    if (pieces.size() < 2)
        return std::nullopt;
    return pieces.at(1);
}

// Turns one saved section into at most one group. The tests look for a marker anywhere in the id
// and the first match wins, so their order matters; an id without a known marker adds nothing. The
// outcome is passed by pointer and must outlive the coroutine, which holds because the caller
// awaits it at once.
QCoro::Task<> handleSection(QString section, IssuePickerGroupsOutcome *outcome)
{
    const QStringList keys = outcome->favoriteIssueKeys;
    const QStringList listFields{u"summary"_s, u"issuetype"_s, u"key"_s, u"id"_s};
    if (section.contains(u"JF"_s)) {
        const auto id = secondPart(section);
        // A section without a numeric id is skipped before any request is sent.
        if (!id || !isDigits(*id))
            co_return;
        std::optional<network::ApiResponse> reply;
        try {
            const std::optional<QString> label = u"Tempo Timesheet"_s;
            reply = co_await network::FiltersApiCalls::getFilterData(*id, label);
        } catch (const std::exception &) {
            co_return;
        }
        const auto name = nameOf(reply);
        // The group is titled with the name from this reply, so without a name the search is not
        // even started.
        if (!name)
            co_return;
        const auto issues = co_await searchGroup(u"Tempo time sheet"_s, u"filter = "_s + *id, listFields,
                                                 HitReading::Lenient, keys, false);
        if (issues)
            append(*outcome, *name, *issues);
    } else if (section.contains(u"JP"_s)) {
        const auto id = secondPart(section);
        if (!id || !isDigits(*id))
            co_return;
        std::optional<network::ApiResponse> reply;
        try {
            reply = network::mapping::responseIn(co_await network::ProjectsApiCalls::getProject(*id));
        } catch (const std::exception &) {
            co_return;
        }
        const auto name = nameOf(reply);
        if (!name)
            co_return;
        const auto issues = co_await searchGroup(u"Tempo time sheet"_s, u"project = "_s + *id, listFields,
                                                 HitReading::Lenient, keys, false);
        if (issues)
            append(*outcome, *name, *issues);
    } else if (section.contains(u"RECENT"_s)) {
        // These fixed kinds use the section id itself as the group name, unlike the filter and
        // project groups above.
        if (const auto issues = co_await defaultSearch(kRecentJql, keys, false))
            append(*outcome, section, *issues);
    } else if (section.contains(u"ASSIGNED"_s)) {
        if (const auto issues = co_await defaultSearch(kAssignedJql, keys, false))
            append(*outcome, section, *issues);
    } else if (section.contains(u"FAVORITE"_s)) {
        // The JQL is built from the favourite keys loaded earlier, so those must be in the outcome
        // before the sections are handled.
        const QString jql = IssuePickerGroupBuilder::favoritesJql(keys);
        if (const auto issues = co_await defaultSearch(jql, keys, true))
            append(*outcome, section, *issues, true);
        else
            favoriteFailed(*outcome, false);
    } else if (section.contains(u"WATCHED"_s)) {
        if (const auto issues = co_await defaultSearch(kWatchedJql, keys, false))
            append(*outcome, section, *issues);
    } else if (section.contains(u"INTERNAL"_s)) {
        if (const auto issues = co_await internalIssues(keys))
            append(*outcome, section, *issues);
    }
}

} // namespace

// Entries that do not look like an issue key are dropped: from "ABC-1", "x y" and "DEF-2" only the
// first and last are quoted and joined by a comma. If none is left, the text is "key in ()".
QString IssuePickerGroupBuilder::favoritesJql(const QStringList &keys)
{
    QStringList quoted;
    for (const QString &key : keys) {
        if (isIssueKey(key))
            quoted << network::Jql::quote(key);
    }
    return u"key in ("_s + quoted.join(u',') + u')';
}

// When the favourites or the preference cannot be read, the method returns early with
// stoppedBecause set and without groups. A single failed group does not stop the others. All
// requests are awaited in turn, so the groups come out in a fixed order.
QCoro::Task<IssuePickerGroupsOutcome> IssuePickerGroupBuilder::getIssuePickerFilters()
{
    IssuePickerGroupsOutcome outcome;
    // 1. The favourites: a JSON array of keys, else no group at all.
    std::optional<json::JsonValue> favorites;
    try {
        favorites = co_await TempoApiCalls::getTempoFavoriteIssues();
    } catch (const std::exception &) {
    }
    // An exception above leaves the optional empty, so a failed request and an answer that is not
    // an array leave by the same exit. An empty array is valid and the work goes on.
    if (!favorites || !favorites->node().isList()) {
        outcome.stoppedBecause = u"the Tempo favourites could not be read"_s;
        co_return outcome;
    }
    for (const json::Node &item : favorites->node().items([](const json::Node &n) { return n; })) {
        // Entries that are not text are skipped without failing the rest.
        if (item.isText())
            outcome.favoriteIssueKeys << item.toText();
    }
    // 2. The saved sections.
    TempoApiCalls::Reply preference;
    try {
        preference = co_await TempoApiCalls::getTempoTimesheetIssuePicker();
    } catch (const std::exception &) {
    }
    // As with the favourites, a thrown error and an empty reply are treated alike.
    if (!preference) {
        outcome.stoppedBecause = u"the issue-picker preference could not be read"_s;
        co_return outcome;
    }
    const QStringList keys = outcome.favoriteIssueKeys;
    if (preference->statusCode == 404) {
        // 3. Never set: the five default groups.
        if (const auto issues = co_await defaultSearch(kRecentJql, keys, false))
            append(outcome, u"Recent"_s, *issues);
        if (const auto issues = co_await defaultSearch(kAssignedJql, keys, false))
            append(outcome, u"Assigned"_s, *issues);
        if (const auto issues = co_await defaultSearch(favoritesJql(keys), keys, true))
            append(outcome, u"Favorite"_s, *issues, true);
        else
            favoriteFailed(outcome, true);
        if (const auto issues = co_await defaultSearch(kWatchedJql, keys, false))
            append(outcome, u"Watched"_s, *issues);
        if (const auto issues = co_await internalIssues(keys))
            append(outcome, u"Internal"_s, *issues);
        co_return outcome;
    }
    // Only 404 means that nothing was saved. Other statuses stop here, so that an error is not
    // mistaken for a user without settings and answered with the default groups.
    if (preference->statusCode != 200) {
        outcome.stoppedBecause = u"the issue-picker preference answered "_s + QString::number(preference->statusCode);
        co_return outcome;
    }
    // 4. One group per saved section, in the saved order.
    try {
        const json::JsonValue body = network::mapping::bodyJson(*preference);
        body.node().object("value", [&](const json::Node &value) {
            value.list("sections", [&](const json::Node &s) {
                outcome.sections << s.toText();
                return 0;
            });
            return 0;
        });
    } catch (const std::exception &e) {
        // Sections are added while the body is being read, so a fault halfway leaves a partial
        // list. It is cleared so that the caller sees either all sections or none.
        outcome.sections.clear();
        outcome.stoppedBecause = u"the issue-picker preference is malformed: "_s + QString::fromUtf8(e.what());
        co_return outcome;
    }
    // The loop walks its own copy because handleSection() gets a pointer to the same outcome.
    const QStringList sections = outcome.sections;
    for (const QString &section : sections)
        co_await handleSection(section, &outcome);
    co_return outcome;
}

// Adds one group in every case, so the groups keep the order of the searches. The reply's hits
// follow the issues passed in; with a status other than 200 the group holds just the passed ones.
void IssuePickerGroupBuilder::fillTheFilterWithIssues(const QVariant &reply, QList<TempoLogTimeIssue> issues,
                                                      const QString &name, QList<TempoLogTimeFilter> &filters)
{
    TempoLogTimeFilter group;
    group.filterName = name;
    try {
        const auto response = network::mapping::responseIn(reply);
        if (response && response->statusCode == 200) {
            const json::JsonValue body = network::mapping::bodyJson(*response);
            body.node().optList("issues", [&](const json::Node &hit) {
                TempoLogTimeIssue issue;
                issue.key = hit.optText("key");
                issue.id = hit.optText("id");
                issue.isFavorite = false;
                hit.object("fields", [&](const json::Node &fields) {
                    issue.summary = fields.optText("summary");
                    // There are two layers of optional: the outer is empty without an issue type,
                    // the inner without an icon URL. Either case ends as an empty text.
                    issue.iconUrl = fields.optObject("issuetype", [](const json::Node &type) {
                                              return type.optText("iconUrl");
                                          })
                                        .value_or(std::nullopt)
                                        .value_or(QString());
                    return 0;
                });
                issues.push_back(issue);
                return 0;
            });
        }
        group.issues = std::move(issues);
    } catch (const std::exception &e) {
        qCDebug(lcTempoPicker) << "a Cloud picker search could not be read:" << e.what();
        // A reply that breaks off while being read gives an empty group under its name. The issues
        // passed in and the hits read so far are dropped too.
        group.issues = {};
    }
    filters.push_back(std::move(group));
}

// A request that throws discards all groups, including those already filled, whereas a reply that
// merely cannot be read costs only its own group, because fillTheFilterWithIssues() catches that
// itself.
QCoro::Task<IssuePickerGroupsOutcome> IssuePickerGroupBuilder::getCloudInitialIssues()
{
    IssuePickerGroupsOutcome outcome;
    struct Search {
        QString name;
        bool assigned, watched, internal;
    };
    // The order of this list is the order of the groups. The flags select the search, and Recent
    // is the one with none set.
    const QList<Search> searches{{u"Recent"_s, false, false, false},
                                 {u"Internal"_s, false, false, true},
                                 {u"Assigned"_s, true, false, false},
                                 {u"Watched"_s, false, true, false}};
    try {
        for (const Search &s : searches) {
            const QVariant reply = co_await IssuesApiCalls::getCloudInitialIssues(s.assigned, s.watched, s.internal);
            fillTheFilterWithIssues(reply, {}, s.name, outcome.filters);
        }
    } catch (const std::exception &e) {
        outcome.filters = {};
        outcome.stoppedBecause = u"a Cloud picker search failed: "_s + QString::fromUtf8(e.what());
    }
    co_return outcome;
}

namespace {

// Puts an empty favourites group where each recorded failure left a gap and corrects
// favoritesGroup to match. With sections false, failures from saved sections are passed over. The
// records are expected in rising position, as the build creates them.
void applyFallbacks(IssuePickerGroupsOutcome &outcome, bool sections)
{
    // A failure's position counts the groups built before it; each insertion
    // moves the later ones by one.
    int favorites = outcome.favoritesGroup;
    int before = 0;
    // Counts the failures that lie before the favourites group. Equal positions count as before
    // it, since a failure recorded after that group would have a position at least one higher.
    for (const auto &failure : std::as_const(outcome.favoriteFailures))
        before += (favorites >= 0 && failure.position <= favorites) ? 1 : 0;
    // Assumes that all counted gaps will be filled: a group at index 1 with one failure at
    // position 0 is moved to 2 in advance.
    if (favorites >= 0)
        favorites += before;
    qsizetype offset = 0;
    for (const auto &failure : std::as_const(outcome.favoriteFailures)) {
        if (!failure.defaultGroup && !sections) {
            // This failure gets no group, so the shift counted for it above is taken back.
            if (outcome.favoritesGroup >= 0 && failure.position <= outcome.favoritesGroup)
                --favorites;
            continue;
        }
        // Positions refer to the list before any insertion. Two failures at position 1 go to 1 and
        // then to 1 + 1 = 2.
        const qsizetype at = failure.position + offset;
        TempoLogTimeFilter empty;
        empty.filterName = favoriteGroupName();
        outcome.filters.insert(at, empty);
        ++offset;
        // The index points to the first favourites group, real or empty. In the case of a real one
        // moved to 2 and an insertion at 0, it becomes 0; with no real one, the first insertion
        // sets it.
        if (favorites < 0 || at < favorites)
            favorites = int(at);
    }
    outcome.favoritesGroup = favorites;
    // With the records gone, a second call inserts nothing more and leaves the index as it is.
    outcome.favoriteFailures.clear();
}

} // namespace

// Every recorded failure gets an empty group here, from the default groups and from saved sections
// alike.
void IssuePickerGroupBuilder::applyLogTimeFallbacks(IssuePickerGroupsOutcome &outcome) { applyFallbacks(outcome, true); }

// Only a failure among the default groups is filled in; a saved favourites section that failed
// stays out of the list.
void IssuePickerGroupBuilder::applyPlanTimeFallbacks(IssuePickerGroupsOutcome &outcome)
{
    applyFallbacks(outcome, false);
}

} // namespace orvane::tempo
