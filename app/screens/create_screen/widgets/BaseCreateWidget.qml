import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The labelled row of every field editor. Above: the label on one line in
// the light grey of labels (a tap shows the full label in a tool tip), a red
// "*" for required fields, an information icon in the primary colour whose
// tap shows the description, and a close button for removable rows. Below:
// the given body, else a light grey card with the model's views. A tap on the
// card or the trailing icon calls `tapCallback` unless the model is disabled;
// a row with its own body never calls it.
Item {
    id: root
    objectName: "baseCreateWidget_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property var tapCallback: null
    // At the end of the label line (a loading indicator).
    property Component labelTrailing: null
    // Between the value text and the trailing icon (a clear button).
    property Component extraTrailing: null
    // A drawn picture at the start of the card (the calendar of date rows).
    property Component leading: null
    // Replaces the card.
    property Component body: null
    // Replaces the model's label.
    property var labelText: undefined
    property real bottomSpacing: 16

    readonly property string fullLabel: String(labelText !== undefined && labelText !== null
                                               ? labelText : (model ? model.labelText : ""))
    readonly property string shownLabel: fullLabel.replace(/\r/g, " ")
    // What the description's tool tip shows: the rich-text subset of the server's HTML.
    readonly property string descriptionTip: model && model.hasDescription ? SafeRichText.subset(model.description) : ""
    readonly property alias labelTipShown: label.tipShown
    readonly property alias descriptionTipShown: info.tipShown
    readonly property real labelMaxWidth: ScreenUtil.sw(model && model.isCascade ? 0.5 : 0.9)
                                          - (model && model.hasDescription ? 16 : 0)

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: column.implicitHeight + bottomSpacing

    Component.onCompleted: if (model) model.markShown()

    // Takes the focus from the text input that has it, which closes the on-screen keyboard.
    function closeKeyboard() {
        const window = root.Window.window
        if (window && window.activeFocusItem)
            window.activeFocusItem.focus = false
        Qt.inputMethod.hide()
    }

    function runTap(fromTrailing) {
        if (fromTrailing || !(model && model.isTextModel))
            closeKeyboard()
        if (root.body !== null || !model || model.isDisabled)
            return
        if (typeof root.tapCallback === "function")
            root.tapCallback()
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        Row {
            id: labelLine
            spacing: 4

            Text {
                TabStop.onActivated: label.tipShown = !label.tipShown
                id: label
                objectName: "fieldLabel"
                text: root.shownLabel
                width: Math.min(implicitWidth, Math.max(0, root.labelMaxWidth))
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                textFormat: Text.PlainText
                font.family: "Montserrat"
                font.pixelSize: 14
                font.weight: 500
                color: Theme.color(ColorKey.LightGrayText)
                anchors.verticalCenter: parent.verticalCenter

                property bool tipShown: false
                TapHandler { onTapped: label.tipShown = !label.tipShown }
                PlainToolTip {
                    objectName: "fieldLabelTip"
                    visible: label.tipShown && root.fullLabel.length > 0
                    text: root.fullLabel
                    timeout: 4000
                    onVisibleChanged: if (!visible) label.tipShown = false
                }
            }
            Text {
                objectName: "fieldRequiredMark"
                visible: root.model !== null && root.model.isRequired
                text: "*"
                color: Theme.color(ColorKey.RedColor)
                font.pixelSize: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                TabStop.onActivated: info.tipShown = !info.tipShown
                id: info
                objectName: "fieldDescriptionIcon"
                visible: root.model !== null && root.model.hasDescription
                width: 14
                height: 14
                radius: 7
                color: "transparent"
                border.color: Theme.color(ColorKey.PrimaryColor)
                border.width: 1.5
                anchors.verticalCenter: parent.verticalCenter
                Rectangle { x: 6; y: 6; width: 2; height: 5; color: Theme.color(ColorKey.PrimaryColor) }
                Rectangle { x: 6; y: 3; width: 2; height: 2; color: Theme.color(ColorKey.PrimaryColor) }

                property bool tipShown: false
                TapHandler { onTapped: info.tipShown = !info.tipShown }
                PlainToolTip {
                    objectName: "fieldDescriptionTip"
                    visible: info.tipShown
                    text: root.descriptionTip
                    // rich text: the field's description after safeRichText, which drops pictures and scripts
                    textFormat: Text.RichText
                    onVisibleChanged: if (!visible) info.tipShown = false
                }
            }
            Loader {
                sourceComponent: root.labelTrailing
                anchors.verticalCenter: parent.verticalCenter
            }
            ClearWidget {
                objectName: "fieldRemoveButton"
                visible: root.model !== null && root.model.removable
                anchors.verticalCenter: parent.verticalCenter
                clearAction: function() { root.model.removeField() }
            }
        }

        Loader {
            objectName: "fieldBody"
            active: root.body !== null
            visible: active
            width: parent.width
            sourceComponent: root.body
        }

        Rectangle {
            TabStop.onActivated: root.runTap(false)
            id: card
            objectName: "fieldCard"
            visible: root.body === null
            width: parent.width
            height: visible ? delegate.implicitHeight : 0
            radius: 8
            color: "#F4F5F7"

            // Below the row's views, so that the trailing icon takes its own taps.
            MouseArea {
                objectName: "fieldCardTap"
                anchors.fill: parent
                onClicked: root.runTap(false)
            }

            FieldRowDelegate {
                id: delegate
                anchors.fill: parent
                model: root.model
                extraTrailing: root.extraTrailing
                leadingComponent: root.leading
                onTrailingTapped: root.runTap(true)
            }
        }
    }
}
