#pragma once

// Field models for the row tests, made from QML, and two picture servers on
// 127.0.0.1: the signed-in account's site and a foreign host, each recording
// what it was asked and whether the request carried a credential.

#include "app/core_widgets/fields/functions/field_model_handle.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QQmlEngine;
class QTcpServer;

namespace orvane::fields {
class FieldModelBase;
}

namespace orvane::test {

class FieldRowFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int removeCalls READ removeCalls NOTIFY removeCallsChanged)
    Q_PROPERTY(int widgetTaps READ widgetTaps NOTIFY widgetTapsChanged)
    // The location buttons pressed, "current" or "map", in order.
    Q_PROPERTY(QStringList locationTaps READ locationTaps NOTIFY locationTapsChanged)
    // "site /path credential" or "cdn /path anonymous", in arrival order.
    Q_PROPERTY(QStringList requests READ requests NOTIFY requestsChanged)

public:
    static void install(QQmlEngine *engine);

    // Settings: fieldId, label, required, description, disabled, text,
    // imageUrl, cascade, removable.
    Q_INVOKABLE orvane::fields::FieldModelHandle *select(const QVariantMap &settings);
    Q_INVOKABLE orvane::fields::FieldModelHandle *multi(const QVariantMap &settings);
    // Text settings also: number, float, errors (list), disableTextField,
    // widgetTap (counts taps), trailingIcon, locationButtons (records their
    // taps), defaultValue.
    Q_INVOKABLE orvane::fields::FieldModelHandle *text(const QVariantMap &settings);
    // fieldId, label, dateTime, defaultValue.
    Q_INVOKABLE orvane::fields::FieldModelHandle *date(const QVariantMap &settings);
    // defaultValue (a map), label; the site kind comes from setCloud.
    Q_INVOKABLE orvane::fields::FieldModelHandle *timeTracking(const QVariantMap &settings);
    // The model's server value as compact JSON, or "absent".
    Q_INVOKABLE QString serverValue(orvane::fields::FieldModelHandle *handle) const;
    // Sets the text of a text model's input as code does (not as the user types).
    Q_INVOKABLE void setControllerText(orvane::fields::FieldModelHandle *handle, const QString &text);
    Q_INVOKABLE void setRightToLeft(bool rightToLeft);
    Q_INVOKABLE void setCloud(bool cloud);
    // "absent", "false" or "true".
    Q_INVOKABLE QString disabledFlag(orvane::fields::FieldModelHandle *handle) const;
    // Where a test may save a picture of a row; empty unless ORVANE_PNG_DIR is set.
    Q_INVOKABLE QString pngPath(const QString &name) const;
    // A picture address on the account's site or on the foreign host.
    Q_INVOKABLE QString siteUrl(const QString &path) const;
    Q_INVOKABLE QString cdnUrl(const QString &path) const;

    int removeCalls() const { return m_removeCalls; }
    int widgetTaps() const { return m_widgetTaps; }
    QStringList locationTaps() const { return m_locationTaps; }
    QStringList requests() const { return m_requests; }

signals:
    void removeCallsChanged();
    void widgetTapsChanged();
    void locationTapsChanged();
    void requestsChanged();

private:
    orvane::fields::FieldModelHandle *wrap(std::shared_ptr<orvane::fields::FieldModelBase> model,
                                           const QVariantMap &settings);
    void startServers();
    void serve(QTcpServer *server, const QString &name);

    int m_removeCalls = 0;
    int m_widgetTaps = 0;
    QStringList m_locationTaps;
    QStringList m_requests;
    QTcpServer *m_site = nullptr;
    QTcpServer *m_cdn = nullptr;
};

} // namespace orvane::test
