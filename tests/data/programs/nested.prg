' Loops and conditions inside each other
for !i = 1 to 3
  for !j = !i to 3 step 2
    if !j > 2 then
      logmsg big !i !j
    else
      logmsg small !i !j
    endif
  next
next
!k = 3
while !k > 0
  if !k = 2 then
    logmsg two
  endif
  logmsg k=!k
  !k = !k - 1
wend
