#pragma once

// SettingsBloc: the app-wide bloc of the settings page. It turns the current
// account into the page's profile header and keeps the page of the second
// pane (a QML file with its properties). Every emitted state reaches the
// page, equal or not.

#include "app/core/bloc/bloc.h"

#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::settings {

// A page of the second pane.
struct SecondPanePage {
    QUrl source;
    QVariantMap properties;
};

struct RefreshLocalDataBase {};
struct SetSecondPane {
    SecondPanePage page;
};
struct HideSecondPane {};
using SettingsEvent = std::variant<RefreshLocalDataBase, SetSecondPane, HideSecondPane>;

// No state compares equal, so the page sees each one.
struct SettingsInitial {
    friend bool operator==(const SettingsInitial &, const SettingsInitial &) { return false; }
};
struct RefreshSettingsDone {
    std::optional<QString> displayName;
    std::optional<QString> emailAddress;
    std::optional<QString> baseUrl;
    std::optional<QString> timeZone;
    std::optional<QString> avatarURL;
    std::optional<SecondPanePage> secondPane;
    QString cloudCustomDomainUrl; // empty when the account has none
    friend bool operator==(const RefreshSettingsDone &, const RefreshSettingsDone &) { return false; }
};
struct ErrorRefreshingSettings {
    friend bool operator==(const ErrorRefreshingSettings &, const ErrorRefreshingSettings &) { return false; }
};
using SettingsState = std::variant<SettingsInitial, RefreshSettingsDone, ErrorRefreshingSettings>;

class SettingsBloc : public bloc::Bloc<SettingsEvent, SettingsState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsBloc is created by the bloc registry")

public:
    explicit SettingsBloc(QObject *parent = nullptr);

    Q_INVOKABLE void refreshLocalDataBase() { add(RefreshLocalDataBase{}); }
    Q_INVOKABLE void setSecondPane(const QUrl &source, const QVariantMap &properties = {})
    {
        add(SetSecondPane{SecondPanePage{source, properties}});
    }
    Q_INVOKABLE void hideSecondPane() { add(HideSecondPane{}); }

protected:
    // RefreshSettingsDone carries "site" (the custom domain, else the base
    // URL), "profileText" (e-mail, site and time zone on three lines),
    // "avatar" (the large avatar address) and "secondPane" ({source,
    // properties} or undefined).
    QVariantMap toMap(const SettingsState &state) const override;

private:
    QCoro::Task<> onRefresh(RefreshLocalDataBase event, bloc::Emitter<SettingsState> emitter);
    QCoro::Task<> onSetSecondPane(SetSecondPane event, bloc::Emitter<SettingsState> emitter);
    QCoro::Task<> onHideSecondPane(HideSecondPane event, bloc::Emitter<SettingsState> emitter);
};

// The state for the current account with the given second pane; the error
// state when there is no current account.
SettingsState settingsStateFor(std::optional<SecondPanePage> secondPane);

// The avatar address of the header: normalised to PNG, with every "xsmall"
// made "xxxlarge".
QString largeAvatarUrl(const std::optional<QString> &avatarUrl);

} // namespace orvane::settings

extern template class orvane::bloc::Bloc<orvane::settings::SettingsBloc::EventType, orvane::settings::SettingsBloc::StateType>;
