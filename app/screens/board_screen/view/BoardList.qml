import QtQuick
import QtQuick.Controls
import Orvane

// One column of the board, or one list of the backlog: a raised white panel
// with the header (the column's name and its number of cards) over its
// content. In drag mode a column the dragged card can move into shows one
// status zone per target status instead of its cards; on the backlog a list
// that does not hold the dragged card shows the sprint drop target that the
// backlog hands in (`sprintDropTarget`, given `isBacklogList` and `sprintId`).
Rectangle {
    id: column
    objectName: "boardColumn" + columnIndex

    property var bloc: null
    property var boardView: null
    property int columnIndex: 0
    property string name: ""
    property string countText: ""
    property var cards: null          // a BoardCardsModel
    property bool showZones: false
    property var zones: []
    property bool isBacklog: false
    property bool isDragging: false
    property BoardCardActions actions: null
    // The backlog's sprint drop target; null on the active board.
    property Component sprintDropTarget: null
    property var sprintId: null
    // Backlog sprint lists: the date line, the "Active" chip and the sprint menu button.
    property string dateLine: ""
    property bool activeSprint: false
    property bool sprintMenu: false
    signal sprintMenuPressed(point windowPosition)

    readonly property alias cardList: cardList
    readonly property bool holdsDraggedCard: {
        if (!boardView || !cards)
            return false
        const key = boardView.dragKey
        for (let i = 0; i < cards.count; ++i)
            if (cards.get(i).issueKey === key)
                return true
        return false
    }
    readonly property string content: {
        if (!isDragging)
            return "cards"
        if (!isBacklog)
            return showZones && zones.length > 0 ? "zones" : "cards"
        return !holdsDraggedCard && sprintDropTarget !== null ? "sprint" : "cards"
    }

    color: "white"
    radius: 6
    border.color: "#1F000000"
    border.width: 1

    function keys() {
        const out = []
        if (!cards)
            return out
        for (let i = 0; i < cards.count; ++i)
            out.push(cards.get(i).issueKey)
        return out
    }

    Item {
        id: header
        objectName: "columnHeader"
        x: 10
        width: parent.width - 20
        height: 44 + (column.dateLine.length > 0 ? 16 : 0) + (column.activeSprint ? 26 : 0)
        Row {
            y: 12
            anchors.right: AppBlocValues.isRightToLeft ? parent.right : undefined
            spacing: 5
            layoutDirection: AppBlocValues.isRightToLeft ? Qt.RightToLeft : Qt.LeftToRight
            Text {
                textFormat: Text.PlainText
                objectName: "columnName"
                width: Math.min(implicitWidth, header.width - countLabel.implicitWidth - 10 - (column.sprintMenu ? 34 : 0))
                text: column.name
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.GrayText)
            }
            Text {
                textFormat: Text.PlainText
                id: countLabel
                objectName: "columnCount"
                text: column.countText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: Theme.color(ColorKey.AccentColor)
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "sprintDateLine"
            visible: column.dateLine.length > 0
            y: 32
            text: column.dateLine
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.color(ColorKey.LightGrayText)
        }
        Rectangle {
            objectName: "sprintActiveChip"
            visible: column.activeSprint
            y: column.dateLine.length > 0 ? 50 : 34
            width: activeText.implicitWidth + 16
            height: 22
            radius: 11
            color: "#028759"
            Text {
                id: activeText
                anchors.centerIn: parent
                text: L.text("active", "Active")
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: "white"
            }
        }
        Item {
            objectName: "sprintMenuButton"
            visible: column.sprintMenu
            anchors.right: parent.right
            y: 7
            width: 30
            height: 30
            SvgPicture {
                anchors.centerIn: parent
                width: 20
                height: 20
                svg: BoardCardLook.moreVertical
                tint: Theme.color(ColorKey.PrimaryText)
            }
            TapHandler {
                onPressedChanged: if (pressed) column.sprintMenuPressed(parent.mapToItem(null, point.position.x, point.position.y))
            }
        }
    }

    Column {
        objectName: "columnZones"
        visible: column.content === "zones"
        y: header.height
        width: parent.width
        height: parent.height - header.height
        Repeater {
            model: column.content === "zones" ? column.zones : []
            StatusItem {
                required property var modelData
                width: column.width
                height: (column.height - header.height) / Math.max(1, column.zones.length)
                statusId: modelData.statusId
                name: modelData.name || ""
                bloc: column.bloc
            }
        }
    }

    Loader {
        objectName: "columnSprintTarget"
        active: column.content === "sprint"
        visible: active
        y: header.height
        width: parent.width
        height: parent.height - header.height
        sourceComponent: column.sprintDropTarget
        onLoaded: {
            if (item.hasOwnProperty("isBacklogList"))
                item.isBacklogList = column.columnIndex === 0
            if (item.hasOwnProperty("sprintId"))
                item.sprintId = column.columnIndex === 0 ? "null" : String(column.sprintId)
        }
    }

    AppListView {
        id: cardList
        objectName: "columnCards"
        visible: column.content === "cards"
        y: header.height
        x: 6
        width: Math.min(300, parent.width - 12)
        height: Math.min(contentHeight, parent.height - header.height - 6)
        clip: true
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        model: column.cards
        cacheBuffer: 600
        // Shown only when the cards overflow the column, and beside them
        // rather than over them: over a card it would take the clicks meant
        // for the card's more button.
        ScrollBar.vertical: ScrollBar {
            id: columnScrollBar
            objectName: "columnScrollBar"
            visible: cardList.contentHeight > cardList.height
        }
        WheelHandler {
            onWheel: (event) => {
                const max = Math.max(0, cardList.contentHeight - cardList.height)
                cardList.contentY = Math.max(0, Math.min(max, cardList.contentY - event.angleDelta.y))
            }
        }
        NumberAnimation {
            id: scrollDown
            target: cardList
            property: "contentY"
            duration: 100
            easing.type: Easing.InOutQuad
        }
        function autoScrollTo(offset, animate) {
            if (animate) {
                scrollDown.stop()
                scrollDown.to = offset
                scrollDown.start()
            } else {
                cardList.contentY = offset
            }
        }
        delegate: BoardItem {
            required property var model
            width: cardList.width - (columnScrollBar.visible ? columnScrollBar.width : 0)
            cardData: column.cards ? column.cards.get(index) : ({})
            boardView: column.boardView
            bloc: column.bloc
            columnIndex: column.columnIndex
            columnList: cardList
            columnItems: column.keys()
            isBacklog: column.isBacklog
            actions: column.actions
        }
    }
}
