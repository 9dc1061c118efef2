' A first Korvan program: make an annual workfile, fill a series and
' estimate a regression by least squares.
wfcreate a 1990 2020
series t = @trend
series y = 1 + 0.5*t + nrnd
equation eq1.ls y c t
show eq1
