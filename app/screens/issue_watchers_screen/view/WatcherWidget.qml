import QtQuick
import QtQuick.Controls
import Orvane

// One row of the watchers page: avatar, name and e-mail, and the eye that
// adds or removes the user (a spinner while that call runs).
Item {
    id: row

    property int rowIndex: 0
    property string name
    property string mail
    property string avatarUrl
    property bool isWatching: false
    property bool isBusy: false
    property bool fadeIn: false

    signal eyeTapped()

    implicitHeight: 64
    opacity: fadeIn ? 0 : 1
    Component.onCompleted: if (fadeIn) fade.start()
    NumberAnimation { id: fade; target: row; property: "opacity"; from: 0; to: 1; duration: 500; easing.type: Easing.InQuad }

    Rectangle {
        id: disc
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        color: "#E0E0E0"
        Image {
            anchors.fill: parent
            source: row.avatarUrl.length ? SiteImages.source(row.avatarUrl, { circle: true, cover: true, updateUrl: false }) : ""
            sourceSize: Qt.size(80, 80)
        }
    }
    Column {
        anchors.left: disc.right
        anchors.leftMargin: 12
        anchors.right: eye.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "watcherName_" + row.rowIndex
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        Text {
            visible: row.mail.length > 0
            width: parent.width
            text: row.mail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.color(ColorKey.LightGrayText)
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Item {
        TabStop.onActivated: row.eyeTapped()
        TabStop.enabled: !row.isBusy
        id: eye
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        BusyIndicator {
            objectName: "watcherBusy_" + row.rowIndex
            anchors.centerIn: parent
            visible: row.isBusy
            running: visible
            width: 20
            height: 20
            padding: 0
        }
        SvgPicture {
            objectName: "watcherEye_" + row.rowIndex
            anchors.centerIn: parent
            visible: !row.isBusy
            width: 24
            height: 24
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 17a5 5 0 1 1 0-10 5 5 0 0 1 0 10zm0-8a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"/></svg>'
            tint: row.isWatching ? Theme.color(ColorKey.AccentColor) : "#9E9E9E"
        }
        MouseArea {
            objectName: "watcherEyeTap_" + row.rowIndex
            anchors.fill: parent
            enabled: !row.isBusy
            cursorShape: Qt.PointingHandCursor
            onClicked: row.eyeTapped()
        }
    }
}
