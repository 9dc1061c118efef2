logmsg start
next
