// caption.h -- the caption line and its bitmap-font display lists.
#pragma once

// Deletes the 96 font display lists of the current context.
void DeleteTextFont();
