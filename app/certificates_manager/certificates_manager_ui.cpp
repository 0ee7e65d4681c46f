#include "app/certificates_manager/certificates_manager_ui.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/app_util/qml_task_guard.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/bloc/app_bloc.h"
#include "app/screens/login/login_common_functions.h"

#include <QCoro/QCoroQml>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QPointer>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString text(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The name shown for the certificate's file: the one the user chose, or for
// records kept before that name was, the copy's own.
QString shownFileName(const ClientCertificate &c)
{
    const QString chosen = c.fileName.value_or(QString());
    return chosen.isEmpty() ? fileNameOf(c.path.value_or(QString())) : chosen;
}

QVariantMap summary(const ClientCertificate &c)
{
    return {{u"id"_s, c.id.value_or(0)}, {u"tag"_s, c.tag.value_or(QString())}, {u"fileName"_s, shownFileName(c)}};
}

QString certificatesManagerUiCurrentBaseUrl()
{
    const auto &user = AppBlocValues::currentUser();
    return user ? user->baseUrl.value_or(QString()) : QString();
}

// The registered store, or null (views must not fail without one).
std::shared_ptr<CertificatesManager> store()
{
    try {
        return CertificatesManager::registered();
    } catch (...) {
        return nullptr;
    }
}

void logEvent(AnalyticsEventKey key, QVariantMap properties = {})
{
    AnalyticsManager::instance()->logEvent(key, std::move(properties));
}

} // namespace

CertificatesManagerUI::CertificatesManagerUI(QObject *parent) : QObject(parent) {}

CertificatesManagerUI *CertificatesManagerUI::instance()
{
    static QPointer<CertificatesManagerUI> ui;
    if (!ui)
        ui = new CertificatesManagerUI(QCoreApplication::instance());
    return ui;
}

CertificatesManagerUI *CertificatesManagerUI::create(QQmlEngine *, QJSEngine *)
{
    CertificatesManagerUI *ui = instance();
    QJSEngine::setObjectOwnership(ui, QJSEngine::CppOwnership);
    return ui;
}

QVariantList CertificatesManagerUI::certificates() const
{
    QVariantList out;
    if (const auto manager = store())
        for (const auto &c : manager->certificates())
            out << summary(c);
    return out;
}

bool CertificatesManagerUI::hasCurrentAccount() const { return AppBlocValues::hasCurrentUser(); }

bool CertificatesManagerUI::acceptsFileName(const QString &path)
{
    const QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    return name.contains(u".p12"_s);
}

std::optional<ClientCertificate> CertificatesManagerUI::find(qint64 id) const
{
    if (const auto manager = store())
        for (const auto &c : manager->certificates())
            if (c.id == id)
                return c;
    return std::nullopt;
}

qint64 CertificatesManagerUI::linkedToCurrentAccount() const
{
    const auto manager = store();
    const auto c = manager ? manager->getSelectedCertificate() : std::nullopt;
    return c ? c->id.value_or(0) : 0;
}

QVariantMap CertificatesManagerUI::certificateForUrl(const QString &url) const
{
    const auto manager = store();
    const auto c = manager ? manager->getCertificateFromUrl(url) : std::nullopt;
    return c ? summary(*c) : QVariantMap();
}

QVariantMap CertificatesManagerUI::editValues(qint64 id) const
{
    const auto c = find(id);
    if (!c)
        return {};
    QVariantMap values = summary(*c);
    values[u"path"_s] = c->path.value_or(QString());
    // Shown only in the dialog's masked field.
    values[u"password"_s] = c->password.value_or(QString());
    return values;
}

void CertificatesManagerUI::logOpened(const QString &what, const QString &tag)
{
    if (what == u"picker"_s)
        logEvent(AnalyticsEventKey::certificateManagerOpenedCertificatesListBottomsheet);
    else if (what == u"edit"_s)
        logEvent(AnalyticsEventKey::certificateManagerOpenedEditCertificateBottomsheet, {{u"certificate_tag"_s, tag}});
    else
        logEvent(AnalyticsEventKey::certificateManagerOpenedAddCertificateBottomsheet);
}

QUrl CertificatesManagerUI::pickerPage() { return QUrl(u"qrc:/Orvane/certificates_manager/view/CertificatesListPicker.qml"_s); }
QUrl CertificatesManagerUI::dialogPage() { return QUrl(u"qrc:/Orvane/certificates_manager/view/AddCertificateDialog.qml"_s); }

QCoro::QmlTask CertificatesManagerUI::showCertificatesListPicker(bool isLogin, qint64 selectedId)
{
    return qmlTaskFor(this, doShowPicker(isLogin, selectedId));
}
QCoro::QmlTask CertificatesManagerUI::showAddCertificateDialog(qint64 editId) { return qmlTaskFor(this, doShowDialog(editId)); }

