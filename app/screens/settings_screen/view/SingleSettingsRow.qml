import QtQuick
import Orvane

// The one row design of the settings: the icon in a filled circle, a one-line
// title and a chevron at the trailing end; the whole row is one tap target.
Item {
    id: settingsRow
    // A tab stop when it does something: Enter and Space run it as a click does.
    TabStop.enabled: typeof settingsRow.onTap === "function"
    TabStop.onActivated: settingsRow.onTap()

    property string icon                       // SVG markup or a KestronaSVGIcons name
    property string title
    property var onTap: null                   // function()
    property var iconSize                      // undefined: the icon's own size (at most the circle)
    property color titleColor: Theme.color(ColorKey.LightGrayText)

    readonly property bool rightToLeft: AppBlocValues.isRightToLeft
    readonly property alias titleItem: titleText

    implicitWidth: 300
    implicitHeight: 35

    Rectangle {
        id: circle
        width: 35
        height: 35
        radius: 17.5
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.color(ColorKey.LoginScreenMain)

        SvgPicture {
            anchors.centerIn: parent
            width: settingsRow.iconSize === undefined || settingsRow.iconSize === null ? 18 : settingsRow.iconSize
            height: width
            svg: settingsRow.icon
        }
    }

    Text {
        id: titleText
        objectName: "title"
        anchors.left: circle.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: settingsRow.title
        textFormat: Text.PlainText
        color: settingsRow.titleColor
        font.family: "Montserrat"
        font.pixelSize: 16
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
    }

    SvgPicture {
        id: chevron
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        rotation: settingsRow.rightToLeft ? 180 : 0
        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#9e9e9e" d="M8.6 16.6 13.2 12 8.6 7.4 10 6l6 6-6 6z"/></svg>'
    }

    MouseArea {
        objectName: "tapArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof settingsRow.onTap === "function") settingsRow.onTap()
    }
}
