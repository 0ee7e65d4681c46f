#include "app/local_data/local_database/tables/user_table.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/row_text.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::userTable()
{
    static const TableSchema table{
        u"user_table"_s,
        {
            autoKeyColumn(u"user_id"_s),
            textColumn(u"base_url"_s),
            textColumn(u"key"_s),
            textColumn(u"tempo_cloud_authentication_token"_s),
            textColumn(u"username"_s),
            textColumn(u"authentication"_s),
            textColumn(u"authentication_type"_s),
            textColumn(u"email_address"_s),
            textColumn(u"account_id"_s),
            textColumn(u"display_name"_s),
            textColumn(u"time_zone"_s),
            textColumn(u"avatar_u_r_l"_s),
            textColumn(u"jira_version"_s),
            dateTimeColumn(u"time_date"_s),
            textColumn(u"signature"_s, 0, u"'Sent from Velmora'"_s),
            booleanColumn(u"is_cloud"_s, false, u"0"_s),
            booleanColumn(u"is_logged_in"_s, false, u"1"_s),
            textColumn(u"cloud_custom_domain_url"_s),
        },
        {},
    };
    return table;
}

// --- User ---

User User::copyWith(const Changes &changes) const
{
    User copy = *this;
    copy.key = changes.key.valueOr(key);
    copy.tempoCloudAuthenticationToken = changes.tempoCloudAuthenticationToken.valueOr(tempoCloudAuthenticationToken);
    copy.emailAddress = changes.emailAddress.valueOr(emailAddress);
    copy.displayName = changes.displayName.valueOr(displayName);
    copy.signature = changes.signature.valueOr(signature);
    return copy;
}

json::JsonValue User::toJson() const
{
    json::ObjectWriter out;
    out.add("userId", userId);
    out.add("baseUrl", baseUrl);
    out.add("key", key);
    out.add("tempoCloudAuthenticationToken",
            tempoCloudAuthenticationToken ? std::optional(kSecretMask) : std::nullopt);
    out.add("username", username);
    out.add("authentication", authentication ? std::optional(kSecretMask) : std::nullopt);
    out.add("authenticationType", authenticationType);
    out.add("emailAddress", emailAddress);
    out.add("accountId", accountId);
    out.add("displayName", displayName);
    out.add("timeZone", timeZone);
    out.add("avatarURL", avatarURL);
    out.add("jiraVersion", jiraVersion);
    out.add("timeDate", timeDate ? std::optional<qint64>(timeDate->toMSecsSinceEpoch()) : std::nullopt);
    out.add("signature", signature);
    out.add("isCloud", isCloud);
    out.add("isLoggedIn", isLoggedIn);
    out.add("cloudCustomDomainUrl", cloudCustomDomainUrl);
    return std::move(out).build();
}

QString User::toString() const
{
    return RowText("User")
        .add("userId", userId)
        .add("baseUrl", baseUrl)
        .add("key", key)
        .addSecret("tempoCloudAuthenticationToken", tempoCloudAuthenticationToken)
        .add("username", username)
        .addSecret("authentication", authentication)
        .add("authenticationType", authenticationType)
        .add("emailAddress", emailAddress)
        .add("accountId", accountId)
        .add("displayName", displayName)
        .add("timeZone", timeZone)
        .add("avatarURL", avatarURL)
        .add("jiraVersion", jiraVersion)
        .add("timeDate", timeDate)
        .add("signature", signature)
        .add("isCloud", isCloud)
        .add("isLoggedIn", isLoggedIn)
        .add("cloudCustomDomainUrl", cloudCustomDomainUrl)
        .text();
}

User User::fromRow(const SqlRow &row)
{
    User u;
    u.userId = row.integer("user_id");
    u.baseUrl = row.text("base_url");
    u.key = row.text("key");
    u.tempoCloudAuthenticationToken = row.text("tempo_cloud_authentication_token");
    u.username = row.text("username");
    u.authentication = row.text("authentication");
    u.authenticationType = row.text("authentication_type");
    u.emailAddress = row.text("email_address");
    u.accountId = row.text("account_id");
    u.displayName = row.text("display_name");
    u.timeZone = row.text("time_zone");
    u.avatarURL = row.text("avatar_u_r_l");
    u.jiraVersion = row.text("jira_version");
    u.timeDate = row.dateTime("time_date");
    u.signature = row.text("signature");
    u.isCloud = row.flag("is_cloud").value_or(false);
    u.isLoggedIn = row.flag("is_logged_in").value_or(true);
    u.cloudCustomDomainUrl = row.text("cloud_custom_domain_url");
    return u;
}

SqlAssignments User::columns(bool withAbsent) const
{
    AssignmentList out(withAbsent);
    out.put("base_url", baseUrl);
    out.put("key", key);
    out.put("tempo_cloud_authentication_token", tempoCloudAuthenticationToken);
    out.put("username", username);
    out.put("authentication", authentication);
    out.put("authentication_type", authenticationType);
    out.put("email_address", emailAddress);
    out.put("account_id", accountId);
    out.put("display_name", displayName);
    out.put("time_zone", timeZone);
    out.put("avatar_u_r_l", avatarURL);
    out.put("jira_version", jiraVersion);
    out.put("time_date", timeDate);
    out.put("signature", signature);
    out.put("is_cloud", std::optional<bool>(isCloud));
    out.put("is_logged_in", std::optional<bool>(isLoggedIn));
    out.put("cloud_custom_domain_url", cloudCustomDomainUrl);
    return out.take();
}

