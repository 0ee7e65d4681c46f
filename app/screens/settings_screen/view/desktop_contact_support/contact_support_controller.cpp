#include "app/screens/settings_screen/view/desktop_contact_support/contact_support_controller.h"

#include "app/app_util/common_functions.h"
#include "plugins/url_launcher_service.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcContactSupport, "orvane.support")

namespace orvane {

namespace {

std::function<QString()> &downloadsFolder()
{
    static std::function<QString()> folder = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    };
    return folder;
}

std::function<QDateTime()> &contactSupportClock()
{
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

} // namespace

ContactSupportController::ContactSupportController(QObject *parent) : QObject(parent) {}

void ContactSupportController::setDownloadsFolder(std::function<QString()> folder)
{
    downloadsFolder() = folder ? std::move(folder)
                               : [] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); };
}

void ContactSupportController::setClock(std::function<QDateTime()> now)
{
    contactSupportClock() = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}

void ContactSupportController::setStep(int step)
{
    step = std::clamp(step, 0, 2);
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT currentStepChanged();
}

void ContactSupportController::continueStep()
{
    switch (m_step) {
    case 0:
        locateLogFile();
        setStep(1);
        break;
    case 1:
        composeEmail();
        setStep(2);
        break;
    default:
        Q_EMIT closeRequested();
        break;
    }
}

void ContactSupportController::cancelStep()
{
    if (m_step == 0)
        Q_EMIT closeRequested();
    else
        setStep(m_step - 1);
}

void ContactSupportController::tapStep(int step)
{
    if (m_step == 0)
        locateLogFile();
    else if (m_step == 1)
        composeEmail();
    setStep(step);
}

void ContactSupportController::locateLogFile()
{
    plugins::UrlLauncherService *launcher = CommonFunctions::urlLauncher();
    if (!launcher) {
        qCWarning(lcContactSupport) << "no launcher to show the log file with";
        return;
    }
    const QString downloads = downloadsFolder()();
    const QString source = m_logFolder + u'/' + logFileName();
    bool shown = false;
    if (!downloads.isEmpty() && QDir(downloads).exists() && QFile::exists(source)) {
        const QString target = downloads + u'/' + logFileName();
        if (QFile::exists(target))
            QFile::remove(target);
        shown = QFile::copy(source, target) && launcher->openFolder(downloads);
    }
    if (!shown)
        launcher->openFolder(m_logFolder);
}

QUrl ContactSupportController::mailUrl() const
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(CommonFunctions::supportMailAddress());
    const QString subject = m_appName + u": "_s + (m_isLogin ? u"LOG"_s : u"Feedback"_s) + u'-' +
                            QString::number(contactSupportClock()().toMSecsSinceEpoch());
    QUrlQuery query;
    // Values are written fully encoded, so that "&", "=", "+" and "#" in the
    // block stay part of it.
    const auto encoded = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    query.setQueryItems({{u"subject"_s, encoded(subject)}, {u"body"_s, encoded(m_mailBody)}});
    url.setQuery(query);
    return url;
}

void ContactSupportController::composeEmail()
{
    plugins::UrlLauncherService *launcher = CommonFunctions::urlLauncher();
    if (!launcher) {
        qCWarning(lcContactSupport) << "no launcher to open the mail with";
        return;
    }
    // The outcome is not looked at: a mail handler was found before the page opened.
    launcher->launch(mailUrl());
}

} // namespace orvane

#include "moc_contact_support_controller.cpp"
