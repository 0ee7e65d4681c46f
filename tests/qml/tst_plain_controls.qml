import QtQuick
import QtQuick.Controls
import QtTest
import Orvane

// The app's plain controls draw a site's markup as the characters it is made
// of: a button, a row, a menu item and a tool button through ControlText, a
// tip through PlainToolTip. The width each draws is the width of the whole
// text with its tags (markup drawn as such would be narrower).
Item {
    id: suite
    width: 1400
    height: 400

    readonly property string hostile: "<b>BOLD</b> <a href=\"file:///etc/passwd\">LINK</a> <font size=7>BIG</font>"

    TextMetrics { id: literal; font: probe.font; text: suite.hostile }

    Component { id: button; Button { text: suite.hostile; contentItem: ControlText {} } }
    Component { id: row; ItemDelegate { width: 1200; text: suite.hostile; contentItem: ControlText { alignment: Qt.AlignLeft } } }
    Component { id: menuItem; MenuItem { width: 1200; text: suite.hostile; contentItem: ControlText { alignment: Qt.AlignLeft } } }
    Component {
        id: iconButton
        ToolButton { text: suite.hostile; icon.source: "data:image/svg+xml;utf8," + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect width="24" height="24"/></svg>'); contentItem: ControlText {} }
    }
    Component { id: tip; PlainToolTip { text: suite.hostile; width: 1300 } }
    Button { id: probe; visible: false }

    TestCase {
        name: "PlainControls"
        when: windowShown

        function test_markupIsDrawnAsText_data() {
            return [
                { tag: "button", component: button },
                { tag: "row of a list", component: row },
                { tag: "menu item", component: menuItem },
                { tag: "tool button with an icon", component: iconButton },
            ]
        }
        function test_markupIsDrawnAsText(data) {
            const control = createTemporaryObject(data.component, suite)
            verify(control)
            const label = control.contentItem.label
            compare(label.text, suite.hostile)
            compare(label.textFormat, Text.PlainText)
            // Every character drawn, the tags too, on one line.
            literal.font = control.font
            fuzzyCompare(label.contentWidth, literal.advanceWidth, 2)
            compare(label.lineCount, 1)
            verify(control.implicitWidth >= literal.advanceWidth)
            if (control.contentItem.showsIcon)
                tryVerify(() => control.contentItem.implicitWidth >= literal.advanceWidth + 24)
        }

        function test_tipDrawsMarkupAsText() {
            const t = createTemporaryObject(tip, suite)
            t.open()
            tryVerify(() => t.opened)
            compare(t.contentItem.textFormat, Text.PlainText)
            literal.font = t.font
            fuzzyCompare(t.contentItem.contentWidth, literal.advanceWidth, 2)
        }
    }
}
