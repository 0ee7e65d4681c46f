#pragma once

// A throwaway profile for the application: its own home, configuration, data
// and cache folders (HOME and XDG), so that a test run or a demo never reads
// or changes a person's real accounts or files, and a Cloud domain suffix
// naming the loopback host the Cloud demo site is reached at.

#include "app/bloc/app_bloc.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace orvane::e2e {

class AppProfile
{
public:
    // Folders under a new temporary folder, removed with the profile.
    AppProfile();

    QString root() const { return m_dir.path(); }
    // HOME (the profile's folder), and XDG_CONFIG_HOME, XDG_DATA_HOME,
    // XDG_CACHE_HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR pointing into it.
    QProcessEnvironment environment() const;

    // Points this process at the profile: HOME, the XDG variables and
    // QSettings' user folder. Call before the application reads any preference.
    void apply() const;

    // Stores the Cloud domain suffix preference in the profile (this process
    // must have applied it).
    void setCloudDomainSuffix(const QString &suffix) const;

    // Stores an account the way a sign-in does, through AppBloc, in a process
    // of its own over this profile (the program given, run with
    // "--seed-account"; see runSeedAccount). Throws when that fails.
    void seedAccount(const QString &program, const NewAccountValues &values) const;

    // The session bus the app is started on (a private one a test runs);
    // empty: none, so the app finds no key store.
    void setSessionBus(const QString &address) { m_sessionBus = address; }

private:
    QTemporaryDir m_dir;
    QString m_sessionBus;
};

// The body of "--seed-account": stores the account read as JSON from standard
// input in the profile the environment names, and waits until the database and
// preferences are written. Returns the process exit code.
int runSeedAccount();

} // namespace orvane::e2e
