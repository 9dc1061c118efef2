logmsg %0 and %1
