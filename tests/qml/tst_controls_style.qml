import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Orvane

Item {
    width: 200
    height: 100

    Button {
        id: button
        text: L.text("update", "Update")
    }

    TestCase {
        name: "ControlsStyle"
        when: windowShown

        function test_stockControlsTakeTheTheme() {
            compare(button.Material.theme, Material.Light)
            compare(button.Material.accent, Qt.color("#2F81BB"))
            compare(button.Material.primary, Qt.color("#828182"))
            compare(button.Material.background, Qt.color("#FFFFFF"))
            compare(button.font.family, "Montserrat")
        }
    }
}
