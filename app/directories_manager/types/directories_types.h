#pragma once

#include "app/directories_manager/directories_model.h"

namespace orvane {

// The folder providers of one platform.
class DirectoriesTypes
{
public:
    virtual ~DirectoriesTypes() = default;
    // A new model with this platform's three providers.
    virtual DirectoriesModel getConfiguration() const = 0;
};

// Desktop folders. Durable data lives under the application-data folder and
// never in the purgeable cache folder:
//   cachedFilesDirectory  <documents>/Jira/Cached
//   dbDirectory           <application data>/database
//   cacheDirectory        <application data>
class WindowsDirectoriesType final : public DirectoriesTypes
{
public:
    static const WindowsDirectoriesType &instance();
    DirectoriesModel getConfiguration() const override;

    static QCoro::Task<QString> getCachedFilesDirectory();
    static QCoro::Task<QString> getDBDirectory();
    static QCoro::Task<QString> getCacheDirectory();

private:
    WindowsDirectoriesType() = default;
};

// Folders of the other platforms: cached files in the application cache
// folder, the database and the application's own files in the documents folder.
class MobileDirectoriesType final : public DirectoriesTypes
{
public:
    static const MobileDirectoriesType &instance();
    DirectoriesModel getConfiguration() const override;

    static QCoro::Task<QString> getCachedFilesDirectory();
    static QCoro::Task<QString> getDocumentsDirectory();

private:
    MobileDirectoriesType() = default;
};

} // namespace orvane
