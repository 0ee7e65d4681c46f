#pragma once

#include "app/enum/login_type.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The configuration of one flavour. Built by the flavour's provider and not
// changed afterwards; views read it as `AppBlocValues.activeConfig`.
struct ConfigModel {
    Q_GADGET
    QML_VALUE_TYPE(configModel)
    Q_PROPERTY(QString appName MEMBER appName CONSTANT)
    Q_PROPERTY(QString serverAddonServletPath MEMBER serverAddonServletPath CONSTANT)
    Q_PROPERTY(orvane::LoginType loginType MEMBER loginType CONSTANT)
    Q_PROPERTY(QString defaultJiraUrl MEMBER defaultJiraUrl CONSTANT)
    Q_PROPERTY(QString supportEmail MEMBER supportEmail CONSTANT)
    Q_PROPERTY(QString defaultLanguage MEMBER defaultLanguage CONSTANT)
    Q_PROPERTY(bool isTempoEnabled MEMBER isTempoEnabled CONSTANT)
    Q_PROPERTY(bool isAssetsEnabled MEMBER isAssetsEnabled CONSTANT)
    Q_PROPERTY(bool canEditSiteUrl MEMBER canEditSiteUrl CONSTANT)
    Q_PROPERTY(QString brandKey MEMBER brandKey CONSTANT)

public:
    QString appName;
    // Path of the server add-on's servlet under the site's base URL.
    QString serverAddonServletPath;
    LoginType loginType = LoginType::BASIC;
    // Site URL proposed on the site-URL validation screen; empty for none.
    QString defaultJiraUrl;
    QString supportEmail;
    // Language used while no locale has been saved.
    QString defaultLanguage;
    bool isTempoEnabled = false;
    bool isAssetsEnabled = false;
    // False with a proposed URL: the site-URL field is read-only.
    bool canEditSiteUrl = true;
    // The brand property analytics events carry.
    QString brandKey;

    friend bool operator==(const ConfigModel &, const ConfigModel &) = default;
};

} // namespace orvane
