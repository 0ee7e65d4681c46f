import QtQuick
import Orvane

// The chip of a select option row, in its decoration's palette.
Rectangle {
    id: cell
    objectName: "jpdSelectDecorationCell"
    property var bloc: null
    property string fieldKey
    property int index: 0
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property var value: JpdOptionCells.selectDecoration(bloc, fieldKey, index)
    readonly property real maxWidth: JPDTheme.isWideForm(windowWidth, windowHeight) ? 200 : windowWidth * 0.7
    visible: value.visible === true
    implicitWidth: visible ? Math.min(label.implicitWidth + 20, maxWidth) : 0
    implicitHeight: visible ? label.implicitHeight + 8 : 0
    radius: 5
    color: value.background !== undefined ? value.background : "transparent"
    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "jpdSelectDecorationText"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        text: cell.value.text || ""
        font.family: "Montserrat"
        font.weight: 600
        font.pixelSize: 13
        color: cell.value.foreground !== undefined ? cell.value.foreground : Theme.color(ColorKey.PrimaryText)
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
