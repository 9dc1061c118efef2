for !i = 1 to 100
  logmsg pass !i
next
