import QtQuick
import QtTest
import Orvane

Item {
    id: top
    width: 200
    height: 200

    KestronaSvgIcon {
        id: addIcon
        name: "addSVG"
        width: 40
        height: 40
    }
    KestronaGlyph {
        id: avatar
        x: 60
        code: 0xE800
        color: "#FF0000"
        size: 40
    }
    KestronaGlyph {
        id: unknownGlyph
        x: 120
        code: 0xE801
        size: 20
    }
    Text {
        id: label
        y: 100
        text: L.text("done", "Done literal")
        font.family: Theme.fontFamily
    }

    TestCase {
        name: "ThemeAndIcons"
        when: windowShown

        function test_themeColours() {
            compare(Theme.color(ColorKey.AccentColor), Qt.color("#2F81BB"))
            compare(Theme.color(ColorKey.RedColor), Qt.color("#F61515"))
            compare(Theme.hex(ColorKey.ActionsGray), "#9E9D9E")
            compare(Theme.light.primary, Qt.color("#828182"))
            verify(Theme.dark.dark)
            verify(Theme.light.dialogBackground === undefined)
            compare(Theme.titleStyle.color, Qt.color("#4C6166"))
            compare(Theme.fontFamily, "Montserrat")
        }

        function test_iconsDrawInTheThemeColours() {
            tryCompare(addIcon, "status", Image.Ready)
            tryCompare(avatar, "status", Image.Ready)
            const icon = grabImage(addIcon)
            // The disc's left edge, away from the plus cut out of it.
            compare(icon.pixel(6, 20), Qt.color("#2F81BB"))
            verify(!Qt.colorEqual(icon.pixel(20, 20), "#2F81BB")) // the plus is cut out
            const glyph = grabImage(avatar)
            compare(glyph.pixel(20, 8), Qt.color("#FF0000"))
            tryCompare(unknownGlyph, "status", Image.Error)
        }

        function test_localisedText() {
            compare(label.text, "Done")
            compare(L.text("noSuchKey", "Literal"), "Literal")
            compare(L.languageCode, "en")
        }
    }
}
