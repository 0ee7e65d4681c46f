import QtQuick
import QtQuick.Controls
import Orvane

// One option row of the filter sheet: a checkbox (or, for an operator, a
// radio button), then the cells of the field's kind and, on the selected
// operator row, its number boxes. A tap anywhere acts like a tap on the control.
Item {
    TabStop.onActivated: optionRow.sheet.tapRow(optionRow.row.index)
    id: optionRow
    property var row: ({})
    property var bloc: null
    property var sheet: null
    property string fieldKey
    height: Math.max(44, cells.implicitHeight + 8)
    TapHandler { onTapped: optionRow.sheet.tapRow(optionRow.row.index) }
    Flow {
        id: cells
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            objectName: "jpdFilterControl"
            width: 20
            height: 20
            radius: optionRow.row.radio ? 10 : 3
            color: optionRow.row.checked && !optionRow.row.radio ? "#2F81BB" : "transparent"
            border.width: 1.5
            border.color: optionRow.row.checked ? "#2F81BB" : "#9E9D9E"
            Rectangle {
                visible: optionRow.row.radio && optionRow.row.checked
                anchors.centerIn: parent
                width: 10; height: 10; radius: 5
                color: "#2F81BB"
            }
            Text {
                visible: !optionRow.row.radio && optionRow.row.checked
                anchors.centerIn: parent
                text: "check"
                font.family: "Material Icons"
                font.pixelSize: 16
                color: "white"
            }
        }
        JpdUserAvatarCell { bloc: optionRow.bloc; fieldKey: optionRow.fieldKey; index: optionRow.row.index }
        JpdFilterOptionCell { bloc: optionRow.bloc; fieldKey: optionRow.fieldKey; index: optionRow.row.index }
        JpdMulticheckboxDecorationCell { bloc: optionRow.bloc; fieldKey: optionRow.fieldKey; index: optionRow.row.index }
        JpdSelectDecorationCell { bloc: optionRow.bloc; fieldKey: optionRow.fieldKey; index: optionRow.row.index }
        JpdStatusDecorationCell { bloc: optionRow.bloc; fieldKey: optionRow.fieldKey; index: optionRow.row.index }
        Repeater {
            model: optionRow.row.boxes || []
            TextField {
                required property var modelData
                required property int index
                objectName: "jpdFilterNumber_" + index
                width: 100
                height: 30
                text: modelData
                placeholderText: "0"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                color: Theme.color(ColorKey.AccentColor)
                background: Rectangle { border.color: "#9E9E9E"; radius: 4 }
                onTextEdited: optionRow.sheet.setNumber(index, text)
            }
        }
    }
}
