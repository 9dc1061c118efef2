logmsg before
!x = 1
undefinedname
logmsg after
