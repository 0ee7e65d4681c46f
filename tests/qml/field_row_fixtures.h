#pragma once

// Field models for the row tests, made from QML, and a stand-in "site" image
// provider that records which pictures the rows asked for.

#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QQmlEngine;

namespace orvane::test {

class FieldRowFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int removeCalls READ removeCalls NOTIFY removeCallsChanged)
    Q_PROPERTY(QStringList requestedImages READ requestedImages)

public:
    static void install(QQmlEngine *engine);

    // Settings: fieldId, label, required, description, disabled, text,
    // imageUrl, cascade, removable.
    Q_INVOKABLE orvane::fields::FieldModelHandle *select(const QVariantMap &settings);
    Q_INVOKABLE orvane::fields::FieldModelHandle *multi(const QVariantMap &settings);
    Q_INVOKABLE orvane::fields::FieldModelHandle *text(const QVariantMap &settings);
    // "absent", "false" or "true".
    Q_INVOKABLE QString disabledFlag(orvane::fields::FieldModelHandle *handle) const;
    // Where a test may save a picture of a row; empty unless ORVANE_PNG_DIR is set.
    Q_INVOKABLE QString pngPath(const QString &name) const;

    int removeCalls() const { return m_removeCalls; }
    QStringList requestedImages() const;

signals:
    void removeCallsChanged();

private:
    orvane::fields::FieldModelHandle *wrap(std::shared_ptr<orvane::fields::FieldModelBase> model,
                                           const QVariantMap &settings);
    int m_removeCalls = 0;
};

} // namespace orvane::test
