logmsg start
for !i = 1 to 2
  logmsg loop
