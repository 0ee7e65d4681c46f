import QtQuick

Rectangle {
    id: root
    color: "#F4F5F7"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvane"
            font.pixelSize: 40
            font.weight: Font.DemiBold
            color: "#172B4D"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Starting…"
            font.pixelSize: 16
            color: "#5E6C84"
        }
    }
}
