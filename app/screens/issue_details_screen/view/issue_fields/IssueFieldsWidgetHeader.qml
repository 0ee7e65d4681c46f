import QtQuick
import QtQuick.Controls
import Orvane

// A section's header: its title (the given one, else the field's name) and at
// the other end a spinner while the section is busy, or the given button when
// it is not. Without `isLoading` neither shows.
Item {
    id: header

    property var field                 // a section field map
    property var isLoading             // undefined, true or false
    property string title
    property Component txtBtnWidget: null

    readonly property string shownTitle: title.length > 0 ? title
                                         : (field && field.name !== undefined && field.name !== null ? String(field.name) : "")

    implicitHeight: Math.max(titleText.implicitHeight, trailing.height)

    Text {
        id: titleText
        objectName: "sectionTitle"
        anchors.left: parent.left
        anchors.right: trailing.left
        anchors.verticalCenter: parent.verticalCenter
        text: header.shownTitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.color(ColorKey.LightGrayText)
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.Medium
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: busy.visible ? busy.width : button.active ? button.implicitWidth : 0
        height: busy.visible ? busy.height : button.active ? button.implicitHeight : 0

        BusyIndicator {
            id: busy
            objectName: "sectionBusy"
            visible: header.isLoading === true
            running: visible
            width: 20
            height: 20
            padding: 0
            palette.dark: Theme.color(ColorKey.AccentColor)
        }
        Loader {
            id: button
            objectName: "sectionButton"
            // Sized by its button, not the other way round.
            active: header.isLoading === false && header.txtBtnWidget !== null
            visible: active
            sourceComponent: header.txtBtnWidget
        }
    }
}
