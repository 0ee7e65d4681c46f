import QtQuick
import QtQuick.Controls
import Orvane

// The attachment field of the issue forms: the full-width add box while it
// holds no file, else the picked files as tiles (at most nine places, the
// ninth a box with the number of the others that opens the gallery), and at
// the end of the label line the action control that follows the uploads.
Item {
    id: root
    objectName: "attachmentField_" + (model ? model.fieldId : "")

    property FieldModelHandle model
    property int position: 0
    property FieldFormScope formScope: null

    readonly property alias editor: fieldEditor

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: row.implicitHeight

    AttachmentFieldController {
        id: fieldEditor
        model: root.model
        position: root.position
        scope: root.formScope
    }

    Component {
        id: addControl
        Row {
            spacing: 4
            Item {
                TabStop.onActivated: fieldEditor.add()
                objectName: "attachmentFieldAdd"
                width: addLine.implicitWidth
                height: addLine.implicitHeight
                Row {
                    id: addLine
                    spacing: 4
                    KestronaSvgIcon {
                        width: 16; height: 16; name: "addSVG"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: L.text("add", "Add")
                        textFormat: Text.PlainText
                        color: Theme.color(ColorKey.AccentColor)
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: fieldEditor.add() }
            }
            Text {
                objectName: "attachmentFieldDone"
                visible: fieldEditor.actionState === "uploaded"
                text: "\u2714"
                color: "#2E7D32"
                font.pixelSize: 15
            }
            Item {
                TabStop.onActivated: fieldEditor.retry()
                objectName: "attachmentFieldRetry"
                visible: fieldEditor.actionState === "failed"
                width: 22; height: 22
                Text {
                    anchors.centerIn: parent
                    text: "\u21BB"
                    color: Theme.color(ColorKey.AccentColor)
                    font.pixelSize: 18
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: fieldEditor.retry() }
            }
        }
    }
    Component {
        id: uploadingControl
        BusyIndicator {
            objectName: "attachmentFieldUploading"
            width: 20; height: 20
            running: visible
        }
    }

    BaseCreateWidget {
        id: row
        width: parent.width
        model: root.model
        tapCallback: function() {}
        labelTrailing: fieldEditor.actionState === "none" ? null
                     : fieldEditor.actionState === "uploading" ? uploadingControl : addControl
        body: Component {
            Item {
                width: row.width
                implicitHeight: fieldEditor.count === 0 ? 150 : flow.implicitHeight

                Rectangle {
                    TabStop.onActivated: fieldEditor.add()
                    objectName: "attachmentFieldAddBox"
                    visible: fieldEditor.count === 0
                    width: parent.width
                    height: 150
                    radius: 20
                    border.width: 1
                    border.color: "#c1c7d0"
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        KestronaSvgIcon { width: 20; height: 20; name: "addSVG"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: L.text("add", "Add")
                            textFormat: Text.PlainText
                            color: Theme.color(ColorKey.AccentColor)
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                        }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: fieldEditor.add() }
                }

                Flow {
                    id: flow
                    objectName: "attachmentFieldTiles"
                    visible: fieldEditor.count > 0
                    width: parent.width
                    Repeater {
                        model: fieldEditor.tiles
                        Item {
                            required property var modelData
                            width: 130; height: 130
                            AttachmentTile {
                                objectName: "attachmentFieldTile" + modelData.index
                                anchors.fill: parent
                                anchors.margins: 5
                                tile: modelData
                                index: modelData.index
                                formLayout: true
                                onDeleteRequested: fieldEditor.remove(modelData.index)
                                onEditRequested: fieldEditor.edit(modelData.index)
                            }
                        }
                    }
                    Item {
                        visible: fieldEditor.moreCount > 0
                        width: 130; height: 130
                        Rectangle {
                            TabStop.onActivated: fieldEditor.openGallery()
                            objectName: "attachmentFieldMore"
                            anchors.centerIn: parent
                            width: 130; height: 120
                            radius: 10
                            color: "#f4f5f7"
                            Row {
                                anchors.centerIn: parent
                                spacing: 4
                                Text {
                                    objectName: "attachmentFieldMoreText"
                                    text: String(fieldEditor.moreCount)
                                    textFormat: Text.PlainText
                                    color: Theme.color(ColorKey.AccentColor)
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 25
                                }
                                KestronaSvgIcon { width: 20; height: 20; name: "addSVG"; anchors.verticalCenter: parent.verticalCenter }
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: fieldEditor.openGallery()
                            }
                        }
                    }
                }
            }
        }
    }
}
