import QtQuick
import QtQuick.Controls
import Orvane

// The form row of a single-choice field: the labelled row showing the value
// (icon and text), a clear cross while there is something to clear, and the
// chevron; a tap opens the search sheet. Under the row, the optional action
// label ("Assign to me"). While the field waits for its candidates, a small
// progress ring sits at the end of the label line.
Item {
    id: root
    objectName: "selectField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    // The form's scope: where picks are posted and the sources read the form.
    property FieldFormScope scope: null

    readonly property alias editor: fieldEditor

    implicitWidth: frame.implicitWidth
    implicitHeight: frame.implicitHeight + labelBox.height

    SelectFieldController {
        id: fieldEditor
        model: root.model
        index: root.index
        scope: root.scope
    }

    BaseCreateWidget {
        id: frame
        width: parent.width
        model: root.model
        bottomSpacing: 5
        tapCallback: function() { fieldEditor.openAction() }
        labelTrailing: fieldEditor.loading ? loadingRing : null
        extraTrailing: fieldEditor.showClear ? clearCross : null
    }

    Item {
        id: labelBox
        anchors.top: frame.bottom
        width: parent.width
        height: fieldEditor.isNeedActionLabel ? actionLabel.implicitHeight + (fieldEditor.apiCallOnInit ? 0 : 10)
                                              : (fieldEditor.apiCallOnInit ? 0 : 10)
        Text {
            TabStop.onActivated: fieldEditor.actionLabelTapped()
            id: actionLabel
            objectName: "selectFieldActionLabel"
            visible: fieldEditor.isNeedActionLabel
            anchors.right: parent.right
            text: fieldEditor.actionLabelText
            textFormat: Text.PlainText
            font.family: "Montserrat"
            font.pixelSize: 14
            font.weight: 400
            color: Theme.color(ColorKey.AccentColor)
            TapHandler { onTapped: fieldEditor.actionLabelTapped() }
        }
    }

    Component {
        id: loadingRing
        BusyIndicator {
            objectName: "selectFieldLoading"
            width: 15
            height: 15
            running: visible
        }
    }

    Component {
        id: clearCross
        Item {
            TabStop.onActivated: fieldEditor.clearAction()
            objectName: "selectFieldClear"
            readonly property real side: fieldEditor.apiCallOnInit ? 0 : 12
            implicitWidth: 14 + side + (fieldEditor.apiCallOnInit ? 10 : side)
            implicitHeight: 28
            Item {
                x: parent.side
                anchors.verticalCenter: parent.verticalCenter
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
                        color: Theme.color(ColorKey.ActionsGray)
                    }
                }
            }
            MouseArea {
                objectName: "selectFieldClearTap"
                anchors.fill: parent
                onClicked: fieldEditor.clearAction()
            }
        }
    }
}
