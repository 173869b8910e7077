# icon_lib.sh -- what the icon tests share: a picture in the icon theme's place, and the icon an X window shows.
# Sourced by window_icon.sh and box_icon.sh; needs ImageMagick's convert and xprop.

# A square picture of side $2 in one colour $3 at the theme's place under data folder $1.
theme_picture() {
  mkdir -p "$1/icons/hicolor/$2x$2/apps"
  convert -size "$2x$2" "xc:$3" "PNG32:$1/icons/hicolor/$2x$2/apps/vornazava.png"
}

# The X icon property's width, height and the ARGB value of the picture's centre pixel, as decimal numbers; "none"
# when the window has no icon.
window_icon() {
  xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' ' \
    | awk -F, '{ if (NF < 3) { print "none"; exit } w = $1; h = $2; print w, h, $(3 + int(h / 2) * w + int(w / 2)) }'
}
