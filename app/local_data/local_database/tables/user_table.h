#pragma once

// user_table: one row per account the user has signed in with.

#include "app/core/json/json.h"
#include "app/local_data/local_database/column_value.h"
#include "app/local_data/local_database/table_schema.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::local_data {

class SqlRow;

struct User {
    std::optional<qint64> userId;
    std::optional<QString> baseUrl;
    std::optional<QString> key;
    std::optional<QString> tempoCloudAuthenticationToken;
    std::optional<QString> username;
    std::optional<QString> authentication;
    std::optional<QString> authenticationType;
    std::optional<QString> emailAddress;
    std::optional<QString> accountId;
    std::optional<QString> displayName;
    std::optional<QString> timeZone;
    std::optional<QString> avatarURL;
    std::optional<QString> jiraVersion;
    std::optional<QDateTime> timeDate;
    std::optional<QString> signature;
    bool isCloud = false;
    bool isLoggedIn = true;
    std::optional<QString> cloudCustomDomainUrl;

    // The fields copyWith may replace; an absent one is copied unchanged.
    struct Changes {
        ColumnValue<QString> key = {};
        ColumnValue<QString> tempoCloudAuthenticationToken = {};
        ColumnValue<QString> emailAddress = {};
        ColumnValue<QString> displayName = {};
        ColumnValue<QString> signature = {};
    };
    User copyWith(const Changes &changes) const;

    // The JSON and text forms show a mask for the credential and the Tempo token.
    json::JsonValue toJson() const;
    QString toString() const;

    static User fromRow(const SqlRow &row);
    // Every column but user_id (absent fields as NULL), or only the present ones.
    SqlAssignments columns(bool withAbsent) const;

    friend bool operator==(const User &, const User &) = default;
};

size_t qHash(const User &user, size_t seed = 0);

// A partial row of user_table: only the given columns are written.
struct UserTableCompanion {
    ColumnValue<qint64> userId;
    ColumnValue<QString> baseUrl;
    ColumnValue<QString> key;
    ColumnValue<QString> tempoCloudAuthenticationToken;
    ColumnValue<QString> username;
    ColumnValue<QString> authentication;
    ColumnValue<QString> authenticationType;
    ColumnValue<QString> emailAddress;
    ColumnValue<QString> accountId;
    ColumnValue<QString> displayName;
    ColumnValue<QString> timeZone;
    ColumnValue<QString> avatarURL;
    ColumnValue<QString> jiraVersion;
    ColumnValue<QDateTime> timeDate;
    ColumnValue<QString> signature;
    ColumnValue<bool> isCloud;
    ColumnValue<bool> isLoggedIn;
    ColumnValue<QString> cloudCustomDomainUrl;

    SqlAssignments assignments() const;

    friend bool operator==(const UserTableCompanion &, const UserTableCompanion &) = default;
};

} // namespace orvane::local_data
