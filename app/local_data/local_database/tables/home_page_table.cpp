#include "app/local_data/local_database/tables/home_page_table.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/row_text.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::homePageTable()
{
    static const TableSchema table{
        u"home_page_table"_s,
        {
            integerColumn(u"user_id"_s),
            textColumn(u"home_page_id"_s),
            textColumn(u"home_page_key"_s),
            textColumn(u"home_page_title"_s),
        },
        {u"user_id"_s},
    };
    return table;
}

namespace {

template <class T>
QString companionText(const ColumnValue<T> &value)
{
    if (!value.present())
        return u"absent"_s;
    if (!value.value())
        return u"null"_s;
    if constexpr (std::is_same_v<T, QString>)
        return *value.value();
    else
        return QString::number(*value.value());
}

} // namespace

QString HomePageTableCompanion::toString() const
{
    return u"HomePageTableCompanion(userId: "_s + companionText(userId) + u", homePageId: "_s
           + companionText(homePageId) + u", homePageKey: "_s + companionText(homePageKey) + u", homePageTitle: "_s
           + companionText(homePageTitle) + u")"_s;
}

SqlAssignments HomePageTableCompanion::assignments() const
{
    AssignmentList out;
    if (userId.present())
        out.add("user_id", userId.value());
    if (homePageId.present())
        out.add("home_page_id", homePageId.value());
    if (homePageKey.present())
        out.add("home_page_key", homePageKey.value());
    if (homePageTitle.present())
        out.add("home_page_title", homePageTitle.value());
    return out.take();
}

HomePageTableCompanion HomePageItem::toCompanion() const
{
    HomePageTableCompanion c;
    if (userId)
        c.userId = userId;
    if (homePageId)
        c.homePageId = homePageId;
    if (homePageKey)
        c.homePageKey = homePageKey;
    if (homePageTitle)
        c.homePageTitle = homePageTitle;
    return c;
}

json::JsonValue HomePageItem::toJson() const
{
    json::ObjectWriter out;
    out.add("userId", userId);
    out.add("homePageId", homePageId);
    out.add("homePageKey", homePageKey);
    out.add("homePageTitle", homePageTitle);
    return std::move(out).build();
}

QString HomePageItem::toString() const
{
    return RowText("HomePageItem")
        .add("userId", userId)
        .add("homePageId", homePageId)
        .add("homePageKey", homePageKey)
        .add("homePageTitle", homePageTitle)
        .text();
}

HomePageItem HomePageItem::fromRow(const SqlRow &row)
{
    return {row.integer("user_id"), row.text("home_page_id"), row.text("home_page_key"),
            row.text("home_page_title")};
}

size_t qHash(const HomePageItem &r, size_t seed)
{
    return qHashMulti(seed, hashOptional(r.userId), hashOptional(r.homePageId), hashOptional(r.homePageKey),
                      hashOptional(r.homePageTitle));
}

QCoro::Task<> AppDatabase::insertHomePageItem(HomePageItem item)
{
    return discardResult(run<int>(
        [item](SqliteConnection &db) {
            SqlAssignments values = item.toCompanion().assignments();
            SqlAssignments key;
            values.removeIf([&key](const SqlAssignment &a) {
                if (a.column != u"user_id"_s)
                    return false;
                key.push_back(a);
                return true;
            });
            if (key.isEmpty())
                key.push_back({u"user_id"_s, QVariant()});
            db.upsertRow(homePageTable(), key, values);
            return 1;
        },
        {u"home_page_table"_s}));
}

} // namespace orvane::local_data
