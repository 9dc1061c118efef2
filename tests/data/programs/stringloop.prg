for %a %b x1 y1 x2 y2 x3
  logmsg %a %b
next