size_t qHash(const User &u, size_t seed)
{
    size_t h = seed;
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2); };
    mix(hashOptional(u.userId));
    for (const auto *text : {&u.baseUrl, &u.key, &u.tempoCloudAuthenticationToken, &u.username, &u.authentication,
                             &u.authenticationType, &u.emailAddress, &u.accountId, &u.displayName, &u.timeZone,
                             &u.avatarURL, &u.jiraVersion})
        mix(hashOptional(*text));
    mix(hashOptional(u.timeDate));
    mix(hashOptional(u.signature));
    mix(::qHash(u.isCloud));
    mix(::qHash(u.isLoggedIn));
    mix(hashOptional(u.cloudCustomDomainUrl));
    return h;
}

// --- UserTableCompanion ---

SqlAssignments UserTableCompanion::assignments() const
{
    AssignmentList out;
    auto put = [&](const char *column, const auto &value) {
        if (value.present())
            out.add(column, value.value());
    };
    put("user_id", userId);
    put("base_url", baseUrl);
    put("key", key);
    put("tempo_cloud_authentication_token", tempoCloudAuthenticationToken);
    put("username", username);
    put("authentication", authentication);
    put("authentication_type", authenticationType);
    put("email_address", emailAddress);
    put("account_id", accountId);
    put("display_name", displayName);
    put("time_zone", timeZone);
    put("avatar_u_r_l", avatarURL);
    put("jira_version", jiraVersion);
    put("time_date", timeDate);
    put("signature", signature);
    put("is_cloud", isCloud);
    put("is_logged_in", isLoggedIn);
    put("cloud_custom_domain_url", cloudCustomDomainUrl);
    return out.take();
}

// --- operations ---

namespace {

const QString kUserTable = u"user_table"_s;

qint64 requireUserId(const User &row)
{
    if (!row.userId)
        throw DatabaseError(DatabaseError::Kind::InvalidRow, u"the account row has no user_id"_s);
    return *row.userId;
}

qint64 insertUserRow(SqliteConnection &db, const User &row)
{
    SqlAssignments values;
    if (row.userId)
        values.push_back({u"user_id"_s, QVariant(*row.userId)});
    values += row.columns(false);
    return db.insertRow(AppDatabase::userTable(), values);
}

} // namespace

QCoro::Task<int> AppDatabase::getUsersCount()
{
    return run<int>(
        [](SqliteConnection &db) { return int(db.scalar(u"SELECT COUNT(*) FROM \"user_table\";"_s)); });
}

QCoro::Task<User> AppDatabase::getUser(qint64 userId)
{
    return run<User>([userId](SqliteConnection &db) {
        return db.selectSingle(u"SELECT * FROM \"user_table\" WHERE \"user_id\" = ?;"_s, {userId}, &User::fromRow);
    });
}

QCoro::Task<qint64> AppDatabase::insertUser(User row)
{
    return run<qint64>([row](SqliteConnection &db) { return insertUserRow(db, row); }, {kUserTable});
}

QCoro::Task<bool> AppDatabase::checkUser(QString baseUrl, QString username)
{
    return run<bool>([baseUrl, username](SqliteConnection &db) {
        return db.scalar(u"SELECT COUNT(*) FROM \"user_table\" WHERE \"base_url\" = ? AND \"username\" = ?;"_s,
                         {baseUrl, username})
               > 0;
    });
}

QCoro::Task<int> AppDatabase::deleteUserWithUsername(QString baseUrl, QString username)
{
    return run<int>(
        [baseUrl, username](SqliteConnection &db) {
            return db.deleteRows(userTable(), u"\"base_url\" = ? AND \"username\" = ?"_s, {baseUrl, username});
        },
        {kUserTable});
}

QCoro::Task<qint64> AppDatabase::replaceUserWithUsername(User row)
{
    return run<qint64>(
        [row](SqliteConnection &db) {
            return db.transaction([&] {
                db.deleteRows(userTable(), u"\"base_url\" = ? AND \"username\" = ?"_s,
                              {sqlValue(row.baseUrl), sqlValue(row.username)});
                return insertUserRow(db, row);
            });
        },
        {kUserTable});
}

QCoro::Task<bool> AppDatabase::updateUser(User row)
{
    return run<bool>(
        [row](SqliteConnection &db) {
            return db.updateRows(userTable(), row.columns(true), u"\"user_id\" = ?"_s, {sqlValue(row.userId)}) > 0;
        },
        {kUserTable});
}

QCoro::Task<> AppDatabase::updateUserTimeDate(User row)
{
    UserTableCompanion change;
    change.timeDate = QDateTime::currentDateTime();
    return discardResult(run<int>(
        [row, change](SqliteConnection &db) {
            return db.updateRows(userTable(), change.assignments(), u"\"user_id\" = ?"_s, {requireUserId(row)});
        },
        {kUserTable}));
}

QCoro::Task<> AppDatabase::updateUserState(User row)
{
    // Signed out: the row stays (signing in again is one step), its
    // credential and Tempo token go.
    UserTableCompanion change;
    change.isLoggedIn = false;
    change.authentication = std::nullopt;
    change.tempoCloudAuthenticationToken = std::nullopt;
    return discardResult(run<int>(
        [row, change](SqliteConnection &db) {
            return db.updateRows(userTable(), change.assignments(), u"\"user_id\" = ?"_s, {requireUserId(row)});
        },
        {kUserTable}));
}

std::unique_ptr<WatchStream<User>> AppDatabase::getAllUsers()
{
    return watch<User>({kUserTable}, [](SqliteConnection &db) {
        return db.select(u"SELECT * FROM \"user_table\" ORDER BY \"display_name\" DESC;"_s, {}, &User::fromRow);
    });
}

QCoro::Task<int> AppDatabase::deleteUser(User row)
{
    return run<int>(
        [id = sqlValue(row.userId)](SqliteConnection &db) {
            return db.deleteRows(userTable(), u"\"user_id\" = ?"_s, {id});
        },
        {kUserTable});
}

} // namespace orvane::local_data
