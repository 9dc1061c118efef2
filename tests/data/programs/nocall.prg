logmsg start
call missing(1)
logmsg after
