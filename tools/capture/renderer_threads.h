// renderer_threads.h -- how many threads the capture's renderer draws on while an encoder works beside it.
#pragma once

// Before the context is made for a video or for PNG files on several threads: has the software renderer, where it is
// the one that draws, rasterize the small picture on a few threads, leaving the other cores to the encoder (ffmpeg or
// the PNG threads), the slower of the two. A thread count that the user set for the renderer is kept; the pictures
// are the same whatever the count.
void LeaveCoresToEncoder();
