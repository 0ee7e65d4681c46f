import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A tool tip that draws its text as plain text. The shared tool tip behind
// `ToolTip.text` and `ToolTip.show()` reads markup, so a tip that may quote a
// site (a name, a title) is one of these, a child of what it explains:
//     PlainToolTip { visible: hover.hovered; delay: 500; text: issue.summary }
// A tip showing the site's HTML after the sanitizer sets `textFormat` and names
// why, as a Text would.
ToolTip {
    id: tip
    property int textFormat: Text.PlainText
    contentItem: Text {
        text: tip.text
        // rich text: only when the tip is told so (see textFormat above)
        textFormat: tip.textFormat
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.Material.foreground
    }
}
