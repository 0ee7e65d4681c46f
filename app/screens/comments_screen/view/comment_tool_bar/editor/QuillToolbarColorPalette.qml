import QtQuick
import QtQuick.Controls
import Orvane

// The text colour button: its icon takes the selection's colour; the
// drop-down offers the twelve palette colours, four to a row.
ToolButton {
    id: root
    focusPolicy: Qt.NoFocus
    objectName: "colorPaletteButton"
    property RichTextController controller
    property color defaultColor: Theme.color(ColorKey.GrayText)
    readonly property string tint: controller ? EditorRules.paletteIconTint(controller.selectionStyle.color) : ""

    contentItem: Text {
        objectName: "colorPaletteIcon"
        text: "A"
        font.pixelSize: 18
        font.bold: true
        font.underline: true
        color: root.tint.length ? root.tint : root.defaultColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.timeout: 4000
    ToolTip.text: L.text("fontColor", "Font color")
    onClicked: popup.opened ? popup.close() : popup.open()

    Popup {
        id: popup
        objectName: "colorPalettePopup"
        y: root.height
        padding: 8
        onClosed: root.controller.returnFocus()
        contentItem: Grid {
            columns: 4
            spacing: 8
            Repeater {
                model: EditorRules.paletteValues()
                delegate: Rectangle {
                    required property string modelData
                    required property int index
                    objectName: "colorSwatch" + index
                    function choose() {
                        root.controller.formatSelection("color", modelData)
                        popup.close()
                    }
                    TabStop.onActivated: choose()
                    width: 28
                    height: 28
                    radius: 4
                    // "#AARRGGBB" reads as a QML colour directly.
                    color: modelData
                    border.width: Qt.colorEqual(color, "white") ? 1 : 0
                    border.color: "#E0E0E0"
                    TapHandler {
                        onTapped: parent.choose()
                    }
                }
            }
        }
    }
}
