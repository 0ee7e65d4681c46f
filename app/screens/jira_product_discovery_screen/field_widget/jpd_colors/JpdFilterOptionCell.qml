import QtQuick
import Orvane

// The text of a people or operator row of the filter sheet.
Item {
    id: cell
    objectName: "jpdFilterOptionCell"
    property var bloc: null
    property string fieldKey
    property int index: 0
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property var value: JpdOptionCells.filterOption(bloc, fieldKey, index)
    readonly property real maxWidth: JPDTheme.isWideForm(windowWidth, windowHeight) ? value.maxWidth : windowWidth * value.maxWidthShare
    visible: value.visible === true
    implicitWidth: visible ? Math.min(label.implicitWidth, maxWidth) : 0
    implicitHeight: visible ? 30 : 0
    JpdText {
        id: label
        objectName: "jpdFilterOptionText"
        width: parent.width
        height: parent.height
        text: cell.value.text || ""
    }
}
