import QtQuick
import QtQuick.Controls
import Orvane

// One block of a rich-text document (see the description renderer for the keys).
Loader {
    id: loader
    property var block: ({})
    property var details: null
    // Inside a quote: the text in italics.
    property bool italic: false
    readonly property var valueStyle: JPDTheme.jpdFieldsValuesStyle

    sourceComponent: {
        switch (block.type) {
        case "heading": return heading
        case "paragraph": return paragraph
        case "bulletList":
        case "orderedList": return list
        case "taskList": return tasks
        case "decisionList": return decisions
        case "codeBlock": return code
        case "rule": return rule
        case "panel": return panel
        case "media": return media
        case "layout": return layout
        case "quote": return quote
        case "date": return plain
        case "emoji": return emoji
        case "inlineCard": return inlineCard
        case "unsupported": return plain
        }
        return null
    }

    component RichLine: Text {
        property string html
        // rich text: our own markup of the document's marks, its texts escaped
        textFormat: Text.RichText
        text: html
        wrapMode: Text.Wrap
        font.family: JPDTheme.jpdFieldsValuesStyle.family
        font.weight: JPDTheme.jpdFieldsValuesStyle.weight
        font.pixelSize: JPDTheme.jpdFieldsValuesStyle.size > 0 ? JPDTheme.jpdFieldsValuesStyle.size : 14
        font.italic: loader.italic
        color: JPDTheme.jpdFieldsValuesStyle.color
    }

    Component {
        id: heading
        Text {
            objectName: "jpdAdfHeading"
            width: loader.width
            textFormat: Text.PlainText
            text: loader.block.text
            font.pixelSize: loader.block.size
            font.weight: 700
            wrapMode: Text.Wrap
            color: Theme.color(ColorKey.PrimaryText)
        }
    }
    Component {
        id: paragraph
        Item {
            width: loader.width
            height: line.implicitHeight + 8
            RichLine {
                id: line
                objectName: "jpdAdfParagraph"
                y: 4
                width: parent.width
                html: loader.block.html
                horizontalAlignment: loader.block.align === "center" ? Text.AlignHCenter
                                   : loader.block.align === "end" ? Text.AlignRight : Text.AlignLeft
            }
        }
    }
    Component {
        id: list
        Column {
            objectName: "jpdAdfList"
            width: loader.width
            Repeater {
                model: loader.block.items
                Row {
                    required property var modelData
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        width: 18
                        text: modelData.marker !== "" ? modelData.marker : "radio_button_unchecked"
                        font.family: modelData.marker !== "" ? loader.valueStyle.family : "Material Icons"
                        font.pixelSize: modelData.marker !== "" ? 14 : 10
                        color: loader.valueStyle.color
                        topPadding: modelData.marker !== "" ? 0 : 4
                    }
                    RichLine { width: loader.width - 24; html: modelData.html }
                }
            }
        }
    }
    Component {
        id: tasks
        Column {
            objectName: "jpdAdfTasks"
            width: loader.width
            Repeater {
                model: loader.block.items
                CheckBox {
                    required property var modelData
                    objectName: "jpdAdfTask"
                    width: loader.width
                    checked: modelData.checked
                    // For reading only: a tap changes nothing.
                    checkable: false
                    contentItem: RichLine { leftPadding: 32; html: modelData.html }
                }
            }
        }
    }
    Component {
        id: decisions
        Column {
            objectName: "jpdAdfDecisions"
            width: loader.width
            Repeater {
                model: loader.block.items
                Row {
                    required property var modelData
                    spacing: 5
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.decided ? "check_circle" : "radio_button_unchecked"
                        font.family: "Material Icons"
                        font.pixelSize: 18
                        color: modelData.decided ? "#4CAF50" : "#9E9E9E"
                    }
                    RichLine { width: loader.width - 24; html: modelData.html }
                }
            }
        }
    }
    Component {
        id: code
        Item {
            width: loader.width
            height: box.height + 8
            Rectangle {
                id: box
                y: 4
                width: parent.width
                height: codeText.implicitHeight + 16
                color: "#EEEEEE"
                Text {
                    id: codeText
                    objectName: "jpdAdfCode"
                    x: 8; y: 8
                    width: parent.width - 16
                    textFormat: Text.PlainText
                    text: loader.block.text
                    font.family: "monospace"
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Component {
        id: rule
        Rectangle { objectName: "jpdAdfRule"; width: loader.width; height: 1; color: Theme.color(ColorKey.LightGrayText) }
    }
    Component {
        id: panel
        Item {
            width: loader.width
            height: box.height + 8
            Rectangle {
                id: box
                objectName: "jpdAdfPanel"
                y: 4
                width: parent.width
                height: line.implicitHeight + 16
                color: loader.block.color
                RichLine { id: line; x: 8; y: 8; width: parent.width - 16; html: loader.block.html }
            }
        }
    }
    Component {
        id: media
        Image {
            objectName: "jpdAdfMedia"
            width: loader.block.width
            height: loader.block.height
            fillMode: Image.PreserveAspectCrop
            source: loader.block.url ? SiteImages.source(loader.block.url, {cover: true, updateUrl: false}) : ""
        }
    }
    Component {
        id: layout
        Row {
            id: columns
            objectName: "jpdAdfLayout"
            width: loader.width
            readonly property real total: {
                let t = 0
                for (const c of loader.block.columns) t += c.flex
                return t
            }
            Repeater {
                model: loader.block.columns
                Column {
                    required property var modelData
                    width: columns.total > 0 ? loader.width * modelData.flex / columns.total : 0
                    Repeater {
                        model: modelData.blocks
                        Loader {
                            required property var modelData
                            width: parent.width
                            source: "JpdAdfBlock.qml"
                            onLoaded: { item.block = modelData; item.details = loader.details }
                        }
                    }
                }
            }
        }
    }
    Component {
        id: quote
        // Indented behind a bar, in italics, as the editor shows a quote.
        Item {
            objectName: "jpdAdfQuote"
            width: loader.width
            height: quoted.implicitHeight + 16
            Rectangle {
                x: 6
                y: 8
                width: 3
                height: quoted.implicitHeight
                radius: 1.5
                color: Theme.color(ColorKey.LightGrayText)
            }
            Column {
                id: quoted
                x: 20
                y: 8
                width: parent.width - 36
                Repeater {
                    model: loader.block.blocks
                    Loader {
                        required property var modelData
                        width: parent.width
                        source: "JpdAdfBlock.qml"
                        onLoaded: { item.block = modelData; item.details = loader.details; item.italic = true }
                    }
                }
            }
        }
    }
    Component {
        id: plain
        JpdText {
            objectName: loader.block.type === "date" ? "jpdAdfDate" : "jpdAdfUnsupported"
            width: loader.width
            textFormat: Text.PlainText
            text: loader.block.text
        }
    }
    Component {
        id: emoji
        Text { objectName: "jpdAdfEmoji"; textFormat: Text.PlainText; text: loader.block.text }
    }
    Component {
        id: inlineCard
        Item {
            id: cardItem
            objectName: "jpdAdfInlineCard"
            readonly property var card: (loader.details ? loader.details.cardsRevision : 0,
                                         loader.details ? loader.details.inlineCard(loader.block.key) : ({state: "none"}))
            width: loader.width
            height: card.state === "none" ? 0 : 40
            Rectangle {
                visible: cardItem.card.state === "loading"
                x: 5; y: 5; width: 100; height: 30; radius: 4; color: "#EEEEEE"
            }
            Row {
                visible: cardItem.card.state === "ok"
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Image {
                    width: 14; height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: cardItem.card.iconUrl ? SiteImages.source(cardItem.card.iconUrl, {updateUrl: false}) : ""
                }
                JpdText {
                    objectName: "jpdAdfInlineCardText"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: (cardItem.card.key || "") + ": " + (cardItem.card.summary || "")
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 5
                    color: cardItem.card.background || "transparent"
                    width: status.implicitWidth + 10
                    height: 20
                    Text {
                        textFormat: Text.PlainText
                        id: status
                        anchors.centerIn: parent
                        text: cardItem.card.statusText || ""
                        font.weight: 600
                        font.pixelSize: 11
                        color: cardItem.card.foreground || "black"
                    }
                }
            }
        }
    }
}
