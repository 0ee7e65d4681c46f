import QtQuick
import Orvane

// The settings row "Configure Client Certificate": the picker in its default
// mode, for the current account's site.
SingleSettingsRow {
    objectName: "clientCertificateRow"
    visible: CertificatesManagerUI.hasCurrentAccount
    icon: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="M12 1 3 5v6c0 5.55 3.84 10.74 9 12 5.16-1.26 9-6.45 9-12V5l-9-4zm-2 16-4-4 1.41-1.41L10 14.17l6.59-6.59L18 9l-8 8z"/></svg>'
    title: L.text("configureClientCertificate", "Configure Client Certificate")
    onTap: () => CertificatesManagerUI.showCertificatesListPicker(false, 0)
}
