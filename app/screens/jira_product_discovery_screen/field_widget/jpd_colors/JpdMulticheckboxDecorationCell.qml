import QtQuick
import Orvane

// The chip of a multi-checkbox option row or a label row: 30 high with 5 of
// space after it, in the decoration's palette.
Item {
    id: cell
    objectName: "jpdMulticheckboxDecorationCell"
    property var bloc: null
    property string fieldKey
    property int index: 0
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property var value: JpdOptionCells.multicheckboxesDecoration(bloc, fieldKey, index)
    readonly property real maxWidth: JPDTheme.isWideForm(windowWidth, windowHeight) ? 200 : windowWidth * 0.7
    visible: value.visible === true
    implicitWidth: visible ? chip.width + 5 : 0
    implicitHeight: visible ? 30 : 0
    Rectangle {
        id: chip
        x: AppBlocValues.isRightToLeft ? 5 : 0
        width: Math.min(label.implicitWidth + 16, cell.maxWidth)
        height: 30
        radius: 5
        color: cell.value.background !== undefined ? cell.value.background : "transparent"
        Text {
            textFormat: Text.PlainText
            id: label
            objectName: "jpdMulticheckboxDecorationText"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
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
}
