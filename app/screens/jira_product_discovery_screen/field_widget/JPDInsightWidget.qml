import QtQuick
import Orvane

// One insight: who captured it and when, its text, and its snippets (one
// linked snippet shows its address with empty impact and no labels; several
// show an address or their impact and labels each).
Column {
    id: view
    objectName: "jpdInsightWidget"
    property var row: ({})
    property var details: null
    spacing: 0
    bottomPadding: 15

    component IconLabel: Row {
        property string icon
        property string label
        spacing: 5
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: parent.icon
            font.family: "Material Icons"
            font.pixelSize: 14
            color: Theme.color(ColorKey.GrayText)
        }
        JpdText { anchors.verticalCenter: parent.verticalCenter; text: parent.label }
    }

    Row {
        spacing: 10
        JpdAvatarCircle { url: view.row.picture || "" }
        JpdText { objectName: "jpdInsightAuthor"; anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: view.row.name || "" }
        Text {
            textFormat: Text.PlainText
            objectName: "jpdInsightDate"
            anchors.verticalCenter: parent.verticalCenter
            text: view.row.date || ""
            font.pixelSize: 10
            color: Theme.color(ColorKey.LightGrayText)
        }
    }
    Item { width: 1; height: 10 }
    JPDDescriptionFieldWidget { width: view.width; blocks: view.row.blocks || []; details: view.details }

    // One linked snippet.
    Column {
        visible: view.row.snippetMode === "single"
        width: view.width
        spacing: 4
        JpdText {
            objectName: "jpdInsightUrl"
            width: parent.width
            textFormat: Text.PlainText
            text: view.row.url || ""
            color: Theme.color(ColorKey.AccentColor)
        }
        Row {
            spacing: 10
            IconLabel { icon: "show_chart"; label: L.text("impact", "Impact") }
            JpdImpactDots { anchors.verticalCenter: parent.verticalCenter; filled: 0 }
            Item { width: 10; height: 1 }
            IconLabel { icon: "sell"; label: L.text("labels", "Labels") }
            JpdText { text: L.text("none", "None") }
        }
    }
    // Several snippets.
    Repeater {
        model: view.row.snippetMode === "multi" ? view.row.snippets : []
        Column {
            required property var modelData
            width: view.width
            spacing: 4
            JpdText {
                objectName: "jpdInsightSnippetUrl"
                visible: modelData.kind === "url"
                width: parent.width
                textFormat: Text.PlainText
                text: modelData.url || ""
                color: Theme.color(ColorKey.AccentColor)
            }
            Repeater {
                model: modelData.kind === "properties" ? modelData.rows : []
                Row {
                    required property var modelData
                    spacing: 10
                    IconLabel {
                        icon: modelData.kind === "impact" ? "show_chart" : "sell"
                        label: modelData.kind === "impact" ? L.text("impact", "Impact") : L.text("labels", "Labels")
                    }
                    JpdImpactDots {
                        objectName: "jpdInsightImpact"
                        visible: modelData.kind === "impact"
                        anchors.verticalCenter: parent.verticalCenter
                        filled: modelData.filled || 0
                    }
                    Flow {
                        visible: modelData.kind === "labels"
                        width: view.width - 100
                        spacing: 4
                        Repeater {
                            model: modelData.labels || []
                            Rectangle {
                                required property var modelData
                                color: "#EEEEEE"
                                radius: 4
                                width: chip.implicitWidth + 10
                                height: 20
                                JpdText { id: chip; anchors.centerIn: parent; textFormat: Text.PlainText; text: modelData }
                            }
                        }
                    }
                }
            }
        }
    }
}
