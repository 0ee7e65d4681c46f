#pragma once

// CertificatesManagerUI: what the certificate picker and the add-and-edit
// dialog ask of the store. In login mode the picker only picks; in the
// default mode a toggle links or unlinks the current account's site, and the
// shared connection takes the change in place: the user stays where they are.

#include "app/certificates_manager/certificates_manager.h"

#include <QCoro/QCoroQmlTask>

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class CertificatesManagerUI : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{id, tag, fileName}] in stored order.
    Q_PROPERTY(QVariantList certificates READ certificates NOTIFY certificatesChanged)
    Q_PROPERTY(bool hasCurrentAccount READ hasCurrentAccount NOTIFY certificatesChanged)

public:
    static CertificatesManagerUI *instance();
    static CertificatesManagerUI *create(QQmlEngine *, QJSEngine *);

    QVariantList certificates() const;
    bool hasCurrentAccount() const;

    // A picked file's name is accepted when it holds ".p12" (as written).
    static bool acceptsFileName(const QString &path);

    // The id of the certificate linked to the current account's site, else 0.
    Q_INVOKABLE qint64 linkedToCurrentAccount() const;
    // {id, tag} of the certificate linked to the URL, else an empty map.
    Q_INVOKABLE QVariantMap certificateForUrl(const QString &url) const;
    // {id, tag, path, fileName, password} of a stored certificate, for editing.
    Q_INVOKABLE QVariantMap editValues(qint64 id) const;
    // Re-reads the stored list.
    Q_INVOKABLE QCoro::QmlTask reload();
    // Default mode: links the current account's site to the certificate (or
    // unlinks it when it is linked); the connection changes in place.
    Q_INVOKABLE QCoro::QmlTask toggleLink(qint64 id);
    Q_INVOKABLE QCoro::QmlTask deleteCertificate(qint64 id);
    // Opens the file dialog; resolves to {path, fileName} of the chosen
    // file, or an empty map (cancelled, or a name without ".p12": toast).
    Q_INVOKABLE QCoro::QmlTask pickCertificate();
    // Confirm of the dialog: opens the file with the password first, then
    // copies a newly chosen file into the store and resolves to the stored
    // {id, tag, …}; to {error} with the reason when the file is not PKCS#12
    // or the password does not open it (nothing is stored or copied); to an
    // empty map when a field is missing (toast).
    Q_INVOKABLE QCoro::QmlTask confirm(qint64 editId, const QString &tag, const QString &path, const QString &password,
                                       const QString &fileName = QString());
    // Opens the picker (the add dialog at once when nothing is stored) and
    // resolves to what it closed with: {id, tag, fileName} of a certificate,
    // {id: 0} for "no certificate" (login mode), nothing when just closed.
    Q_INVOKABLE QCoro::QmlTask showCertificatesListPicker(bool isLogin = false, qint64 selectedId = 0);
    // Opens the add (id 0) or edit dialog; resolves like the picker.
    Q_INVOKABLE QCoro::QmlTask showAddCertificateDialog(qint64 editId = 0);
    // The bottom toast bars of the site-URL screen: the detection notice, and
    // the TLS failure with "Configure" (which emits configureRequested).
    Q_INVOKABLE void showDetectedToast();
    Q_INVOKABLE void showCertificateErrorToast();
    // The analytics event of opening the picker or the dialog.
    Q_INVOKABLE void logOpened(const QString &what, const QString &tag = QString());

    static QUrl pickerPage();
    static QUrl dialogPage();

Q_SIGNALS:
    void certificatesChanged();
    void configureRequested();

private:
    explicit CertificatesManagerUI(QObject *parent = nullptr);
    QCoro::Task<QVariant> doReload();
    QCoro::Task<QVariant> doShowPicker(bool isLogin, qint64 selectedId);
    QCoro::Task<QVariant> doShowDialog(qint64 editId);
    QCoro::Task<QVariant> doToggle(qint64 id);
    QCoro::Task<QVariant> doDelete(qint64 id);
    QCoro::Task<QVariant> doPick();
    QCoro::Task<QVariant> doConfirm(qint64 editId, QString tag, QString path, QString password, QString fileName);
    std::optional<ClientCertificate> find(qint64 id) const;
};

} // namespace orvane
