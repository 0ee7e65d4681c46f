#include "app/local_data/local_database/app_database.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::recentProjectsTable()
{
    static const TableSchema table{
        u"recent_projects_table"_s,
        {
            integerColumn(u"current_click_times_stamp"_s, QString::number(QDateTime::currentMSecsSinceEpoch())),
            textColumn(u"project_u_r_l"_s),
            textColumn(u"project_name"_s, 100),
            textColumn(u"icon_path"_s, 1000),
            textColumn(u"project_image_url"_s, 1000),
            textColumn(u"priority_key"_s, 100),
            textColumn(u"leader_name"_s, 100),
            textColumn(u"project_key"_s, 100),
            integerColumn(u"user_i_d"_s),
            integerColumn(u"project_i_d"_s),
        },
        {u"project_u_r_l"_s},
    };
    return table;
}

} // namespace orvane::local_data
