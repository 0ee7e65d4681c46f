#include "tests/e2e/support/app_profile.h"

#include "app/local_data/preference_store.h"
#include "app/main/main_common.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

#include <cstdio>
#include <stdexcept>
#include <utility>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

constexpr const char *kFolders[] = {"config", "data", "cache", "state", "runtime"};
constexpr const char *kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                      "XDG_RUNTIME_DIR"};

// The variables that point the application at the profile rooted at `root`,
// with their values. The home folder too: opened attachments are kept under
// its Documents folder, where a copy an earlier run left for the same site
// address and user would be opened without a download.
QList<std::pair<const char *, QString>> profileVariables(const QString &root)
{
    QList<std::pair<const char *, QString>> out{{"HOME", root}};
    for (size_t i = 0; i < std::size(kFolders); ++i)
        out.append({kVariables[i], root + u'/' + QString::fromLatin1(kFolders[i])});
    return out;
}

QJsonObject toJson(const NewAccountValues &v)
{
    return QJsonObject{{u"baseUrl"_s, v.baseUrl},
                       {u"username"_s, v.username},
                       {u"authentication"_s, v.authentication},
                       {u"authenticationType"_s, static_cast<int>(v.authenticationType)},
                       {u"emailAddress"_s, v.emailAddress},
                       {u"accountId"_s, v.accountId},
                       {u"displayName"_s, v.displayName},
                       {u"avatarURL"_s, v.avatarURL},
                       {u"timeZone"_s, v.timeZone},
                       {u"key"_s, v.key},
                       {u"isCloud"_s, v.isCloud},
                       {u"cloudCustomDomainUrl"_s, v.cloudCustomDomainUrl}};
}

NewAccountValues fromJson(const QJsonObject &o)
{
    NewAccountValues v;
    v.baseUrl = o.value(u"baseUrl"_s).toString();
    v.username = o.value(u"username"_s).toString();
    v.authentication = o.value(u"authentication"_s).toString();
    v.authenticationType = static_cast<AccountAuthenticationType>(o.value(u"authenticationType"_s).toInt());
    v.emailAddress = o.value(u"emailAddress"_s).toString();
    v.accountId = o.value(u"accountId"_s).toString();
    v.displayName = o.value(u"displayName"_s).toString();
    v.avatarURL = o.value(u"avatarURL"_s).toString();
    v.timeZone = o.value(u"timeZone"_s).toString();
    v.key = o.value(u"key"_s).toString();
    v.isCloud = o.value(u"isCloud"_s).toBool();
    v.cloudCustomDomainUrl = o.value(u"cloudCustomDomainUrl"_s).toString();
    return v;
}

QCoro::Task<> storeAccount(NewAccountValues values)
{
    co_await AppBloc::addUserToDatabase(std::move(values));
    co_await finishPendingWrites();
}

} // namespace

AppProfile::AppProfile()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the profile");
    for (const char *sub : kFolders)
        QDir(root()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root() + u"/runtime"_s,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment AppProfile::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display's key is found beside the user's own home unless it is named.
    const passwd *user = getpwuid(getuid());
    const QString authority = QString::fromLocal8Bit(user ? user->pw_dir : "") + u"/.Xauthority"_s;
    if (!env.contains(u"XAUTHORITY"_s) && QFileInfo::exists(authority))
        env.insert(u"XAUTHORITY"_s, authority);
    for (const auto &[name, value] : profileVariables(root()))
        env.insert(QString::fromLatin1(name), value);
    // The app keeps its database key in the session's key store: never the
    // user's own session. A test that wants a key store gives it a private bus.
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    if (!m_sessionBus.isEmpty())
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_sessionBus);
    return env;
}

void AppProfile::apply() const
{
    for (const auto &[name, value] : profileVariables(root()))
        qputenv(name, value.toUtf8());
    // QSettings keeps the folder it saw first for the whole process.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, root() + u"/config"_s);
    local_data::PreferenceStore::reload();
}

void AppProfile::setCloudDomainSuffix(const QString &suffix) const
{
    // The application's settings file, where the sign-in reads the suffix.
    QSettings settings;
    if (!settings.fileName().startsWith(root()))
        throw std::runtime_error("the settings file is not the profile's: " + settings.fileName().toStdString());
    settings.setValue(u"signIn/cloudDomainSuffix"_s, suffix);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("cannot write " + settings.fileName().toStdString());
}

void AppProfile::seedAccount(const QString &program, const NewAccountValues &values) const
{
    // What this process has written must be on disk before the other one reads it.
    local_data::PreferenceStore::instance().flush();
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The account goes through standard input: its credential stays off the command line.
    p.start(program, {u"--seed-account"_s});
    p.write(QJsonDocument(toJson(values)).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("storing the account failed: " + p.readAll().toStdString());
    // The other process wrote the preferences: read them again.
    local_data::PreferenceStore::reload();
    // A signed-in user has had the issue page's chat tour (its own tests show
    // it); it would lie over every page the journeys open.
    local_data::PreferenceStore::instance().setBool(u"showQuorrelOnboardingTips"_s, false);
    local_data::PreferenceStore::instance().flush();
}

int runSeedAccount()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QJsonObject o = QJsonDocument::fromJson(input.readAll()).object();
    if (o.isEmpty()) {
        std::fputs("--seed-account: expected the account as a JSON object on standard input\n", stderr);
        return 2;
    }
    try {
        wireAppWideServices();
        QCoro::waitFor(storeAccount(fromJson(o)));
        local_data::PreferenceStore::instance().flush();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "--seed-account: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace orvane::e2e
