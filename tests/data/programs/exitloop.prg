!i = 0
while 1
  !i = !i + 1
  if !i = 3 then
    exitloop
  endif
next_round:
wend
logmsg left at !i
exitloop
logmsg not reached
