import QtQuick
import Orvane

// One group of a grouped board: a coloured header naming the group's value
// and counting its ideas, then its ideas. Wide form (shortest side over 600):
// a table under the screen's header table (the header column 304 wide, then
// 150 for each further field). Narrow form: the header over its cards, which
// fold away and back over 300 ms at a tap on the header.
Item {
    id: container
    objectName: "jpdGroup_" + (group.countText || "")
    property var group: ({})
    property var controller: null
    property bool isExpanded: true
    readonly property real windowWidth: controller ? controller.windowWidth : 360
    readonly property real windowHeight: controller ? controller.windowHeight : 640
    readonly property bool wideForm: JPDTheme.isWideForm(windowWidth, windowHeight)
    readonly property var cards: group.cards || []
    readonly property int columnCount: controller ? controller.columns.length : 0

    function toggleExpansion() { isExpanded = !isExpanded }

    implicitWidth: wideForm ? table.width : windowWidth
    implicitHeight: wideForm ? table.height : narrow.height
    width: implicitWidth
    height: implicitHeight

    Component {
        id: headerBox
        Rectangle {
            TabStop.onActivated: container.toggleExpansion()
            objectName: "jpdGroupHeader"
            width: container.wideForm ? 304 : container.windowWidth - 12
            height: 30
            color: container.group.color || "transparent"
            Item {
                anchors.fill: parent
                anchors.margins: 6
                Item {
                    anchors.left: parent.left
                    width: JPDTheme.groupContentWidth(container.windowWidth, container.windowHeight)
                    height: parent.height
                    clip: true
                    JpdText {
                        objectName: "jpdGroupTitle"
                        visible: container.group.hasTitle === true
                        width: parent.width
                        height: parent.height
                        text: container.group.title || ""
                    }
                    JpdGroupHeaderContent {
                        visible: container.group.hasTitle !== true && container.group.header !== undefined && container.group.header !== null
                        anchors.verticalCenter: parent.verticalCenter
                        header: container.group.header || ({})
                    }
                }
                JpdText {
                    objectName: "jpdGroupCount"
                    anchors.right: parent.right
                    height: parent.height
                    text: container.group.countText || ""
                    textStyle: container.group.countLight ? JPDTheme.jpdFieldsValuesStyle : JPDTheme.jpdFieldsValuesDarkStyle
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: container.toggleExpansion()
            }
        }
    }

    // The wide form.
    Column {
        id: table
        visible: container.wideForm
        Row {
            Rectangle {
                width: 304
                height: 38
                border.color: "#E0E0E0"
                border.width: 0.5
                Loader { sourceComponent: headerBox; anchors.centerIn: parent; active: container.wideForm }
            }
            Repeater {
                model: Math.max(0, container.columnCount - 1)
                Rectangle { width: 150; height: 38; border.color: "#E0E0E0"; border.width: 0.5 }
            }
        }
        Repeater {
            model: container.wideForm ? container.cards : []
            Row {
                id: tableRow
                required property var modelData
                readonly property real rowHeight: {
                    let h = 43
                    for (let i = 0; i < cellsRepeater.count; ++i) {
                        const it = cellsRepeater.itemAt(i)
                        if (it) h = Math.max(h, it.naturalHeight)
                    }
                    return h
                }
                Repeater {
                    id: cellsRepeater
                    model: tableRow.modelData.tableCells
                    JpdTableCell {
                        required property var modelData
                        required property int index
                        rowHeight: tableRow.rowHeight
                        objectName: "jpdGroupCell_" + (modelData.ideaKey || "") + "_" + (modelData.fieldKey || "")
                        cell: modelData
                        controller: container.controller
                        columnWidth: index === 0 ? 304 : 150
                    }
                }
            }
        }
    }

    // The narrow form.
    Column {
        id: narrow
        visible: !container.wideForm
        x: 6
        y: 6
        height: visible ? implicitHeight + 12 : 0
        Loader { sourceComponent: headerBox; active: !container.wideForm }
        Item {
            objectName: "jpdGroupCards"
            width: container.windowWidth - 12
            clip: true
            height: container.isExpanded ? cardsColumn.implicitHeight : 0
            Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
            Column {
                id: cardsColumn
                Repeater {
                    model: container.wideForm ? [] : container.cards
                    JiraProductDiscoveryCard {
                        required property var modelData
                        row: modelData
                        controller: container.controller
                        cardWidth: container.windowWidth - 12
                    }
                }
            }
        }
    }
}
