' Least squares from a program: a quarterly workfile, two regressors and a
' dependent series with normal noise, the equation eq1 estimated by least
' squares, and its standard output table shown in the console.
wfcreate q 1990 2019
rndseed 2026

series x1 = nrnd
series x2 = nrnd
series y = 1 + 2*x1 - 0.5*x2 + nrnd

equation eq1.ls y c x1 x2
show eq1

' The same regression with White's heteroskedasticity-consistent
' coefficient covariance.
equation eq2.ls(cov=white) y c x1 x2
show eq2
