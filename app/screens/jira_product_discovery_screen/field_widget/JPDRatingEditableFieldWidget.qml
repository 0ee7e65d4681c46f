import QtQuick
import Orvane

// The editor of a rating field: five dots; those below the value are larger
// and in the colour of the value's decoration, the others small and grey. A
// tap on dot i sets the value to i + 1 and reports it.
Item {
    id: view
    objectName: "jpdRatingEditable"
    property bool shownInView: true
    property real startValue: NaN
    property real value: startValue
    // The filled colour by whole value 0..5.
    property var colours: []
    readonly property int whole: isNaN(value) ? 0 : Math.trunc(value)
    readonly property color fill: whole >= 0 && whole < colours.length ? colours[whole] : "#00FFFFFF"
    signal reported(real value)
    visible: shownInView
    implicitHeight: shownInView ? 40 : 0
    height: implicitHeight

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Repeater {
            model: 5
            Item {
                TabStop.onActivated: {
                    view.value = index + 1
                    view.reported(view.value)
                }
                objectName: "jpdRatingEditableDot_" + index
                readonly property bool filled: view.whole > 0 && index < view.value
                width: 32
                height: 32
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.filled ? 22 : 12
                    height: width
                    radius: width / 2
                    color: parent.filled ? view.fill : "#BDBDBD"
                    border.color: parent.filled ? "#9E9E9E" : "transparent"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        view.value = index + 1
                        view.reported(view.value)
                    }
                }
            }
        }
    }
}
