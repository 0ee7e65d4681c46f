import QtQuick
import Orvane

// The frame of a field view: a row 35 high, 150 wide on a grouped wide board
// (else as wide as its content), starting with the field's label. Views put
// their value part in `content`.
Item {
    id: row
    property var cell: ({})
    property var controller: null
    property bool labelTaps: false
    default property alias content: valueRow.data
    readonly property real windowWidth: controller ? controller.windowWidth : Window.width
    readonly property real windowHeight: controller ? controller.windowHeight : Window.height
    readonly property bool grouped: controller ? controller.grouped : false
    readonly property real fixedWidth: JPDTheme.getJpdFieldsWidth(grouped, windowWidth, windowHeight)
    readonly property real valueWidth: fixedWidth > 0 ? Math.max(0, fixedWidth - label.width) : -1
    signal labelTapped()

    visible: cell.shown === true
    implicitWidth: visible ? (fixedWidth > 0 ? fixedWidth : label.width + valueRow.implicitWidth) : 0
    implicitHeight: visible ? 35 : 0
    width: implicitWidth
    height: implicitHeight
    clip: fixedWidth > 0

    Row {
        anchors.fill: parent
        JPDFieldLabel {
            id: label
            name: row.cell.label || ""
            details: row.cell.details === true
            windowWidth: row.windowWidth
            windowHeight: row.windowHeight
            onTapped: if (row.labelTaps) row.labelTapped()
        }
        Row {
            id: valueRow
            height: 35
        }
    }

    function editTap() {
        if (controller)
            controller.editTapped(cell.ideaKey, cell.fieldKey)
    }
}
