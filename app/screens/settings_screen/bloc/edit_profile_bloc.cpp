#include "app/screens/settings_screen/bloc/edit_profile_bloc.h"

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/repositories/jira_repositories.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcEditProfile, "orvane.settings.profile")

namespace orvane::settings {

namespace {
QCoro::Task<> sendProfile(QString emailAddress, QString displayName, QString password)
{
    network::JiraRepositories repositories;
    co_await repositories.updateUserInfo(emailAddress, displayName, password);
}
} // namespace

EditProfileBloc::EditProfileBloc(QObject *parent) : Bloc(EditProfileInitial{}, parent), m_update(&sendProfile)
{
    on<RequestEditProfile>(&EditProfileBloc::onRequest, bloc::Transformer::Droppable);
    on<ChangingProfilePicEvent>(&EditProfileBloc::onChangingPic);
    publishInitial();
}

QCoro::Task<> EditProfileBloc::onRequest(RequestEditProfile event, bloc::Emitter<EditProfileState> emitter)
{
    emitter(EditProfileInitial{});
    emitter(UpdatingEditProfile{});
    QPointer<EditProfileBloc> self(this);
    QString error;
    bool failed = false;
    try {
        co_await m_update(event.emailAddress, event.displayName, event.password);
    } catch (const std::exception &e) {
        failed = true;
        error = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        error = u"Error, Try Again"_s;
    }
    if (!self)
        co_return;
    if (failed) {
        qCInfo(lcEditProfile).noquote() << u"the site refused the profile change: "_s + error;
        emitter(UpdatedEditProfileError{error});
        co_return;
    }
    // Accepted: the account takes the name and e-mail the site now holds.
    if (const std::shared_ptr<const User> &current = AppBlocValues::currentUser()) {
        User::Changes changes;
        changes.displayName = event.displayName;
        changes.emailAddress = event.emailAddress;
        AppBloc::updateUserInfo(current->copyWith(changes));
    }
    emitter(UpdatedEditProfile{});
}

QCoro::Task<> EditProfileBloc::onChangingPic(ChangingProfilePicEvent, bloc::Emitter<EditProfileState> emitter)
{
    emitter(UpdatingProfilePic{});
    co_return;
}

QVariantMap EditProfileBloc::toMap(const EditProfileState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, EditProfileInitial>)
                return {{u"kind"_s, u"EditProfileInitial"_s}};
            else if constexpr (std::is_same_v<S, UpdatingEditProfile>)
                return {{u"kind"_s, u"UpdatingEditProfile"_s}};
            else if constexpr (std::is_same_v<S, UpdatingProfilePic>)
                return {{u"kind"_s, u"UpdatingProfilePic"_s}};
            else if constexpr (std::is_same_v<S, UpdatedEditProfile>)
                return {{u"kind"_s, u"UpdatedEditProfile"_s}};
            else
                return {{u"kind"_s, u"UpdatedEditProfileError"_s}, {u"error"_s, s.error}};
        },
        state);
}

} // namespace orvane::settings

#include "moc_edit_profile_bloc.cpp"

template class orvane::bloc::Bloc<orvane::settings::EditProfileBloc::EventType, orvane::settings::EditProfileBloc::StateType>;
