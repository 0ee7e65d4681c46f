#include "app/local_data/local_database/tables/filters_table.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/row_text.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::filtersTable()
{
    static const TableSchema table{
        u"filters_table"_s,
        {
            autoKeyColumn(u"id"_s),
            integerColumn(u"user_id"_s),
            textColumn(u"filter_id"_s),
            textColumn(u"filter_name"_s, 100),
        },
        {},
    };
    return table;
}

json::JsonValue Filters::toJson() const
{
    json::ObjectWriter out;
    out.add("id", id);
    out.add("userId", userId);
    out.add("filterId", filterId);
    out.add("filterName", filterName);
    return std::move(out).build();
}

QString Filters::toString() const
{
    return RowText("Filters")
        .add("id", id)
        .add("userId", userId)
        .add("filterId", filterId)
        .add("filterName", filterName)
        .text();
}

Filters Filters::fromRow(const SqlRow &row)
{
    return {row.integer("id"), row.integer("user_id"), row.text("filter_id"), row.text("filter_name")};
}

SqlAssignments Filters::columns(bool withAbsent) const
{
    AssignmentList out;
    if (withAbsent) {
        out.add("user_id", userId).add("filter_id", filterId).add("filter_name", filterName);
    } else {
        out.addIfPresent("user_id", userId).addIfPresent("filter_id", filterId).addIfPresent("filter_name", filterName);
    }
    return out.take();
}

size_t qHash(const Filters &r, size_t seed)
{
    return qHashMulti(seed, hashOptional(r.id), hashOptional(r.userId), hashOptional(r.filterId),
                      hashOptional(r.filterName));
}

namespace {
const QString kFiltersTable = u"filters_table"_s;
const QString kFavoriteFiltersTable = u"favorite_filters_table"_s;

qint64 insertFilterRow(SqliteConnection &db, const Filters &row)
{
    SqlAssignments values;
    if (row.id)
        values.push_back({u"id"_s, QVariant(*row.id)});
    values += row.columns(false);
    return db.insertRow(AppDatabase::filtersTable(), values);
}
} // namespace

std::unique_ptr<WatchStream<Filters>> AppDatabase::getAllBoardFilters(qint64 userId)
{
    return watch<Filters>({kFiltersTable}, [userId](SqliteConnection &db) {
        return db.select(u"SELECT * FROM \"filters_table\" WHERE \"user_id\" = ? ORDER BY \"filter_id\" DESC;"_s,
                         {userId}, &Filters::fromRow);
    });
}

QCoro::Task<qint64> AppDatabase::insertBoardFilter(Filters row)
{
    return run<qint64>([row](SqliteConnection &db) { return insertFilterRow(db, row); }, {kFiltersTable});
}

QCoro::Task<int> AppDatabase::deleteBoardFilter(Filters row)
{
    return run<int>(
        [id = sqlValue(row.id)](SqliteConnection &db) {
            return db.deleteRows(filtersTable(), u"\"id\" = ?"_s, {id});
        },
        {kFiltersTable});
}

QCoro::Task<> AppDatabase::replaceBoardFilters(qint64 userId, QStringList boardFilterIds, QList<Filters> active)
{
    return discardResult(run<int>(
        [userId, boardFilterIds, active](SqliteConnection &db) {
            for (Filters row : active) {
                row.id.reset();
                row.userId = userId;
                validateLengths(filtersTable(), row.columns(false));
            }
            return db.transaction([&] {
                for (const QString &filterId : boardFilterIds)
                    db.deleteRows(filtersTable(), u"\"user_id\" = ? AND \"filter_id\" = ?"_s, {userId, filterId});
                for (Filters row : active) {
                    row.id.reset();
                    row.userId = userId;
                    insertFilterRow(db, row);
                }
                return int(active.size());
            });
        },
        {kFiltersTable}));
}

// --- favourite filters ---

const TableSchema &AppDatabase::favoriteFiltersTable()
{
    static const TableSchema table{
        u"favorite_filters_table"_s,
        {
            integerColumn(u"current_click_times_stamp"_s, QString::number(QDateTime::currentMSecsSinceEpoch())),
            textColumn(u"filter_u_r_l"_s),
            textColumn(u"filter_name"_s, 100),
            integerColumn(u"user_i_d"_s),
        },
        {u"filter_u_r_l"_s},
    };
    return table;
}

json::JsonValue FavoriteFilters::toJson() const
{
    json::ObjectWriter out;
    out.add("currentClickTimesStamp", currentClickTimesStamp);
    out.add("filterURL", filterURL);
    out.add("filterName", filterName);
    out.add("userID", userID);
    return std::move(out).build();
}

QString FavoriteFilters::toString() const
{
    return RowText("FavoriteFilters")
        .add("currentClickTimesStamp", currentClickTimesStamp)
        .add("filterURL", filterURL)
        .add("filterName", filterName)
        .add("userID", userID)
        .text();
}

FavoriteFilters FavoriteFilters::fromRow(const SqlRow &row)
{
    return {row.integer("current_click_times_stamp"), row.text("filter_u_r_l"), row.text("filter_name"),
            row.integer("user_i_d")};
}

SqlAssignments FavoriteFilters::columns(bool withAbsent) const
{
    AssignmentList out;
    if (withAbsent) {
        out.add("current_click_times_stamp", currentClickTimesStamp)
            .add("filter_u_r_l", filterURL)
            .add("filter_name", filterName)
            .add("user_i_d", userID);
    } else {
        out.addIfPresent("current_click_times_stamp", currentClickTimesStamp)
            .addIfPresent("filter_u_r_l", filterURL)
            .addIfPresent("filter_name", filterName)
            .addIfPresent("user_i_d", userID);
    }
    return out.take();
}

size_t qHash(const FavoriteFilters &r, size_t seed)
{
    return qHashMulti(seed, hashOptional(r.currentClickTimesStamp), hashOptional(r.filterURL),
                      hashOptional(r.filterName), hashOptional(r.userID));
}

QCoro::Task<bool> AppDatabase::updateFavoriteFilter(FavoriteFilters row)
{
    return run<bool>(
        [row](SqliteConnection &db) {
            SqlAssignments values = row.columns(true);
            values.removeIf([](const SqlAssignment &a) { return a.column == u"filter_u_r_l"_s; });
            return db.updateRows(favoriteFiltersTable(), values, u"\"filter_u_r_l\" = ?"_s,
                                 {sqlValue(row.filterURL)})
                   > 0;
        },
        {kFavoriteFiltersTable});
}

} // namespace orvane::local_data
