import QtQuick
import Orvane

// The status as an upper-case chip in its category's colours; a tap on the
// label or the chip starts the status change.
JpdFieldRow {
    id: row
    objectName: "jpdStatusField"
    labelTaps: true
    onLabelTapped: if (controller) controller.statusTapped(cell.ideaKey)

    JpdOptionChip {
        objectName: "jpdStatusChip"
        anchors.verticalCenter: parent.verticalCenter
        text: row.cell.text || ""
        background: row.cell.background
        foreground: row.cell.foreground
        singleLine: false
        maxWidth: JPDTheme.statusChipMaxWidth(row.windowWidth, row.windowHeight)
        onTapped: if (row.controller) row.controller.statusTapped(row.cell.ideaKey)
    }
}
