logmsg start
return
