#pragma once

// The first-run swipe hint of the client-certificate list: the hint is due
// while the boolean preference (missing counts as true) holds true, and is
// marked shown by storing false, so it runs once per installation.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::widgets {

class SwipeDemoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString preferenceKey READ preferenceKey WRITE setPreferenceKey NOTIFY preferenceKeyChanged)
    Q_PROPERTY(bool hintDue READ hintDue NOTIFY hintDueChanged)

public:
    static inline const QString kDefaultKey = QStringLiteral("certificate_manager_tile_showcase");

    explicit SwipeDemoController(QObject *parent = nullptr) : QObject(parent) {}

    QString preferenceKey() const { return m_key; }
    void setPreferenceKey(const QString &key);
    bool hintDue() const { return m_hintDue; }

    // Reads the preference; true when the hint is to run now.
    Q_INVOKABLE bool checkFirstRun();
    // The hint ran: it is not due again.
    Q_INVOKABLE void markShown();

signals:
    void preferenceKeyChanged();
    void hintDueChanged();

private:
    void setHintDue(bool due);

    QString m_key = kDefaultKey;
    bool m_hintDue = true;
};

} // namespace orvane::widgets
