' A first Korvan program: an annual workfile, program variables in a FOR
' loop, series generated over the workfile and over a sample, and values
' written to the log, which is standard output when korvan runs it.
wfcreate a 1990 2020
rndseed 12345

' Program variables: !sum adds up 1 to !n, one step at a time.
!n = 4
!sum = 0
for !i = 1 to !n
  !sum = !sum + !i
  logmsg step !i: the sum is !sum
next

' Series over the whole workfile: a trend from 0, its log, and a line
' with normal noise.
genr t = @trend
genr logt = log(t + 1)
genr y = 1 + 0.5*t + nrnd

' A sample: the change of y is generated for 2000 to 2010 only; outside
' it the series is NA.
smpl 2000 2010
genr dy = y - y(-1)
smpl @all

' Scalars take single observations (the 11th is 2000).
scalar log10 = logt(10)
scalar change2000 = dy(11)
scalar change1999 = dy(10)
logmsg log(10) = {log10}
logmsg change of y in 2000 = {change2000}, in 1999 = {change1999}
