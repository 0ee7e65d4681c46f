#pragma once

// EditProfileBloc: the app-wide bloc that sends the profile change (e-mail
// address and display name, confirmed with the password) to the site. The
// current account takes the new name and e-mail only once the site has
// accepted them; when no answer came, once the site's user read back holds
// them. A change still waiting can be let go (Cancel): the site is read back
// then, and an answer that comes after it is taken as it comes.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/bloc/bloc.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::settings {

struct RequestEditProfile {
    QString emailAddress;
    QString displayName;
    QString password;
};
struct ChangingProfilePicEvent {};
using EditProfileEvent = std::variant<RequestEditProfile, ChangingProfilePicEvent>;

struct EditProfileInitial {
    friend bool operator==(const EditProfileInitial &, const EditProfileInitial &) { return false; }
};
struct UpdatingEditProfile {
    friend bool operator==(const UpdatingEditProfile &, const UpdatingEditProfile &) { return false; }
};
struct UpdatingProfilePic {
    friend bool operator==(const UpdatingProfilePic &, const UpdatingProfilePic &) { return false; }
};
struct UpdatedEditProfile {
    // The site answered after the user had stopped waiting (and had been told
    // what it held then): the name and e-mail address it now holds.
    bool late = false;
    QString emailAddress{};
    QString displayName{};
    friend bool operator==(const UpdatedEditProfile &, const UpdatedEditProfile &) { return false; }
};
struct UpdatedEditProfileError {
    QString error;
    // The site gave no answer and could not be read back: whether it took
    // the change is not known.
    bool unknown = false;
    friend bool operator==(const UpdatedEditProfileError &, const UpdatedEditProfileError &) { return false; }
};
using EditProfileState =
    std::variant<EditProfileInitial, UpdatingEditProfile, UpdatingProfilePic, UpdatedEditProfile, UpdatedEditProfileError>;

class EditProfileBloc : public bloc::Bloc<EditProfileEvent, EditProfileState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("EditProfileBloc is created by the bloc registry")
    // The change waits for the site's answer (not while the site is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)

public:
    // Sends the change; by default JiraRepositories::updateUserInfo.
    using UpdateUserInfo = std::function<QCoro::Task<>(QString emailAddress, QString displayName, QString password)>;

    explicit EditProfileBloc(QObject *parent = nullptr);
    void setUpdateUserInfoForTests(UpdateUserInfo call) { m_update = std::move(call); }

    Q_INVOKABLE void requestEditProfile(const QString &emailAddress, const QString &displayName,
                                        const QString &password)
    {
        add(RequestEditProfile{emailAddress, displayName, password});
    }
    Q_INVOKABLE void changingProfilePic() { add(ChangingProfilePicEvent{}); }
    // Cancel on a long wait: stops waiting, not the change; the site's user
    // is then read back.
    Q_INVOKABLE void stopWaiting()
    {
        if (m_wait)
            m_wait->stop();
    }
    bool waiting() const { return m_wait != nullptr; }

Q_SIGNALS:
    void waitingChanged();

protected:
    QVariantMap toMap(const EditProfileState &state) const override;

private:
    QCoro::Task<> onRequest(RequestEditProfile event, bloc::Emitter<EditProfileState> emitter);
    QCoro::Task<> onChangingPic(ChangingProfilePicEvent event, bloc::Emitter<EditProfileState> emitter);
    void setWait(std::shared_ptr<lost_answer::WriteWait> wait);

    UpdateUserInfo m_update;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the change under way
};

} // namespace orvane::settings

extern template class orvane::bloc::Bloc<orvane::settings::EditProfileBloc::EventType, orvane::settings::EditProfileBloc::StateType>;
