import QtQuick
import QtQuick.Controls
import Orvane

// The month or quarter picker of the interval dialog: the shown year between
// two chevrons, then one cell per month or quarter; the chosen cell is filled.
Column {
    id: picker
    property JpdIntervalDialog dialog: null
    property var names: []
    property int columns: 3
    signal picked(int index)
    spacing: 8

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Button { objectName: "jpdPeriodPreviousYear"; flat: true; text: "\u2039"; onClicked: picker.dialog.changeYear(-1) }
        Text {
            textFormat: Text.PlainText
            objectName: "jpdPeriodYear"
            anchors.verticalCenter: parent.verticalCenter
            text: picker.dialog ? picker.dialog.shownYear : ""
            font.family: "Montserrat"
            font.pixelSize: 14
            color: Theme.color(ColorKey.GrayText)
        }
        Button { objectName: "jpdPeriodNextYear"; flat: true; text: "\u203A"; onClicked: picker.dialog.changeYear(1) }
    }
    Grid {
        columns: picker.columns
        spacing: 8
        Repeater {
            model: picker.names
            Rectangle {
                TabStop.onActivated: picker.picked(index)
                objectName: "jpdPeriodCell_" + index
                width: (picker.width - (picker.columns - 1) * 8) / picker.columns
                height: 44
                radius: 8
                readonly property bool chosen: picker.dialog && picker.dialog.selectedCell === index && picker.dialog.hasRange
                color: chosen ? Theme.color(ColorKey.PrimaryColor) : "#F1F2F4"
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: modelData
                    font.family: "Montserrat"
                    font.pixelSize: 14
                    color: parent.chosen ? "white" : Theme.color(ColorKey.GrayText)
                }
                MouseArea { anchors.fill: parent; onClicked: picker.picked(index) }
            }
        }
    }
}
