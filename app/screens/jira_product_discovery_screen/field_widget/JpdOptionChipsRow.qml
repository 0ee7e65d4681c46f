import QtQuick
import Orvane

// Labels and multi-checkbox values: the first chip, a "+N" chip for the rest,
// or a tap area when there are none; every tap is the edit tap.
JpdFieldRow {
    id: row
    objectName: "jpdOptionChipsRow"
    readonly property int count: cell.count || 0
    readonly property real share: JPDTheme.chipMaxWidthShare(cell.kind, count, grouped, windowWidth, windowHeight)
    readonly property real chipsWidth: valueWidth > 0 ? valueWidth : windowWidth * share

    Item {
        TabStop.onActivated: row.editTap()
        objectName: "jpdEmptyValueArea"
        visible: row.count === 0
        width: visible ? (row.valueWidth > 0 ? row.valueWidth : 60) : 0
        height: 35
        MouseArea { anchors.fill: parent; onClicked: row.editTap() }
    }
    JpdOptionChip {
        objectName: "jpdFirstChip"
        visible: row.count > 0
        anchors.verticalCenter: parent.verticalCenter
        text: row.cell.chip ? row.cell.chip.text : ""
        background: row.cell.chip ? row.cell.chip.background : undefined
        foreground: row.cell.chip ? row.cell.chip.foreground : undefined
        maxWidth: Math.max(20, Math.min(row.windowWidth * row.share, row.chipsWidth - (row.count > 1 ? 40 : 0)))
        onTapped: row.editTap()
    }
    Rectangle {
        TabStop.onActivated: row.editTap()
        objectName: "jpdMoreChip"
        visible: row.count > 1
        anchors.verticalCenter: parent.verticalCenter
        width: moreText.implicitWidth + 12
        height: 30
        radius: 5
        color: row.cell.moreBackground || "#E0E0E0"
        JpdText {
            id: moreText
            objectName: "jpdMoreChipText"
            anchors.centerIn: parent
            text: row.cell.moreText || ""
        }
        MouseArea { anchors.fill: parent; onClicked: row.editTap() }
    }
}
