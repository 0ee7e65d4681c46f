import QtQuick
import Orvane

// The form row of a text, number or location field: the labelled row around
// a grey card holding the boxed input, the clear cross while the input holds
// text, and the model's trailing view (an icon, or the location fields'
// current-location and map buttons); the first error message, in red,
// under the row. Edits change the shared model only; nothing is posted.
Item {
    id: root
    objectName: "textInputField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    // The app's right-to-left flag puts the error line on the right.
    property bool rightToLeft: AppBlocValues.isRightToLeft

    readonly property alias editor: fieldEditor

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight + (fieldEditor.hasError ? errorLine.implicitHeight + 2 + 16 : 0)

    TextInputFieldEditor {
        id: fieldEditor
        model: root.model
    }

    BaseCreateWidget {
        id: frame
        width: parent.width
        model: root.model
        bottomSpacing: fieldEditor.hasError ? 0 : 16
        tapCallback: function() { fieldEditor.widgetTapped() }
        body: Component {
            Rectangle {
                objectName: "textInputCard"
                implicitHeight: inputRow.implicitHeight
                height: implicitHeight
                radius: 8
                color: "#F4F5F7"

                // Under the input row: a tap that the input does not take (a
                // disabled input, the trailing view) runs the model's tap.
                // keyboard: the input above takes the keys; this is the pointer's way to it
                MouseArea {
                    objectName: "textInputTap"
                    anchors.fill: parent
                    enabled: fieldEditor.hasWidgetTap
                    onClicked: fieldEditor.widgetTapped()
                }

                Row {
                    id: inputRow
                    width: parent.width

                    CreateTextInput {
                        id: input
                        objectName: "textInput"
                        width: inputRow.width - clear.width - trailing.width - locationButtons.width
                        textEditingController: fieldEditor.controller
                        hintText: fieldEditor.placeholder
                        maxLines: fieldEditor.maxLines
                        inputMethodHints: fieldEditor.inputMethodHints
                        disableTextField: fieldEditor.disableTextField
                        onChanged: function(text) { fieldEditor.textEdited(text) }
                        onEmptyValue: fieldEditor.textEmptied()
                    }
                    Item {
                        TabStop.onActivated: fieldEditor.clearTapped()
                        id: clear
                        objectName: "textInputClear"
                        visible: fieldEditor.showClear
                        readonly property real side: fieldEditor.trailingIcon.length > 0 || fieldEditor.locationButtons ? 0 : 20
                        width: visible ? 14 + 2 * side : 0
                        height: input.height
                        Item {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            Repeater {
                                model: [45, -45]
                                Rectangle {
                                    required property int modelData
                                    anchors.centerIn: parent
                                    width: 16
                                    height: 2
                                    radius: 1
                                    rotation: modelData
                                    color: "#4c6166"
                                }
                            }
                        }
                        MouseArea {
                            objectName: "textInputClearTap"
                            anchors.fill: parent
                            onClicked: fieldEditor.clearTapped()
                        }
                    }
                    Item {
                        id: trailing
                        objectName: "textInputTrailing"
                        visible: fieldEditor.trailingIcon.length > 0
                        width: visible ? 40 : 0
                        height: input.height
                        KestronaSvgIcon {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            name: fieldEditor.trailingIcon
                        }
                    }
                    // The location fields: fill from the current position,
                    // then pick a point on the map.
                    Row {
                        id: locationButtons
                        objectName: "locationButtons"
                        visible: fieldEditor.locationButtons
                        width: visible ? implicitWidth : 0
                        height: input.height
                        leftPadding: 4
                        rightPadding: 6
                        Repeater {
                            model: [
                                { name: "locationCurrentButton", glyph: "my_location" },
                                { name: "locationMapButton", glyph: "add_location" }
                            ]
                            Item {
                                required property var modelData
                                objectName: modelData.name
                                TabStop.onActivated: modelData.name === "locationCurrentButton"
                                                     ? fieldEditor.currentLocationTapped()
                                                     : fieldEditor.pickOnMapTapped()
                                width: 32
                                height: locationButtons.height
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: modelData.glyph
                                    font.family: "Material Icons"
                                    font.pixelSize: 20
                                    color: Theme.color(ColorKey.ActionsGray)
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: modelData.name === "locationCurrentButton"
                                               ? fieldEditor.currentLocationTapped()
                                               : fieldEditor.pickOnMapTapped()
                                }
                            }
                        }
                    }
                }

            }
        }
    }

    Text {
        id: errorLine
        objectName: "textInputError"
        visible: fieldEditor.hasError
        anchors.top: frame.bottom
        anchors.topMargin: 2
        x: root.rightToLeft ? 0 : 8
        width: parent.width - 8
        text: fieldEditor.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: root.rightToLeft ? Text.AlignRight : Text.AlignLeft
        color: Theme.color(ColorKey.RedColor)
        font.family: "Montserrat"
        font.pixelSize: 12
    }
}
