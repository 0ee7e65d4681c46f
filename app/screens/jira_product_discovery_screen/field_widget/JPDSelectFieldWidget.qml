import QtQuick
import QtQuick.Controls
import Orvane

// One option as a chip; without a value a flat empty button. Taps edit.
JpdFieldRow {
    id: row
    objectName: "jpdSelectField"
    readonly property real share: JPDTheme.chipMaxWidthShare("select", 1, grouped, windowWidth, windowHeight)

    JpdOptionChip {
        objectName: "jpdSelectChip"
        visible: row.cell.chip !== undefined && row.cell.chip !== null
        anchors.verticalCenter: parent.verticalCenter
        text: visible ? row.cell.chip.text : ""
        background: visible ? row.cell.chip.background : undefined
        foreground: visible ? row.cell.chip.foreground : undefined
        minWidth: 20
        maxWidth: row.valueWidth > 0 ? Math.min(row.valueWidth - 5, row.windowWidth * row.share) : row.windowWidth * row.share
        onTapped: row.editTap()
    }
    Button {
        objectName: "jpdSelectEmptyButton"
        visible: !row.cell.chip
        flat: true
        text: ""
        width: 48
        height: 35
        onClicked: row.editTap()
    }
}
