import QtQuick
import QtQuick.Controls
import Orvane

// The editor of a boolean field: one checkbox, ticked when the value is 1.
// A change reports true or false.
Item {
    id: view
    objectName: "jpdBooleanEditable"
    property bool shownInView: true
    property real startValue: NaN
    property real value: startValue
    signal reported(bool value)
    visible: shownInView
    implicitHeight: shownInView ? 44 : 0
    height: implicitHeight

    CheckBox {
        id: box
        objectName: "jpdBooleanEditableBox"
        anchors.verticalCenter: parent.verticalCenter
        checked: view.value === 1
        onToggled: {
            view.value = checked ? 1.0 : 0.0
            view.reported(checked)
        }
    }
}
