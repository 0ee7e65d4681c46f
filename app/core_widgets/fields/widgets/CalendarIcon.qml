import QtQuick
import Orvane

// The calendar picture of the date rows, in the theme's accent colour.
SvgPicture {
    width: 20
    height: 20
    tint: Theme.color(ColorKey.AccentColor)
    svg: "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
         + "<path fill='#000' d='M7 2h2v2h6V2h2v2h2a2 2 0 0 1 2 2v13a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h2zM5 9v10h14V9zm2 2h3v3H7z'/>"
         + "</svg>"
}
