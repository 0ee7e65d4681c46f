import QtQuick
import Orvane

// An exclamation mark cut out of a filled circle.
SvgPicture {
    width: 20
    height: 20
    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512"><path fill-rule="evenodd" d="M256 0a256 256 0 1 1 0 512 256 256 0 0 1 0-512Zm-28 112v184h56V112Zm0 240v56h56v-56Z"/></svg>'
    tint: Theme.color(ColorKey.RedColor)
}
