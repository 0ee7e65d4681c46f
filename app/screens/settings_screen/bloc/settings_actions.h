#pragma once

// The work behind the settings pages' buttons that is not a bloc's: the
// cached-files clean-up, sign-out and the navigation after it, the home
// settings switch, the checks and the request of the password change, and
// the values of the edit-profile page. QML reaches it as `SettingsActions`.

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace orvane::settings {

// Deletes the folder's direct entries in list order: a file is removed, a
// folder with all it holds (links inside it are removed, never followed);
// a symbolic link or any other kind of entry is left in place. Stops at the
// first entry that cannot be deleted and returns false; the folder itself stays.
using EntryRemover = std::function<bool(const QFileInfo &entry)>;
bool emptyDirectory(const QString &path, const EntryRemover &remove = {});

// The first alert the password change stops at, as a translation key:
// "fillAllRequiredField", "theOldPasswordSimilar",
// "theNewPassNotSameConfirmPass", or "confirmChangePassword" when the change
// may go on. Texts are compared exactly.
QString passwordChangeCheck(const QString &current, const QString &newPassword, const QString &confirmation);

// Whether a field on the edit-profile page is empty: the password always, the
// name and the e-mail only where they are shown (not on Cloud).
bool profileFieldMissing(const QString &name, const QString &email, const QString &password, bool isCloud);

// Deletes the files cached for the current account, marks it signed out
// (its stored credential and Tempo token removed) and awaits that write,
// unregisters the notifications and stores "isLoggedIn" false.
QCoro::Task<> markSignedOut();
// markSignedOut, then reads the account list once and leaves as
// leaveAfterSignOut says (`pushAccounts`: the account manager is pushed on
// top of the pages instead of replacing them).
QCoro::Task<> signOutAndLeave(bool pushAccounts);

class SettingsActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool changingPassword READ changingPassword NOTIFY changingPasswordChanged)

public:
    static SettingsActions *instance();
    static SettingsActions *create(QQmlEngine *, QJSEngine *);

    // Empties the cached-files folder; true (after the "cashedFilesDeleted"
    // toast) when every entry went.
    Q_INVOKABLE QCoro::QmlTask emptyApplicationDocumentsDirectory();
    // Signs the current account out; then signedOut asks the settings page
    // to watch the account list (SignOutWatch), which leaves the page.
    Q_INVOKABLE QCoro::QmlTask signOut();

    // The per-account "show resolved issues" switch; absent means on.
    Q_INVOKABLE bool showResolvedIssues() const;
    // Stores the negation of the value on screen and returns it.
    Q_INVOKABLE bool toggleShowResolvedIssues(bool shown);

    Q_INVOKABLE QString passwordChangeAlert(const QString &current, const QString &newPassword,
                                            const QString &confirmation) const
    {
        return passwordChangeCheck(current, newPassword, confirmation);
    }
    // Sends the change; resolves with the empty text once it was accepted
    // (and the account signed out and the next screen shown), else with the
    // error text. A second call while one runs resolves at once with nothing.
    Q_INVOKABLE QCoro::QmlTask changePassword(const QString &current, const QString &newPassword);
    bool changingPassword() const { return m_changingPassword; }

    // The current account for the edit-profile page: displayName,
    // emailAddress, signature, avatarUrl, isCloud.
    Q_INVOKABLE QVariantMap profileValues() const;
    Q_INVOKABLE bool isProfileFieldMissing(const QString &name, const QString &email, const QString &password) const;
    // Keeps the signature on this device only.
    Q_INVOKABLE void storeSignature(const QString &signature) const;

Q_SIGNALS:
    void changingPasswordChanged();
    void signedOut();

private:
    explicit SettingsActions(QObject *parent = nullptr) : QObject(parent) {}
    QCoro::Task<QVariant> runPasswordChange(QString current, QString newPassword);
    static QCoro::Task<QVariant> runCleanUp();
    static QCoro::Task<QVariant> runSignOut();
    bool m_changingPassword = false;
};

} // namespace orvane::settings
