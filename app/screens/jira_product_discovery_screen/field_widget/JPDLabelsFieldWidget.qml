import QtQuick
import Orvane

JpdOptionChipsRow {
    objectName: "jpdLabelsField"
}
