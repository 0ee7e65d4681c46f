import QtQuick
import Orvane

// The status chip of a status row, in its category's colour.
Rectangle {
    id: cell
    objectName: "jpdStatusDecorationCell"
    property var bloc: null
    property string fieldKey
    property int index: 0
    property real windowWidth: Window.width
    readonly property var value: JpdOptionCells.statusDecoration(bloc, fieldKey, index)
    visible: value.visible === true
    implicitWidth: visible ? Math.min(label.implicitWidth + 8, windowWidth * 0.7) : 0
    implicitHeight: visible ? label.implicitHeight + 8 : 0
    radius: 5
    color: value.background || "transparent"
    JpdText {
        id: label
        objectName: "jpdStatusDecorationText"
        anchors.fill: parent
        anchors.margins: 4
        text: cell.value.text || ""
        textStyle: cell.value.light ? JPDTheme.jpdFieldsValuesStyle : JPDTheme.jpdFieldsValuesDarkStyle
    }
}
