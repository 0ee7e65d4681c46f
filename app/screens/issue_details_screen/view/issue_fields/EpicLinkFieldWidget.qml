import QtQuick
import Orvane

// The epic-link section: the issue's epic as one chip in the epic's colour,
// labelled with its summary; the chip opens the epic. A placeholder chip
// shimmers while the epic is looked up; when it is not there the header
// shows alone, and when the look-up fails the section says why and offers
// Retry. A field without a value takes no space.
Item {
    id: section
    objectName: "epicLinkFieldWidget"

    property var field
    property bool loading: false
    property var issue
    property var detailsBloc

    readonly property alias presenter: presenter

    EpicLinkPresenter {
        id: presenter
        field: section.field ? section.field : ({})
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    Column {
        id: column
        width: parent.width
        visible: presenter.shown
        spacing: 8
        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
        }
        Rectangle {
            objectName: "epicChipPlaceholder"
            visible: presenter.loading
            width: 120
            height: 28
            radius: 14
            color: "#E0E0E0"
            SequentialAnimation on opacity {
                running: presenter.loading
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.45; duration: 700 }
                NumberAnimation { from: 0.45; to: 1; duration: 700 }
            }
        }
        Rectangle {
            TabStop.onActivated: presenter.openEpic()
            objectName: "epicChip"
            visible: !presenter.loading && presenter.hasEpic
            width: Math.min(chipText.implicitWidth + 24, column.width)
            height: chipText.implicitHeight + 10
            radius: height / 2
            color: presenter.chipColor
            Text {
                id: chipText
                objectName: "epicChipText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, column.width - 24)
                text: presenter.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.openEpic()
            }
        }
        FailureState {
            objectName: "epicLinkFailure"
            namePrefix: "epicLinkFailure"
            visible: !presenter.loading && presenter.failure.length > 0
            width: parent.width
            height: visible ? implicitHeight : 0
            title: L.text("epicNotLoaded", "The epic could not be loaded.")
            message: presenter.failure
            onRetry: presenter.retry()
        }
        Item { width: 1; height: 8 }
    }
}
