logmsg one
for !i = 1 to 5
  if !i = 2 then
    stop
  endif
  logmsg i !i
next
logmsg never
