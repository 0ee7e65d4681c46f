import QtQuick
import QtQuick.Controls
import Orvane

// The number boxes of the chosen operator row of an interval, rating or
// slider field: one, or two for "between". Every change that reads as a
// number is stored at once; other texts change nothing.
Row {
    id: cell
    objectName: "jpdHardCodedOptionsCell"
    property var bloc: null
    property string fieldKey
    property int index: 0
    // One flag per row, true only at the chosen operator.
    property var chosen: []
    readonly property var value: JpdOptionCells.hardCodedOptions(bloc, fieldKey, index, chosen)
    visible: value.visible === true
    spacing: 10
    Repeater {
        model: cell.visible ? cell.value.boxes : []
        TextField {
            required property var modelData
            required property int index
            objectName: "jpdNumberBox_" + index
            width: 100
            height: 30
            text: modelData
            placeholderText: "0"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            color: Theme.color(ColorKey.AccentColor)
            background: Rectangle { border.color: "#9E9E9E"; radius: 4 }
            onTextEdited: JpdOptionCells.storeNumber(cell.bloc, cell.fieldKey, index, text)
        }
    }
}
