import QtQuick
import QtQuick.Controls
import Orvane

// A box 20 by 20: a spinner while a change is saved, else the tick drawn as
// the value says. The toggle itself belongs to the editing flow (`toggled`).
JpdFieldRow {
    id: row
    objectName: "jpdBooleanField"
    property bool loading: toggler.busy
    readonly property bool checked: toggler.tickValue === 1
    signal toggled()

    // Sends the other value to the site and keeps the tick it took.
    JpdBooleanToggle {
        id: toggler
        bloc: row.controller ? row.controller.bloc : null
        ideaKey: row.cell.ideaKey || ""
        fieldKey: row.cell.fieldKey || ""
        value: row.cell.value
    }
    onToggled: toggler.toggle()

    Item {
        width: 20
        height: 35
        BusyIndicator {
            objectName: "jpdBooleanSpinner"
            visible: row.loading
            running: visible
            width: 20
            height: 20
            anchors.centerIn: parent
            palette.dark: row.controller && row.cell.ideaKey === row.controller.detailsIdeaKey
                          ? "white" : Theme.color(ColorKey.PrimaryColor)
        }
        Rectangle {
            TabStop.onActivated: row.toggled()
            objectName: "jpdBooleanBox"
            visible: !row.loading
            width: 18
            height: 18
            anchors.centerIn: parent
            radius: 2
            color: row.checked ? "#2F81BB" : "transparent"
            border.width: 1.5
            border.color: row.checked ? "#2F81BB" : "#9E9D9E"
            Text {
                objectName: "jpdBooleanTick"
                visible: row.checked
                anchors.centerIn: parent
                text: "\u2713"
                color: "white"
                font.pixelSize: 14
                font.bold: true
            }
            MouseArea { anchors.fill: parent; onClicked: row.toggled() }
        }
    }
}
