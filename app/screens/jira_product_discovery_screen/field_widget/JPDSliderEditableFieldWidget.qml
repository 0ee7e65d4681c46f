import QtQuick
import QtQuick.Controls
import Orvane

// The editor of a slider field: a continuous slider from 0 to 100 and the
// whole part of its value beside it. Every movement is reported.
Item {
    id: view
    objectName: "jpdSliderEditable"
    property bool shownInView: true
    // NaN for no value.
    property real startValue: NaN
    property real value: isNaN(startValue) ? 0 : startValue
    readonly property string valueText: String(Math.trunc(value))
    signal reported(real value)
    visible: shownInView
    implicitHeight: shownInView ? 48 : 0
    height: implicitHeight

    Slider {
        id: control
        objectName: "jpdSliderEditableControl"
        anchors.left: parent.left
        anchors.right: number.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: 100
        value: view.value
        onMoved: {
            view.value = control.value
            view.reported(control.value)
        }
    }
    Text {
        textFormat: Text.PlainText
        id: number
        objectName: "jpdSliderEditableText"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        horizontalAlignment: Text.AlignRight
        text: view.valueText
        font.family: "Montserrat"
        font.pixelSize: 15
        color: Theme.color(ColorKey.PrimaryText)
    }
}
