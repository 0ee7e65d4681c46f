import QtQuick
import QtQuick.Controls
import Orvane

// "Add device specs": ticked while the text holds the device block; ticking
// puts it in, unticking takes out what was put in.
CheckBox {
    id: root
    objectName: "addDeviceSpecsButton"
    property RichTextController controller

    DeviceSpecsToggle {
        id: toggle
        controller: root.controller
    }
    // Reached by Tab; a click leaves the focus (and the caret) in the editor.
    focusPolicy: Qt.TabFocus
    checked: toggle.checked
    text: L.text("addDeviceSpecs", "Add device specs")
    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: root.indicator.width + root.spacing
        verticalAlignment: Text.AlignVCenter
        text: root.text
        font.pixelSize: 13
        color: "black"
    }
    onClicked: {
        toggle.setChecked(checked)
        checked = Qt.binding(() => toggle.checked)
        root.controller.returnFocus()
    }
}
