#include "app/bloc/app_bloc_values.h"
#include "app/directories_manager/directories_manager.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The application names decide the application-data folder; the app sets both
// to "Orvane" at start.
class DirectoriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_org = QCoreApplication::organizationName();
        m_app = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName(u"Orvane"_s);
        QCoreApplication::setApplicationName(u"Orvane"_s);
    }
    void TearDown() override
    {
        QCoreApplication::setOrganizationName(m_org);
        QCoreApplication::setApplicationName(m_app);
    }

private:
    QString m_org;
    QString m_app;
};

struct ProviderCase {
    const char *name;
    DirectoriesModel::Provider provider;
    QString expected; // relative to the test's root folder
};

} // namespace

TEST_F(DirectoriesTest, desktopFoldersAreCreatedAgainAfterDeletion)
{
    const DirectoriesModel model = WindowsDirectoriesType::instance().getConfiguration();
    const ProviderCase cases[] = {
        {"cachedFilesDirectory", model.cachedFilesDirectory, u"/Documents/Jira/Cached"_s},
        {"dbDirectory", model.dbDirectory, u"/data/Orvane/Orvane/database"_s},
        {"cacheDirectory", model.cacheDirectory, u"/data/Orvane/Orvane"_s},
    };
    for (const ProviderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString expected = testRoot() + c.expected;
        const QString first = runTask(c.provider());
        EXPECT_EQ(first, expected);
        EXPECT_TRUE(QFileInfo(first).isDir());

        // Deleted while the application runs, with a file inside: back at the next use, empty.
        QFile(first + u"/note.txt"_s).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QDir(first).removeRecursively());
        ASSERT_FALSE(QFileInfo::exists(first));
        EXPECT_EQ(runTask(c.provider()), expected);
        EXPECT_TRUE(QFileInfo(expected).isDir());
        EXPECT_TRUE(QDir(expected).isEmpty());
    }
}

TEST_F(DirectoriesTest, durableDataStaysOutOfTheCacheFolder)
{
    const DirectoriesModel model = WindowsDirectoriesType::instance().getConfiguration();
    const QString cacheRoot = testRoot() + u"/cache"_s;
    for (const auto &provider : {model.dbDirectory, model.cacheDirectory}) {
        const QString path = runTask(provider());
        EXPECT_FALSE(path.startsWith(cacheRoot)) << path.toStdString();
    }
}

TEST_F(DirectoriesTest, aFolderThatCannotBeCreatedFailsTheProvider)
{
    // A file where the database folder belongs.
    const QString appData = testRoot() + u"/data/Orvane/Orvane"_s;
    ASSERT_TRUE(QDir().mkpath(appData));
    QFile blocker(appData + u"/database"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();

    const DirectoriesModel model = WindowsDirectoriesType::instance().getConfiguration();
    try {
        runTask(model.dbDirectory());
        FAIL() << "the provider should fail";
    } catch (const DirectoryError &e) {
        EXPECT_EQ(e.path(), appData + u"/database"_s);
    }
    // The file is left as it was.
    EXPECT_TRUE(QFileInfo(appData + u"/database"_s).isFile());
    // The other providers are not affected.
    EXPECT_EQ(runTask(model.cacheDirectory()), appData);
}

TEST_F(DirectoriesTest, managerIsConfiguredForTheDesktopFolders)
{
    DirectoriesManager &manager = DirectoriesManager::instance();
    EXPECT_EQ(manager.platform(), PlatformType::windows);
    EXPECT_EQ(&DirectoriesManager::prepareService(PlatformType::windows), &WindowsDirectoriesType::instance());
    for (PlatformType other : {PlatformType::ios, PlatformType::android, PlatformType::macos, PlatformType::web})
        EXPECT_EQ(&DirectoriesManager::prepareService(other), &MobileDirectoriesType::instance());

    // The app-wide model is the desktop one.
    const DirectoriesModel &model = AppBlocValues::directoriesModel();
    EXPECT_EQ(&model, &AppBlocValues::directoriesModel());
    EXPECT_EQ(runTask(model.cachedFilesDirectory()), testRoot() + u"/Documents/Jira/Cached"_s);
    EXPECT_EQ(runTask(model.dbDirectory()), testRoot() + u"/data/Orvane/Orvane/database"_s);
}

TEST_F(DirectoriesTest, mobileFolders)
{
    const DirectoriesModel model = MobileDirectoriesType::instance().getConfiguration();
    EXPECT_EQ(runTask(model.cachedFilesDirectory()), testRoot() + u"/cache/Orvane/Orvane"_s);
    EXPECT_EQ(runTask(model.dbDirectory()), testRoot() + u"/Documents"_s);
    EXPECT_EQ(runTask(model.cacheDirectory()), testRoot() + u"/Documents"_s);
}
