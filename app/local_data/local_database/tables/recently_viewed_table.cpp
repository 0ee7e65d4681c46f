#include "app/local_data/local_database/tables/recently_viewed_table.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/row_text.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

// The click time stamp's declared default is the moment the table
// description is first built in this process, as stored schemas carry it.
const TableSchema &AppDatabase::recentlyViewedTable()
{
    static const TableSchema table{
        u"recently_viewed_table"_s,
        {
            integerColumn(u"current_click_times_stamp"_s, QString::number(QDateTime::currentMSecsSinceEpoch())),
            textColumn(u"item_u_r_l"_s),
            textColumn(u"item_icon_u_r_l"_s),
            textColumn(u"item_type"_s),
            textColumn(u"item_keys"_s),
            textColumn(u"item_name"_s, RecentlyViewed::kMaxNameLength),
            textColumn(u"project_type"_s),
            integerColumn(u"user_i_d"_s),
            integerColumn(u"project_i_d"_s),
            booleanColumn(u"sprint_support_enabled"_s),
        },
        {u"user_i_d"_s, u"item_u_r_l"_s},
    };
    return table;
}

QString RecentlyViewed::issueName(const QString &summary)
{
    return summary.size() <= kMaxNameLength ? summary : summary.left(kCutSummaryLength);
}

json::JsonValue RecentlyViewed::toJson() const
{
    json::ObjectWriter out;
    out.add("currentClickTimesStamp", currentClickTimesStamp);
    out.add("itemURL", itemURL);
    out.add("itemIconURL", itemIconURL);
    out.add("itemType", itemType);
    out.add("itemKeys", itemKeys);
    out.add("itemName", itemName);
    out.add("projectType", projectType);
    out.add("userID", userID);
    out.add("projectID", projectID);
    out.add("sprintSupportEnabled", sprintSupportEnabled);
    return std::move(out).build();
}

QString RecentlyViewed::toString() const
{
    return RowText("RecentlyViewed")
        .add("currentClickTimesStamp", currentClickTimesStamp)
        .add("itemURL", itemURL)
        .add("itemIconURL", itemIconURL)
        .add("itemType", itemType)
        .add("itemKeys", itemKeys)
        .add("itemName", itemName)
        .add("projectType", projectType)
        .add("userID", userID)
        .add("projectID", projectID)
        .add("sprintSupportEnabled", sprintSupportEnabled)
        .text();
}

RecentlyViewed RecentlyViewed::fromRow(const SqlRow &row)
{
    return {row.integer("current_click_times_stamp"),
            row.text("item_u_r_l"),
            row.text("item_icon_u_r_l"),
            row.text("item_type"),
            row.text("item_keys"),
            row.text("item_name"),
            row.text("project_type"),
            row.integer("user_i_d"),
            row.integer("project_i_d"),
            row.flag("sprint_support_enabled")};
}

SqlAssignments RecentlyViewed::columns(bool withAbsent) const
{
    AssignmentList out(withAbsent);
    out.put("current_click_times_stamp", currentClickTimesStamp);
    out.put("item_u_r_l", itemURL);
    out.put("item_icon_u_r_l", itemIconURL);
    out.put("item_type", itemType);
    out.put("item_keys", itemKeys);
    out.put("item_name", itemName);
    out.put("project_type", projectType);
    out.put("user_i_d", userID);
    out.put("project_i_d", projectID);
    out.put("sprint_support_enabled", sprintSupportEnabled);
    return out.take();
}

size_t qHash(const RecentlyViewed &r, size_t seed)
{
    return qHashMulti(seed, hashOptional(r.currentClickTimesStamp), hashOptional(r.itemURL),
                      hashOptional(r.itemIconURL), hashOptional(r.itemType), hashOptional(r.itemKeys),
                      hashOptional(r.itemName), hashOptional(r.projectType), hashOptional(r.userID),
                      hashOptional(r.projectID), hashOptional(r.sprintSupportEnabled));
}

namespace {

const QString kRecentlyViewedTable = u"recently_viewed_table"_s;

std::unique_ptr<WatchStream<RecentlyViewed>> watchRecent(AppDatabase *db, qint64 userId, const char *typeCondition)
{
    const QString sql = u"SELECT * FROM \"recently_viewed_table\" WHERE \"user_i_d\" = ? AND \"item_type\" "_s
                        + QString::fromLatin1(typeCondition)
                        + u" ('issue', 'support') ORDER BY \"current_click_times_stamp\" DESC;"_s;
    return db->watch<RecentlyViewed>({kRecentlyViewedTable}, [sql, userId](SqliteConnection &c) {
        return c.select(sql, {userId}, &RecentlyViewed::fromRow);
    });
}

} // namespace

QCoro::Task<> AppDatabase::insertRecentItems(RecentlyViewed row)
{
    return discardResult(run<int>(
        [row](SqliteConnection &db) {
            SqlAssignments values = row.columns(false);
            SqlAssignments key;
            // Keyed on the account and the URL: two accounts (or two sites
            // with the same dashboard path) keep their own rows.
            SqlAssignment user{u"user_i_d"_s, QVariant()};
            SqlAssignment url{u"item_u_r_l"_s, QVariant()};
            values.removeIf([&](const SqlAssignment &a) {
                if (a.column == u"user_i_d"_s)
                    user = a;
                else if (a.column == u"item_u_r_l"_s)
                    url = a;
                else
                    return false;
                return true;
            });
            key = {user, url};
            db.upsertRow(recentlyViewedTable(), key, values);
            return 1;
        },
        {kRecentlyViewedTable}));
}

std::unique_ptr<WatchStream<RecentlyViewed>> AppDatabase::getAllRecentItems(qint64 userId)
{
    return watchRecent(this, userId, "NOT IN");
}

std::unique_ptr<WatchStream<RecentlyViewed>> AppDatabase::getAllRecentIssues(qint64 userId)
{
    return watchRecent(this, userId, "IN");
}

} // namespace orvane::local_data
