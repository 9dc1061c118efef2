subroutine add(scalar !a, scalar !b, string %label)
  logmsg %label !a !b
  !a = !a + !b
endsub

subroutine local scoped(scalar !v)
  !w = 10
  logmsg scoped !v !w
  return
  logmsg not reached
endsub

!x = 1
!w = 1
call add(!x, 2, "sum")
logmsg x !x
call add(5, 1, "lit")
call scoped(4)
logmsg w !w
