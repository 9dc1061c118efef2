logmsg one
firstbad
logmsg two
secondbad
logmsg three
