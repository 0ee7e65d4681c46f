import QtQuick
import QtQuick.Controls
import Orvane

// The certificate picker. In login mode a switch picks a certificate for the
// site-URL screen (or none) and closes; in the default mode it links or
// unlinks the current account's site in place and the picker shows the
// change. A tile opens the edit dialog; its right-click menu edits or deletes.
Rectangle {
    id: picker
    objectName: "certificatesPicker"
    property bool isLogin: false
    property var selectedId: 0

    readonly property var all: CertificatesManagerUI.certificates
    // Read again whenever the stored list changes (a link made in place).
    readonly property var selectedIdNow: {
        all
        return isLogin ? Number(selectedId || 0) : CertificatesManagerUI.linkedToCurrentAccount()
    }
    readonly property var selected: all.filter(c => c.id === selectedIdNow)
    readonly property var others: all.filter(c => c.id !== selectedIdNow)
    property bool busy: false

    color: Theme.color(ColorKey.Background)
    implicitWidth: 560
    implicitHeight: Math.max(360, column.implicitHeight + 32)

    function close(value) { AppNavigator.popRoute(picker, value) }

    function edit(id) {
        CertificatesManagerUI.showAddCertificateDialog(id).then(function() { CertificatesManagerUI.reload() })
    }
    function addNew(closeWithResult) {
        CertificatesManagerUI.showAddCertificateDialog(0).then(function(result) {
            CertificatesManagerUI.reload()
            if (closeWithResult)
                picker.close(result)
        })
    }
    function askDelete(id) {
        CommonFunctions.alertDialog(L.text("alert", "Alert"),
            L.text("certificateDeletionConfirmation", "Are you sure you want to delete this certificate?"),
            function() { CertificatesManagerUI.deleteCertificate(id) }, "no", "yes", "No", "Yes")
    }
    function toggle(c) {
        if (busy)
            return
        const wasSelected = c.id === selectedIdNow
        if (isLogin) {
            AnalyticsManager.logEvent(wasSelected ? "certificateManagerLoginUnlinkingCertificate"
                                                  : "certificateManagerLoginLinkingCertificate",
                                      { certificate_tag: c.tag })
            close(wasSelected ? { id: 0 } : c)
            return
        }
        busy = true
        CertificatesManagerUI.toggleLink(c.id).then(function() { picker.busy = false })
    }

    // Opened with nothing stored (the settings' path): the add dialog at once.
    Component.onCompleted: if (all.length === 0) Qt.callLater(function() { picker.addNew(true) })

    Component {
        id: tileComponent
        Rectangle {
            TabStop.onActivated: picker.edit(tile.certificate.id)
            id: tile
            property var certificate: ({})
            property bool isSelected: false
            objectName: "certificateTile." + certificate.tag
            width: column.width
            height: 72
            radius: 12
            color: tileTap.pressed ? "#EEF2F7" : "#F5F7FA"
            border.color: isSelected ? Theme.color(ColorKey.AccentColor) : "#E0E4EA"

            TapHandler {
                id: tileTap
                acceptedButtons: Qt.LeftButton
                onTapped: picker.edit(tile.certificate.id)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => {
                    menu.x = point.position.x
                    menu.y = point.position.y
                    menu.open()
                }
            }
            Menu {
                id: menu
                objectName: "certificateMenu"
                MenuItem {
                    objectName: "certificateMenu.edit"
                    text: L.text("edit", "Edit")
                    onTriggered: picker.edit(tile.certificate.id)
                }
                MenuItem {
                    objectName: "certificateMenu.delete"
                    text: L.text("delete", "Delete")
                    onTriggered: picker.askDelete(tile.certificate.id)
                }
            }
            Column {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: toggleSwitch.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: tile.certificate.tag || ""
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "certificateFile." + tile.certificate.tag
                    width: parent.width
                    visible: text !== ""
                    text: tile.certificate.fileName || ""
                    elide: Text.ElideMiddle
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: "#5E6C84"
                }
                Row {
                    spacing: 6
                    Text { text: "\u24D8"; color: "#8A94A6"; font.pixelSize: 13 }
                    Text {
                        text: L.text("clickToEdit", "Click to edit")
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: "#8A94A6"
                    }
                }
            }
            Switch {
                id: toggleSwitch
                objectName: "certificateSwitch." + tile.certificate.tag
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                checked: tile.isSelected
                enabled: !picker.busy
                onToggled: {
                    checked = Qt.binding(function() { return tile.isSelected })
                    picker.toggle(tile.certificate)
                }
            }
        }
    }

    Component {
        id: deleteBackground
        Rectangle {
            radius: 12
            color: "#E53935"
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: "\uD83D\uDDD1 " + L.text("delete", "Delete")
                color: "white"
                font.pixelSize: 14
            }
        }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 20

        // The title bar of the picker: its own, so a page and a dialog look alike.
        Item {
            width: parent.width
            height: 36
            Text {
                objectName: "certificatesPicker.title"
                anchors.centerIn: parent
                text: L.text("certificateManager", "Certificates Manager")
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            CustomIconButton {
                objectName: "certificatesPicker.close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onTapDown: picker.close(undefined)
                CloseCrossIcon { anchors.centerIn: parent; size: 18; color: "#434343" }
            }
        }

        Item {
            width: parent.width
            height: 36
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("certificates", "Certificates")
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            SubmitButton {
                objectName: "certificatesPicker.addNew"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                minimumWidth: 120
                minimumHeight: 34
                text: "+ " + L.text("addNew", "Add New")
                pressAction: function() { picker.addNew(false) }
            }
        }

        Text {
            objectName: "certificatesPicker.empty"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: picker.all.length === 0
            text: L.text("noCertificates", "No Certificates")
            color: Theme.color(ColorKey.PrimaryText)
        }

        Text {
            visible: picker.selected.length > 0 && picker.others.length > 0
            text: L.text("selectedCertificate", "Selected Certificate")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: "#5E6C84"
        }
        Repeater {
            model: picker.selected
            delegate: SwipeDemoWidget {
                required property var modelData
                width: column.width
                height: 72
                preferenceKey: "certificate_manager_tile_showcase"
                dismissBackground: deleteBackground
                Loader {
                    sourceComponent: tileComponent
                    onLoaded: { item.certificate = modelData; item.isSelected = true }
                }
            }
        }
        Text {
            visible: picker.selected.length > 0 && picker.others.length > 0
            text: L.text("others", "Others")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: "#5E6C84"
        }
        Repeater {
            model: picker.others
            delegate: Item {
                id: other
                required property var modelData
                required property int index
                width: column.width
                height: 72
                // Without a selected certificate the first tile carries the hint.
                Loader {
                    anchors.fill: parent
                    active: other.index === 0 && picker.selected.length === 0
                    sourceComponent: SwipeDemoWidget {
                        preferenceKey: "certificate_manager_tile_showcase"
                        dismissBackground: deleteBackground
                        Loader {
                            sourceComponent: tileComponent
                            onLoaded: { item.certificate = other.modelData; item.isSelected = false }
                        }
                    }
                }
                Loader {
                    active: !(other.index === 0 && picker.selected.length === 0)
                    sourceComponent: tileComponent
                    onLoaded: { item.certificate = other.modelData; item.isSelected = false }
                }
            }
        }
    }
}
