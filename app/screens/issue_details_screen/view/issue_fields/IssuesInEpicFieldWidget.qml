import QtQuick
import Orvane

// The issues-in-epic section: the epic's first five children as cards and,
// when there are more, "View all", which opens a page with every child. A
// card opens its issue; its status chip moves it through a transition. The
// section takes no space until the children are in; when they cannot be
// read it says why and offers Retry.
Item {
    id: section
    objectName: "issuesInEpicFieldWidget"

    property var field
    property bool loading: false
    property var issue
    // Typed, so the presenter gets the bloc itself (a var through a ternary
    // reaches a typed property as a JS value and is refused).
    property IssueDetailsScreenBloc detailsBloc: null

    readonly property alias presenter: presenter

    IssuesInEpicPresenter {
        id: presenter
        field: section.field ? section.field : ({})
        epicKey: section.issue && section.issue.key ? String(section.issue.key) : ""
        detailsBloc: section.detailsBloc
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    Component {
        id: viewAllButton
        Text {
            TabStop.onActivated: presenter.openViewAll()
            objectName: "epicViewAll"
            text: L.text("viewAll", "View all")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.AccentColor)
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: presenter.openViewAll()
            }
        }
    }

    Column {
        id: column
        width: parent.width
        visible: presenter.shown
        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
            isLoading: false
            txtBtnWidget: presenter.showViewAll ? viewAllButton : null
        }
        Item { width: 1; height: 8 }
        FailureState {
            objectName: "epicChildrenFailure"
            namePrefix: "epicChildrenFailure"
            visible: presenter.failure.length > 0 && presenter.sectionRows.length === 0
            width: parent.width
            height: visible ? implicitHeight : 0
            title: L.text("epicChildrenNotLoaded", "The issues in this epic could not be loaded.")
            message: presenter.failure
            onRetry: presenter.retry()
        }
        Repeater {
            model: presenter.sectionRows
            Item {
                required property var modelData
                width: column.width
                height: card.implicitHeight + 8
                LinkedIssueRow {
                    id: card
                    objectName: "epicChild_" + parent.modelData.key
                    width: parent.width
                    height: implicitHeight
                    row: parent.modelData
                    onOpen: presenter.openIssue(row)
                    onStatusTapped: presenter.transition(row)
                }
            }
        }
        Item { width: 1; height: 8 }
    }
}