QCoro::Task<QVariant> CertificatesManagerUI::doShowPicker(bool isLogin, qint64 selectedId)
{
    const auto manager = store();
    if (!manager)
        co_return QVariant();
    if (manager->certificates().isEmpty())
        co_return co_await doShowDialog(0);
    logOpened(u"picker"_s);
    const QVariantMap properties{{u"isLogin"_s, isLogin}, {u"selectedId"_s, selectedId}};
    CommonFunctions::DialogOptions options;
    options.showTitleBar = false;
    options.dialogMinHeight = 360;
    co_return co_await CommonFunctions::showDialogOrBottomsheet(QVariant(pickerPage()), properties, QString(), options);
}

QCoro::Task<QVariant> CertificatesManagerUI::doShowDialog(qint64 editId)
{
    const auto edited = editId != 0 ? find(editId) : std::nullopt;
    logOpened(edited ? u"edit"_s : u"add"_s, edited ? edited->tag.value_or(QString()) : QString());
    const QVariantMap properties{{u"certificateId"_s, edited ? editId : 0}};
    const QString title = edited ? text(u"editCertificate"_s, u"Edit Certificate"_s)
                                 : text(u"addNewCertificate"_s, u"Add new certificate"_s);
    CommonFunctions::DialogOptions options;
    options.dialogMinHeight = 360;
    co_return co_await CommonFunctions::showDialogOrBottomsheet(QVariant(dialogPage()), properties, title, options);
}

void CertificatesManagerUI::showDetectedToast()
{
    showNoticeToast(text(u"clientCertificateDetected"_s,
                         u"Client certificate detected. Your URL has a client certificate, and we are using it "
                         "automatically to ensure a secure connection."_s));
}

void CertificatesManagerUI::showCertificateErrorToast()
{
    DelightToastBar::removeAll();
    DelightToastBar *bar = showNoticeToast(
        text(u"sslCertificateError"_s,
             u"The app failed to connect to the server due to an SSL certificate validation error."_s),
        text(u"configure"_s, u"Configure"_s));
    if (bar)
        connect(bar, &DelightToastBar::actionTriggered, this, [this] { emit configureRequested(); });
}

QCoro::QmlTask CertificatesManagerUI::reload() { return qmlTaskFor(this, doReload()); }
QCoro::QmlTask CertificatesManagerUI::toggleLink(qint64 id) { return qmlTaskFor(this, doToggle(id)); }
QCoro::QmlTask CertificatesManagerUI::deleteCertificate(qint64 id) { return qmlTaskFor(this, doDelete(id)); }
QCoro::QmlTask CertificatesManagerUI::pickCertificate() { return qmlTaskFor(this, doPick()); }
QCoro::QmlTask CertificatesManagerUI::confirm(qint64 editId, const QString &tag, const QString &path,
                                              const QString &password, const QString &fileName)
{
    return doConfirm(editId, tag, path, password, fileName);
}

QCoro::Task<QVariant> CertificatesManagerUI::doReload()
{
    auto self = guard(this);
    try {
        if (const auto manager = store())
            co_await manager->init();
    } catch (const std::exception &e) {
        CommonFunctions::showToast(QString::fromUtf8(e.what()));
    }
    if (self)
        emit certificatesChanged();
    co_return QVariant(true);
}

QCoro::Task<QVariant> CertificatesManagerUI::doToggle(qint64 id)
{
    auto self = guard(this);
    const auto c = find(id);
    const QString site = certificatesManagerUiCurrentBaseUrl();
    if (!c || site.isEmpty())
        co_return QVariant(false);
    const auto manager = store();
    if (!manager)
        co_return QVariant(false);
    const bool linked = linkedToCurrentAccount() == id;
    const QVariantMap properties{{u"certificate_tag"_s, c->tag.value_or(QString())}, {u"base_url"_s, site}};
    try {
        if (linked) {
            logEvent(AnalyticsEventKey::certificateManagerUnlinkingCertificate, properties);
            co_await manager->unLinkCertificate(site, *c);
        } else {
            logEvent(AnalyticsEventKey::certificateManagerLinkingCertificate, properties);
            co_await manager->linkCertificate(site, *c);
        }
    } catch (const std::exception &e) {
        CommonFunctions::showToast(QString::fromUtf8(e.what()));
        co_return QVariant(false);
    }
    if (!self)
        co_return QVariant(false);
    // Written: the shared connection was rebuilt with it; the picker shows the change.
    emit certificatesChanged();
    co_return QVariant(true);
}

