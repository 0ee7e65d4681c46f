#pragma once

// EditProfileBloc: the app-wide bloc that sends the profile change (e-mail
// address and display name, confirmed with the password) to the site. The
// current account takes the new name and e-mail only once the site has
// accepted them; when no answer came, once the site's user read back holds
// them.

#include "app/core/bloc/bloc.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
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

protected:
    QVariantMap toMap(const EditProfileState &state) const override;

private:
    QCoro::Task<> onRequest(RequestEditProfile event, bloc::Emitter<EditProfileState> emitter);
    QCoro::Task<> onChangingPic(ChangingProfilePicEvent event, bloc::Emitter<EditProfileState> emitter);
    UpdateUserInfo m_update;
};

} // namespace orvane::settings

extern template class orvane::bloc::Bloc<orvane::settings::EditProfileBloc::EventType, orvane::settings::EditProfileBloc::StateType>;
