#pragma once

// The create page's Qt Quick Tests: a fake Jira site on 127.0.0.1 made the
// current account (Data Center 9 or Cloud with a service desk), create forms
// for the page, and what their field lists hold.

#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/network/app_service/active_account.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QQmlEngine;

namespace orvane::fake {
class FakeJira;
}

namespace orvane::test {

class CreateScreenFixtures : public QObject
{
    Q_OBJECT

public:
    static void install(QQmlEngine *engine);
    CreateScreenFixtures();
    ~CreateScreenFixtures() override;

    // Starts the site with the routes of a form. Settings: cloud (a service
    // desk project OPS), tabs (how many tabs the quick-create order has, 0 to
    // 2), delayMs (for the server information and the issue types), fail
    // (the create metadata answers 500).
    Q_INVOKABLE void start(const QVariantMap &settings);
    Q_INVOKABLE void stop();
    // A form of its own for a page (the page owns none of it).
    Q_INVOKABLE orvane::create_screen::CreateScreenBloc *makeBloc();
    Q_INVOKABLE QStringList fieldIds(orvane::create_screen::CreateScreenBloc *bloc) const;
    // How often the site was asked for a path.
    Q_INVOKABLE int requestCount(const QString &path) const;
    // Posts the handle's model with the index, as an editor does.
    Q_INVOKABLE void post(orvane::create_screen::CreateScreenBloc *bloc, orvane::fields::FieldModelHandle *handle,
                          int index) const;
    // Whether the bloc holds the handle's own model at that place.
    Q_INVOKABLE bool holds(orvane::create_screen::CreateScreenBloc *bloc, orvane::fields::FieldModelHandle *handle,
                           int index) const;
    Q_INVOKABLE QString pngPath(const QString &name) const;

private:
    std::unique_ptr<fake::FakeJira> m_jira;
    std::optional<network::ActiveAccount> m_previous;
    bool m_started = false;
    QList<QObject *> m_blocs;
};

} // namespace orvane::test