QCoro::Task<QVariant> CertificatesManagerUI::doDelete(qint64 id)
{
    auto self = guard(this);
    const auto c = find(id);
    if (!c)
        co_return QVariant(false);
    logEvent(AnalyticsEventKey::certificateManagerDeletedCertificate, {{u"certificate_tag"_s, c->tag.value_or(QString())}});
    try {
        co_await store()->deleteCertificate(*c);
    } catch (const std::exception &e) {
        CommonFunctions::showToast(QString::fromUtf8(e.what()));
    }
    if (self)
        emit certificatesChanged();
    co_return QVariant(true);
}

QCoro::Task<QVariant> CertificatesManagerUI::doPick()
{
    auto self = guard(this);
    logEvent(AnalyticsEventKey::certificateManagerPickCertificate);
    const std::optional<QStringList> files = co_await FilePicker::current().pickFile();
    if (!self || !files || files->isEmpty()) {
        qCDebug(lcCertificates) << "No certificate found or selected";
        co_return QVariantMap();
    }
    const QString chosen = files->first();
    if (!acceptsFileName(chosen)) {
        CommonFunctions::showToast(text(u"certificatePickerExtensionError"_s, u"Certificate should have '.p12' extension."_s));
        co_return QVariantMap();
    }
    // The store copies the file only once Confirm has opened it with its
    // password: a refused or abandoned pick leaves nothing behind.
    co_return QVariantMap{{u"path"_s, chosen}, {u"fileName"_s, fileNameOf(QDir::fromNativeSeparators(chosen))}};
}

QCoro::Task<QVariant> CertificatesManagerUI::doConfirm(qint64 editId, QString tag, QString path, QString password,
                                                       QString fileName)
{
    auto self = guard(this);
    if (path.isEmpty() || tag.isEmpty() || password.isEmpty()) {
        CommonFunctions::showToast(text(u"fillAllRequiredField"_s, u"Please fill the required fields!"_s));
        co_return QVariantMap();
    }
    const auto manager = store();
    if (!manager)
        co_return QVariantMap();
    // A file the typed password does not open is refused here, in words on
    // the form, rather than stored and failing every later connection.
    if (const std::optional<QString> problem = CertificatesManager::pkcs12Problem(path, password))
        co_return QVariantMap{{u"error"_s, *problem}};
    const std::optional<ClientCertificate> old = editId != 0 ? find(editId) : std::nullopt;
    if (editId != 0 && !old)
        co_return QVariantMap();
    // A newly picked file is copied into the store now that it opens; the
    // copy goes again when the record cannot be written.
    const QString chosen = path;
    const bool picked = !old || path != old->path.value_or(QString());
    if (picked) {
        QFile source(chosen);
        if (!source.open(QIODevice::ReadOnly)) {
            co_return QVariantMap{{u"error"_s, text(u"certificateUnreadable"_s, u"The certificate file cannot be read."_s)}};
        }
        try {
            path = co_await manager->importCertificate(source.readAll());
        } catch (const std::exception &e) {
            CommonFunctions::showToast(QString::fromUtf8(e.what()));
            co_return QVariantMap();
        }
    }
    auto dropCopy = qScopeGuard([&path, picked] {
        if (picked)
            CertificatesManager::removeCopy(path);
    });
    try {
        if (old) {
            logEvent(AnalyticsEventKey::certificateManagerEditCertificateButton,
                     {{u"certificate_tag"_s, old->tag.value_or(QString())}});
            ClientCertificate::Changes changes;
            changes.tag = tag;
            changes.path = path;
            changes.password = password;
            // A new file brings its name; the same file keeps the one it had.
            if (path != old->path.value_or(QString()))
                changes.fileName = fileName;
            const ClientCertificate edited = old->copyWith(changes);
            co_await manager->editCertificate(edited);
            dropCopy.dismiss();
            if (self)
                emit certificatesChanged();
            co_return summary(edited);
        }
        logEvent(AnalyticsEventKey::certificateManagerCreateCertificateButton);
        ClientCertificate fresh;
        fresh.tag = tag;
        fresh.path = path;
        fresh.password = password;
        fresh.baseUrlsEncoded = QString();
        if (!fileName.isEmpty())
            fresh.fileName = fileName;
        const ClientCertificate stored = co_await manager->addCertificate(fresh);
        dropCopy.dismiss();
        if (self)
            emit certificatesChanged();
        co_return summary(stored);
    } catch (const std::exception &e) {
        CommonFunctions::showToast(QString::fromUtf8(e.what()));
        co_return QVariantMap();
    }
}

} // namespace orvane

#include "moc_certificates_manager_ui.cpp"
