#include "app/screens/settings_screen/bloc/settings_bloc.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::settings {

SettingsState settingsStateFor(std::optional<SecondPanePage> secondPane)
{
    const std::shared_ptr<const User> &user = AppBlocValues::currentUser();
    if (!user)
        return ErrorRefreshingSettings{};
    RefreshSettingsDone done;
    done.displayName = user->displayName;
    done.emailAddress = user->emailAddress;
    done.baseUrl = user->baseUrl;
    done.timeZone = user->timeZone;
    done.avatarURL = user->avatarURL;
    done.secondPane = std::move(secondPane);
    done.cloudCustomDomainUrl = user->cloudCustomDomainUrl.value_or(QString());
    return done;
}

QString largeAvatarUrl(const std::optional<QString> &avatarUrl)
{
    QString url = CommonFunctions::getImageUrl(avatarUrl);
    url.replace(u"xsmall"_s, u"xxxlarge"_s);
    return url;
}

SettingsBloc::SettingsBloc(QObject *parent) : Bloc(SettingsInitial{}, parent)
{
    on<RefreshLocalDataBase>(&SettingsBloc::onRefresh, bloc::Transformer::Sequential);
    on<SetSecondPane>(&SettingsBloc::onSetSecondPane, bloc::Transformer::Sequential);
    on<HideSecondPane>(&SettingsBloc::onHideSecondPane, bloc::Transformer::Sequential);
    publishInitial();
}

QCoro::Task<> SettingsBloc::onRefresh(RefreshLocalDataBase, bloc::Emitter<SettingsState> emitter)
{
    emitter(SettingsInitial{});
    emitter(settingsStateFor(std::nullopt));
    co_return;
}

QCoro::Task<> SettingsBloc::onSetSecondPane(SetSecondPane event, bloc::Emitter<SettingsState> emitter)
{
    emitter(settingsStateFor(std::move(event.page)));
    co_return;
}

QCoro::Task<> SettingsBloc::onHideSecondPane(HideSecondPane, bloc::Emitter<SettingsState> emitter)
{
    emitter(settingsStateFor(std::nullopt));
    co_return;
}

QVariantMap SettingsBloc::toMap(const SettingsState &state) const
{
    const auto text = [](const std::optional<QString> &v) { return v ? QVariant(*v) : QVariant(); };
    return std::visit(
        [&](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, SettingsInitial>) {
                return {{u"kind"_s, u"SettingsInitial"_s}};
            } else if constexpr (std::is_same_v<S, ErrorRefreshingSettings>) {
                return {{u"kind"_s, u"ErrorRefreshingSettings"_s}};
            } else {
                const QString site = s.cloudCustomDomainUrl.isEmpty() ? s.baseUrl.value_or(QString())
                                                                      : s.cloudCustomDomainUrl;
                const QString profileText = s.emailAddress.value_or(QString()) + u"\n"_s + site + u"\n"_s +
                                            s.timeZone.value_or(QString()) + u" "_s;
                QVariantMap m{{u"kind"_s, u"RefreshSettingsDone"_s},
                              {u"displayName"_s, text(s.displayName)},
                              {u"emailAddress"_s, text(s.emailAddress)},
                              {u"baseUrl"_s, text(s.baseUrl)},
                              {u"timeZone"_s, text(s.timeZone)},
                              {u"avatarURL"_s, text(s.avatarURL)},
                              {u"cloudCustomDomainUrl"_s, s.cloudCustomDomainUrl},
                              {u"site"_s, site},
                              {u"profileText"_s, profileText},
                              {u"avatar"_s, largeAvatarUrl(s.avatarURL)}};
                if (s.secondPane)
                    m[u"secondPane"_s] = QVariantMap{{u"source"_s, s.secondPane->source},
                                                     {u"properties"_s, s.secondPane->properties}};
                else
                    m[u"secondPane"_s] = QVariant();
                return m;
            }
        },
        state);
}

} // namespace orvane::settings

#include "moc_settings_bloc.cpp"

template class orvane::bloc::Bloc<orvane::settings::SettingsBloc::EventType, orvane::settings::SettingsBloc::StateType>;
