import QtQuick
import QtQuick.Controls
import Orvane

// The one-entry menu behind a date value: "Copy" pops with "copy"; a click
// outside pops without a value.
Item {
    id: frame
    objectName: "dateCopyMenuOverlay"
    anchors.fill: parent

    property real clickX: 0
    property real clickY: 0
    property bool _chosen: false

    Component.onCompleted: Qt.callLater(() => menu.popup(frame, clickX, clickY))

    Menu {
        id: menu
        objectName: "dateCopyMenu"
        width: 180
        margins: 8
        topPadding: 8
        bottomPadding: 8
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle { radius: 10; color: Theme.color(ColorKey.Background); border.color: Qt.rgba(0, 0, 0, 0.08) }
        onClosed: if (!frame._chosen) AppNavigator.popRoute(frame)

        MenuItem {
            objectName: "dateCopyEntry"
            height: 48
            leftPadding: 16
            onTriggered: {
                frame._chosen = true
                AppNavigator.popRoute(frame, "copy")
            }
            contentItem: Row {
                spacing: 10
                SvgPicture {
                    width: 22; height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    svg: IssueActionIcons.copy
                    tint: Theme.color(ColorKey.AccentColor)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: L.text("copy", "Copy")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.LightGrayText)
                }
            }
        }
    }
}
