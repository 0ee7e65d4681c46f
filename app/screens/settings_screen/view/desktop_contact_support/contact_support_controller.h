#pragma once

// The contact-support wizard's state and actions: step 0 copies the log file
// to the Downloads folder and shows that folder (or, when that fails, the log
// folder itself); step 1 opens a prepared mail to the support address; step
// 2 is done. The step moves at once; the actions are not awaited.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

class ContactSupportController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLogin MEMBER m_isLogin NOTIFY changed)
    Q_PROPERTY(QString appName MEMBER m_appName NOTIFY changed)
    Q_PROPERTY(QString logFolder MEMBER m_logFolder NOTIFY changed)
    Q_PROPERTY(QString mailBody MEMBER m_mailBody NOTIFY changed)
    Q_PROPERTY(QString logFileName READ logFileName NOTIFY changed)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged)

public:
    explicit ContactSupportController(QObject *parent = nullptr);

    QString logFileName() const { return m_appName + QStringLiteral("_logs.txt"); }
    int currentStep() const { return m_step; }

    // The step's main button.
    Q_INVOKABLE void continueStep();
    // The step's second button.
    Q_INVOKABLE void cancelStep();
    // A tap on a step's title: the current step's action, then that step.
    Q_INVOKABLE void tapStep(int step);

    // The mail that composing opens.
    QUrl mailUrl() const;

    // The Downloads folder (empty when there is none) and the clock; tests set their own.
    static void setDownloadsFolder(std::function<QString()> folder);
    static void setClock(std::function<QDateTime()> clock);

Q_SIGNALS:
    void changed();
    void currentStepChanged();
    // The page asks its dialog to close.
    void closeRequested();

private:
    void setStep(int step);
    void locateLogFile();
    void composeEmail();

    bool m_isLogin = false;
    QString m_appName;
    QString m_logFolder;
    QString m_mailBody;
    int m_step = 0;
};

} // namespace orvane
