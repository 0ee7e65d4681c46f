#include "app/screens/settings_screen/bloc/edit_profile_bloc.h"

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/repositories/jira_repositories.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcEditProfile, "orvane.settings.profile")

namespace orvane::settings {

namespace {

// The refusal in words; Jira's texts per field under the labels the page shows.
QString refusalWords(const network::CallbackError &error)
{
    const auto words = [](const QString &key, const QString &fallback) {
        const auto l = localization::AppLocalization::current();
        return l ? l->text(key, fallback) : fallback;
    };
    const auto label = [&words](const QString &id) {
        if (id == u"displayName"_s)
            return words(u"username"_s, u"Username"_s);
        if (id == u"emailAddress"_s)
            return words(u"email"_s, u"Email"_s);
        if (id == u"password"_s)
            return words(u"password"_s, u"Password"_s);
        return id;
    };
    QStringList lines;
    if (const QString general = network::wordsBesideFieldErrors(error); !general.isEmpty())
        lines << general;
    for (const auto &[id, text] : error.fieldErrors())
        lines << label(id) + u": "_s + text;
    return lines.isEmpty() ? network::failureWords(QString()) : lines.join(u'\n');
}

QCoro::Task<> sendProfile(QString emailAddress, QString displayName, QString password)
{
    network::JiraRepositories repositories;
    co_await repositories.updateUserInfo(emailAddress, displayName, password);
}

// Whether the site's user now has the name and e-mail address sent.
QCoro::Task<bool> siteHoldsProfile(QString emailAddress, QString displayName)
{
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    std::function<bool(const QJsonObject &)> holds = [emailAddress, displayName](const QJsonObject &user) {
        return user.value(u"displayName"_s).toString() == displayName &&
               user.value(u"emailAddress"_s).toString() == emailAddress;
    };
    auto reading = lost_answer::siteHolds(u"/rest/api/2/myself"_s, std::move(holds));
    co_return co_await std::move(reading);
}
// Sends the change and resolves to true once the site took it (its failure
// is thrown): a wait on it can tell an answer from a stop. The values are its
// own, as it may run on after the user stopped waiting.
QCoro::Task<bool> sendAndTell(EditProfileBloc::UpdateUserInfo update, QString emailAddress, QString displayName,
                              QString password)
{
    co_await update(emailAddress, displayName, password);
    co_return true;
}

// The account takes the name and e-mail address the site now holds.
void takeProfile(const QString &emailAddress, const QString &displayName)
{
    if (const std::shared_ptr<const User> &current = AppBlocValues::currentUser()) {
        User::Changes changes;
        changes.displayName = displayName;
        changes.emailAddress = emailAddress;
        AppBloc::updateUserInfo(current->copyWith(changes));
    }
}

} // namespace

void EditProfileBloc::setWait(std::shared_ptr<lost_answer::WriteWait> wait)
{
    if (wait == m_wait)
        return;
    m_wait = std::move(wait);
    Q_EMIT waitingChanged();
}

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
    lost_answer::WriteWatch watch(u"/rest/api/2/myself"_s);
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    setWait(wait);
    // Set once the outcome was told (by the read-back or by a late answer).
    const auto told = std::make_shared<bool>(false);
    try {
        // A change the site answers after the user stopped waiting: a taken
        // one is told (unless the read-back told it already) and the account
        // takes it.
        std::function<void(const bool *)> late = [self, told, email = event.emailAddress,
                                                  name = event.displayName](const bool *taken) {
            if (!self || *told || !taken)
                return;
            *told = true;
            takeProfile(email, name);
            self->setState(UpdatedEditProfile{true, email, name});
        };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto call = sendAndTell(m_update, event.emailAddress, event.displayName, event.password);
        auto answering = lost_answer::untilAnswerOrStop(std::move(call), wait, std::move(late));
        const std::optional<bool> answered = co_await std::move(answering);
        if (!answered) {
            watch.waitStopped(); // what the site holds is read back below
            failed = true;
            error = network::failureWords(QString());
        }
    } catch (const network::CallbackError &e) {
        failed = true;
        error = e.status() > 0 || !e.fieldErrors().isEmpty() ? refusalWords(e) : network::failureWords(e.text());
    } catch (const std::exception &e) {
        failed = true;
        error = network::failureWords(QString::fromUtf8(e.what()));
    } catch (...) {
        failed = true;
        error = network::failureWords(QString());
    }
    if (!self)
        co_return;
    if (m_wait == wait)
        setWait(nullptr);
    bool unknown = false;
    if (failed && watch.answerLost()) {
        // No answer: the change may have reached the site. Nothing is told
        // until the site's user is read back.
        const QString email = event.emailAddress;
        const QString name = event.displayName;
        std::function<QCoro::Task<bool>()> holds = [email, name]() { return siteHoldsProfile(email, name); };
        auto reading = lost_answer::readBack(std::move(holds));
        const lost_answer::Verdict verdict = co_await std::move(reading);
        if (!self || *told)
            co_return; // the site's late answer was told meanwhile
        if (verdict == lost_answer::Verdict::Held) {
            failed = false;
        } else if (verdict == lost_answer::Verdict::Unknown) {
            unknown = true;
            error = lost_answer::words(lost_answer::Write::FieldEdit, verdict);
        } else if (watch.waitWasStopped()) {
            // It may still take it: not told as refused.
            unknown = true;
            error = lost_answer::words(lost_answer::Write::FieldEdit, verdict, true);
        } else {
            error = lost_answer::words(lost_answer::Write::FieldEdit, verdict);
        }
    }
    // A change the site holds is told here; one it does not hold yet may
    // still be answered late.
    if (!failed)
        *told = true;
    if (failed) {
        qCInfo(lcEditProfile).noquote() << u"the site refused the profile change: "_s + error;
        emitter(UpdatedEditProfileError{error, unknown});
        co_return;
    }
    // Accepted: the account takes the name and e-mail the site now holds.
    takeProfile(event.emailAddress, event.displayName);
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
                return {{u"kind"_s, u"UpdatedEditProfile"_s}, {u"late"_s, s.late},
                        {u"emailAddress"_s, s.emailAddress}, {u"displayName"_s, s.displayName}};
            else
                return {{u"kind"_s, u"UpdatedEditProfileError"_s}, {u"error"_s, s.error}, {u"unknown"_s, s.unknown}};
        },
        state);
}

} // namespace orvane::settings

#include "moc_edit_profile_bloc.cpp"

template class orvane::bloc::Bloc<orvane::settings::EditProfileBloc::EventType, orvane::settings::EditProfileBloc::StateType>;
