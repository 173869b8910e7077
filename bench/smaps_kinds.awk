# smaps_kinds.awk -- resident memory of a /proc/PID/smaps file summed by kind of mapping: "kind=KiB" lines.
# Usage: awk -v prefix=demo_rss_ -f smaps_kinds.awk /proc/PID/smaps
/^[0-9a-f]+-[0-9a-f]+ / {
  path = $6
  for (i = 7; i <= NF; i++)
    path = path " " $i
  kind = "anonymous"
  if (path == "[heap]") kind = "heap"
  else if (path ~ /^\[stack/) kind = "stacks"
  else if (path ~ /libLLVM/) kind = "llvm"
  else if (path ~ /swrast|gallium|_dri\.so|libglapi|libGLX_mesa/) kind = "mesa"
  else if (path ~ /libopenmpt/) kind = "openmpt"
  else if (path ~ /freetype|fontconfig|\.ttf$/) kind = "fonts"
  else if (path ~ /libSDL2/) kind = "sdl"
  else if (path ~ /^\//) kind = "files"
  else if (path ~ /^\[/) kind = "kernel"
  kinds[kind] = 1
  next
}
/^Rss:/ { rss[kind] += $2 }
END { for (k in kinds) printf "%s%s_kib=%d\n", prefix, k, rss[k] }
