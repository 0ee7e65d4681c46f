import QtQuick
import QtQuick.Controls
import Orvane

// The editor of a slider field: a slider from 0 to 100 in whole steps and
// the whole part of its value beside it. Every movement is reported. The
// arrows move it one step, Page Up and Page Down ten, Home and End to its ends.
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
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: view.value
        Keys.onPressed: event => {
            const steps = { [Qt.Key_Up]: 1, [Qt.Key_Down]: -1, [Qt.Key_PageUp]: 10, [Qt.Key_PageDown]: -10 }
            let to = NaN
            if (steps[event.key] !== undefined)
                to = Math.round(control.value) + steps[event.key] * control.stepSize
            else if (event.key === Qt.Key_Home)
                to = control.from
            else if (event.key === Qt.Key_End)
                to = control.to
            if (isNaN(to) || event.modifiers !== Qt.NoModifier)
                return
            event.accepted = true
            to = Math.min(control.to, Math.max(control.from, to))
            if (to === control.value)
                return
            control.value = to
            control.moved()
        }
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
