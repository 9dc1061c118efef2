for !i = 1 to 3
  for !j = 1 to 3
    if !j = 2 then
      goto next_i
    endif
    logmsg !i !j
  next
  next_i:
next
logmsg done !i
