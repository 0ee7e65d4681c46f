import QtQuick
import QtQuick.Controls
import Orvane

// A read-only Elements Connect field: the display the app computes for it,
// as plain text, or, when it is HTML, a line that opens it on a preview page.
// A field with parent fields asks for its display again, with the parents'
// current values, every time the form builds it.
Item {
    id: root
    objectName: "elementConnectReadOnly_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int index: 0
    property FieldFormScope scope: null

    implicitHeight: frame.implicitHeight

    ElementConnectReadOnlyEditor {
        id: readOnlyEditor
        model: root.model
        scope: root.scope
    }

    BaseCreateWidget {
        id: frame
        width: parent.width
        model: root.model
        body: Component {
            Rectangle {
                TabStop.onActivated: readOnlyEditor.openPreview()
                TabStop.enabled: readOnlyEditor.isHtml && !readOnlyEditor.loading
                objectName: "readOnlyCard"
                width: frame.width
                height: Math.max(44, content.implicitHeight + 16)
                radius: 8
                color: "#F4F5F7"

                Item {
                    id: content
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: readOnlyEditor.loading ? 20 : (readOnlyEditor.isHtml ? previewLine.implicitHeight : shown.implicitHeight)

                    BusyIndicator {
                        objectName: "readOnlyLoading"
                        visible: readOnlyEditor.loading
                        running: visible
                        width: 20
                        height: 20
                        anchors.centerIn: parent
                        palette.dark: Theme.color(ColorKey.PrimaryColor)
                    }
                    Text {
                        id: shown
                        objectName: "readOnlyText"
                        visible: !readOnlyEditor.loading && !readOnlyEditor.isHtml
                        width: parent.width
                        text: readOnlyEditor.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: 400
                        color: Theme.color(ColorKey.GrayText)
                    }
                    Item {
                        id: previewLine
                        objectName: "readOnlyPreviewLine"
                        visible: !readOnlyEditor.loading && readOnlyEditor.isHtml
                        width: parent.width
                        implicitHeight: previewLabel.implicitHeight
                        Text {
                            id: previewLabel
                            anchors.left: parent.left
                            text: readOnlyEditor.previewText
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            color: Theme.color(ColorKey.BlueLink)
                        }
                        Text {
                            anchors.right: parent.right
                            text: readOnlyEditor.viewText
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            color: Theme.color(ColorKey.BlueLink)
                        }
                    }
                }
                MouseArea {
                    objectName: "readOnlyCardTap"
                    anchors.fill: parent
                    enabled: readOnlyEditor.isHtml && !readOnlyEditor.loading
                    onClicked: readOnlyEditor.openPreview()
                }
            }
        }
    }
}
