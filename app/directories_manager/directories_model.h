#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <stdexcept>

namespace orvane {

// A folder that could not be created; a provider's task fails with it.
class DirectoryError : public std::runtime_error
{
public:
    explicit DirectoryError(const QString &path);
    QString path() const { return m_path; }

private:
    QString m_path;
};

// The three folder providers of the running platform. Each call yields the
// folder's absolute path and creates it (with its parents) when it is missing,
// so a folder deleted while the application runs comes back at its next use.
struct DirectoriesModel {
    using Provider = std::function<QCoro::Task<QString>()>;

    // Downloaded attachments and files opened from comments and fields.
    Provider cachedFilesDirectory;
    // A folder for a database file; the local store does not use it (nor the
    // folder above for SQLite's temporary files): app_database.cpp says why.
    Provider dbDirectory;
    // The application's own folder: the log file, the "client_certs" folder of
    // imported client certificates and the support mail's attachment.
    Provider cacheDirectory;
};

} // namespace orvane
