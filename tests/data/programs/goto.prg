!n = 0
again:
!n = !n + 1
if !n < 3 then
  goto again
endif
logmsg n !n
