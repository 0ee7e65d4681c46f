#pragma once

// The application log file: one record per logged event, in the application's
// cache folder, named after the application with "_logs.txt", emptied by the
// first event 24 whole hours or more after its creation time.
//
// Records never hold a credential: payload and response members named
// "password", "currentPassword", "token" or "mediaJwtToken" are masked, and no
// request header is ever written.

#include "app/network/app_service/api_types.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::network {

enum class LogLevel { info, error };

// Where the log file keeps its creation time (preference "logFileCreationTime").
struct LogPreferences {
    std::function<std::optional<QString>()> read;
    std::function<void(const QString &)> write;
};

class ApplicationLogger
{
public:
    // A logger for one event; log it once with info() or error().
    static ApplicationLogger getLogger(QString functionName, QString endpoint, RequestBody payload, int statusCode,
                                       std::optional<ApiResponse> response = std::nullopt);

    // The message itself is not written; the record holds the logger's fields.
    void info(const QString &message = {}) const;
    void error(const QString &message = {}) const;

    // The record as written (level prefix included), at the current time.
    QString format(LogLevel level) const;

    // Settings of the file; tests and the app's start-up set them.
    static QString logFilePath();
    static void setLogFolder(const QString &folder);     // default: the application cache folder
    static void setAppName(const QString &name);         // default: the application's name
    static void setClock(std::function<QDateTime()> now); // default: the local clock
    static void setPreferences(LogPreferences preferences); // default: the preference store
    static void resetSettings();

    // Masks the secret members of a JSON value (any depth).
    static json::JsonValue maskSecrets(const json::JsonValue &value);

    static constexpr const char *creationTimeKey = "logFileCreationTime";

private:
    void write(LogLevel level) const;

    QString m_functionName;
    QString m_endpoint;
    RequestBody m_payload;
    int m_statusCode = 0;
    std::optional<ApiResponse> m_response;
};

} // namespace orvane::network
