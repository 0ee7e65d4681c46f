import QtQuick
import Orvane

// A tick box and its text. The box shows `checked`; a tap only asks
// (`toggled`), so the owner decides whether the tick changes.
Item {
    TabStop.onActivated: root.toggled()
    id: root

    property string text
    property bool checked: false
    signal toggled()

    implicitWidth: row.implicitWidth
    implicitHeight: 36

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            objectName: root.objectName + "Box"
            width: 20
            height: 20
            radius: 4
            border.width: 2
            border.color: root.checked ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
            color: root.checked ? Theme.color(ColorKey.AccentColor) : "white"
            Text {
                anchors.centerIn: parent
                visible: root.checked
                text: "✓"
                color: "white"
                font.pixelSize: 14
                font.bold: true
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.color(ColorKey.GrayText)
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggled()
    }
}
