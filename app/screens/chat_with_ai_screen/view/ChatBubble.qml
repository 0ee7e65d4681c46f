import QtQml
import QtQuick
import QtQuick.Controls
import Orvane

// One message of the AI chat: the user's on the right in light blue, the
// assistant's on the left in light grey with regenerate, copy and a menu that
// puts the answer into the description or adds it as a comment. The text is
// formatted in C++ (escaped first, so it never acts as markup).
Item {
    id: bubble

    property string text
    property bool isUser: false
    property bool showRegenerate: false
    property bool hideActions: false
    property bool isServiceDesk: false

    signal copyRequested()
    signal editDescriptionRequested()
    signal appendDescriptionRequested()
    signal addCommentRequested(bool internal)
    signal regenerateRequested(string text)

    readonly property bool showActions: !isUser && !hideActions
    // The options menu's entries, in order: [key, English, action].
    readonly property var menuEntries: {
        const entries = [["editDescription", "Edit Description", () => bubble.editDescriptionRequested()],
                         ["appendDescription", "Append Description", () => bubble.appendDescriptionRequested()]]
        if (isServiceDesk) {
            entries.push(["addInternalCommentFromResponse", "Add an internal comment from response",
                          () => bubble.addCommentRequested(true)])
            entries.push(["addExternalCommentFromResponse", "Add an external comment from response",
                          () => bubble.addCommentRequested(false)])
        } else {
            entries.push(["addCommentFromResponse", "Add a comment from response",
                          () => bubble.addCommentRequested(false)])
        }
        return entries
    }

    implicitHeight: box.height + 8
    implicitWidth: parent ? parent.width : 300

    Rectangle {
        id: box
        objectName: "chatBubbleBox"
        anchors.right: bubble.isUser ? parent.right : undefined
        anchors.left: bubble.isUser ? undefined : parent.left
        anchors.top: parent.top
        width: Math.min(bubble.width * 0.85, Math.max(content.implicitWidth, bubble.showActions ? 160 : 0) + 24)
        height: column.implicitHeight + 24
        radius: 12
        color: bubble.isUser ? Qt.rgba(187 / 255, 222 / 255, 251 / 255, 1) : Qt.rgba(238 / 255, 238 / 255, 238 / 255, 1)

        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 16

            TextEdit {
                id: content
                objectName: "chatBubbleText"
                width: parent.width
                readOnly: true
                selectByMouse: true
                persistentSelection: false
                // rich text: the formatter escapes every piece of the message and adds only its own marks and links
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: Theme.color(ColorKey.PrimaryText)
                text: ChatBubbleFormatter.format(bubble.text)
                onLinkActivated: link => ChatBubbleFormatter.openLink(link)
                HoverHandler {
                    cursorShape: content.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }

            // Actions row.
            Item {
                objectName: "chatBubbleActions"
                visible: bubble.showActions
                width: parent.width
                height: visible ? 28 : 0

                Row {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    SVGButton {
                        objectName: "chatRegenerate"
                        visible: bubble.showRegenerate
                        svgWidth: 20
                        svgHeight: 20
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M17.65 6.35A7.95 7.95 0 0 0 12 4a8 8 0 1 0 7.73 10h-2.08A6 6 0 1 1 12 6c1.66 0 3.14.69 4.22 1.78L13 11h7V4l-2.35 2.35z"/></svg>'
                        onTap: () => {
                            AnalyticsManager.logEvent("chatWithAiScreenRegenerateResponse")
                            bubble.regenerateRequested(bubble.text)
                        }
                    }
                    SVGButton {
                        objectName: "chatCopy"
                        svgWidth: 20
                        svgHeight: 20
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm0 16H8V7h11v14z"/></svg>'
                        onTap: () => {
                            AnalyticsManager.logEvent("chatWithAiScreenCopyResponse")
                            bubble.copyRequested()
                        }
                    }
                }

                Item {
                    objectName: "chatOptions"
                    // A tab stop: Enter and Space open the menu below it.
                    TabStop.onActivated: {
                        const p = mapToItem(bubble, 0, height)
                        menu.popup(bubble, p.x, p.y)
                    }
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    SvgPicture {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M12 8a2 2 0 1 0 0-4 2 2 0 0 0 0 4zm0 2a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm0 6a2 2 0 1 0 0 4 2 2 0 0 0 0-4z"/></svg>'
                    }
                    MouseArea {
                        id: optionsArea
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onPressed: mouse => {
                            const p = optionsArea.mapToItem(bubble, mouse.x, mouse.y)
                            menu.popup(bubble, p.x, p.y)
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: menu
        objectName: "chatOptionsMenu"
        padding: 4
        background: Rectangle {
            implicitWidth: 300
            radius: 10
            color: "white"
            border.color: "#dfe1e6"
        }
        Instantiator {
            model: bubble.menuEntries
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: MenuItem {
                id: entry
                required property var modelData
                required property int index
                objectName: "chatMenuEntry_" + modelData[0]
                height: 48
                contentItem: Row {
                    spacing: 10
                    Item {
                        width: 30
                        height: parent.height
                        SvgPicture {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            svg: entry.index < 2
                                 ? '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>'
                                 : '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M22 4c0-1.1-.9-2-2-2H4c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h14l4 4V4zm-5 7h-4v4h-2v-4H7V9h4V5h2v4h4v2z"/></svg>'
                            tint: Theme.color(ColorKey.AccentColor)
                        }
                    }
                    Text {
                        objectName: "chatMenuLabel"
                        width: 250
                        anchors.verticalCenter: parent.verticalCenter
                        text: L.text(entry.modelData[0], entry.modelData[1])
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: "grey"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                onTriggered: entry.modelData[2]()
            }
        }
    }
}
