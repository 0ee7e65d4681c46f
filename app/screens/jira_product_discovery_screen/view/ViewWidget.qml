import QtQuick
import QtQuick.Controls
import Orvane

// One row of the view picker: a view (only tables can be chosen here; the
// other kinds are dimmed and marked as coming soon) or a section, which folds
// open in 300 ms to list its views (each can be chosen) and a "Create a view"
// row (windows whose shortest side is 600 or more). Where the user may manage
// views, each view and section row ends in a menu button that edits it.
Column {
    id: entry
    property var row: ({})
    property bool canCreate: true
    property bool canEdit: false
    signal chosen(int choice)
    signal createAt(real x, real y, string sectionId)
    // The menu button of a row: the window position, the id the edit names,
    // whether the row is a section and whether it has an emoji.
    signal editAt(real x, real y, string id, bool section, bool hasEmoji)
    property bool isExpanded: false
    readonly property bool isSection: row.section === true
    readonly property bool dimmed: row.comingSoon === true

    Item {
        id: line
        objectName: "jpdViewRow_" + (entry.row.name || "")
        width: entry.width
        height: 44
        // A tab stop: Enter and Space open the view (a section opens or
        // closes) as a tap on the row does; its menu button comes next.
        TabStop.onActivated: {
            if (entry.isSection) entry.isExpanded = !entry.isExpanded
            else if (!entry.dimmed) entry.chosen(entry.row.choice)
        }
        TapHandler {
            onTapped: eventPoint => {
                if (moreBox.visible && moreBox.contains(moreBox.mapFromItem(line, eventPoint.position.x, eventPoint.position.y))) {
                    const w = moreBox.mapToItem(null, moreBox.width / 2, moreBox.height / 2)
                    entry.editAt(w.x, w.y, entry.row.id || "", entry.isSection, !!entry.row.emoji)
                    return
                }
                const p = iconBox.mapFromItem(line, eventPoint.position.x, eventPoint.position.y)
                if (iconBox.contains(p)) {
                    // The icon box opens a section only where views can be created.
                    if (entry.isSection && entry.canCreate && !entry.row.emoji) entry.isExpanded = !entry.isExpanded
                    return
                }
                if (entry.isSection) entry.isExpanded = !entry.isExpanded
                else if (!entry.dimmed) entry.chosen(entry.row.choice)
            }
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            Item {
                id: iconBox
                width: 40
                height: 40
                JpdViewKindIcon {
                    visible: !entry.row.emoji
                    anchors.centerIn: parent
                    kind: entry.isSection && entry.isExpanded ? "expanded" : (entry.row.kind || "table")
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !!entry.row.emoji
                    anchors.centerIn: parent
                    text: entry.row.emoji || ""
                    font.pixelSize: 18
                    opacity: entry.dimmed ? 0.5 : 1
                }
            }
            Text {
                textFormat: Text.PlainText
                width: entry.width - 48 - (moreBox.visible ? moreBox.width : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: (entry.row.name || "") + (entry.dimmed ? " (" + L.text("comingSoon", "coming soon") + ")" : "")
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                color: Theme.color(ColorKey.GrayText)
                opacity: entry.dimmed ? 0.5 : 1
            }
        }
        // the row's menu button at its trailing edge
        Item {
            id: moreBox
            objectName: "jpdViewMenu_" + (entry.row.name || "")
            TabStop.onActivated: {
                const w = moreBox.mapToItem(null, moreBox.width / 2, moreBox.height / 2)
                entry.editAt(w.x, w.y, entry.row.id || "", entry.isSection, !!entry.row.emoji)
            }
            visible: entry.canEdit && !!entry.row.id
            width: 40
            height: 44
            x: AppBlocValues.isRightToLeft ? 0 : line.width - width
            Text {
                anchors.centerIn: parent
                text: "more_vert"
                font.family: "Material Icons"
                font.pixelSize: 22
                color: Theme.color(ColorKey.GrayText)
            }
        }
    }
    Item {
        id: fold
        width: entry.width
        clip: true
        visible: entry.isSection
        height: entry.isExpanded ? children_.implicitHeight : 0
        Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
        Column {
            id: children_
            x: AppBlocValues.isRightToLeft ? 0 : 40
            width: entry.width - 40
            Repeater {
                model: entry.isSection ? (entry.row.children || []) : []
                Item {
                    id: childRow
                    required property var modelData
                    objectName: "jpdViewChild_" + (modelData.name || "")
                    width: children_.width
                    height: 44
                    TabStop.onActivated: entry.chosen(childRow.modelData.choice)
                    TapHandler {
                        // Taps on the icon or emoji box do nothing.
                        onTapped: eventPoint => {
                            if (childMore.visible && childMore.contains(childMore.mapFromItem(childRow, eventPoint.position.x, eventPoint.position.y))) {
                                const w = childMore.mapToItem(null, childMore.width / 2, childMore.height / 2)
                                entry.editAt(w.x, w.y, childRow.modelData.id || "", false, !!childRow.modelData.emoji)
                                return
                            }
                            if (!childIcon.contains(childIcon.mapFromItem(childRow, eventPoint.position.x, eventPoint.position.y)))
                                entry.chosen(childRow.modelData.choice)
                        }
                    }
                    Item {
                        id: childMore
                        objectName: "jpdViewMenu_" + (childRow.modelData.name || "")
                        TabStop.onActivated: {
                            const w = childMore.mapToItem(null, childMore.width / 2, childMore.height / 2)
                            entry.editAt(w.x, w.y, childRow.modelData.id || "", false, !!childRow.modelData.emoji)
                        }
                        visible: entry.canEdit && !!childRow.modelData.id
                        width: 40
                        height: 44
                        x: AppBlocValues.isRightToLeft ? 0 : childRow.width - width
                        Text {
                            anchors.centerIn: parent
                            text: "more_vert"
                            font.family: "Material Icons"
                            font.pixelSize: 22
                            color: Theme.color(ColorKey.GrayText)
                        }
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        Item {
                            id: childIcon
                            width: 40; height: 40
                            JpdViewKindIcon { visible: !childRow.modelData.emoji; anchors.centerIn: parent; kind: childRow.modelData.kind }
                            Text { textFormat: Text.PlainText; visible: !!childRow.modelData.emoji; anchors.centerIn: parent; text: childRow.modelData.emoji || ""; font.pixelSize: 18 }
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: children_.width - 48 - (childMore.visible ? childMore.width : 0)
                            anchors.verticalCenter: parent.verticalCenter
                            text: (modelData.name || "") + (modelData.comingSoon ? " (" + L.text("comingSoon", "coming soon") + ")" : "")
                            elide: Text.ElideRight
                            font.pixelSize: 16
                            color: Theme.color(ColorKey.GrayText)
                            opacity: modelData.comingSoon ? 0.5 : 1
                        }
                    }
                }
            }
            Item {
                objectName: "jpdCreateAView"
                width: children_.width
                height: 44
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    Text { width: 40; horizontalAlignment: Text.AlignHCenter; text: "add"; font.family: "Material Icons"; font.pixelSize: 24; color: Theme.color(ColorKey.GrayText) }
                    Text { text: L.text("createAView", "Create a view"); font.pixelSize: 16; color: Theme.color(ColorKey.GrayText) }
                }
                TapHandler {
                    onPressedChanged: if (pressed && entry.canCreate) {
                        const p = parent.mapToItem(null, point.position.x, point.position.y)
                        entry.createAt(p.x, p.y, entry.row.sectionId || "")
                    }
                }
            }
        }
    }
}
