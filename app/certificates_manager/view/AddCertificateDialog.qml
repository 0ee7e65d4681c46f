import QtQuick
import QtQuick.Controls
import Orvane

// Adds a client certificate (tag, a .p12 file copied into the store, its
// password) or edits a stored one. Confirm opens the file with the password
// first: a file that is not PKCS#12, or a password that does not open it, is
// refused in words under the fields, which keep what was typed; else it
// closes with the stored certificate. Reset goes back to the stored values
// (edit) or to empty fields.
Item {
    id: dialog
    objectName: "addCertificateDialog"
    // The certificate being edited; 0 adds a new one.
    property var certificateId: 0
    readonly property bool isEditMode: Number(certificateId || 0) !== 0

    property string path: ""
    property string fileName: ""
    property bool saving: false
    // Why the last Confirm was refused; cleared by any change of the fields.
    property string error: ""

    implicitWidth: 520
    implicitHeight: column.implicitHeight

    function reset() {
        const stored = isEditMode ? CertificatesManagerUI.editValues(certificateId) : ({})
        tagField.text = stored.tag || ""
        passwordField.text = stored.password || ""
        path = stored.path || ""
        fileName = stored.fileName || ""
        error = ""
    }
    function choose() {
        CertificatesManagerUI.pickCertificate().then(function(picked) {
            if (picked && picked.path) {
                dialog.path = picked.path
                dialog.fileName = picked.fileName
                dialog.error = ""
            }
        })
    }
    function confirm() {
        if (saving)
            return
        saving = true
        CertificatesManagerUI.confirm(Number(certificateId || 0), tagField.text, path, passwordField.text,
                                      fileName).then(function(stored) {
            dialog.saving = false
            if (stored && stored.error)
                dialog.error = stored.error
            else if (stored && stored.id)
                AppNavigator.popRoute(dialog, stored)
        })
    }

    Component.onCompleted: reset()

    Column {
        id: column
        width: parent.width
        spacing: 14

        Text { text: L.text("tag", "Tag"); font.pixelSize: 14; color: Theme.color(ColorKey.PrimaryText) }
        TextField {
            id: tagField
            objectName: "addCertificate.tag"
            width: parent.width
            placeholderText: L.text("enterTag", "Enter tag (name it as you want..)")
            onTextChanged: dialog.error = ""
        }

        Text { text: L.text("certificate", "Certificate"); font.pixelSize: 14; color: Theme.color(ColorKey.PrimaryText) }
        Rectangle {
            TabStop.onActivated: dialog.choose()
            objectName: "addCertificate.file"
            width: parent.width
            height: 44
            radius: 6
            border.color: "#C1C7D0"
            color: fileTap.pressed ? "#F4F5F7" : "white"
            TapHandler { id: fileTap; onTapped: dialog.choose() }
            Text {
                textFormat: Text.PlainText
                objectName: "addCertificate.fileName"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: check.left
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideMiddle
                text: dialog.fileName !== "" ? dialog.fileName : L.text("chooseClientCertificate", "Choose Client Certificate")
                color: dialog.fileName !== "" ? Theme.color(ColorKey.PrimaryText) : "#8A94A6"
            }
            Text {
                id: check
                objectName: "addCertificate.fileChosen"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: dialog.path !== ""
                text: "\u2714"
                color: "#2E7D32"
                font.pixelSize: 18
            }
        }

        Text { text: L.text("password", "Password"); font.pixelSize: 14; color: Theme.color(ColorKey.PrimaryText) }
        TextField {
            id: passwordField
            objectName: "addCertificate.password"
            width: parent.width
            echoMode: TextInput.Password
            placeholderText: L.text("enterPassword", "Enter password")
            onTextChanged: dialog.error = ""
        }

        Text {
            textFormat: Text.PlainText
            objectName: "addCertificate.error"
            width: parent.width
            visible: dialog.error !== ""
            text: dialog.error
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.RedColor)
        }

        Row {
            anchors.right: parent.right
            spacing: 12
            SubmitButton {
                objectName: "addCertificate.reset"
                minimumWidth: 110
                minimumHeight: 40
                backgroundColor: Theme.color(ColorKey.AccentColor)
                text: L.text("reset", "Reset")
                pressAction: function() { dialog.reset() }
            }
            SubmitButton {
                objectName: "addCertificate.confirm"
                minimumWidth: 110
                minimumHeight: 40
                loading: dialog.saving
                text: L.text("confirm", "Confirm")
                pressAction: function() { dialog.confirm() }
            }
        }
    }
}
