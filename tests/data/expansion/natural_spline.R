# Reference values for the cubic-spline expansion tests: quarterly values
# placed at the last (code 9) or first (code 8) month of each quarter,
# months in between on the natural cubic spline through the knots.
q <- c(10, 14, 11, 17, 20)
last <- spline(x = c(2, 5, 8, 11, 14), y = q, method = "natural", xout = 2:14)
first <- spline(x = c(0, 3, 6, 9, 12), y = q, method = "natural", xout = 0:12)
options(digits = 17)
cat("last: ", sprintf("%.17g", last$y), "\n")
cat("first:", sprintf("%.17g", first$y), "\n")
