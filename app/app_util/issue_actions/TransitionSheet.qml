import QtQuick
import Orvane

// The body of the transition chooser: placeholders while loading, then one
// row per transition (name, arrow, target status lozenge); a failed load
// says why and offers Retry and Close.
Item {
    id: sheet
    objectName: "transitionSheet"
    property TransitionSheetModel model
    implicitHeight: column.implicitHeight

    Component.onCompleted: if (model) model.attachView(sheet)

    Column {
        id: column
        width: parent.width
        spacing: sheet.model && sheet.model.phase === "list" ? 20 : 10

        Repeater {
            model: sheet.model && sheet.model.phase === "loading" ? 2 : 0
            Row {
                objectName: "transitionPlaceholder" + index
                required property int index
                width: column.width
                height: 20
                Rectangle {
                    width: parent.width * 0.4; height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 4
                    color: "#E6E6E6"
                    Rectangle {
                        id: shine
                        width: parent.width / 3; height: parent.height
                        radius: 4
                        color: "#F5F5F5"
                        NumberAnimation on x { from: 0; to: parent.width - shine.width; duration: 900; loops: Animation.Infinite; running: shine.visible }
                    }
                }
                Item {
                    width: parent.width * 0.2; height: 20
                    SvgPicture { anchors.centerIn: parent; width: 18; height: 18; svg: IssueActionIcons.arrowRight; tint: Theme.color(ColorKey.ActionsGray) }
                }
                Rectangle {
                    width: parent.width * 0.4; height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 4
                    color: "#E6E6E6"
                }
            }
        }

        FailureState {
            objectName: "transitionSheetFailure"
            namePrefix: "transitionSheetFailure"
            visible: !!sheet.model && sheet.model.phase === "failed"
            width: column.width
            height: visible ? implicitHeight : 0
            title: L.text("transitionsNotLoaded", "The transitions could not be loaded.")
            message: sheet.model ? sheet.model.failure : ""
            showClose: true
            onRetry: sheet.model.retry()
            onClose: sheet.model.dismiss()
        }

        Repeater {
            model: sheet.model && sheet.model.phase === "list" ? sheet.model.rows : []
            Item {
                id: row
                required property var modelData
                required property int index
                objectName: "transitionRow" + index
                width: column.width
                height: 28
                // A tab stop: Enter and Space choose it; Up and Down walk the rows.
                TabStop.onActivated: sheet.model.choose(row.index)
                TabStop.arrows: true

                MouseArea {
                    objectName: "transitionRowButton" + row.index
                    anchors.fill: parent
                    onClicked: sheet.model.choose(row.index)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "transitionName" + row.index
                    width: row.width * 0.4
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.transitionName
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Qt.application.layoutDirection === Qt.RightToLeft ? Text.AlignRight : Text.AlignLeft
                }
                Item {
                    x: row.width * 0.4
                    width: row.width * 0.2
                    height: row.height
                    SvgPicture {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        svg: IssueActionIcons.arrowRight
                        tint: Theme.color(ColorKey.ActionsGray)
                    }
                }
                Rectangle {
                    objectName: "transitionLozenge" + row.index
                    x: row.width * 0.6
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(statusText.implicitWidth + 12, row.width * 0.38)
                    height: statusText.implicitHeight + 6
                    radius: 4
                    color: row.modelData.background
                    Text {
                        textFormat: Text.PlainText
                        id: statusText
                        objectName: "transitionStatus" + row.index
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, row.width * 0.38 - 12)
                        text: row.modelData.statusName
                        color: row.modelData.foreground
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
}
