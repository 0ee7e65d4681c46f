#include "app/local_data/local_database/app_database.h"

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
            textColumn(u"item_name"_s, 100),
            textColumn(u"project_type"_s),
            integerColumn(u"user_i_d"_s),
            integerColumn(u"project_i_d"_s),
            booleanColumn(u"sprint_support_enabled"_s),
        },
        {u"item_u_r_l"_s},
    };
    return table;
}

} // namespace orvane::local_data
